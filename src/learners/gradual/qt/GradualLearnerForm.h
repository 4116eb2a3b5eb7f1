// The one window pattern of the two gradual learners (GLA and Noisy Harmonic Grammar): the schedule
// boxes, the labels, the Noisy HG noise check boxes, the progress box, the Run/Cancel and Exit
// buttons and the five menus. The window keeps a GradualLearner and its GradualWindowControls as
// the one truth of its controls: a user's change is written there at once, every handler calls
// the GUI-free core (learners/gradual) and the widgets then show the state again.
#pragma once

#include <QMainWindow>
#include <functional>
#include <optional>
#include <string>

#include "data/KestovArray.h"
#include "learners/gradual/GradualLearnerData.h"
#include "learners/gradual/GradualLearnerRun.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace kestov {

struct KestovState;

class GradualLearnerForm : public QMainWindow, public GradualLearnerWindow {
    Q_OBJECT

  public:
    ~GradualLearnerForm() override;

    // The hand-over from "Compute ranking" (GLA.Main / NoisyHarmonicGrammar.Main): copies the data
    // set and the three open result files into the window, sets its controls from the settings and
    // shows it without blocking. A window that was closed is first put back into its design state.
    // A hand-over that arrives while the window learns cancels that run and applies when it has ended.
    void Main(const DataSet& Data, long TmpFile, long DocFile, long HTMFile);

    // Event handlers.
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    // The Run button: the window's run driver (RunGLA / RunNHG).
    virtual void cmdRun_Click();
    void cmdExit_Click();
    void mnuUseDefaultInitialRankingValues_Click();
    void mnuUseSeparateMarkFaithInitialRankings_Click();
    void mnuUseFullyCustomizedInitialRankingValues_Click();
    void mnuUsePreviousResultsAsInitialRankingValues_Click();
    void mnuSpecifySeparateMarkFaithInitialRankings_Click();
    void mnuFullyCustomizedInitialRankingValues_Click();
    void mnuUseCustomLearningSchedule_Click();
    void mnuEditFileWithCustomLearningSchedule_Click();
    void mnuDoGLAWithAPrioriRankings_Click();
    void mnuEditAprioriRankings_Click();
    void mnuIncludeTableaux_Click();
    void mnuPairwiseRankingProbabilities_Click();
    void mnuGenerateHistory_Click();
    void mnuFullHistory_Click();
    void mnuExactProportions_Click();
    void mnuTestWugOnly_Click();
    void mnuViewManualAsPDF_Click();
    void mnuViewManualAsWordFile_Click();
    void mnuAboutKestov_Click();

    // True while the window is loaded (between a hand-over and its unloading).
    bool IsLoaded() const { return loaded_; }
    GradualLearner& Learner() { return learner_; }
    GradualWindowControls& WindowControls() { return window_; }
    KestovState& State() { return state_; }

    // Shows the state of the learner and its window controls in the widgets.
    void SyncFromState();

    // GradualLearnerWindow.
    void ClearProgressWindow() override;
    void PrintToProgressWindow(const std::string& line) override;
    void ReportProgress(long CycleIndex, double PlastMark, double PlastFaith, double NoiseMark,
                        double NoiseFaith) override;
    void PrintAHeader(const std::string& MyAlgorithmName) override;
    void RunATTDot() override;
    void ControlChanged(const std::string& controlName) override;

    // The controls, under their Kestov names.
    QWidget* centralArea = nullptr;
    QLineEdit *txtNumberOfCycles = nullptr, *txtUpperPlasticity = nullptr, *txtLowerPlasticity = nullptr,
              *txtValueThatImplementsAPrioriRankings = nullptr, *txtTimesToTestGrammar = nullptr;
    QLabel *Label1 = nullptr, *lblInitMark = nullptr, *lblFinalMark = nullptr,
           *lblConstraintsRankedAPrioriMustDifferBy = nullptr, *Label5 = nullptr, *lblExact = nullptr,
           *lblCustomLearningSchedule = nullptr, *lblCustomRank = nullptr, *lblAPrioriRankings = nullptr;
    // The Noisy HG window's noise check boxes (none in the GLA window).
    QCheckBox *chkNoiseAppliesToTableauCells = nullptr, *chkNoiseIsAddedAfterMultiplication = nullptr,
              *chkNoiseForZeroCells = nullptr, *chkNegativeWeightsOK = nullptr, *chkLateNoise = nullptr;
    QPlainTextEdit* pctProgressWindow = nullptr;
    QPushButton *cmdRun = nullptr, *cmdExit = nullptr;

    QMenu *mnuInitialRankings = nullptr, *mnuLearningSchedule = nullptr, *mnuAPrioriRankings = nullptr,
          *mnuOptions = nullptr, *mMultipleRuns = nullptr, *mnuHelp = nullptr;
    QAction *mnuUseDefaultInitialRankingValues = nullptr, *mnuUseSeparateMarkFaithInitialRankings = nullptr,
            *mnuUseFullyCustomizedInitialRankingValues = nullptr,
            *mnuUsePreviousResultsAsInitialRankingValues = nullptr,
            *mnuSpecifySeparateMarkFaithInitialRankings = nullptr,
            *mnuFullyCustomizedInitialRankingValues = nullptr;
    QAction *mnuMagri = nullptr, *mnuUseCustomLearningSchedule = nullptr,
            *mnuEditFileWithCustomLearningSchedule = nullptr;
    QAction *mnuDoGLAWithAPrioriRankings = nullptr, *mnuEditAprioriRankings = nullptr;
    QAction *mnuIncludeTableaux = nullptr, *mnuPairwiseRankingProbabilities = nullptr,
            *mnuGenerateHistory = nullptr, *mnuFullHistory = nullptr, *mnuExactProportions = nullptr,
            *mnuTestWugOnly = nullptr;
    QAction *mnu10Runs = nullptr, *mnu100Runs = nullptr, *mnu1000Runs = nullptr;
    QAction *mnuViewManualAsPDF = nullptr, *mnuViewManualAsWordFile = nullptr, *mnuAboutKestov = nullptr;

  protected:
    GradualLearnerForm(KestovState& state, LearnerKind kind, QWidget* parent);

    // The run driver of the window's kind and what follows it: a completed run (or one whose window
    // was closed meanwhile) unloads the window; a hand-over that waited is applied.
    GradualRunOutcome RunAndFinish();
    // Runs a menu command; a run-time error it meets is told to the user instead of ending the program.
    void Guarded(const std::function<void()>& command);

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void BuildControls();
    void BuildMenus();
    void PlaceControls();
    void ApplyHandOver(const HandedOverData& data);

    KestovState& state_;
    GradualLearner learner_;
    GradualWindowControls window_;
    bool loaded_ = false;
    bool unloadWhenRunEnds_ = false;
    std::optional<HandedOverData> pendingHandOver_;
    double windowWidthTwips_ = 0, windowHeightTwips_ = 0, progressHeightTwips_ = 0;
};

}  // namespace kestov
