// The Noisy Harmonic Grammar window: its run driver and its noise check box rule.
#include "learners/gradual/qt/NoisyHarmonicGrammar.h"

namespace kestov {

NoisyHarmonicGrammar::NoisyHarmonicGrammar(KestovState& state, QWidget* parent)
    : GradualLearnerForm(state, LearnerKind::NoisyHarmonicGrammar, parent) {}

GradualRunOutcome NoisyHarmonicGrammar::RunNHG() { return RunAndFinish(); }

void NoisyHarmonicGrammar::chkNoiseIsAddedAfterMultiplication_Click() {
    kestov::chkNoiseIsAddedAfterMultiplication_Click(Learner(), WindowControls());
    SyncFromState();
}

}  // namespace kestov
