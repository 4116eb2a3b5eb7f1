// The "Compute factorial typology" command, without its window.
#include "typology/ComputeFactorialTypology.h"

#include <filesystem>
#include <string>
#include <vector>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "data/ReadInputFile.h"
#include "platform/RunTimeError.h"
#include "results/ResultFiles.h"
#include "results/RunResultFiles.h"
#include "settings/ResultFilePaths.h"
#include "settings/UserChoices.h"
#include "typology/FactorialTypology.h"

namespace kestov {

namespace {

constexpr const char* TypologyRunOwner = "FactorialTypology";

// The draft, quality and HTML output files, opened afresh, with the HTML head.
void OpenTheResultFiles(KestovState& state) {
    const CurrentFile& file = state.File;
    ResultFileNumbers& results = state.Results;
    const std::string draft = file.OutputFolder + DraftOutputName(file);
    const std::string quality = file.OutputFolder + QualityOutputName(file);
    OpenOneResultFile(state, results.TmpFile, draft, TypologyRunOwner, draft);
    results.SectionCounter = 0;
    OpenOneResultFile(state, results.DocFile, quality, TypologyRunOwner, quality);
    // The message for the HTML file names it without its folder.
    OpenOneResultFile(state, results.HTMFile, file.OutputFolder + HTMLOutputName(file), TypologyRunOwner,
                      HTMLOutputName(file));
    PrintHTMLHeader(state, results.HTMFile);
}

// The end of a command that gives up: its files closed, the flags cleared, the buttons usable.
void GiveUp(KestovState& state) {
    CloseTheResultFiles(state);
    CloseEveryFileButTheLearners(state);
    state.RunningFactorialTypology = false;
    state.RunInProgress = false;
    state.UI().EnableComputeButtons(true);
}

// The end of a run stopped before it was done: a line saying so ends each result file, which are
// then closed as at the end of any run, so that what was written can be read and viewed.
void EndTheStoppedRun(KestovState& state, const TypologyStopped& stop) {
    const ResultFileNumbers& r = state.Results;
    const std::string text = TypologyStoppedText(stop);
    PrintParagraph(state, r.DocFile, r.TmpFile, r.HTMFile, text);
    state.StopRunningFactorialTypology = false;
    GiveUp(state);
    state.UI().ShowProgress("The factorial typology was stopped.");
    state.ResultsProduced = true;
    if (stop.OutOfMemory)
        state.UI().MsgBox(text + "  The result files end where it stopped.", MsgBoxButtons::OK,
                          MsgBoxIcon::Exclamation);
}

// The typology; a side file held open elsewhere is named and, after OK, the typology runs again
// into fresh result files, so that the report is not written twice, with the answers the user gave.
void RunTheTypology(KestovState& state) {
    TypologyRetry retry;
    for (;;) {
        retry.FileBeingOpened.clear();
        try {
            const ResultFileNumbers& r = state.Results;
            FindFactorialTypology(state, state.Data, r.TmpFile, r.DocFile, r.HTMFile, &retry);
            return;
        } catch (const RunTimeError& error) {
            if (error.Number() != ErrorNumber::PermissionDenied) throw;
            const std::string& opened = retry.FileBeingOpened;
            const std::string name = opened.empty() ? HTMLOutputName(state.File) : opened;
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

    try {
        RunTheTypology(state);
    } catch (const TypologyStopped& stop) {
        EndTheStoppedRun(state, stop);
        return;
    }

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
    // The label no longer speaks of work in progress; it is left empty, as View Results leaves it.
    state.UI().ShowProgress("");
    GiveUp(state);
}

}  // namespace

void ComputeFactorialTypology(KestovState& state) {
    if (RefusedWhileLearnerHoldsResultFiles(state, "compute a factorial typology")) return;
    state.StopRunningFactorialTypology = false;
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
