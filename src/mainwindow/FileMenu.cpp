// Editing the current input file and reading it again.
#include "mainwindow/FileMenu.h"

#include "arguments/HasseDrawing.h"
#include "data/KestovState.h"
#include "data/ReadInputFile.h"
#include "data/TabDelimitedInputFile.h"
#include "data/UseWindowsPrograms.h"
#include "mainwindow/StartUp.h"
#include "platform/FileChannels.h"
#include "platform/Launcher.h"
#include "platform/RunTimeError.h"
#include "ranking/APrioriRankings.h"
#include "settings/ResultFileOwners.h"

namespace kestov {

namespace {

const std::string LF = "\n";

std::string PathOfCurrentFile(const KestovState& state) { return state.File.FullPath(); }

// The caption is set before the item is shown, so it never appears with the name of an earlier
// file.
void ShowReloadItem(KestovState& state) {
    state.UI().SetCaption("mnuReload", ReloadCaption(state.File));
    state.UI().SetMenuVisible("mnuReload", true);
}

void CannotFindInputFile(KestovState& state, const std::string& path) {
    state.UI().MsgBox("Sorry, I can't find your input file, which is supposed to be located at" + LF + LF +
                          path + LF + LF +
                          "You may have better luck trying to open this file outside of Kestov." + LF + LF +
                          "Click OK to return to the main Kestov screen.",
                      MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
}

// No program is associated with the file: the edit goes to the spreadsheet program instead.
struct NoAssociatedProgram {};

}  // namespace

// The result of OpenWithWindowsProgram decides the way on: no program or refused access leads to
// the spreadsheet program through a local exception, another failure to a message, and success to
// the Reload item.
void EditCurrentInputFile(KestovState& state) {
    // Taken before the try block, because the handler at the end quotes the path in its message.
    const std::string path = PathOfCurrentFile(state);
    UserInterface& ui = state.UI();
    try {
        // Checked first, so that a missing file gets its own message and is not mistaken for a
        // file without a program.
        if (!FileExists(path)) {
            ui.MsgBox(
                "Sorry, I can't find the file you're trying to edit, which is:" + LF + LF + path + LF + LF +
                    "You can try to locate this file yourself by clicking on the Work With Different File "
                    "button.",
                MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            return;
        }
        // The suffix is stored with its dot. The channels are closed before the program is told to
        // end, while this code still has control.
        if (state.File.FileSuffix == ".in") {
            ui.MsgBox(
                "Sorry, but I'm unable to call up a Windows editor for this file.  Please exit Kestov and "
                "edit "
                "the file on your own, then restart.",
                MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            state.Files().CloseAll();
            ui.EndProgram();
        }
        const long result = OpenWithWindowsProgram(state, path);
        // Refused access is treated like a missing association: the file exists, and another
        // program may still be able to open it.
        if (result == OpenResult::NoProgram || result == OpenResult::AccessRefused)
            throw NoAssociatedProgram{};
        if (result != OpenResult::Opened) {
            CannotFindInputFile(state, path);
            return;
        }
        ShowReloadItem(state);
    } catch (const NoAssociatedProgram&) {
        // NoAssociatedProgram does not derive from std::exception, so the handler below would not
        // catch it and it would leave this function without a handler of its own.
        EditTheInputFileWithSpreadsheet(state);
    } catch (const std::exception& error) {
        // An invalid procedure call on the way is the other road to the spreadsheet program.
        const auto* runTimeError = dynamic_cast<const RunTimeError*>(&error);
        // The cast gives null for an exception that is not a RunTimeError, so the pointer is
        // tested before its number is read. Errors other than InvalidCall go on to the message
        // below.
        if (runTimeError && runTimeError->Number() == ErrorNumber::InvalidCall) {
            EditTheInputFileWithSpreadsheet(state);
            return;
        }
        ui.MsgBox(
            "Program error.  For help please contact " + state.SupportContact +
                ", specifying error #95972, and including a copy of your input file.  " +
                "For now, I suggest you edit your input file, which is located at:" + LF + LF + path + LF +
                LF + "by exiting Kestov first and opening the file using whatever software you normally use.",
            MsgBoxButtons::OK, MsgBoxIcon::Critical);
    }
}

// Also called from inside the handlers of EditCurrentInputFile, whose other catch clauses do not
// cover an exception thrown there. Failures of the start are therefore reported here and not
// passed on.
void EditTheInputFileWithSpreadsheet(KestovState& state) {
    const std::string path = PathOfCurrentFile(state);
    try {
        const std::string& spreadsheet = state.SpreadsheetProgramLocation;
        // An empty location, or one where the program is no longer found, falls through to the
        // associated program. A program that is found but fails to start does not: that case goes
        // to the message at the end.
        if (!spreadsheet.empty() && FileExists(spreadsheet)) {
            // A failed start is turned into an exception so that it shares the handler below with
            // the other errors. The path is handed over as a single argument in a list.
            if (!StartProgram(spreadsheet, {path}))
                throw RunTimeError(ErrorNumber::FileNotFound, DescriptionOfError(ErrorNumber::FileNotFound));
        } else if (OpenWithWindowsProgram(state, path) != OpenResult::Opened) {
            CannotFindInputFile(state, path);
            return;
        }
        // Reached only after one of the two ways has opened the file, so Reload is not offered for
        // an edit that never began.
        ShowReloadItem(state);
    } catch (const std::exception&) {
        state.UI().MsgBox(
            "Program error.  For help please contact " + state.SupportContact +
                ", specifying error #14962, and including a copy of your input file." + LF + LF +
                "For now, I suggest you edit your input file by exiting Kestov and accessing it "
                "directly with your own software." +
                LF + LF + "Click OK to return to the main Kestov screen.",
            MsgBoxButtons::OK, MsgBoxIcon::Critical);
    }
}

// Files of ended runs are closed and the old diagram is forgotten before the new data come in, so
// nothing from the earlier data is carried past the read.
void ReloadCurrentInputFile(KestovState& state) {
    CloseFilesOfEndedRuns(state);
    // The data read now may differ from those of the last Hasse diagram.
    ForgetHassePicture(state);
    DigestTheInputFile(state);
    // Cleared whether or not the read succeeded, since results on disk belong to the data held
    // before it.
    state.ResultsProduced = false;
}

void SaveCurrentInputFileAsTxt(KestovState& state) {
    const CurrentFile& file = state.File;
    const bool legacy = file.FileSuffix == ".in";
    // Without a saved file there is nothing to say about its rankings, so a failed save ends the
    // command here.
    if (!SaveCurrentFileAsTabDelimited(state)) return;
    // The message concerns only a ".in" file that holds at least one ranking pair; in the other
    // cases the saved file is the whole outcome.
    if (!legacy || state.Data.NumberOfAPrioriRankingPairs == 0) return;
    const std::string inputFile = file.FullPath();
    // The parts are joined without separators: the folder already ends in one, so "/data/", "Foo"
    // and ".txt" give "/data/Foo.txt".
    const std::string txt = file.InputFilePath + file.FileName + ".txt";
    const std::string rankings = APrioriRankingsFilePath(state);
    const std::string opening =
        "The tab-delimited file " + txt + " cannot hold the a priori rankings of " + inputFile;
    // The result picks the message: true means the pairs were written, false is reported as a
    // rankings file that exists already and is kept.
    if (SaveLegacyPairsAsAPrioriRankingsFile(state))
        state.UI().MsgBox(opening + ", so I have written them into the a priori rankings file " + rankings +
                              ".  Kestov uses them with " + txt +
                              " when \"Rank constraints constrained by a priori rankings\" is checked.",
                          MsgBoxButtons::OK, MsgBoxIcon::Information);
    else
        state.UI().MsgBox(
            opening + ".  I have not written them into the a priori rankings file " + rankings +
                ", because that file exists already and I keep it as it is; your a priori rankings "
                "remain in " +
                inputFile + ".",
            MsgBoxButtons::OK, MsgBoxIcon::Information);
}

}  // namespace kestov
