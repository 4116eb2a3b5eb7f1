// NoisyHarmonicGrammar, the Noisy Harmonic Grammar learner's window: the gradual learner window
// pattern with weights and the five noise check boxes.
#pragma once

#include "learners/gradual/qt/GradualLearnerForm.h"

namespace kestov {

class NoisyHarmonicGrammar : public GradualLearnerForm {
    Q_OBJECT

  public:
    // `state` is the main window's state: its settings, current file, file channels and user interface.
    explicit NoisyHarmonicGrammar(KestovState& state, QWidget* parent = nullptr);

    // The run driver behind the Run button, with the unloading after a completed run.
    GradualRunOutcome RunNHG();
    void cmdRun_Click() override { RunNHG(); }

    // The rule of "Apply noise after multiplication of weights by violations", after its value changed.
    void chkNoiseIsAddedAfterMultiplication_Click();
};

}  // namespace kestov
