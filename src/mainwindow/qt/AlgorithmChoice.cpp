// Form1's compute buttons, algorithm options, "What is it?" buttons and ranking-argumentation frame.
#include "mainwindow/AlgorithmChoice.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/qt/Form1.h"
#include "ranking/Rank.h"
#include "typology/ComputeFactorialTypology.h"

namespace kestov {

// Starts the two computations and keeps the controls that depend on the chosen algorithm in step.
// Both compute commands go through RunWithRunFlag, so state_.RunInProgress is true while they
// work, and then call SyncWidgetsFromState to bring window and options together. The option
// handlers decide only whether the mnuSpecificBCD item is shown.
void Form1::cmdRank_Click() {
    RunWithRunFlag([this] { Rank(state_); });
    SyncWidgetsFromState();
}

void Form1::cmdFacType_Click() {
    RunWithRunFlag([this] { ComputeFactorialTypology(state_); });
    SyncWidgetsFromState();
    // An exit requested during the typology waits until here, when the computation has returned.
    if (exitWhenTheTypologyStops_) cmdExit_Click();
}

void Form1::cmdDifferentFile_Click() { mnuOpen_Click(); }

namespace {
// An empty optional leaves the menu item as it was.
void ApplySpecificBCDVisibility(UserInterface& ui, AlgorithmOption option) {
    if (std::optional<bool> visible = SpecificBCDVisibilityAfterChoosing(option))
        ui.SetMenuVisible("mnuSpecificBCD", *visible);
}
}  // namespace

void Form1::optConstraintDemotion_Click() {
    ApplySpecificBCDVisibility(*this, AlgorithmOption::ConstraintDemotion);
}
void Form1::optFaithfulnessLow_Click() {
    ApplySpecificBCDVisibility(*this, AlgorithmOption::FaithfulnessLow);
}
void Form1::optGLA_Click() { ApplySpecificBCDVisibility(*this, AlgorithmOption::GLA); }
void Form1::optCDZentorOlbrin_Click() { ApplySpecificBCDVisibility(*this, AlgorithmOption::CDZentorOlbrin); }

void Form1::chkArguerOn_Click() {
    const bool checked = chkArguerOn->isChecked();
    // The dependent boxes are hidden, not cleared, so their settings come back when arguments are
    // switched on again.
    for (QCheckBox* box : {chkDetailedArguments, chkMiniTableaux, chkMostInformativeBasis})
        box->setVisible(checked);
    const int height = Scale().PixelsY(ArgumentsFrameHeightAfterClick(WindowHeightTwips(), checked));
    // A height of zero or less keeps the frame's present size.
    if (height > 0) frmArguments->resize(frmArguments->width(), height);
}

void Form1::cmdIdentifyCD_Click() { ExplainAlgorithm(state_, AlgorithmOption::ConstraintDemotion); }
void Form1::cmdIdentifyLFCD_Click() { ExplainAlgorithm(state_, AlgorithmOption::FaithfulnessLow); }
void Form1::cmdIdentifyBCD_Click() { ExplainAlgorithm(state_, AlgorithmOption::CDZentorOlbrin); }
void Form1::cmdIdentifyGLA_Click() { ExplainAlgorithm(state_, AlgorithmOption::GLA); }
void Form1::cmdIdentifyMaximumEntropy_Click() { ExplainAlgorithm(state_, AlgorithmOption::MaximumEntropy); }
void Form1::cmdIdentifyNHG_Click() { ExplainAlgorithm(state_, AlgorithmOption::NoisyHarmonicGrammar); }

}  // namespace kestov
