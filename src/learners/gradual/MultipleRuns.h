// The GLA window's multiple runs: the whole road of "Compute ranking" and a GLA run repeated 10,
// 100 or 1000 times, each run under the file name prefixed by its number (so in its own output
// folder), with every completed run's final ranking values and generated proportions collected in
// the collated runs file "CollateRuns.txt" in the input file's folder.
#pragma once

#include <string>

#include "learners/gradual/GradualLearnerData.h"
#include "learners/gradual/GradualLearnerRun.h"

namespace kestov {

struct KestovState;

// What a series needs of the GLA window: its learner, and one complete run (RunGLA, with the
// window's unloading after a completed run).
class GLASeriesWindow {
  public:
    virtual ~GLASeriesWindow() = default;
    virtual GradualLearner& Learner() = 0;
    virtual GradualWindowControls& WindowControls() = 0;
    virtual GradualRunOutcome RunGLA() = 0;
};

// InputFilePath & "CollateRuns.txt".
std::string CollateRunsFilePath(const KestovState& state);

// Writes run k's block to the open file: a "G" line per constraint (run number, name, final ranking
// value), then an "O" line per form and candidate from 0 (run number, form, input, candidate
// number, candidate, its frequency in the run's data (summed for merged duplicates), generated
// proportion).
void WriteCollatedRunBlock(KestovState& state, int fileNumber, long k, const GradualLearner& learner);

// The series. Refused while a run of the window is in progress. A run that does not complete (a
// failed preparation, a Cancel) writes no lines and the series goes on; a run for which Rank hands
// nothing over to the window (another algorithm selected, or Rank refused), and a run refused for its
// settings or data, end the series. FileName
// is the unprefixed name again afterwards.
void MultipleRuns(KestovState& state, GLASeriesWindow& window, const long& RunCount);

}  // namespace kestov
