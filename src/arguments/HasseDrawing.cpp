// Drawing the Hasse diagram with dot and inserting its section into the result files.
#include "arguments/HasseDrawing.h"

#include <cmath>
#include <optional>
#include <vector>

#include "arguments/Fred.h"
#include "data/KestovState.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "results/HTMLEscape.h"
#include "results/ResultFiles.h"

namespace kestov {

namespace {

constexpr double SecondsToRemoveOldPicture = 30;
constexpr double SecondsToDrawPicture = 10;
constexpr const char* CannotPlotMessage = "Sorry, I can't plot a Hasse diagram.";
constexpr const char* MarkerFileName = "UnnecessaryKestovFileDeleteMe.gif";

double WholeSeconds(const KestovState& state) { return std::floor(state.Outside.TheClock.Timer()); }

double SecondsSince(const KestovState& state, double start) {
    return TimerSecondsSince(start, state.Outside.TheClock.Timer());
}

bool PictureIsReady(const std::string& path) { return FileExists(path) && FileLength(path) > 0; }

void CannotPlot(KestovState& state) {
    state.UI().MsgBox(CannotPlotMessage, MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
    state.HassePictureAvailable = false;
}

// The dot processes that drawings started and that may still run, each with the launcher that
// started it. Only the launcher installed now can end a process: one installed by a test and
// gone since has nothing left to end.
struct RunningDot {
    Launcher* StartedBy;
    ProcessHandle Handle;
};
std::vector<RunningDot>& RunningDots() {
    static std::vector<RunningDot> running;
    return running;
}

void RememberDot(ProcessHandle handle) { RunningDots().push_back({&ProgramLauncher(), handle}); }

// A dot that was seen to end (and was reaped) is no longer to be ended.
void ForgetDot(ProcessHandle handle) {
    std::vector<RunningDot>& running = RunningDots();
    std::erase_if(running, [&](const RunningDot& dot) { return dot.Handle == handle; });
}

// How dot's GIF drawing ended.
enum class DotEnd { Drawn, Failed, StillRunning };

// Waits, yielding, up to `seconds` for the drawing to end; dot is kept, still running, on a
// time-out. The old picture was removed before dot started, so a picture now is dot's own.
DotEnd AwaitDot(KestovState& state, ProcessHandle drawing, const std::string& picture, double seconds) {
    UserInterface& ui = state.UI();
    const std::optional<ProcessEnd> end = WaitForProgram(
        ProgramLauncher(), drawing, state.Outside.TheClock, seconds, [&ui] { ui.DoEvents(); }, true);
    if (!end) return DotEnd::StillRunning;
    const bool succeeded = end->Signal == 0 && end->ExitCode == 0;
    return succeeded && PictureIsReady(picture) ? DotEnd::Drawn : DotEnd::Failed;
}

// A file name as the picture's address in the HTML file: "%", "#" and "?" would end the name or
// begin an escape, a fragment or a query there, so they are written percent-encoded.
std::string PictureAddress(const std::string& name) {
    std::string address;
    for (char c : name) {
        if (c == '%')
            address += "%25";
        else if (c == '#')
            address += "%23";
        else if (c == '?')
            address += "%3F";
        else
            address += c;
    }
    return address;
}

}  // namespace

void EndDotDrawings() {
    Launcher& launcher = ProgramLauncher();
    for (const RunningDot& dot : RunningDots())
        if (dot.StartedBy == &launcher) launcher.End(dot.Handle);
    RunningDots().clear();
}

std::string DotProgram(const KestovState& state) {
    const std::string& location = state.DotLocation;
    if (location.empty()) return "";
    if (FileExists(location)) return location;
    if (FolderExists(location)) {
        const std::string inFolder = WithTrailingSeparator(location) + "dot";
        if (FileExists(inFolder)) return inFolder;
    }
    return "";
}

std::string HassePostScriptPath(const KestovState& state) {
    return state.File.OutputFolder + state.File.FileName + "Hasse.ps";
}

std::string HassePicturePath(const KestovState& state) {
    return state.File.OutputFolder + state.File.FileName + "Hasse.gif";
}

std::string HasseInsertionMarkerPath(const KestovState& state) {
    if (state.SafePlace.empty()) return "";
    return WithTrailingSeparator(state.SafePlace) + MarkerFileName;
}

void RunATTDot(KestovState& state, double moreSeconds) {
    const std::string dot = DotProgram(state);
    if (dot.empty()) return;
    const std::string source = HasseSourcePath(state);
    if (!FileExists(source)) return;
    UserInterface& ui = state.UI();
    if (state.AlgorithmName != "GLA") {
        ui.ShowProgress("Creating Hasse diagram...", LabelAlignment::Left, 8);
        ui.DoEvents();
    }
    // An earlier drawing's dot still at work would write an older picture over this one.
    EndDotDrawings();

    // The old pictures go first, so that only dot's new picture can count below.
    const std::string picture = HassePicturePath(state);
    const std::string postScript = HassePostScriptPath(state);
    DeleteFileIfPresent(postScript);
    if (FileExists(picture)) {
        DeleteFileIfPresent(picture);
        const double start = WholeSeconds(state);
        while (FileExists(picture)) {
            if (SecondsSince(state, start) > SecondsToRemoveOldPicture) {
                CannotPlot(state);
                return;
            }
            ui.DoEvents();
        }
    }

    // The PostScript picture is asked for but not awaited; the GIF drawing is.
    Launcher& launcher = ProgramLauncher();
    const StartResult postScriptDrawing = launcher.Start(dot, {"-Tps", source, "-o", postScript});
    if (postScriptDrawing.Started()) RememberDot(postScriptDrawing.Handle);
    const StartResult drawing = launcher.Start(dot, {"-Tgif", source, "-o", picture});
    if (!drawing.Started()) {
        EndDotDrawings();
        CannotPlot(state);
        return;
    }
    RememberDot(drawing.Handle);
    DotEnd end = AwaitDot(state, drawing.Handle, picture, SecondsToDrawPicture);
    if (end == DotEnd::StillRunning && moreSeconds > 0) {
        CannotPlot(state);
        end = AwaitDot(state, drawing.Handle, picture, moreSeconds);
    }
    if (end != DotEnd::StillRunning) ForgetDot(drawing.Handle);
    if (end == DotEnd::Drawn) {
        state.HassePictureAvailable = true;
        state.HasseInputFileEdited = false;
        return;
    }
    // A drawing given up is ended, and whatever it wrote is no picture to show later.
    EndDotDrawings();
    DeleteFileIfPresent(picture);
    DeleteFileIfPresent(postScript);
    CannotPlot(state);
}

void RemoveOldHassePictures(KestovState& state) {
    state.HassePictureAvailable = false;
    DeleteFileIfPresent(HassePicturePath(state));
    DeleteFileIfPresent(HassePostScriptPath(state));
}

void ForgetHassePicture(KestovState& state) {
    state.HassePictureAvailable = false;
    state.HasseInputFileEdited = false;
}

void InsertHasseDiagramIntoOutputFile(KestovState& state, long DocFile, long HTMFile) {
    const std::string marker = HasseInsertionMarkerPath(state);
    if (marker.empty() || !FileExists(marker)) return;
    FileChannels& files = state.Files();
    const std::string& name = state.File.FileName;
    if (DocFile > 0) files.PrintLine(static_cast<int>(DocFile), "\\ks");
    PrintLevel1Header(state, DocFile, -1, HTMFile, "Hasse Diagram");
    const std::string before = "The following Hasse diagram (in output folder at ";
    const std::string after = "Hasse.gif) summarizes the rankings obtained.";
    PrintParagraph(state, DocFile, -1, -1, before + name + after);
    PrintParagraph(state, -1, -1, HTMFile, before + HTMLEscape(name) + after);
    if (DocFile > 0) {
        files.PrintLine(static_cast<int>(DocFile));
        files.PrintLine(static_cast<int>(DocFile), "\\hf");
        files.PrintLine(static_cast<int>(DocFile), "\\ke");
    }
    if (HTMFile > 0)
        files.PrintLine(static_cast<int>(HTMFile),
                        "<p><p><img src=\"" + HTMLEscape(PictureAddress(name)) + "Hasse.gif\" border=\"1\">");
}

}  // namespace kestov
