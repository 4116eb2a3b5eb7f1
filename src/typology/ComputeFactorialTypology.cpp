// The "Compute factorial typology" command, without its window.
#include "typology/ComputeFactorialTypology.h"

#include <filesystem>
#include <string>
#include <vector>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "data/ReadInputFile.h"
#include "mainwindow/UserChoices.h"
#include "mainwindow/ViewResults.h"
#include "platform/RunTimeError.h"
#include "results/ResultFiles.h"
#include "typology/FactorialTypology.h"

namespace kestov {

namespace {

constexpr const char* TypologyRunOwner = "FactorialTypology";

std::string FileHeldOpenMessage(const std::string& name) {
    return "Error.  Probably what is happening is this:  I'm trying to open the file " + name +
           " for purposes of storing my results, but a file of this name is already open.  I suggest you try "
           "to "
           "find this file, close it, then click OK.";
}

bool IsLearnerWindowOwner(const std::string& owner) {
    for (const std::string& learner : LearnerFileOwners())
        if (owner == learner) return true;
    return false;
}

std::string ComparablePath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path : p.string();
}

// True when a learner window still holds one of the result files this command would open: opening
// them again would take from the learner the files it is about to write its report into.
bool ResultFilesHeldByLearner(KestovState& state) {
    const CurrentFile& file = state.File;
    const std::string folder = file.InputFilePath + "FilesFor" + file.FileName + "/";
    const std::vector<std::string> ours = {ComparablePath(folder + file.FileName + "DraftOutput.txt"),
                                           ComparablePath(folder + file.FileName + "QualityOutput.txt"),
                                           ComparablePath(folder + "ResultsFor" + file.FileName + ".htm")};
    FileChannels& files = state.Files();
    for (int number : files.OpenNumbers()) {
        if (!IsLearnerWindowOwner(files.OwnerOf(number))) continue;
        const std::string held = ComparablePath(files.PathOf(number));
        for (const std::string& path : ours)
            if (held == path) return true;
    }
    return false;
}

// Opens one result file on a free number; a file held open elsewhere is named and, after OK,
// opened again.
void OpenOneResultFile(KestovState& state, long& number, const std::string& path,
                       const std::string& nameForMessage) {
    FileChannels& files = state.Files();
    for (;;) {
        try {
            const int free = files.FreeFile();
            files.OpenForOutput(free, path, TypologyRunOwner);
            number = free;
            return;
        } catch (const RunTimeError& error) {
            if (error.Number() != ErrorNumber::PermissionDenied) throw;
            state.UI().MsgBox(FileHeldOpenMessage(nameForMessage), MsgBoxButtons::OK,
                              MsgBoxIcon::Exclamation);
        }
    }
}

std::string HTMLFileName(const CurrentFile& file) { return "ResultsFor" + file.FileName + ".htm"; }

// The draft, quality and HTML output files, opened afresh, with the HTML head.
void OpenTheResultFiles(KestovState& state) {
    const CurrentFile& file = state.File;
    ResultFileNumbers& results = state.Results;
    const std::string draft = file.OutputFolder + file.FileName + "DraftOutput.txt";
    const std::string quality = file.OutputFolder + file.FileName + "QualityOutput.txt";
    OpenOneResultFile(state, results.TmpFile, draft, draft);
    results.SectionCounter = 0;
    OpenOneResultFile(state, results.DocFile, quality, quality);
    OpenOneResultFile(state, results.HTMFile, file.OutputFolder + HTMLFileName(file), HTMLFileName(file));
    PrintHTMLHeader(state, results.HTMFile);
}

// Closes the three result files without their closing line, for a fresh start.
void DropTheResultFiles(KestovState& state) {
    FileChannels& files = state.Files();
    ResultFileNumbers& results = state.Results;
    for (long number : {results.TmpFile, results.DocFile, results.HTMFile})
        if (number > 0 && files.IsOpen(static_cast<int>(number))) files.Close(static_cast<int>(number));
    results.TmpFile = results.DocFile = results.HTMFile = 0;
}

// Closes every file still open, except those a learner window holds for a run of its own.
void CloseEveryFileButTheLearners(KestovState& state) {
    FileChannels& files = state.Files();
    for (int number : files.OpenNumbers())
        if (!IsLearnerWindowOwner(files.OwnerOf(number))) files.Close(number);
}

// Closes the result files (the HTML file after "</BODY>"); a failure to write the closing line
// still closes them.
void CloseTheResultFiles(KestovState& state) {
    try {
        CloseResultFiles(state);
    } catch (const std::exception&) {
        DropTheResultFiles(state);
    }
}

// The end of a command that gives up: its files closed, the flags cleared, the buttons usable.
void GiveUp(KestovState& state) {
    CloseTheResultFiles(state);
    CloseEveryFileButTheLearners(state);
    state.RunningFactorialTypology = false;
    state.RunInProgress = false;
    state.UI().EnableComputeButtons(true);
}

// The typology; a side file held open elsewhere is named and, after OK, the typology runs again
// into fresh result files, so that the report is not written twice.
void RunTheTypology(KestovState& state) {
    for (;;) {
        std::string fileBeingOpened;
        try {
            const ResultFileNumbers& r = state.Results;
            FindFactorialTypology(state, state.Data, r.TmpFile, r.DocFile, r.HTMFile, &fileBeingOpened);
            return;
        } catch (const RunTimeError& error) {
            if (error.Number() != ErrorNumber::PermissionDenied) throw;
            const std::string name = fileBeingOpened.empty() ? HTMLFileName(state.File) : fileBeingOpened;
            state.UI().MsgBox(FileHeldOpenMessage(name), MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            DropTheResultFiles(state);
            CloseEveryFileButTheLearners(state);
            OpenTheResultFiles(state);
        }
    }
}

void RunCommand(KestovState& state) {
    UserInterface& ui = state.UI();
    CurrentFile& file = state.File;

    // No second run can start until this one ends.
    ui.EnableComputeButtons(false);
    state.RunInProgress = true;
    SaveUserChoices(state);
    CreateAFolderForOutputFiles(file, ui, state.SupportContact);
    OpenTheResultFiles(state);
    ui.ShowProgress("Working...");
    ui.DoEvents();
    state.RunningFactorialTypology = true;

    if (!file.InputFileDigested && !DigestTheInputFile(state)) {
        GiveUp(state);
        return;
    }
    file.InputFileDigested = true;

    RunTheTypology(state);

    CloseTheResultFiles(state);
    state.Data.FactorialTypologyAlreadyRunOnThisFile = true;
    ui.ShowProgress("I'm done.");
    state.RunInProgress = false;
    ui.EnableComputeButtons(true);
    CloseEveryFileButTheLearners(state);
    ui.HighlightViewResults(false);
    state.ResultsProduced = true;
    state.RunningFactorialTypology = false;
}

void HandleCommandError(KestovState& state, const std::string& description) {
    state.UI().MsgBox("Program error, specifically:  " + description +
                          ".   I would appreciate your letting me know the about the problem.  Email me at " +
                          state.SupportContact +
                          ", specifying error #84575, and including a copy of your input file.",
                      MsgBoxButtons::OK, MsgBoxIcon::Critical);
    GiveUp(state);
}

}  // namespace

void ComputeFactorialTypology(KestovState& state) {
    if (ResultFilesHeldByLearner(state)) {
        state.UI().MsgBox(
            "The learner window that is still open holds the result files of " + state.File.FileName +
                state.File.FileSuffix +
                " and will write its results into them.  Please run or exit that window before you "
                "compute a factorial typology.\n\nClick OK to return to the main Kestov screen.",
            MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return;
    }
    // The numbers of an earlier run (perhaps handed to a learner window) are not this run's to close.
    state.Results.TmpFile = state.Results.DocFile = state.Results.HTMFile = 0;
    try {
        RunCommand(state);
    } catch (const RunTimeError& error) {
        HandleCommandError(state, error.Description());
    } catch (const std::exception& error) {
        HandleCommandError(state, error.what());
    }
}

}  // namespace kestov
