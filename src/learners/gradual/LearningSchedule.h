// The stages of a learning run (trials, plasticities and, for GLA, noise): four default stages
// from the window's boxes with geometrically falling plasticity, or the stages of the user's
// custom learning schedule file; and the command that makes and opens that file for editing.
#pragma once

#include <string>

namespace kestov {

struct KestovState;
struct GradualLearner;

// OutputFolder & FileName & "CustomLearningSchedule.txt".
std::string CustomLearningSchedulePath(const KestovState& state);

// Sets the stages of this run and TotalLearningCycles. True when set; False after a message (the
// custom file is missing, or a needed cell of a stage line is blank). The default schedule also
// rewrites NumberOfCycles, InitialPlasticity and FinalPlasticity from the boxes.
bool DetermineLearningSchedule(KestovState& state, GradualLearner& learner);

// Writes the default custom learning schedule file of this learner (five columns for GLA, three for
// Noisy HG), replacing nothing: an existing file is left as it is.
void WriteDefaultCustomLearningScheduleFile(KestovState& state, const GradualLearner& learner);

// "&Edit file with custom learning schedule": makes the file when missing, opens it in the
// spreadsheet program (or, when that is not found and the user agrees, in the program for .txt
// files), and switches the custom schedule on.
void mnuEditFileWithCustomLearningSchedule_Click(KestovState& state, GradualLearner& learner);

// Switches the custom schedule's appearance on: check mark, flag, "(cust.)" in the three boxes,
// the label with its caption.
void ShowCustomLearningScheduleInEffect(GradualLearner& learner);

}  // namespace kestov
