// The maximum entropy window: construction of its controls and menus in their design state, the
// hand-over, loading and unloading, and the thin handlers that call the core.
#include "learners/maxent/qt/MyMaxEnt.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "data/KestovState.h"
#include "help/Manuals.h"
#include "learners/LearnerWindowClosing.h"
#include "learners/maxent/MaxEntRun.h"
#include "learners/maxent/StochasticFactorialTypology.h"
#include "learners/qt/LearnerProgressBox.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowPlacement.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// The window's design size and the progress box's place, in twips.
constexpr double WindowWidth = 8655, WindowHeight = 6615;
// The box's right edge, 4080 + 4455 = 8535, falls 120 twips short of the window's 8655, and its
// bottom edge, 120 + 6375 = 6495, falls 120 short of 6615.
constexpr double ProgressLeft = 4080, ProgressTop = 120, ProgressWidth = 4455, ProgressHeight = 6375;

}  // namespace

// Makes each control once; Qt's parent links delete them with the window, so no destructor code is
// needed. The texts that a reload must bring back are left to RestoreDesignState, which follows
// PlaceControls's rule: both use the control pointers without a test and so must come after the
// last control is made.
MyMaxEnt::MyMaxEnt(KestovState& state, QWidget* parent) : QMainWindow(parent), state_(state) {
    setObjectName("MyMaxEnt");
    centralArea = new QWidget(this);
    centralArea->setObjectName("centralArea");
    setCentralWidget(centralArea);

    cmdRun = new QPushButton(centralArea);
    cmdRun->setObjectName("cmdRun");
    cmdExit = new QPushButton(centralArea);
    cmdExit->setObjectName("cmdExit");
    // The parent is an argument because the two weight boxes belong to the group box, and a
    // child's place is counted from its parent's corner.
    auto makeBox = [this](QWidget* parent, const char* name) {
        auto* box = new QLineEdit(parent);
        box->setObjectName(name);
        box->setAlignment(Qt::AlignCenter);
        return box;
    };
    auto makeLabel = [](QWidget* parent, const char* name, const char* caption) {
        auto* label = new QLabel(QString::fromUtf8(caption), parent);
        label->setObjectName(name);
        label->setWordWrap(true);
        return label;
    };
    txtPrecision = makeBox(centralArea, "txtPrecision");
    Label1 = makeLabel(centralArea, "Label1", "Number of iteration: more is more accurate");
    txtDecimalPlaces = makeBox(centralArea, "txtDecimalPlaces");
    Label2 =
        makeLabel(centralArea, "Label2", "Report results to this many decimal places (blank = full report)");
    frmWeightLimitations = new QGroupBox("Limitations on weights", centralArea);
    frmWeightLimitations->setObjectName("frmWeightLimitations");
    txtWeightMinimum = makeBox(frmWeightLimitations, "txtWeightMinimum");
    Label4 = makeLabel(frmWeightLimitations, "Label4", "Minimum");
    txtWeightMaximum = makeBox(frmWeightLimitations, "txtWeightMaximum");
    Label5 = makeLabel(frmWeightLimitations, "Label5", "Maximum");
    pctProgressWindow = MakeLearnerProgressBox(centralArea);

    mnuHelp = menuBar()->addMenu("Help");
    mnuHelp->setObjectName("mnuHelp");
    mnuViewManualAsPDF = mnuHelp->addAction("View manual as pdf");
    mnuViewManualAsPDF->setObjectName("mnuViewManualAsPDF");
    mnuOptions = menuBar()->addMenu("Options");
    mnuOptions->setObjectName("mnuOptions");
    mnuIncludeTableaux = mnuOptions->addAction("Include tableaux");
    mnuIncludeTableaux->setObjectName("mnuIncludeTableaux");
    mnuIncludeTableaux->setCheckable(true);
    mnuFactorialTypology = menuBar()->addMenu("Factorial typology");
    mnuFactorialTypology->setObjectName("mnuFactorialTypology");
    mnuExploreFactoricalTypology =
        mnuFactorialTypology->addAction("Explore factorial typology through sampling");
    mnuExploreFactoricalTypology->setObjectName("mnuExploreFactoricalTypology");

    connect(cmdRun, &QPushButton::clicked, this, [this] { cmdRun_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(mnuViewManualAsPDF, &QAction::triggered, this, [this] { mnuViewManualAsPDF_Click(); });
    // A checkable item has turned its check mark over by the time the handler runs.
    connect(mnuIncludeTableaux, &QAction::triggered, this, [this](bool) { mnuIncludeTableaux_Click(); });
    connect(mnuExploreFactoricalTypology, &QAction::triggered, this,
            [this] { mnuExploreFactoricalTypology_Click(); });

    RestoreDesignState();
    PlaceControls();
}

MyMaxEnt::~MyMaxEnt() = default;

// Runs in the constructor and again whenever data arrive at an unloaded window. Form_Load then
// replaces the title, the number of iterations and the check mark, while the decimals (3) and the
// weight limits (0 and 50) stand until the user edits them.
void MyMaxEnt::RestoreDesignState() {
    setWindowTitle("Maximum entropy");
    cmdRun->setText("Run maxent");
    cmdExit->setText("Exit to main screen");
    txtPrecision->setText("5");
    txtDecimalPlaces->setText("3");
    txtWeightMinimum->setText("0");
    txtWeightMaximum->setText("50");
    pctProgressWindow->clear();
    mnuIncludeTableaux->setChecked(false);
    // Needed because the button's text is set directly above, without SetRunCaption, which
    // otherwise switches this item.
    mnuExploreFactoricalTypology->setEnabled(true);
}

void MyMaxEnt::PlaceControls() {
    auto place = [this](QWidget* widget, double left, double top, double width, double height) {
        PlaceInTwips(widget, this, left, top, width, height);
    };
    resize(WindowSizeForClientTwips(this, WindowWidth, WindowHeight));
    place(cmdRun, 480, 360, 3375, 735);
    place(cmdExit, 480, 1320, 3375, 735);
    place(txtPrecision, 480, 2280, 855, 375);
    place(Label1, 1440, 2280, 2415, 495);
    place(txtDecimalPlaces, 480, 2880, 495, 375);
    place(Label2, 1080, 2880, 2655, 495);
    place(frmWeightLimitations, 480, 3840, 3255, 2055);
    place(txtWeightMinimum, 240, 480, 495, 375);
    place(Label4, 960, 600, 1335, 255);
    place(txtWeightMaximum, 240, 1080, 495, 375);
    place(Label5, 960, 1200, 1335, 255);
    place(pctProgressWindow, ProgressLeft, ProgressTop, ProgressWidth, ProgressHeight);
}

void MyMaxEnt::Main(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) {
    // The new data are gathered in a session of their own, so that a run in progress keeps its
    // arrays untouched.
    MaxEntSession handedOver;
    CopyDataSetIntoWindow(handedOver, Data, TmpFile, DocFile, HTMFile);
    if (session_.LearningInProgress) {
        // The running loop still uses the window's arrays and its own result files: it stops at
        // its next check, closes its files, and then the new data take over.
        pendingHandOver_ = std::move(handedOver);
        // Clearing the flag is the request to stop. This call must then return, since the loop
        // goes on only afterwards; for a run started by cmdRun_Click, that handler applies the
        // waiting data once MaxEntRunPress has come back.
        session_.LearningInProgress = false;
        return;
    }
    session_ = std::move(handedOver);
    TakePendingHandOver();
}

// Serves two callers: Main, which has already put the new session in place and needs only the
// loading and showing, and cmdRun_Click, when data waited for its run to end.
void MyMaxEnt::TakePendingHandOver() {
    if (pendingHandOver_) {
        session_ = std::move(*pendingHandOver_);
        // An optional that was moved from still holds a value; without the reset, the next call
        // would put that emptied session over good data.
        pendingHandOver_.reset();
    }
    // A wish to close, noted during the previous run, must not unload the window that now holds
    // new data.
    unloadWhenRunEnds_ = false;
    // Only an unloaded window starts afresh; one still loaded keeps what the user typed in its
    // boxes.
    if (!loaded_) {
        RestoreDesignState();
        Form_Load();
    }
    // The files just handed over are open, whatever happened in the window before.
    session_.FirstRunInWindow = true;
    show();
    raise();
}

void MyMaxEnt::Form_Load() {
    loaded_ = true;
    session_.FirstRunInWindow = true;
    CentreOnPrimaryScreen(this, WindowSizeForClientTwips(this, WindowWidth, WindowHeight));
    setWindowTitle(Q(std::string("Kestov ") + KestovVersion + " - MaxEnt - " + state_.File.FileName +
                     state_.File.FileSuffix));
    txtPrecision->setText(QString::number(state_.Settings.NumberOfCycles));
    mnuIncludeTableaux->setChecked(true);
}

void MyMaxEnt::Form_Resize() {
    const TwipScale scale = TwipScaleOf(this);
    const double widthTwips = scale.TwipsX(width()), heightTwips = scale.TwipsY(height());
    // The box's left edge and a margin of 390 are taken off: a width of 10000 twips gives 10000 -
    // 4080 - 390 = 5530. Below 4670 the floor of 200 takes over, which keeps the size from
    // reaching zero or less in a narrow window.
    const double boxWidth = std::max(200.0, widthTwips - ProgressLeft - 390);
    const double boxHeight = std::max(200.0, heightTwips - ProgressTop - 780);
    PlaceInTwips(pctProgressWindow, this, ProgressLeft, ProgressTop, boxWidth, boxHeight);
}

void MyMaxEnt::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

// Hides the window but keeps the object and its controls for the next hand-over, which sees
// loaded_ false and restores them. It does not ask whether a run is in progress, so callers must
// have settled that first.
void MyMaxEnt::Form_Unload() {
    CloseMaxEntFiles(state_);
    loaded_ = false;
    hide();
}

void MyMaxEnt::closeEvent(QCloseEvent* event) {
    // When unloading has to wait, the event is ignored and the window stays; unloadWhenRunEnds_
    // carries the wish to cmdRun_Click, which unloads after the run.
    if (!MayUnloadNow(session_.LearningInProgress, unloadWhenRunEnds_)) {
        event->ignore();
        return;
    }
    CloseMaxEntFiles(state_);
    loaded_ = false;
    // No hide() is needed as in Form_Unload, because Qt hides a window whose close event is
    // accepted.
    event->accept();
}

// The button also serves as Cancel, so a second click can enter this handler while the first call
// is still inside MaxEntRunPress. The second returns at once with CancelRequested, and the first
// does what follows the run.
void MyMaxEnt::cmdRun_Click() {
    const MaxEntRunOutcome outcome = MaxEntRunPress(state_, session_, *this);
    if (outcome == MaxEntRunOutcome::NothingDone || outcome == MaxEntRunOutcome::CancelRequested) return;
    // Tested before the unloading, so that even a completed run leaves the window up for the
    // waiting data.
    if (pendingHandOver_) {
        TakePendingHandOver();
        return;
    }
    // A cancelled run with no wish to close passes by here, and the window stays loaded for
    // another try.
    if (outcome == MaxEntRunOutcome::Completed || unloadWhenRunEnds_) {
        unloadWhenRunEnds_ = false;
        Form_Unload();
    }
}

void MyMaxEnt::cmdExit_Click() {
    MaxEntExit(state_);
    if (!MayUnloadNow(session_.LearningInProgress, unloadWhenRunEnds_)) return;
    Form_Unload();
}

void MyMaxEnt::mnuViewManualAsPDF_Click() { OpenHelpAsPDF(state_); }

void MyMaxEnt::mnuIncludeTableaux_Click() {
    state_.Settings.IncludeTableauxInGLAOutput = mnuIncludeTableaux->isChecked();
}

void MyMaxEnt::mnuExploreFactoricalTypology_Click() {
    if (ExploreFactorialTypologyThroughSampling(state_, session_, *this)) Form_Unload();
}

// The four boxes are passed on as typed, without checks or conversion to numbers, and hold
// whatever the user has entered at the moment of the call.
std::string MyMaxEnt::txtPrecisionText() const { return txtPrecision->text().toStdString(); }
std::string MyMaxEnt::txtDecimalPlacesText() const { return txtDecimalPlaces->text().toStdString(); }
std::string MyMaxEnt::txtWeightMinimumText() const { return txtWeightMinimum->text().toStdString(); }
std::string MyMaxEnt::txtWeightMaximumText() const { return txtWeightMaximum->text().toStdString(); }

void MyMaxEnt::ClearProgressWindow() { pctProgressWindow->clear(); }

// appendPlainText starts a new paragraph for each call, so the line needs no line end of its own.
void MyMaxEnt::PrintToProgressWindow(const std::string& line) { pctProgressWindow->appendPlainText(Q(line)); }

// The caption also serves as a signal: exactly "Cancel" disables the sampling item and any other
// text enables it, so a change of that word in the core must be made here too.
void MyMaxEnt::SetRunCaption(const std::string& caption) {
    cmdRun->setText(Q(caption));
    // Sampling shares the learning's arrays: not while learning.
    mnuExploreFactoricalTypology->setEnabled(caption != "Cancel");
}

}  // namespace kestov
