// The gradual learner windows' option switches.
#include "learners/gradual/LearnerOptions.h"

#include "data/KestovState.h"
#include "learners/gradual/GradualLearnerRun.h"
#include "learners/gradual/LearningSchedule.h"
#include "platform/FileChannels.h"
#include "ranking/APrioriRankings.h"

namespace kestov {

namespace {

// Turns clicks on option items into flag changes in learner.Controls, copies some of them to
// state.Settings or state.Options, and names the changed control to the display once the flags are
// set. Two groups of options are tied together. Turning on exact proportions takes the custom
// learning schedule off, and the a priori switch goes through one setter that keeps the learner
// window and the main window alike.
void Changed(GradualLearner& l, const char* control) { l.Display().ControlChanged(control); }

}  // namespace

void mnuMagri_Click(KestovState& state, GradualLearner& learner) {
    learner.Controls.mnuMagri = !learner.Controls.mnuMagri;
    // Read after the flip, so the setting and the check mark agree.
    state.Settings.UseMagriUpdateRule = learner.Controls.mnuMagri;
    Changed(learner, "mnuMagri");
}

// The box texts are rebuilt from state.Settings, not remembered from before the custom schedule
// came on. A number that was typed into a box but never stored in the settings therefore does not
// come back.
void SwitchOffCustomLearningSchedule(KestovState& state, GradualLearner& learner) {
    GradualLearnerControls& c = learner.Controls;
    c.mnuUseCustomLearningSchedule = false;
    c.lblCustomLearningSchedule = false;
    learner.CustomLearningScheduleInEffect = false;
    const UserSettings& s = state.Settings;
    // The two counts are cast to double so that they pass through the same BoxText conversion as
    // the plasticities.
    c.txtNumberOfCycles = BoxText(static_cast<double>(s.NumberOfCycles));
    c.txtUpperPlasticity = BoxText(s.InitialPlasticity);
    c.txtLowerPlasticity = BoxText(s.FinalPlasticity);
    c.txtTimesToTestGrammar = BoxText(static_cast<double>(s.CyclesToTest));
    Changed(learner, "mnuUseCustomLearningSchedule");
}

void mnuUseCustomLearningSchedule_Click(KestovState& state, GradualLearner& learner) {
    if (learner.Controls.mnuUseCustomLearningSchedule)
        SwitchOffCustomLearningSchedule(state, learner);
    else
        ShowCustomLearningScheduleInEffect(learner);
}

void mnuExactProportions_Click(KestovState& state, GradualLearner& learner) {
    GradualLearnerControls& c = learner.Controls;
    if (c.mnuExactProportions) {
        c.mnuExactProportions = false;
        state.Settings.ExactProportions = false;
        c.lblExact = false;
    } else {
        c.mnuExactProportions = true;
        state.Settings.ExactProportions = true;
        c.lblExact = true;
        // The flag is cleared whatever the check mark says, but the full switch-off runs only when
        // the item is checked. Otherwise it would replace the texts of the four boxes with the
        // settings' numbers for no reason. Turning exact proportions off again does not bring the
        // custom schedule back.
        learner.CustomLearningScheduleInEffect = false;
        if (c.mnuUseCustomLearningSchedule) SwitchOffCustomLearningSchedule(state, learner);
    }
    Changed(learner, "mnuExactProportions");
}

// Takes the wanted state instead of flipping the present one, so calling it with true when the
// switch is already on changes nothing. mnuEditAprioriRankings_Click relies on this.
void SetAPrioriRankingsSwitch(KestovState& state, GradualLearner& learner, GradualWindowControls& window,
                              bool on) {
    learner.Controls.mnuDoGLAWithAPrioriRankings = on;
    state.Options.mnuConstrainAlgorithmsByAPrioriRankings = on;
    // The option in state.Options and the check mark in the main window's menu are set separately,
    // so both lines are needed to keep them equal.
    state.UI().SetMenuChecked("mnuConstrainAlgorithmsByAPrioriRankings", on);
    window.lblAPrioriRankings = on;
    Changed(learner, "mnuDoGLAWithAPrioriRankings");
}

void mnuDoGLAWithAPrioriRankings_Click(KestovState& state, GradualLearner& learner,
                                       GradualWindowControls& window) {
    if (!learner.Controls.mnuDoGLAWithAPrioriRankings) {
        // Asked only on the way on; the switch can still be turned off after the file has
        // disappeared.
        if (!FileExists(APrioriRankingsFilePath(state))) {
            state.UI().MsgBox(
                "I can't use a priori rankings until you make a file that specifies them.  You can do this "
                "by "
                "selecting \"Make a file for a priori rankings\" from the \"A priori rankings\" menu.",
                MsgBoxButtons::OK, learner.IsGLA() ? MsgBoxIcon::Exclamation : MsgBoxIcon::None);
            return;
        }
        SetAPrioriRankingsSwitch(state, learner, window, true);
    } else {
        SetAPrioriRankingsSwitch(state, learner, window, false);
    }
}

void mnuEditAprioriRankings_Click(KestovState& state, GradualLearner& learner,
                                  GradualWindowControls& window) {
    MakeAPrioriRankingsFile(state, learner.NumberOfConstraints, learner.Abbrev);
    // Sets the switch and does not toggle it, so editing the file a second time leaves a priori
    // rankings on.
    SetAPrioriRankingsSwitch(state, learner, window, true);
}

void mnuIncludeTableaux_Click(KestovState& state, GradualLearner& learner) {
    learner.Controls.mnuIncludeTableaux = !learner.Controls.mnuIncludeTableaux;
    state.Settings.IncludeTableauxInGLAOutput = learner.Controls.mnuIncludeTableaux;
    Changed(learner, "mnuIncludeTableaux");
}

// Takes no KestovState, as do the three toggles below: the choice lives in the learner's Controls
// and is not copied to the settings.
void mnuPairwiseRankingProbabilities_Click(GradualLearner& learner) {
    learner.Controls.mnuPairwiseRankingProbabilities = !learner.Controls.mnuPairwiseRankingProbabilities;
    Changed(learner, "mnuPairwiseRankingProbabilities");
}

void mnuGenerateHistory_Click(GradualLearner& learner) {
    learner.Controls.mnuGenerateHistory = !learner.Controls.mnuGenerateHistory;
    Changed(learner, "mnuGenerateHistory");
}

// Independent of mnuGenerateHistory; neither click alters the other's flag, so both can be on
// together.
void mnuFullHistory_Click(GradualLearner& learner) {
    learner.Controls.mnuFullHistory = !learner.Controls.mnuFullHistory;
    Changed(learner, "mnuFullHistory");
}

// A second click restores the former state, and the history and pairwise flags keep theirs.
void mnuTestWugOnly_Click(GradualLearner& learner) {
    learner.Controls.mnuTestWugOnly = !learner.Controls.mnuTestWugOnly;
    Changed(learner, "mnuTestWugOnly");
}

}  // namespace kestov
