// The initial-value modes, the initial rankings file and the separate-values window's logic.
#include "learners/gradual/InitialValues.h"

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "data/UseWindowsPrograms.h"
#include "learners/gradual/GradualLearnerRun.h"
#include "learners/gradual/LearnerPreparation.h"
#include "platform/Launcher.h"
#include "platform/NumberFormat.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// Keeps the choice among four sources of starting values in step across the stored
// InitialRankingMode, the check marks of the four menu items and the label that names the mode.
// The menu clicks reach that state through SelectInitialRankingMode, while InitialRankingsForm_OK
// sets it directly for mode 2, because it may run without a learner window. The two numbers of
// mode 2 travel from the form's boxes into state.Settings on OK, and back into the boxes when the
// form is opened again. Mode 3 has its own path, which writes a starter file if needed and hands
// it to an editing program.
std::string ModeCaption(const GradualLearner& l, long mode) {
    const bool gla = l.IsGLA();
    switch (mode) {
        case 2:
            return gla ? "Separate initial rankings for Markedness and Faithfulness"
                       : "Separate initial weights for Markedness and Faithfulness";
        case 3:
            return gla ? "Using customized initial ranking values from file"
                       : "Using customized initial weights from file";
        case 4:
            return gla ? "Using result of previous run as initial ranking values"
                       : "Using result of previous run as initial weights";
        default:
            return {};
    }
}

// Each flag is assigned from a comparison, so a mode from 1 to 4 leaves exactly one item checked
// and another number would clear all four. InitialRankingMode is not touched here; the callers set
// it themselves.
void ShowModeItems(GradualLearner& l, GradualWindowControls& w, long mode) {
    w.mnuUseDefaultInitialRankingValues = mode == 1;
    w.mnuUseSeparateMarkFaithInitialRankings = mode == 2;
    w.mnuUseFullyCustomizedInitialRankingValues = mode == 3;
    w.mnuUsePreviousResultsAsInitialRankingValues = mode == 4;
    l.Display().ControlChanged("mnuUseDefaultInitialRankingValues");
}

}  // namespace

void SelectInitialRankingMode(KestovState& state, GradualLearner& learner, GradualWindowControls& window,
                              long mode) {
    ShowModeItems(learner, window, mode);
    state.Settings.InitialRankingMode = mode;
    window.lblCustomRank = mode != 1;
    // ModeCaption has no text for mode 1, so the caption keeps its former wording then; the label
    // is hidden in that case and the old text does not show.
    if (mode != 1) window.lblCustomRankCaption = ModeCaption(learner, mode);
    learner.Display().ControlChanged("lblCustomRank");
}

void mnuUseDefaultInitialRankingValues_Click(KestovState& state, GradualLearner& learner,
                                             GradualWindowControls& window) {
    SelectInitialRankingMode(state, learner, window, 1);
}

void mnuUseSeparateMarkFaithInitialRankings_Click(KestovState& state, GradualLearner& learner,
                                                  GradualWindowControls& window) {
    SelectInitialRankingMode(state, learner, window, 2);
}

void mnuUseFullyCustomizedInitialRankingValues_Click(KestovState& state, GradualLearner& learner,
                                                     GradualWindowControls& window) {
    SelectInitialRankingMode(state, learner, window, 3);
}

void mnuUsePreviousResultsAsInitialRankingValues_Click(KestovState& state, GradualLearner& learner,
                                                       GradualWindowControls& window) {
    // Tested before anything is altered, because SelectInitialRankingMode would accept mode 4
    // without looking for the file. After the message the earlier mode, check mark and label all
    // still stand.
    if (!FileExists(MostRecentValuesFilePath(state, learner))) {
        if (learner.IsGLA())
            state.UI().MsgBox(
                "Sorry, I can't find the file that stores the ranking values from the previous run.",
                MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        else
            state.UI().MsgBox("Sorry, I can't find the file that stores the weights from the previous run.",
                              MsgBoxButtons::OK, MsgBoxIcon::None);
        return;
    }
    SelectInitialRankingMode(state, learner, window, 4);
}

bool MakeFileForFullyCustomizedInitialRankingValues(KestovState& state, const GradualLearner& learner) {
    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    const std::string path = InitialRankingsFilePath(state);
    // Values the user has already edited survive a second call, since the starter lines are
    // written only when no file is there.
    if (!FileExists(path)) {
        FileChannels& files = state.Files();
        const int file = files.FreeFile();
        files.OpenForOutput(file, path);
        // Constraints are counted from 1, so the loop includes NumberOfConstraints itself. Three
        // constraints give three lines in constraint order, with no heading line.
        for (long k = 1; k <= learner.NumberOfConstraints; ++k)
            files.PrintLine(file, learner.Abbrev(k) + "\t100");
        // Closed before the launch below, so that the editing program finds the whole text on
        // disk.
        files.Close(file);
    }
    // The file reaches the editing program as one argument, whatever blanks it holds.
    if (FileExists(state.SpreadsheetProgramLocation)) {
        const StartResult started = ProgramLauncher().Start(state.SpreadsheetProgramLocation, {path});
        // There is a handle to give back only after a successful start. The return value does not
        // depend on how the start went.
        if (started.Started()) ProgramLauncher().Release(started.Handle);
    } else {
        OpenWithWindowsProgram(state, path);
    }
    return true;
}

bool MakeFileForFullyCustomizedInitialWeights(KestovState& state, const GradualLearner& learner) {
    return MakeFileForFullyCustomizedInitialRankingValues(state, learner);
}

void mnuFullyCustomizedInitialRankingValues_Click(KestovState& state, GradualLearner& learner,
                                                  GradualWindowControls& window) {
    if (learner.IsGLA())
        MakeFileForFullyCustomizedInitialRankingValues(state, learner);
    else
        MakeFileForFullyCustomizedInitialWeights(state, learner);
    window.mnuUseFullyCustomizedInitialRankingValuesVisible = true;
    // Selected at once, whether or not the user changes anything in the file. A newly made file
    // that is left as it is holds 100 for each constraint.
    SelectInitialRankingMode(state, learner, window, 3);
}

// Val turns the box texts into the numbers the Revert buttons use, so boxes holding "100" give
// defaults of 100. Once an OK has set SeparateMarkFaithValuesGiven, a later load leaves the
// defaults alone, and Revert does not return to the numbers accepted by that OK.
void InitialRankingsForm_Load(KestovState& state, InitialRankingsForm& form) {
    form.Caption = std::string("Kestov ") + KestovVersion + " - Customize Initial Rankings or Weights";
    if (!state.Settings.SeparateMarkFaithValuesGiven) {
        form.DefaultMarkednessValue = Val(form.txtMark);
        form.DefaultFaithfulnessValue = Val(form.txtFaith);
    }
}

void OpenInitialRankingsForm(KestovState& state, InitialRankingsForm& form, bool alreadyLoaded) {
    if (!alreadyLoaded) {
        // A fresh load finds the boxes in their design state.
        form.txtMark = "100";
        form.txtFaith = "100";
        // Runs after the boxes are reset, because it may read its defaults from them.
        InitialRankingsForm_Load(state, form);
    }
    // Has to follow the reset above, which would otherwise overwrite the stored values with "100".
    // With 120 and 80 stored, the boxes end up showing those two numbers. This also happens for a
    // window already loaded, so text typed there without OK gives way to the stored values.
    if (state.Settings.SeparateMarkFaithValuesGiven) {
        form.txtMark = NumberText(state.Settings.InitialMarkednessValue);
        form.txtFaith = NumberText(state.Settings.InitialFaithfulnessValue);
    }
}

bool InitialRankingsForm_OK(KestovState& state, InitialRankingsForm& form, GradualLearner* opener,
                            GradualWindowControls* openerWindow) {
    // Both boxes are tested before either is stored. With "90" in one and "abc" in the other, the
    // 90 is not kept and the settings stay as they were.
    if (!IsANumber(form.txtMark) || !IsANumber(form.txtFaith)) {
        state.UI().MsgBox("You must enter a number in each box.", MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return false;
    }
    UserSettings& s = state.Settings;
    s.SeparateMarkFaithValuesGiven = true;
    s.InitialMarkednessValue = Val(form.txtMark);
    s.InitialFaithfulnessValue = Val(form.txtFaith);
    // The display part needs both the learner and its window. If either is null, the values and
    // the mode are still stored and only the menu and label updates are skipped.
    if (opener && openerWindow) {
        GradualWindowControls& w = *openerWindow;
        w.lblCustomRank = true;
        // This wording covers rankings and weights alike, unlike the caption for mode 2 from
        // ModeCaption, which depends on the learner.
        w.lblCustomRankCaption = "Separate initial rankings or weights for Markedness and Faithfulness";
        w.mnuUseSeparateMarkFaithInitialRankingsVisible = true;
        ShowModeItems(*opener, w, 2);
        opener->Display().ControlChanged("lblCustomRank");
    }
    // Stands outside the block above so that mode 2 takes effect without an opener too.
    s.InitialRankingMode = 2;
    return true;
}

// Changes the box text only; the stored Markedness value stays until OK is pressed.
void InitialRankingsForm_RevertMark(InitialRankingsForm& form) {
    form.txtMark = NumberText(form.DefaultMarkednessValue);
}

void InitialRankingsForm_RevertFaith(InitialRankingsForm& form) {
    form.txtFaith = NumberText(form.DefaultFaithfulnessValue);
}

}  // namespace kestov
