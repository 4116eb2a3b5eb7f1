// GLA, the Gradual Learning Algorithm's window: the gradual learner window pattern with ranking
// values, the Magri update rule and the multiple runs of its Options menu.
#pragma once

#include "learners/gradual/MultipleRuns.h"
#include "learners/gradual/qt/GradualLearnerForm.h"

namespace kestov {

class GLA : public GradualLearnerForm, public GLASeriesWindow {
    Q_OBJECT

  public:
    // `state` is the main window's state: its settings, current file, file channels and user interface.
    explicit GLA(KestovState& state, QWidget* parent = nullptr);

    // The run driver behind the Run button, with the unloading after a completed run.
    GradualRunOutcome RunGLA() override;
    void cmdRun_Click() override { RunGLA(); }

    // "Multiple runs": the series of RunCount runs with the collated runs file.
    void MultipleRuns(const long& RunCount);
    void mnu10Runs_Click();
    void mnu100Runs_Click();
    void mnu1000Runs_Click();

    // GLASeriesWindow.
    GradualLearner& Learner() override { return GradualLearnerForm::Learner(); }
    GradualWindowControls& WindowControls() override { return GradualLearnerForm::WindowControls(); }
};

}  // namespace kestov
