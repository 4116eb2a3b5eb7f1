// The GUI-free steps of start-up and exit.
#include "mainwindow/StartUp.h"

#include <exception>

#include "arguments/HasseDrawing.h"
#include "data/KestovState.h"
#include "platform/FileChannels.h"
#include "platform/Paths.h"

namespace kestov {

namespace {
// Stops at one character so that the root "/" survives; "/home/x//" becomes "/home/x", and an
// empty string comes back empty.
std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Removes at most one quotation mark from each end, and each end on its own. The second test for
// emptiness matters when the text was a single mark, which the first step has already removed.
std::string Unquoted(std::string text) {
    if (!text.empty() && text.front() == '"') text.erase(0, 1);
    if (!text.empty() && text.back() == '"') text.pop_back();
    return text;
}
}  // namespace

// The size is limited before centring, because the margins depend on the final size. A width of
// 10785 on a screen of 9600 becomes 9200, with Left at 200.
WindowRect FitWindowToScreen(double width, double height, double screenWidth, double screenHeight) {
    WindowRect rect{0, 0, width, height};
    if (rect.Width > screenWidth - 400) rect.Width = screenWidth - 400;
    if (rect.Height > screenHeight - 400) rect.Height = screenHeight - 400;
    rect.Left = (screenWidth - rect.Width) / 2;
    rect.Top = (screenHeight - rect.Height) / 2;
    return rect;
}

// The result tells whether a saved choices file was found. SafePlace is kept without a trailing
// separator, since its users add "/" themselves.
bool FindSafePlace(KestovState& state) {
    try {
        // Each user has a working folder of their own, so no user reads or overwrites another's settings.
        std::string folder = WithoutTrailingSeparator(PerUserWorkingFolder());
        // Thrown only to reach the handler below, so a missing folder and a failed lookup share
        // one fallback.
        if (!FolderExists(folder)) throw std::runtime_error("working folder missing");
        state.SafePlace = folder;
        return FileExists(state.SafePlace + "/" + UserChoicesFileName);
    } catch (const std::exception&) {
        // The program folder serves instead, and false is returned without looking for a choices
        // file there.
        state.SafePlace = WithoutTrailingSeparator(ProgramFolder());
        return false;
    }
}

void GiveUserAFileToRun(KestovState& state, bool makeCurrent) {
    try {
        const std::string programFolder = ProgramFolder();
        const std::string spreadsheetSample = programFolder + SampleSpreadsheetFileName;
        if (FileExists(spreadsheetSample))
            CopyFileReplacing(spreadsheetSample, state.SafePlace + "/" + SampleSpreadsheetFileName);
        // Copied before the current file is changed: if this throws, state.File still names the
        // file it named before. The spreadsheet sample above is optional and skipped when absent.
        CopyFileReplacing(programFolder + SampleTextFileName, state.SafePlace + "/" + SampleTextFileName);
        if (!makeCurrent) return;
        CurrentFile& file = state.File;
        // Written out by hand, so it must agree with SampleTextFileName for the current file to be
        // the copy made above.
        file.FileName = "TinyIllustrativeFile";
        file.FileSuffix = ".txt";
        file.InputFilePath = state.SafePlace + "/";
        // With SafePlace "/home/u" this gives "/home/u/FilesForTinyIllustrativeFile/".
        file.OutputFolder = file.InputFilePath + "FilesFor" + file.FileName + "/";
        // Makes the next run read the sample instead of using data of an earlier file.
        file.InputFileDigested = false;
    } catch (const std::exception&) {
        // Nothing is reported: what was done stays.
    }
}

// The path is noted before anything can change it, and compared at the end, after both the command
// line and the sample have had their turn.
void TakeStartUpFile(KestovState& state, bool firstRun) {
    const std::string before = state.File.FullPath();
    LetWindowsDictateTheFile(state.File, "", state.CommandLine, state.UI());
    const std::string named = Unquoted(state.CommandLine);
    // The test for emptiness is needed because an empty command line would otherwise match an
    // empty current path and count as a choice.
    const bool commandLineTaken = !named.empty() && state.File.FullPath() == named;
    // A file the user named on the command line stays their choice on a first run too.
    if (firstRun) GiveUserAFileToRun(state, !commandLineTaken);
    // Taken again later (after restoring the default settings), another file has no Hasse diagram yet.
    if (state.File.FullPath() != before) ForgetHassePicture(state);
}

std::string BuildHTMLTableTag() {
    const std::string quote = "\"";
    return "<TABLE BORDER CELLSPACING=" + quote + "1" + quote + "CELLPADDING = " + quote + "; 1; " + quote +
           " > ";
}

// The first two flags are those RunFactorialTypology sets, put back to the state before any run.
void ResetStartUpFlags(KestovState& state) {
    state.Data.FactorialTypologyAlreadyRunOnThisFile = false;
    state.RunningFactorialTypology = false;
    state.TestWugOnly = false;
    state.HTMLTableTag = BuildHTMLTableTag();
}

// The suffix brings its own dot, so the parts join directly: "Rank TinyIllustrativeFile.txt".
std::string RankButtonCaption(const CurrentFile& file) { return "Rank " + file.FileName + file.FileSuffix; }

std::string FactorialTypologyButtonCaption(const CurrentFile& file) {
    return "Factorial typology for " + file.FileName + file.FileSuffix;
}

std::string MainWindowCaption(const CurrentFile& file) {
    return std::string("Kestov ") + KestovVersion + " - " + file.InputFilePath + file.FileName +
           file.FileSuffix;
}

std::string EditCurrentFileCaption(const CurrentFile& file) {
    return "Edit the input file " + file.FileName + file.FileSuffix;
}

std::string ReloadCaption(const CurrentFile& file) { return "Reload " + file.FileName + file.FileSuffix; }

}  // namespace kestov
