// MyMaxEnt, the maximum entropy learner's window: its boxes for the number of iterations, the
// decimals and the weight limits, the Run/Cancel and Exit buttons, the progress box and its three
// menus. It holds its own copy of the data set and the result files it took over; every handler
// reads what it needs and calls the GUI-free core (learners/maxent).
#pragma once

#include <QMainWindow>
#include <optional>
#include <string>

#include "data/DataSet.h"
#include "data/KestovArray.h"
#include "learners/maxent/MaxEntSession.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace kestov {

struct KestovState;

class MyMaxEnt : public QMainWindow, public MaxEntControls {
    Q_OBJECT

  public:
    // `state` is the main window's state: its settings, current file, file channels and user interface.
    explicit MyMaxEnt(KestovState& state, QWidget* parent = nullptr);
    ~MyMaxEnt() override;

    // The hand-over from "Compute ranking": copies the data set and the three open result files
    // into the window and shows it without blocking. A hand-over that arrives while the window is
    // learning cancels that run first and takes effect when it has ended.
    void Main(const DataSet& Data, long TmpFile, long DocFile, long HTMFile);

    // Event handlers.
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void cmdRun_Click();
    void cmdExit_Click();
    void mnuViewManualAsPDF_Click();
    void mnuIncludeTableaux_Click();
    void mnuExploreFactoricalTypology_Click();

    // True while the window is loaded (between a hand-over and its unloading).
    bool IsLoaded() const { return loaded_; }
    MaxEntSession& Session() { return session_; }

    // MaxEntControls.
    std::string txtPrecisionText() const override;
    std::string txtDecimalPlacesText() const override;
    std::string txtWeightMinimumText() const override;
    std::string txtWeightMaximumText() const override;
    void ClearProgressWindow() override;
    void PrintToProgressWindow(const std::string& line) override;
    void SetRunCaption(const std::string& caption) override;

    // The controls, under their Kestov names.
    QWidget* centralArea = nullptr;
    QPushButton *cmdRun = nullptr, *cmdExit = nullptr;
    QLineEdit *txtPrecision = nullptr, *txtDecimalPlaces = nullptr, *txtWeightMinimum = nullptr,
              *txtWeightMaximum = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QGroupBox* frmWeightLimitations = nullptr;
    QPlainTextEdit* pctProgressWindow = nullptr;
    QMenu *mnuHelp = nullptr, *mnuOptions = nullptr, *mnuFactorialTypology = nullptr;
    QAction *mnuViewManualAsPDF = nullptr, *mnuIncludeTableaux = nullptr,
            *mnuExploreFactoricalTypology = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Puts every control back into its design state, as a fresh load finds it.
    void RestoreDesignState();
    void PlaceControls();
    // Applies a hand-over that waited for a run to end.
    void TakePendingHandOver();

    KestovState& state_;
    MaxEntSession session_;
    bool loaded_ = false;
    bool unloadWhenRunEnds_ = false;
    std::optional<MaxEntSession> pendingHandOver_;
};

}  // namespace kestov
