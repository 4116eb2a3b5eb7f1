// Where a gradual learning run takes its starting values from: the four initial-value modes and
// their menu items, the initial rankings file with one value per constraint and its editing, and
// the separate Markedness and Faithfulness values typed into frmInitialRankings.
#pragma once

#include <string>

#include "learners/gradual/GradualLearnerData.h"

namespace kestov {

struct KestovState;
struct GradualWindowControls;

// The mode's item gets its check mark, the other three lose theirs, InitialRankingMode takes the
// mode's number (1 default, 2 separate values, 3 the initial rankings file, 4 the previous run) and
// lblCustomRank names the mode (hidden for mode 1). No condition is checked.
void SelectInitialRankingMode(KestovState& state, GradualLearner& learner, GradualWindowControls& window,
                              long mode);

// The four mode items. The previous-run item selects mode 4 only when the most recent values file
// of this learner exists in the current output folder; otherwise its message, and nothing changes.
void mnuUseDefaultInitialRankingValues_Click(KestovState& state, GradualLearner& learner,
                                             GradualWindowControls& window);
void mnuUseSeparateMarkFaithInitialRankings_Click(KestovState& state, GradualLearner& learner,
                                                  GradualWindowControls& window);
void mnuUseFullyCustomizedInitialRankingValues_Click(KestovState& state, GradualLearner& learner,
                                                     GradualWindowControls& window);
void mnuUsePreviousResultsAsInitialRankingValues_Click(KestovState& state, GradualLearner& learner,
                                                       GradualWindowControls& window);

// Writes the initial rankings file (each constraint's abbreviation, TAB, "100") when it is missing,
// never replacing one, and opens it for editing in the spreadsheet program (else with the program
// associated with it). Always True. The GLA and Noisy HG names of the one procedure.
bool MakeFileForFullyCustomizedInitialRankingValues(KestovState& state, const GradualLearner& learner);
bool MakeFileForFullyCustomizedInitialWeights(KestovState& state, const GradualLearner& learner);

// "Edit file for fully customized initial ranking values / weights": the file made and opened, then
// the customized item shown and mode 3 selected.
void mnuFullyCustomizedInitialRankingValues_Click(KestovState& state, GradualLearner& learner,
                                                  GradualWindowControls& window);

// What frmInitialRankings holds apart from its widgets. The defaults keep their values when the
// window closes.
struct InitialRankingsForm {
    std::string Caption = "Customize Initial Constraint Rankings";
    std::string txtMark = "100", txtFaith = "100";
    double DefaultMarkednessValue = 0, DefaultFaithfulnessValue = 0;
};

// Form_Load: the caption, and the defaults taken from the boxes while no separate values were stored.
void InitialRankingsForm_Load(KestovState& state, InitialRankingsForm& form);
// Opening the window: a window not yet loaded gets its design texts and Form_Load; then the stored
// values go into the boxes once they were given.
void OpenInitialRankingsForm(KestovState& state, InitialRankingsForm& form, bool alreadyLoaded);

// OK: both boxes must hold numbers ("You must enter a number in each box." otherwise, and False:
// the window stays open). Then the values are stored, mode 2 is set, and the opener (when there is
// one) shows the separate-values item checked and its label. True: the window closes.
bool InitialRankingsForm_OK(KestovState& state, InitialRankingsForm& form, GradualLearner* opener,
                            GradualWindowControls* openerWindow);

// The Revert buttons put the defaults back into their boxes.
void InitialRankingsForm_RevertMark(InitialRankingsForm& form);
void InitialRankingsForm_RevertFaith(InitialRankingsForm& form);

}  // namespace kestov
