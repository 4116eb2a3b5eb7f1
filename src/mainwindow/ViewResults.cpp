// Viewing results and the ranking log.
#include "mainwindow/ViewResults.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "data/KestovState.h"
#include "data/UseWindowsPrograms.h"
#include "platform/FileChannels.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/RunTimeError.h"
#include "platform/TextEncoding.h"
#include "results/RunResultFiles.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// Shows the results of a run, or the record of how ranking went, and turns failures into messages
// for the user. ViewResults checks that there is something to show and hands over to
// ShowInChosenViewer, which branches on state.ViewerChoice. A step that has already shown its own
// message throws ViewingStopped, while a RunTimeError carries a number by which the outer handler
// picks the message. Files opened here carry ViewingFileOwner, so that closing can tell them from
// the files of a run or a learner window. Both public commands share FillTheOutputWindow, whose
// false result sends them to the associated program.
const std::string LF = "\n";

// A viewing step showed its own message and ends View Results.
struct ViewingStopped {};

// The two parts are joined without a separator, so one of them has to bring it.
std::string LocationsFilePath() { return ProgramFolder() + SoftwareLocationsFileName; }

// Starts an outside program on one file, its path handed over as one argument. A program that cannot
// be started counts as not found (error 53), as the callers' handlers expect.
void StartProgramOnFile(const std::string& location, const std::string& path) {
    // The braces make a list of one argument, so a path with spaces stays whole. Throwing, rather
    // than returning false, takes a failed start to the FileNotFound branch of the public command,
    // which explains how to correct the program's location.
    if (!StartProgram(location, {path}))
        throw RunTimeError(ErrorNumber::FileNotFound, DescriptionOfError(ErrorNumber::FileNotFound));
}

// Returns the button pressed, so a Yes/No question can be asked inside a condition; callers that
// show a plain OK message ignore the result.
MsgBoxResult Exclaim(KestovState& state, const std::string& text, MsgBoxButtons buttons = MsgBoxButtons::OK) {
    return state.UI().MsgBox(text, buttons, MsgBoxIcon::Exclamation, "");
}

// Both places that show this text ask it with Yes and No and run the exit command on No, so the
// wording and those branches have to change together.
std::string TooBigMessage(const CurrentFile& file) {
    return "Your output file is too big to be displayed in Kestov.  Click Yes to display it with your word "
           "processor; No to exit Kestov." +
           LF + LF +
           "If you choose to view the output file some other way, note that it is located in the following "
           "place:" +
           LF + LF + DraftOutputPath(file);
}

std::string ReadWholeFile(const std::string& path) {
    // Binary mode leaves the bytes as they stand in the file, so that DecodeFileBytes sees them
    // before any line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RunTimeError(ErrorNumber::FileNotFound, DescriptionOfError(ErrorNumber::FileNotFound));
    std::ostringstream buffer;
    // For an empty file this insertion sets the fail bit of `buffer`, which is not tested; str()
    // still gives an empty string, so an empty file is decoded as empty bytes and is not an error.
    buffer << in.rdbuf();
    return DecodeFileBytes(buffer.str());
}

// Closes the files viewing opened, and every file an ended run left open; files still being
// written (by a run under way, or held by a learner window) stay open for their writer.
void CloseFilesAfterViewing(KestovState& state) {
    FileChannels& files = state.Files();
    // Files are closed inside the loop, so this relies on the list from OpenNumbers() staying
    // valid while its members are closed.
    for (int number : files.OpenNumbers()) {
        const std::string owner = files.OwnerOf(number);
        // The viewer's own files are closed even while a run is under way. For other owners two
        // conditions must hold: no run in progress, and not a learner's file. A file left by an
        // ended run is thus closed, while a learner window's file stays open in both cases.
        if (owner == ViewingFileOwner) {
            files.Close(number);
        } else if (!state.RunInProgress && !IsLearnerFileOwner(owner)) {
            files.Close(number);
        }
    }
}

// The viewing steps proper, without the error handler.
void ShowInChosenViewer(KestovState& state, ResultsScreen& screen, int fileNumber) {
    const CurrentFile& file = state.File;
    const std::string draft = DraftOutputPath(file);
    // This test stands apart from the chain below because it may change ViewerChoice: when the
    // word processor is missing, the next test sees "Shell execute" in the same call and the draft
    // is still shown.
    if (state.ViewerChoice == "User specified") {
        // A location that exists but cannot be started does not fall back to the associated
        // program; StartProgramOnFile throws and ViewResults reports the location.
        if (!state.WordProcessorLocation.empty() && FileExists(state.WordProcessorLocation)) {
            StartProgramOnFile(state.WordProcessorLocation, draft);
            return;
        }
        // No word processor where the locations file says: from now on, the associated program.
        state.ViewerChoice = "Shell execute";
    }
    if (state.ViewerChoice == "Shell execute") {
        // Unlike StartProgramOnFile, the opener reports failure by its result, so the message
        // naming the file's place is given here.
        if (OpenWithWindowsProgram(state, draft) != OpenResult::Opened) {
            Exclaim(state,
                    "Sorry, I'm having trouble displaying your output file.  You may want to open it from "
                    "outside Kestov; it is located at:" +
                        LF + LF + draft + LF + LF + "Click OK to return to the main Kestov screen.");
            throw ViewingStopped{};  // ends viewing without its closing step
        }
    } else if (state.ViewerChoice == "PrepareForPrinting") {
        // Printing takes the quality output file, not the draft. A failed start is explained by
        // the FileNotFound branch of ViewResults.
        StartProgramOnFile(state.WordProcessorLocation, QualityOutputPath(file));
    } else if (state.ViewerChoice == "InternalViewer") {
        // ViewResults has tested the same path already; this second test gives a plain message if
        // the draft has gone in the meantime, before the file is opened.
        if (!FileExists(draft)) {
            Exclaim(state, "Sorry, I can't find the file " + file.OutputFolder + file.FileName +
                               "DraftOutput.txt.  Click OK to continue.");
            throw ViewingStopped{};
        }
        // When the internal viewer takes the text, this file stays open on `fileNumber` and is
        // closed by CloseFilesAfterViewing, which knows it by its owner.
        state.Files().OpenForInput(fileNumber, draft, ViewingFileOwner);
        // False means that the draft was too long and the user chose another program, or that
        // showing it failed; either way the associated program gets the draft and the file is
        // closed at once.
        if (!FillTheOutputWindow(state, screen, fileNumber)) {
            OpenWithWindowsProgram(state, draft);
            state.Files().Close(fileNumber);
        }
    } else if (state.ViewerChoice == "WebPage") {
        // ViewResults tests only the draft, so the web page needs a test of its own.
        const std::string html = HTMLOutputPath(file);
        if (!FileExists(html)) {
            Exclaim(state, "Sorry, I can't find the file " + file.OutputFolder + "ResultsFor" +
                               file.FileName + ".htm.  Click OK to continue.");
            throw ViewingStopped{};
        }
        // The path goes to the opener as one argument, so it needs no quotes around it.
        if (OpenWithWindowsProgram(state, html) != OpenResult::Opened) {
            Exclaim(state,
                    "Sorry, I'm having trouble displaying your output file.  You may want to open it from "
                    "outside Kestov; it is located at:" +
                        LF + LF + html + LF + LF + "Click OK to return to the main Kestov screen.");
            throw ViewingStopped{};
        }
    }
}

}  // namespace

// Goes through the obstacles in order: a typology still running, no run yet, no draft file. Each
// shows its message and returns, so the viewer branches start with a draft that was there a moment
// ago.
void ViewResults(KestovState& state, ResultsScreen& screen) {
    const CurrentFile& file = state.File;
    // Formed outside the try block because the FileNotFound handler names it too.
    const std::string draft = DraftOutputPath(file);
    try {
        const int fileNumber = state.Files().FreeFile();
        // Stands ahead of the early returns, so it takes effect even when nothing can be shown.
        EnableComputeButtonsUnlessRunning(state);
        // The window takes events during a long computation through DoEvents, so this command can
        // arrive while the typology is still at work.
        if (state.RunningFactorialTypology) {
            Exclaim(state,
                    "A factorial typology is being computed.  You can view its results when it is done.");
            return;
        }
        // Without results from this session a draft may still lie there from an earlier one: with
        // no draft the user is told to run first, with a draft he is asked whether the old results
        // will do.
        if (!state.ResultsProduced) {
            if (!FileExists(draft)) {
                Exclaim(state,
                        "I can't display an output.  I conjecture that this is because you haven't run the "
                        "program yet.  Click on Rank or Factorial Typology first, then try View again.");
                return;
            }
            if (Exclaim(
                    state,
                    "You haven't run the program yet.  Click Yes to see the results of the last time Kestov "
                    "was run, else click No and click Rank or Factorial Typology.",
                    MsgBoxButtons::YesNo) != MsgBoxResult::Yes)
                return;
        }
        // Reached after a run, or after Yes to the old results, so it mainly catches a draft that
        // a run should have left but that is not there.
        if (!FileExists(draft)) {
            Exclaim(state,
                    "I can't find the output file generated by Kestov.  It is supposed to be located at:" +
                        LF + LF + draft + LF + LF +
                        "I suggest you rerun Kestov and try again.  If this doesn't work, then there is a "
                        "program error; please contact " +
                        state.SupportContact + ", specifying error #41126.");
            return;
        }
        state.UI().ShowProgress("");
        ShowInChosenViewer(state, screen, fileNumber);
    } catch (const ViewingStopped&) {
        return;  // a step that showed its own message and stops
    } catch (const RunTimeError& error) {
        if (error.Number() == ErrorNumber::OutOfMemory) {
            if (Exclaim(state, TooBigMessage(file), MsgBoxButtons::YesNo) == MsgBoxResult::Yes) {
                // The window leaves the internal viewer before another program takes over. The
                // repeated call starts with "User specified", so it begins with the word
                // processor, and the changed choice also holds for later views.
                screen.ReturnToMainMenu();
                state.ViewerChoice = "User specified";
                ViewResults(state, screen);
            } else {
                state.UI().RunExitCommand();
            }
        } else if (error.Number() == ErrorNumber::FileNotFound) {
            // Within viewing this number comes from StartProgramOnFile when a program does not
            // start, which is why the text speaks of the word processor's location.
            Exclaim(state,
                    "Error.  I conjecture that your computer doesn't have a word processor in the location " +
                        state.WordProcessorLocation + ".  " + LF + LF +
                        "You can fix this by using a text editor to edit "
                        "KestovAuxiliarySoftwareLocations.txt, which "
                        "is located at " +
                        LocationsFilePath() + ".  " + "Change the line that follows " +
                        "location of your word processor:" +
                        ", indicating where your word processor really is.  " + LF + LF +
                        "For now, it you want to look at your results, exit Kestov, and " +
                        "use a word processor to open either " + draft + " or " + QualityOutputPath(file) +
                        ".");
        } else {
            state.UI().MsgBox("Program error.  Please contact " + state.SupportContact +
                                  ", including a copy of your input file and specifying error #32228.",
                              MsgBoxButtons::OK, MsgBoxIcon::Critical, "");
        }
        return;
    } catch (const std::exception&) {
        state.UI().MsgBox("Program error.  Please contact " + state.SupportContact +
                              ", including a copy of your input file and specifying error #32228.",
                          MsgBoxButtons::OK, MsgBoxIcon::Critical, "");
        return;
    }
    // Only a view that ended normally gets here; the early returns and the handlers above leave
    // files and font as they are. The font reset undoes the larger bold type that marks fresh
    // results.
    CloseFilesAfterViewing(state);
    screen.ResetViewResultsFont();
}

// Works in two passes: the first counts the draft's lines on a channel of its own, the second
// reads the whole text of the file open on `outFile` and hands it to the screen.
bool FillTheOutputWindow(KestovState& state, ResultsScreen& screen, int outFile) {
    FileChannels& files = state.Files();
    // Zero means that no counting file needs closing. It is set back to zero after the count, so a
    // failure while reading or showing the text does not close that number again.
    int countingFile = 0;
    try {
        countingFile = files.FreeFile();
        files.OpenForInput(countingFile, DraftOutputPath(state.File), ViewingFileOwner);
        long lines = 0;
        while (!files.Eof(countingFile)) {
            files.LineInput(countingFile);
            if (++lines > InternalViewerLineLimit) {
                if (Exclaim(state, TooBigMessage(state.File), MsgBoxButtons::YesNo) == MsgBoxResult::Yes) {
                    files.Close(countingFile);
                    return false;
                }
                files.Close(countingFile);
                state.UI().RunExitCommand();
            }
        }
        files.Close(countingFile);
        countingFile = 0;
        // `outFile` serves only to find the path; the text is read through a separate stream, so
        // the channel's own reading position does not matter.
        std::string text = ReadWholeFile(files.PathOf(outFile));
        screen.ShowInInternalViewer(text);
        return true;
    } catch (const std::exception&) {
        // The failure may have come before the file was opened, so a number other than zero is not
        // enough and IsOpen is asked as well.
        if (countingFile != 0 && files.IsOpen(countingFile)) files.Close(countingFile);
        screen.ReturnToMainMenu();
        return false;
    }
}

void ShowHowRankingWasDone(KestovState& state, ResultsScreen& screen) {
    const CurrentFile& file = state.File;
    // Read once before the try block, so the handlers name the same file that the body tried to
    // show.
    const bool gla = state.Options.optGLA;
    const std::string log = RankingLogPath(file);
    const std::string history = FullHistoryPath(file);
    const std::string troubleShowing =
        "I'm having trouble showing this material.  To see how ranking proceeded, please use a word "
        "processor to "
        "open the file " +
        LF + LF;
    try {
        EnableComputeButtonsUnlessRunning(state);
        if (gla) {
            if (!FileExists(history)) {
                Exclaim(
                    state,
                    "I can't find the file needed to display how ranking worked.  Be sure that before you "
                    "run the GLA, you selected Print File With History of All Actions from the Options "
                    "menu of the GLA screen." +
                        LF + LF + "Click OK to return to the main Kestov screen.");
                return;
            }
            // Needs a location that is set and exists; otherwise the associated program is tried.
            // If the spreadsheet program exists but does not start, the FileNotFound handler below
            // gives the advice about its location.
            if (!state.SpreadsheetProgramLocation.empty() && FileExists(state.SpreadsheetProgramLocation)) {
                StartProgramOnFile(state.SpreadsheetProgramLocation, history);
            } else if (OpenWithWindowsProgram(state, history) != OpenResult::Opened) {
                Exclaim(
                    state,
                    "In order to show how ranking was done, I need to have a copy of Excel, or some other "
                    "spreadsheet program, or at least some program that can display tab-separated text. "
                    "I'm currently looking for this program in this location:" +
                        LF + LF + state.SpreadsheetProgramLocation + LF + LF + "Please open the file" + LF +
                        LF + LocationsFilePath() + LF + LF +
                        "and type in the location of your spreadsheet program on the relevant line.  Then "
                        "rerun "
                        "Kestov." +
                        LF + LF +
                        "You may also want to try opening the relevant file outside of Kestov.  It is "
                        "located "
                        "at:" +
                        LF + LF + history + LF + LF + "Click OK to return to the main Kestov screen.");
            }
            return;
        }
        const int fileNumber = state.Files().FreeFile();
        state.UI().ShowProgress("");
        if (!FileExists(log)) {
            Exclaim(state, "Sorry, I can't find your file " + file.OutputFolder + "HowIRanked" +
                               file.FileName + ".txt.  Click OK to continue.");
            return;
        }
        // This command closes the log itself on each normal way out, by number, and does not call
        // CloseFilesAfterViewing.
        state.Files().OpenForInput(fileNumber, log, ViewingFileOwner);
        if (!FillTheOutputWindow(state, screen, fileNumber)) {
            if (OpenWithWindowsProgram(state, log) != OpenResult::Opened) {
                Exclaim(
                    state,
                    "Sorry, I'm having trouble displaying your how-ranking-happened file.  You may want to "
                    "open it from outside Kestov; it is located at:" +
                        LF + LF + log + LF + LF + "Click OK to return to the main Kestov screen.");
                state.Files().Close(fileNumber);
                return;
            }
        }
        state.Files().Close(fileNumber);
    } catch (const RunTimeError& error) {
        if (error.Number() == ErrorNumber::FileNotFound) {
            if (gla)
                Exclaim(state,
                        "In order to show history of ranking, I need to have a copy of Excel, or some other "
                        "spreadsheet program, or at least some program that can display tab-separated text. "
                        "I'm currently looking for this program in this location:" +
                            LF + LF + state.SpreadsheetProgramLocation + LF + LF + "Please open the file" +
                            LF + LF + LocationsFilePath() + LF + LF +
                            "and type in the location of your spreadsheet program on the relevant line.  "
                            "Then rerun "
                            "Kestov.");
            else
                Exclaim(state, troubleShowing + log + ".");
            return;
        }
        // `fileNumber` is out of scope here and the log may still be open, so the viewer's files
        // are closed by owner instead.
        state.Files().CloseAllOwnedBy(ViewingFileOwner);
        Exclaim(state, troubleShowing + (gla ? history : log) + ".");
        screen.ReturnToMainMenu();
    } catch (const std::exception&) {
        state.Files().CloseAllOwnedBy(ViewingFileOwner);
        Exclaim(state, troubleShowing + (gla ? history : log) + ".");
        screen.ReturnToMainMenu();
    }
}

}  // namespace kestov
