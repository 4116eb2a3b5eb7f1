// The Hasse menu and the viewer's commands.
#include "arguments/HasseMenu.h"

#include <cstdlib>

#include "arguments/Fred.h"
#include "arguments/HasseDrawing.h"
#include "data/KestovState.h"
#include "data/UseWindowsPrograms.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/RunTimeError.h"
#include "results/RunResultFiles.h"
#include "settings/ResultFilePaths.h"
#include "settings/SoftwareLocations.h"
#include "settings/UserChoices.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// Carries out the user's requests to view, edit, redraw or open the Hasse diagram, and sizes the
// viewer's window. The handlers share two flags in KestovState: HassePictureAvailable tells
// whether the picture belongs to the current results, and HasseInputFileEdited tells whether the
// source file was opened for editing since the last drawing. Editing sets the second flag, viewing
// consults both, and a replot lets RunATTDot update them. Expected obstacles, such as a missing
// program or file, get their own message, while a RunTimeError caught in a handler becomes a
// message too, so that the program carries on.
const std::string Gap = "\n\n";

// Builds the path that the messages quote; whether the file exists is not checked.
std::string LocationsFile() { return ProgramFolder() + SoftwareLocationsFileName; }

// An empty setting counts as not found without asking the disk. Unlike DotProgram, this does not
// look for a program inside a folder, so the setting must name the program file itself.
bool LocationFound(const std::string& location) { return !location.empty() && FileExists(location); }

// Yes only opens the download page. Nothing is tried again afterwards, so the caller gives up its
// request whichever button is clicked.
void ExplainMissingDotBeforeViewing(KestovState& state) {
    const std::string& address = state.GraphVizDownloadAddress;
    const std::string text =
        "Kestov did not generate a graphics file for the Hasse diagram." + Gap +
        "I conjecture that this because Kestov was unable to access the necessary ATT GraphViz software." +
        Gap + "If you have already installed GraphViz, open the file" + Gap + LocationsFile() + "." + Gap +
        "and alter it to tell Kestov where the crucial program of GraphViz, dot, resides on your "
        "computer (the folder /usr/bin/ once the Debian package graphviz is installed).  " +
        Gap +
        "If you have not installed GraphViz, install the Debian package graphviz (sudo apt-get install "
        "graphviz), or download it for free from " +
        address + "." + Gap + "Note that you can still view your results without the Hasse diagram." + Gap +
        "If you're connected to the Web, click Yes to try to download GraphViz, else click No to return to "
        "the "
        "main Kestov screen.";
    if (state.UI().MsgBox(text, MsgBoxButtons::YesNo, MsgBoxIcon::Exclamation) == MsgBoxResult::Yes)
        OpenWebPage(state, address);
}

// The source file is missing: the user is told where it should be and how to get it again.
void ExplainMissingSourceFile(KestovState& state, const std::string& source) {
    state.UI().MsgBox(
        "I can't find the text file " + Gap + source + Gap +
            "that underlies your Hasse diagram.  You may have to rank your constraints again in "
            "order to obtain this file.",
        MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
}

// A replot waits this much longer for a dot still drawing when the drawing's own limit is up.
constexpr double ReplotSecondsForASlowDot = 30;

}  // namespace

// Decides whether the viewer may go ahead, returning false once the user has been told why not.
// The tests run in a fixed order: a pending edit, then a missing dot, then a picture that is not
// from the current results. Only the last can still end in true, when an older picture is on disk.
bool ViewHasseDiagram(KestovState& state) {
    UserInterface& ui = state.UI();
    try {
        // Comes before every test, so it also takes effect on the paths that refuse to show a
        // picture.
        EnableComputeButtonsUnlessRunning(state);
        // The warning is given once per edit. After an edit the first View stops here and clears
        // the flag; a second View passes this test and goes on to the old picture. A successful
        // replot clears the flag as well, so no warning follows it.
        if (state.HasseInputFileEdited) {
            ui.MsgBox(
                "You've just edited the Hasse input file.  Please select the option Replot Hasse Diagram "
                "from "
                "the Hasse menu before inspecting your Hasse diagram." +
                    Gap +
                    "You can view the old Hasse diagram anyway if you like simply by clicking View Hasse "
                    "diagram again.",
                MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            state.HasseInputFileEdited = false;
            return false;
        }
        // Tested ahead of the picture itself, so without dot even a picture already on disk is not
        // offered.
        if (DotProgram(state).empty()) {
            ExplainMissingDotBeforeViewing(state);
            return false;
        }
        // The flag is false after ForgetHassePicture or before any successful drawing, yet a file
        // of the same name may remain from earlier. With no file the request ends; with one the
        // user is warned that it is old and viewing continues.
        if (!state.HassePictureAvailable) {
            if (!FileExists(HassePicturePath(state))) {
                ui.MsgBox(
                    "You haven't run a suitable ranking algorithm yet, so I can't show you a Hasse diagram." +
                        Gap + "To get a Hasse diagram, either " + Gap +
                        "   Run the Gradual Learning Algorithm on your file, or\n"
                        "   Run any of the other ranking algorithms, checking Include Ranking Arguments "
                        "first.",
                    MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
                return false;
            }
            ui.MsgBox(
                "You haven't run a suitable ranking algorithm yet, so the Hasse diagram I'm about to show, "
                "if "
                "any, is one already on your disk drive." +
                    Gap + "If you want a fresh Hasse diagram, either " + Gap +
                    "   Run the Gradual Learning Algorithm, requesting Pairwise Ranking Probabilities on the "
                    "options menu, or\n"
                    "   Run any of the other ranking algorithms, checking Include Ranking Arguments first.",
                MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        }
        // Promises only that viewing may proceed. When HassePictureAvailable is set the file was
        // not looked for here; HassePictureToShow does that and reports its absence.
        return true;
    } catch (const RunTimeError&) {
        ui.MsgBox(
            "Program error.  For help please contact " + state.SupportContact +
                ", specifying error #45972, and including a copy of your input file.  Click ok to continue "
                "without a Hasse diagram.",
            MsgBoxButtons::OK, MsgBoxIcon::Critical);
        return false;
    }
}

// Tries the configured word processor first and the system's own choice of program only when that
// setting leads to no file. The edit flag is set only once one of them reports success.
void EditHasseTextFile(KestovState& state) {
    UserInterface& ui = state.UI();
    // Found before the try block because programError quotes it, also from the catch.
    const std::string source = HasseSourcePath(state);
    // Shared by a word processor that fails to start and by a RunTimeError, so both give the same
    // advice.
    auto programError = [&] {
        ui.MsgBox(
            "Program error.  Please notify " + state.SupportContact +
                ".  Kindly include your input file and specify error number 59888.  Kestov will continue "
                "(without editing your Hasse source file) when you click OK." +
                Gap + "Note that you can still edit your Hasse source file, located at" + Gap + source + Gap +
                "by exiting Kestov and using your word processor in the ordinary way.",
            MsgBoxButtons::OK, MsgBoxIcon::Critical);
    };
    try {
        if (!FileExists(source)) {
            ExplainMissingSourceFile(state, source);
            return;
        }
        if (LocationFound(state.WordProcessorLocation)) {
            // A configured program that exists but fails to start ends the command; there is no
            // fallback to another program.
            if (!StartProgram(state.WordProcessorLocation, {source})) {
                programError();
                return;
            }
            // Set as soon as the editor has started, whether or not the user then changes
            // anything, so the next View asks for a replot first.
            state.HasseInputFileEdited = true;
            return;
        }
        if (OpenWithWindowsProgram(state, source) == OpenResult::Opened) {
            state.HasseInputFileEdited = true;
            return;
        }
        ui.MsgBox(
            "I can't show you the source file for your Hasse diagram because I can't find your word "
            "processor." +
                Gap + "Please open the file " + Gap + LocationsFile() + Gap +
                "and type in the location of your word processor.",
            MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
    } catch (const RunTimeError&) {
        programError();
    }
}

// Leaves HasseInputFileEdited alone: RunATTDot clears it only when a new picture was drawn, so
// after a failed replot the next View still warns of the edit.
void ReplotHasse(KestovState& state) {
    UserInterface& ui = state.UI();
    try {
        // RunATTDot returns silently when dot or the source file is missing. Both are therefore
        // tested here first, so that the user learns why nothing was redrawn.
        if (DotProgram(state).empty()) {
            ui.MsgBox(
                "I can't replot your Hasse diagram because I can't find the ATT GraphViz software needed." +
                    Gap +
                    "Please make sure this software is installed (the Debian package graphviz, or a "
                    "download from " +
                    state.GraphVizDownloadAddress + "), then open the file" + Gap + LocationsFile() + Gap +
                    "and type in the location of the GraphViz program called dot (on Debian, /usr/bin/).",
                MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            return;
        }
        // Without its source file the old picture is not redrawn, and is no longer the current one.
        const std::string source = HasseSourcePath(state);
        if (!FileExists(source)) {
            state.HassePictureAvailable = false;
            ExplainMissingSourceFile(state, source);
            return;
        }
        // A dot that needs 25 seconds outlasts the drawing's own limit of 10, so the user sees the
        // failure message, but the extra 30 seconds let it finish and its picture is then
        // accepted.
        RunATTDot(state, ReplotSecondsForASlowDot);
    } catch (const RunTimeError&) {
        ui.MsgBox(
            "Program error.  For help contact " + state.SupportContact +
                ", including a copy of your input file, and specifying error #44488.  When you click OK, "
                "Kestov will return to the main menu.",
            MsgBoxButtons::OK, MsgBoxIcon::Critical);
    }
}

// Returns the path of the picture, or an empty string after a message has explained its absence,
// so the caller need not add one.
std::string HassePictureToShow(KestovState& state) {
    UserInterface& ui = state.UI();
    const std::string& contact = state.SupportContact;
    try {
        if (!DotProgram(state).empty()) {
            const std::string picture = HassePicturePath(state);
            // Existence alone decides; HassePictureAvailable is not consulted, which lets through
            // the older picture that ViewHasseDiagram has warned about.
            if (FileExists(picture)) return picture;
            // Separates a picture that was never asked for from one that should be there. Another
            // algorithm with chkArguerOn off gets the advice to check the box; "GLA", or any
            // algorithm with the box checked, gets the error report.
            if (state.AlgorithmName != "GLA" && !state.Options.chkArguerOn)
                ui.MsgBox("Kestov did not generate a graphics file for the Hasse diagram." + Gap +
                              "To generate such a file, you must check the Include Ranking Arguments box "
                              "before you "
                              "rank." +
                              Gap + "Note that you can still view your results without the Hasse diagram.",
                          MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            else
                ui.MsgBox(
                    "For undiagnosed reasons, Kestov did not generate a graphics file for the Hasse "
                    "diagram." +
                        Gap + "Please report this error to " + contact + ", specifying error #88555." + Gap +
                        "Note that you can still view your results without the Hasse diagram.",
                    MsgBoxButtons::OK, MsgBoxIcon::Critical);
            return "";
        }
        ui.MsgBox(
            "Kestov did not generate a graphics file for the Hasse diagram." + Gap +
                "I conjecture that this because Kestov was unable to access the necessary ATT GraphViz "
                "software." +
                Gap + "If you have already installed GraphViz, open the file " + LocationsFile() +
                ", in the Kestov folder, and alter it to tell Kestov where the crucial program of GraphViz, "
                "dot, resides on your computer (the folder /usr/bin/ once the Debian package graphviz is "
                "installed)." +
                Gap +
                "If you have not installed GraphViz, install the Debian package graphviz, or download it "
                "for free from " +
                state.GraphVizDownloadAddress + "." + Gap +
                "Note that you can still view your results without the Hasse diagram." + Gap +
                "Click OK to proceed further.",
            MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return "";
    } catch (const RunTimeError&) {
        ReportHassePictureError(state);
        return "";
    }
}

// Names both the source and the picture, since either may be the cause; neither is opened or
// tested here.
void ReportHassePictureError(KestovState& state) {
    state.UI().MsgBox(
        "An error occurred in trying to display your Hasse diagram.  For diagnosis, try examining "
        "these two files:" +
            Gap + HasseSourcePath(state) + Gap + HassePicturePath(state),
        MsgBoxButtons::OK, MsgBoxIcon::Critical);
}

// Opens the picture in the configured graphics program, or, if the user agrees, in whatever
// program the system offers.
void ViewHasseWithPaint(KestovState& state) {
    UserInterface& ui = state.UI();
    const std::string picture = HassePicturePath(state);
    auto programError = [&] {
        ui.MsgBox(
            "Program error.  I can't call up Paint (or other software) to view your Hasse diagram, for a "
            "reason not yet diagnosed.  For help please contact " +
                state.SupportContact + ", specifying error #46172, and including a copy of your input file." +
                Gap + "Click OK to return to the main menu.",
            MsgBoxButtons::OK, MsgBoxIcon::Critical);
    };
    try {
        if (LocationFound(state.PaintProgramLocation)) {
            // A program that exists but will not start is reported at once; the question below is
            // only for a location where no file is found.
            if (!StartProgram(state.PaintProgramLocation, {picture})) programError();
            return;
        }
        const std::string question =
            "I'm having trouble displaying your Hasse diagram.  The problem seems to be that I can't find "
            "the copy of "
            "Paint (or other graphics program) you specified." +
            Gap + "I'm currently looking for this program (and not finding it) in this location:" + Gap +
            state.PaintProgramLocation + Gap + "Please open the file" + Gap + LocationsFile() + Gap +
            "and type in the location of your copy of Paint (or other graphics program) on the relevant "
            "line.  Then "
            "try again." +
            Gap +
            "If you like, I can try to find some other program to show your Hasse diagram.  Click Yes for "
            "this "
            "option, No to return to the main Kestov window.";
        // Any answer but Yes returns without a further message.
        if (ui.MsgBox(question, MsgBoxButtons::YesNo, MsgBoxIcon::Exclamation) != MsgBoxResult::Yes) return;
        if (OpenWithWindowsProgram(state, picture) == OpenResult::Opened) return;
        ui.MsgBox("Sorry, I can't still am having trouble displaying your Hasse file." + Gap +
                      "Please report this program error to " + state.SupportContact +
                      ", specifying error #70046." + Gap + "Click OK to return to the main Kestov screen.",
                  MsgBoxButtons::OK, MsgBoxIcon::Critical);
    } catch (const RunTimeError&) {
        programError();
    }
}

// The choices are saved and the temporary files removed first, because nothing after EndProgram
// runs.
void ExitFromHasseViewer(KestovState& state) {
    SaveUserChoices(state);
    if (state.Options.mnuDeleteTmpFiles) DeleteTmpFiles(state.File);
    state.UI().EndProgram();
    std::abort();  // EndProgram never returns; this only tells the compiler so
}

// Keeps the image at its full size and builds the window around it, against the right edge of the
// screen. An image 4000 wide and 3000 high on a screen 15000 wide gives a window of 4500 by 3800
// with its left edge at 10500.
HasseViewerGeometry OriginalSizeGeometry(double imageWidth, double imageHeight, double screenWidth) {
    HasseViewerGeometry g;
    g.ImageWidth = imageWidth;
    g.ImageHeight = imageHeight;
    g.WindowHeight = imageHeight + 800;
    g.WindowWidth = imageWidth + 500;
    g.WindowTop = 0;
    g.WindowLeft = screenWidth - g.WindowWidth;
    return g;
}

// Limits the window to the screen, then derives the image from the window, without regard to the
// image's own proportions. A window 20000 by 12000 on a screen 15000 by 11000 becomes 15000 by
// 10800, with its left edge at 0 and an image of 14500 by 10200.
HasseViewerGeometry FitToScreenGeometry(double windowWidth, double windowHeight, double screenWidth,
                                        double screenHeight) {
    HasseViewerGeometry g;
    // The limited sizes must be set first, since the left edge and the image size below are
    // computed from them.
    g.WindowHeight = windowHeight > screenHeight - 200 ? screenHeight - 200 : windowHeight;
    g.WindowWidth = windowWidth > screenWidth ? screenWidth : windowWidth;
    g.WindowTop = 0;
    g.WindowLeft = screenWidth - g.WindowWidth;
    // The margin is 600 here but 800 in OriginalSizeGeometry, so fitting does not undo it: an
    // image 3000 high gives a window of 3800, which, if it fits the screen, gives an image of
    // 3200. The limited window must be higher than 600 and wider than 500 for the image size to be
    // positive.
    g.ImageHeight = g.WindowHeight - 600;
    g.ImageWidth = g.WindowWidth - 500;
    return g;
}

}  // namespace kestov
