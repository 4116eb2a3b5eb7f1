// The GLA window: its run driver and its multiple runs.
#include "learners/gradual/qt/GLA.h"

#include <QAction>

#include "data/KestovState.h"

namespace kestov {

// The base constructor builds the three run items for this learner kind but leaves them
// unconnected, so it must have finished before they are connected here.
GLA::GLA(KestovState& state, QWidget* parent) : GradualLearnerForm(state, LearnerKind::GLA, parent) {
    connect(mnu10Runs, &QAction::triggered, this, [this](bool) { mnu10Runs_Click(); });
    connect(mnu100Runs, &QAction::triggered, this, [this](bool) { mnu100Runs_Click(); });
    connect(mnu1000Runs, &QAction::triggered, this, [this](bool) { mnu1000Runs_Click(); });
}

GradualRunOutcome GLA::RunGLA() { return RunAndFinish(); }

void GLA::MultipleRuns(const long& RunCount) {
    // Capturing RunCount by reference is sound because Guarded calls the command before it
    // returns.
    Guarded([this, &RunCount] { kestov::MultipleRuns(State(), *this, RunCount); });
}

void GLA::mnu10Runs_Click() { MultipleRuns(10); }
void GLA::mnu100Runs_Click() { MultipleRuns(100); }
void GLA::mnu1000Runs_Click() { MultipleRuns(1000); }

}  // namespace kestov
