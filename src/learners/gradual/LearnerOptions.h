// The switches of a gradual learner window's "&Learning schedule", "A Priori Rankings" and "&Options"
// menus: what each item's click does to its check mark, to the program-wide settings and to the
// window's flags, with their interlocks. Each is decided by the item's check mark before the click.
#pragma once

#include "learners/gradual/GradualLearnerData.h"

namespace kestov {

struct KestovState;
struct GradualWindowControls;

// "Use the &Magri update rule" (GLA): toggles, and UseMagriUpdateRule takes the new state.
void mnuMagri_Click(KestovState& state, GradualLearner& learner);

// "&Use custom learning schedule from file": on shows "(cust.)" in the three schedule boxes and the
// label; off hides the label and shows the settings' numbers in the four boxes again.
void mnuUseCustomLearningSchedule_Click(KestovState& state, GradualLearner& learner);

// Switches the custom schedule off as its item's click does (check mark, flag, label, the four boxes).
void SwitchOffCustomLearningSchedule(KestovState& state, GradualLearner& learner);

// "Present data to GLA in exact proportions": on also switches the custom schedule off.
void mnuExactProportions_Click(KestovState& state, GradualLearner& learner);

// "Run GLA constrained by a priori rankings": turning it on needs the a priori rankings file
// (otherwise its message and nothing changes); the main window's a priori item follows.
void mnuDoGLAWithAPrioriRankings_Click(KestovState& state, GradualLearner& learner,
                                       GradualWindowControls& window);

// "Make or edit a file containing a priori rankings": makes or opens the file, then a priori
// rankings are on in both windows.
void mnuEditAprioriRankings_Click(KestovState& state, GradualLearner& learner, GradualWindowControls& window);

// The window's a priori item, the main window's item, and the a priori label, margin box and its label.
void SetAPrioriRankingsSwitch(KestovState& state, GradualLearner& learner, GradualWindowControls& window,
                              bool on);

// Plain toggles; "Include tableaux in output file" also sets IncludeTableauxInGLAOutput.
void mnuIncludeTableaux_Click(KestovState& state, GradualLearner& learner);
void mnuPairwiseRankingProbabilities_Click(GradualLearner& learner);
void mnuGenerateHistory_Click(GradualLearner& learner);
void mnuFullHistory_Click(GradualLearner& learner);
void mnuTestWugOnly_Click(GradualLearner& learner);

}  // namespace kestov
