// The gradual learner window pattern: its controls and menus in their design state and places,
// keeping the widgets and the learner's state in step, the hand-over, loading and unloading, and
// the thin handlers that call the core.
#include "learners/gradual/qt/GradualLearnerForm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "arguments/HasseDrawing.h"
#include "data/KestovState.h"
#include "help/Manuals.h"
#include "help/qt/frmAboutKestov.h"
#include "learners/LearnerWindowClosing.h"
#include "learners/gradual/InitialValues.h"
#include "learners/gradual/LearnerOptions.h"
#include "learners/gradual/LearnerProgressDisplay.h"
#include "learners/gradual/LearnerResults.h"
#include "learners/gradual/LearningSchedule.h"
#include "learners/gradual/qt/frmInitialRankings.h"
#include "learners/qt/LearnerProgressBox.h"
#include "platform/RunTimeError.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowPlacement.h"

namespace kestov {

namespace {

// PlaceControls and Form_Resize share this corner, so the progress box grows and shrinks without
// moving.
constexpr double ProgressLeft = 4920, ProgressTop = 240;

// The tops of the controls that stand at different heights in the two windows (twips).
struct Tops {
    // PlaceControls fills these fields by position, so their order must match its two lists of
    // nine numbers.
    double UpperPlasticity, LowerPlasticity, Margin, TimesToTest, Exact, CustomSchedule, CustomRank, APriori,
        Buttons;
};

// Unchanged text is left alone because setText moves the cursor to the end and clears the undo
// history, which would disturb someone typing in the box.
void SetText(QLineEdit* box, const std::string& text) {
    if (box && box->text().toStdString() != text) box->setText(Q(text));
}

// A null item is passed over, since some items exist in only one of the two windows. Setting the
// mark from code does not emit triggered, so no click handler runs.
void SetChecked(QAction* item, bool checked) {
    if (item) item->setChecked(checked);
}

// As with the menu items, setting the mark from code does not emit clicked, so the state is not
// written back from here.
void SetChecked(QCheckBox* box, bool checked) {
    if (box) box->setChecked(checked);
}

void SetVisible(QWidget* widget, bool visible) {
    if (widget) widget->setVisible(visible);
}

}  // namespace

// The widgets must exist before SyncFromState, which uses several of them without a null test, and
// the design state must be restored before it is copied into them. The window is laid out last,
// when all its controls are there.
GradualLearnerForm::GradualLearnerForm(KestovState& state, LearnerKind kind, QWidget* parent)
    : QMainWindow(parent), state_(state), learner_(kind) {
    // Gives the learner its way back to this window; the destructor clears it again.
    learner_.Window = this;
    setObjectName(kind == LearnerKind::GLA ? "GLA" : "NoisyHarmonicGrammar");
    const bool gla = kind == LearnerKind::GLA;
    // The sizes are in twips and are kept because Form_Load needs the window size again each time
    // it centres the window.
    windowWidthTwips_ = 9045;
    windowHeightTwips_ = gla ? 7065 : 7965;
    progressHeightTwips_ = gla ? 6735 : 7215;
    BuildControls();
    BuildMenus();
    RestoreDesignState(learner_, window_);
    // This title stands only while the state's Caption is empty; otherwise SyncFromState replaces
    // it.
    setWindowTitle(gla ? "GLA" : "Noisy Harmonic Grammar");
    SyncFromState();
    PlaceControls();
}

// Clears the pointer set in the constructor, so that the learner does not refer to a window that
// is being destroyed.
GradualLearnerForm::~GradualLearnerForm() { learner_.Window = nullptr; }

// Each input widget is tied to one field of learner_.Controls through a pointer to member. User
// input goes straight into that field, and SyncFromState carries values the other way, so the
// learner's state and not the widget holds the setting.
void GradualLearnerForm::BuildControls() {
    const bool gla = learner_.IsGLA();
    centralArea = new QWidget(this);
    centralArea->setObjectName("centralArea");
    setCentralWidget(centralArea);

    auto box = [this](const char* name, std::string GradualLearnerControls::*field) {
        auto* b = new QLineEdit(centralArea);
        b->setObjectName(name);
        // textEdited reports only the user's own edits, unlike textChanged, so text set by
        // SyncFromState does not come back through this connection.
        connect(b, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { learner_.Controls.*field = text.toStdString(); });
        return b;
    };
    auto label = [this](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromUtf8(caption), centralArea);
        l->setObjectName(name);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    auto check = [this](const char* name, const char* caption, bool GradualLearnerControls::*field) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), centralArea);
        c->setObjectName(name);
        // The captured name is a pointer, which stays valid because the callers pass string
        // literals.
        connect(c, &QCheckBox::clicked, this, [this, field, name](bool checked) {
            learner_.Controls.*field = checked;
            // This box has a handler of its own, which runs after the field has its new value and
            // before the widgets are refreshed, so whatever it changes in the state shows at once.
            if (std::string(name) == "chkNoiseIsAddedAfterMultiplication")
                chkNoiseIsAddedAfterMultiplication_Click(learner_, window_);
            SyncFromState();
        });
        return c;
    };

    txtNumberOfCycles = box("txtNumberOfCycles", &GradualLearnerControls::txtNumberOfCycles);
    Label1 = label("Label1", "Number of times to go through forms");
    txtUpperPlasticity = box("txtUpperPlasticity", &GradualLearnerControls::txtUpperPlasticity);
    lblInitMark = label("lblInitMark", "Initial  plasticity");
    txtLowerPlasticity = box("txtLowerPlasticity", &GradualLearnerControls::txtLowerPlasticity);
    lblFinalMark = label("lblFinalMark", "Final  plasticity");
    txtValueThatImplementsAPrioriRankings =
        box("txtValueThatImplementsAPrioriRankings",
            &GradualLearnerControls::txtValueThatImplementsAPrioriRankings);
    lblConstraintsRankedAPrioriMustDifferBy =
        label("lblConstraintsRankedAPrioriMustDifferBy", "Constraints ranked a priori must differ  by");
    txtTimesToTestGrammar = box("txtTimesToTestGrammar", &GradualLearnerControls::txtTimesToTestGrammar);
    Label5 = label("Label5", "Number of times to test grammar");
    lblExact = label("lblExact", gla ? "Learning data presented to GLA in exact proportions"
                                     : "Learning data presented in exact proportions");
    lblCustomLearningSchedule = label("lblCustomLearningSchedule", "Custom learning schedule in effect");
    lblCustomRank = label("lblCustomRank", "Custom initial rankings in effect");
    lblAPrioriRankings = label("lblAPrioriRankings", "A priori rankings in effect");
    // Only the Noisy Harmonic Grammar window gets these five boxes. SyncFromState and
    // PlaceControls still name them for both windows and rely on the null tests in their helpers.
    if (!gla) {
        chkNoiseAppliesToTableauCells =
            check("chkNoiseAppliesToTableauCells", "Apply noise  by tableau cell, not by constraint",
                  &GradualLearnerControls::chkNoiseAppliesToTableauCells);
        chkNoiseIsAddedAfterMultiplication = check(
            "chkNoiseIsAddedAfterMultiplication", "Apply noise after multiplication of weights by violations",
            &GradualLearnerControls::chkNoiseIsAddedAfterMultiplication);
        chkNoiseForZeroCells =
            check("chkNoiseForZeroCells", "Include noise even in cells that have no violation",
                  &GradualLearnerControls::chkNoiseForZeroCells);
        chkNegativeWeightsOK = check("chkNegativeWeightsOK", "Allow constraint weights to go negative",
                                     &GradualLearnerControls::chkNegativeWeightsOK);
        chkLateNoise = check("chkLateNoise", "Add noise to candidates, after harmony calculation",
                             &GradualLearnerControls::chkLateNoise);
    }

    pctProgressWindow = MakeLearnerProgressBox(centralArea);

    cmdRun = new QPushButton(centralArea);
    cmdRun->setObjectName("cmdRun");
    // Qt gives Enter to a default button only in dialogs. This is a main window, so keyPressEvent
    // supplies that behaviour.
    cmdRun->setDefault(true);
    cmdExit = new QPushButton("E&xit to main screen", centralArea);
    cmdExit->setObjectName("cmdExit");
    // The lambda calls the virtual method, so a click in the GLA window reaches the override
    // there.
    connect(cmdRun, &QPushButton::clicked, this, [this] { cmdRun_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

// Most items go through the local function item, which gives each the same treatment: run the
// handler under Guarded, then refresh the widgets. Items for one learner kind only are created
// under a test of gla.
void GradualLearnerForm::BuildMenus() {
    const bool gla = learner_.IsGLA();
    auto menu = [this](const char* name, const char* caption) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(caption));
        m->setObjectName(name);
        return m;
    };
    // The check marks are the state's: a click's handler decides by the state before the click and
    // the widgets are then set from the state again.
    auto item = [this](QMenu* m, const char* name, const char* caption, void (GradualLearnerForm::*handler)(),
                       bool checkable) {
        QAction* a = m->addAction(QString::fromUtf8(caption));
        a->setObjectName(name);
        // Qt flips a checkable item's mark before triggered arrives, so the mark on screen may
        // briefly disagree with the state. The refresh after the handler settles it.
        a->setCheckable(checkable);
        connect(a, &QAction::triggered, this, [this, handler](bool) {
            // Guarded keeps a standard exception from escaping into Qt's event handling. As it
            // then returns normally, the refresh below also follows a command that failed halfway.
            Guarded([this, handler] { (this->*handler)(); });
            SyncFromState();
        });
        return a;
    };
    using F = GradualLearnerForm;

    mnuInitialRankings = menu("mnuInitialRankings", "&Initial rankings");
    mnuUseDefaultInitialRankingValues =
        item(mnuInitialRankings, "mnuUseDefaultInitialRankingValues",
             gla ? "Use default initial ranking values (all same)" : "Use default initial weights (all zero)",
             &F::mnuUseDefaultInitialRankingValues_Click, true);
    mnuUseSeparateMarkFaithInitialRankings =
        item(mnuInitialRankings, "mnuUseSeparateMarkFaithInitialRankings",
             gla ? "Use separate initial ranking values for Markedness and Faithfulness"
                 : "Use separate initial weights for Markedness and Faithfulness",
             &F::mnuUseSeparateMarkFaithInitialRankings_Click, true);
    mnuUseFullyCustomizedInitialRankingValues =
        item(mnuInitialRankings, "mnuUseFullyCustomizedInitialRankingValues",
             gla ? "Use fully customized initial ranking values" : "Use fully customized initial weights",
             &F::mnuUseFullyCustomizedInitialRankingValues_Click, true);
    mnuUsePreviousResultsAsInitialRankingValues =
        item(mnuInitialRankings, "mnuUsePreviousResultsAsInitialRankingValues",
             gla ? "Use results of previous run as initial ranking values"
                 : "Use results of previous run as initial weights",
             &F::mnuUsePreviousResultsAsInitialRankingValues_Click, true);
    mnuInitialRankings->addSeparator();
    mnuSpecifySeparateMarkFaithInitialRankings =
        item(mnuInitialRankings, "mnuSpecifySeparateMarkFaithInitialRankings",
             gla ? "Specify &separate initial ranking values for Markedness and Faithfulness"
                 : "Specify &separate initial weights for Markedness and Faithfulness",
             &F::mnuSpecifySeparateMarkFaithInitialRankings_Click, false);
    mnuFullyCustomizedInitialRankingValues =
        item(mnuInitialRankings, "mnuFullyCustomizedInitialRankingValues",
             gla ? "Edit file for fully customized initial ranking values"
                 : "Edit file for fully customized initial weights",
             &F::mnuFullyCustomizedInitialRankingValues_Click, false);

    mnuLearningSchedule = menu("mnuLearningSchedule", "&Learning schedule");
    // The Magri item belongs to the GLA window alone. Its handler is a free function taking the
    // state and the learner, so it is connected directly and not through item, which expects a
    // member function of this class.
    if (gla) {
        mnuMagri = mnuLearningSchedule->addAction("Use the &Magri update rule");
        mnuMagri->setObjectName("mnuMagri");
        mnuMagri->setCheckable(true);
        connect(mnuMagri, &QAction::triggered, this, [this](bool) {
            mnuMagri_Click(state_, learner_);
            SyncFromState();
        });
    }
    mnuUseCustomLearningSchedule =
        item(mnuLearningSchedule, "mnuUseCustomLearningSchedule", "&Use custom learning schedule from file",
             &F::mnuUseCustomLearningSchedule_Click, true);
    mnuLearningSchedule->addSeparator();
    mnuEditFileWithCustomLearningSchedule = item(mnuLearningSchedule, "mnuEditFileWithCustomLearningSchedule",
                                                 "&Edit file with custom learning schedule",
                                                 &F::mnuEditFileWithCustomLearningSchedule_Click, false);

    mnuAPrioriRankings = menu("mnuAPrioriRankings", "A Priori Rankings");
    mnuDoGLAWithAPrioriRankings =
        item(mnuAPrioriRankings, "mnuDoGLAWithAPrioriRankings", "Run GLA constrained by a priori rankings",
             &F::mnuDoGLAWithAPrioriRankings_Click, true);
    mnuAPrioriRankings->addSeparator();
    mnuEditAprioriRankings =
        item(mnuAPrioriRankings, "mnuEditAprioriRankings", "Make or edit a file containing a priori rankings",
             &F::mnuEditAprioriRankings_Click, false);

    mnuOptions = menu("mnuOptions", "&Options");
    mnuIncludeTableaux = item(mnuOptions, "mnuIncludeTableaux", "Include tableaux in output file",
                              &F::mnuIncludeTableaux_Click, true);
    mnuPairwiseRankingProbabilities = item(mnuOptions, "mnuPairwiseRankingProbabilities",
                                           "Include pairwise ranking probabilities in output",
                                           &F::mnuPairwiseRankingProbabilities_Click, true);
    mnuOptions->addSeparator();
    mnuGenerateHistory = item(mnuOptions, "mnuGenerateHistory", "Print file with history of ranking values",
                              &F::mnuGenerateHistory_Click, true);
    mnuFullHistory = item(mnuOptions, "mnuFullHistory", "Print file with history of all actions ",
                          &F::mnuFullHistory_Click, true);
    mnuExactProportions = item(mnuOptions, "mnuExactProportions", "Present data to GLA in exact proportions",
                               &F::mnuExactProportions_Click, true);
    mnuTestWugOnly =
        item(mnuOptions, "mnuTestWugOnly", "Test wug forms only", &F::mnuTestWugOnly_Click, true);
    // In the GLA window the wug item is hidden but still created, so SyncFromState can set its
    // mark in both windows. The items for multiple runs get no handler here; the GLA constructor
    // connects them.
    if (gla) {
        mnuTestWugOnly->setVisible(false);
        mnuTestWugOnly->setEnabled(false);
        mMultipleRuns = mnuOptions->addMenu("Multiple runs");
        mMultipleRuns->setObjectName("mMultipleRuns");
        mnu10Runs = mMultipleRuns->addAction("10 runs");
        mnu10Runs->setObjectName("mnu10Runs");
        mnu100Runs = mMultipleRuns->addAction("100 runs");
        mnu100Runs->setObjectName("mnu100Runs");
        mnu1000Runs = mMultipleRuns->addAction("1000 runs");
        mnu1000Runs->setObjectName("mnu1000Runs");
    }

    mnuHelp = menu("mnuHelp", "&Help");
    mnuViewManualAsPDF =
        item(mnuHelp, "mnuViewManualAsPDF", "View manual as &PDF file", &F::mnuViewManualAsPDF_Click, false);
    mnuViewManualAsWordFile = item(mnuHelp, "mnuViewManualAsWordFile", "View manual in the word processor",
                                   &F::mnuViewManualAsWordFile_Click, false);
    mnuHelp->addSeparator();
    mnuAboutKestov = item(mnuHelp, "mnuAboutKestov", "About Kestov", &F::mnuAboutKestov_Click, false);
}

// Positions are in twips, which PlaceInTwips converts for this window. The two kinds share one
// layout and differ only in the tops held in t and in the heights chosen by the constructor.
void GradualLearnerForm::PlaceControls() {
    const bool gla = learner_.IsGLA();
    // The second list starts lower to make room for the five check boxes, which occupy 720 to 2445
    // between the first row and the plasticity rows.
    const Tops t = gla ? Tops{1680, 2280, 3000, 3840, 4440, 4800, 5160, 5520, 6240}
                       : Tops{2880, 3480, 4080, 4680, 5160, 5520, 5880, 6240, 6960};
    auto place = [this](QWidget* widget, double left, double top, double width, double height) {
        // Lets the check boxes be placed without asking which window this is.
        if (widget) PlaceInTwips(widget, this, left, top, width, height);
    };
    resize(WindowSizeForClientTwips(this, windowWidthTwips_, windowHeightTwips_));
    const double boxLeft = 3720, boxWidth = 975, boxHeight = 285, labelLeft = 240, labelWidth = 3360;
    auto row = [&](QLineEdit* box, QLabel* label, double top) {
        // The box must be placed before its label, because the margin below is worked out from the
        // box's height in pixels. At 96 dots per inch 285 twips are 19 pixels, so a font 13 pixels
        // high gets a top margin of 3.
        place(box, boxLeft, top, boxWidth, boxHeight);
        // The label is taller than its box, 495 against 285 twips, to leave room for a caption
        // that wraps.
        place(label, labelLeft, top, labelWidth, 495);
        // The label's first line stands level with the text of its box.
        label->setContentsMargins(0, std::max(0, (box->height() - label->fontMetrics().height()) / 2), 0, 0);
    };
    row(txtNumberOfCycles, Label1, 240);
    row(txtUpperPlasticity, lblInitMark, t.UpperPlasticity);
    row(txtLowerPlasticity, lblFinalMark, t.LowerPlasticity);
    row(txtValueThatImplementsAPrioriRankings, lblConstraintsRankedAPrioriMustDifferBy, t.Margin);
    row(txtTimesToTestGrammar, Label5, t.TimesToTest);
    place(lblExact, labelLeft, t.Exact, 4560, 345);
    place(lblCustomLearningSchedule, labelLeft, t.CustomSchedule, 4560, 345);
    place(lblCustomRank, labelLeft, t.CustomRank, 4560, 345);
    place(lblAPrioriRankings, labelLeft, t.APriori, 4560, 345);
    place(chkNoiseAppliesToTableauCells, labelLeft, 720, 4560, 285);
    place(chkNoiseIsAddedAfterMultiplication, labelLeft, 1080, 4560, 285);
    place(chkNoiseForZeroCells, labelLeft, 1440, 4560, 285);
    place(chkNegativeWeightsOK, labelLeft, 1800, 4560, 285);
    place(chkLateNoise, labelLeft, 2160, 4560, 285);
    // This is the starting size; Form_Resize works out a new one from the window's size at each
    // resize event.
    place(pctProgressWindow, ProgressLeft, ProgressTop, 3855, progressHeightTwips_);
    place(cmdRun, 3000, t.Buttons, 1695, 615);
    place(cmdExit, 840, t.Buttons, 1695, 615);
}

// Copies the state into the widgets and never the other way. It can be called at any time after
// the widgets are built, and repeating it without a change of state has no effect. Code that
// alters learner_ or window_ must call it for the change to show.
void GradualLearnerForm::SyncFromState() {
    const GradualLearnerControls& c = learner_.Controls;
    const GradualWindowControls& w = window_;
    // An empty caption leaves the present title in place.
    if (!w.Caption.empty()) setWindowTitle(Q(w.Caption));
    cmdRun->setText(Q(w.cmdRun));
    SetText(txtNumberOfCycles, c.txtNumberOfCycles);
    SetText(txtUpperPlasticity, c.txtUpperPlasticity);
    SetText(txtLowerPlasticity, c.txtLowerPlasticity);
    SetText(txtTimesToTestGrammar, c.txtTimesToTestGrammar);
    SetText(txtValueThatImplementsAPrioriRankings, c.txtValueThatImplementsAPrioriRankings);
    // The margin box, its label and the notice follow one flag, so they appear and disappear
    // together.
    SetVisible(txtValueThatImplementsAPrioriRankings, w.lblAPrioriRankings);
    SetVisible(lblConstraintsRankedAPrioriMustDifferBy, w.lblAPrioriRankings);
    SetVisible(lblAPrioriRankings, w.lblAPrioriRankings);
    SetVisible(lblExact, c.lblExact);
    // An empty caption in the state means the standard wording, so an earlier special caption does
    // not linger.
    lblCustomLearningSchedule->setText(Q(c.lblCustomLearningScheduleCaption.empty()
                                             ? std::string("Custom learning schedule in effect")
                                             : c.lblCustomLearningScheduleCaption));
    SetVisible(lblCustomLearningSchedule, c.lblCustomLearningSchedule);
    lblCustomRank->setText(Q(w.lblCustomRankCaption));
    SetVisible(lblCustomRank, w.lblCustomRank);

    SetChecked(mnuUseDefaultInitialRankingValues, w.mnuUseDefaultInitialRankingValues);
    SetChecked(mnuUseSeparateMarkFaithInitialRankings, w.mnuUseSeparateMarkFaithInitialRankings);
    SetChecked(mnuUseFullyCustomizedInitialRankingValues, w.mnuUseFullyCustomizedInitialRankingValues);
    SetChecked(mnuUsePreviousResultsAsInitialRankingValues, w.mnuUsePreviousResultsAsInitialRankingValues);
    // Visibility is kept apart from the check mark: an item can be ticked in the state while it is
    // hidden.
    mnuUseSeparateMarkFaithInitialRankings->setVisible(w.mnuUseSeparateMarkFaithInitialRankingsVisible);
    mnuUseFullyCustomizedInitialRankingValues->setVisible(w.mnuUseFullyCustomizedInitialRankingValuesVisible);
    SetChecked(mnuMagri, c.mnuMagri);
    SetChecked(mnuUseCustomLearningSchedule, c.mnuUseCustomLearningSchedule);
    SetChecked(mnuDoGLAWithAPrioriRankings, c.mnuDoGLAWithAPrioriRankings);
    SetChecked(mnuIncludeTableaux, c.mnuIncludeTableaux);
    SetChecked(mnuPairwiseRankingProbabilities, c.mnuPairwiseRankingProbabilities);
    SetChecked(mnuGenerateHistory, c.mnuGenerateHistory);
    SetChecked(mnuFullHistory, c.mnuFullHistory);
    SetChecked(mnuExactProportions, c.mnuExactProportions);
    SetChecked(mnuTestWugOnly, c.mnuTestWugOnly);

    // In the GLA window these pointers are null and the calls do nothing.
    SetChecked(chkLateNoise, c.chkLateNoise);
    SetChecked(chkNegativeWeightsOK, c.chkNegativeWeightsOK);
    SetChecked(chkNoiseAppliesToTableauCells, c.chkNoiseAppliesToTableauCells);
    SetChecked(chkNoiseForZeroCells, c.chkNoiseForZeroCells);
    SetChecked(chkNoiseIsAddedAfterMultiplication, c.chkNoiseIsAddedAfterMultiplication);
    SetVisible(chkNoiseForZeroCells, w.chkNoiseForZeroCellsVisible);

    // A series started during a run would hand data over under the running learning.
    if (mMultipleRuns) mMultipleRuns->setEnabled(!learner_.LearningInProgress);
}

// Takes over new data at once when no learning is running. During a run it only stores the data
// and clears the flag; RunAndFinish picks them up once the run has returned.
void GradualLearnerForm::Main(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) {
    HandedOverData d{Data, TmpFile, DocFile, HTMFile};
    if (learner_.LearningInProgress) {
        // The running learning still uses the window's arrays and result files: it stops at its next
        // test of the flag, closes its files, and then the new data take over.
        pendingHandOver_ = std::move(d);
        learner_.LearningInProgress = false;
        return;
    }
    ApplyHandOver(d);
}

void GradualLearnerForm::ApplyHandOver(const HandedOverData& data) {
    // New data mean the window is wanted again, so an earlier request to unload it after the run
    // is withdrawn.
    unloadWhenRunEnds_ = false;
    // A window that was unloaded, or never loaded, starts again from the design state. One that is
    // still loaded keeps the options the user has set.
    if (!loaded_) {
        RestoreDesignState(learner_, window_);
        Form_Load();
    }
    // LearnerMain works on the state, so the widgets are refreshed after it and before the window
    // is shown.
    LearnerMain(state_, learner_, window_, data);
    SyncFromState();
    show();
    raise();
}

// Marks the window as loaded, which makes the next hand-over skip the return to the design state
// until the window is unloaded.
void GradualLearnerForm::Form_Load() {
    loaded_ = true;
    pctProgressWindow->clear();
    CentreOnPrimaryScreen(this, WindowSizeForClientTwips(this, windowWidthTwips_, windowHeightTwips_));
}

// Converts the window's pixel size to twips, has the box size worked out from it, and places the
// box at its fixed corner. The other controls keep their places.
void GradualLearnerForm::Form_Resize() {
    const TwipScale scale = TwipScaleOf(this);
    const ProgressBoxSize size =
        ProgressBoxSizeFor(scale.TwipsX(width()), scale.TwipsY(height()), ProgressLeft, ProgressTop);
    PlaceInTwips(pctProgressWindow, this, ProgressLeft, ProgressTop, size.Width, size.Height);
}

// Qt delivers a hidden window's resize event when it is shown, so the progress box is fitted on
// first showing too.
void GradualLearnerForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

// Unloading closes the result files and hides the window but does not destroy it, so the same
// object serves the next hand-over. hide is used because close would come back through closeEvent.
void GradualLearnerForm::Form_Unload() {
    CloseGradualLearnerFiles(state_, learner_);
    loaded_ = false;
    hide();
}

void GradualLearnerForm::closeEvent(QCloseEvent* event) {
    // When unloading is refused the window stays open, and RunAndFinish unloads it after the run
    // if unloadWhenRunEnds_ is set by then.
    if (!MayUnloadNow(learner_.LearningInProgress, unloadWhenRunEnds_)) {
        event->ignore();
        return;
    }
    // These are the steps of Form_Unload without hide, since accepting the event lets Qt close the
    // window itself.
    CloseGradualLearnerFiles(state_, learner_);
    loaded_ = false;
    event->accept();
}

void GradualLearnerForm::keyPressEvent(QKeyEvent* event) {
    // Run is the default button: Enter starts a run and, during a run, cancels it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Going through click emits the button's signal, so Enter takes the same path as the
        // mouse, including the GLA override.
        cmdRun->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Runs the command at once and turns an exception derived from std::exception into a message box.
// The caller cannot tell that the command failed, because control returns normally either way.
void GradualLearnerForm::Guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& caught) {
        // A RunTimeError supplies its own description; other standard exceptions fall back on
        // what().
        const auto* error = dynamic_cast<const RunTimeError*>(&caught);
        state_.UI().MsgBox("Program error, which the software calls " +
                               (error ? error->Description() : std::string(caught.what())) +
                               ".  Please contact me at " + state_.SupportContact +
                               ", including a copy of your input file.",
                           MsgBoxButtons::OK, MsgBoxIcon::Critical);
    }
}

// Runs the learner and then decides what becomes of the window: new data waiting come first, then
// unloading, and otherwise it stays open. The call can be entered a second time while a run is
// going on, because Run also serves as the cancel button.
GradualRunOutcome GradualLearnerForm::RunAndFinish() {
    const GradualRunOutcome outcome = RunGradualLearner(state_, learner_, window_);
    SyncFromState();
    // The click that cancels must not finish anything here: the run it stops is still under way in
    // an outer call, and that call does the finishing once the learner returns.
    if (outcome == GradualRunOutcome::CancelRequested) return outcome;
    // Waiting data take precedence over unloading, even after a completed run, because the window
    // is about to be used again.
    if (pendingHandOver_) {
        HandedOverData data = std::move(*pendingHandOver_);
        // Emptied before the hand-over is applied, so that the same data cannot be taken over
        // twice.
        pendingHandOver_.reset();
        ApplyHandOver(data);
        return outcome;
    }
    // A completed run closes the window by itself. After another outcome it stays open for a new
    // try, unless unloading was asked for during the run.
    if (outcome == GradualRunOutcome::Completed || unloadWhenRunEnds_) {
        unloadWhenRunEnds_ = false;
        Form_Unload();
    }
    return outcome;
}

// The GLA window overrides this to go through RunGLA, which comes back to RunAndFinish.
void GradualLearnerForm::cmdRun_Click() { RunAndFinish(); }

void GradualLearnerForm::cmdExit_Click() {
    // Called before the test, so it takes effect even when a run in progress delays the unloading.
    LearnerExit(state_);
    if (!MayUnloadNow(learner_.LearningInProgress, unloadWhenRunEnds_)) return;
    Form_Unload();
}

// The menu handlers from here on only pass the state to the core functions. They neither catch
// exceptions nor refresh the widgets, because the connection made in BuildMenus does both around
// them.
void GradualLearnerForm::mnuUseDefaultInitialRankingValues_Click() {
    // The namespace must be written out: without it the name would find this member function,
    // which takes no arguments, and the call would not compile.
    kestov::mnuUseDefaultInitialRankingValues_Click(state_, learner_, window_);
}
void GradualLearnerForm::mnuUseSeparateMarkFaithInitialRankings_Click() {
    kestov::mnuUseSeparateMarkFaithInitialRankings_Click(state_, learner_, window_);
}
void GradualLearnerForm::mnuUseFullyCustomizedInitialRankingValues_Click() {
    kestov::mnuUseFullyCustomizedInitialRankingValues_Click(state_, learner_, window_);
}
void GradualLearnerForm::mnuUsePreviousResultsAsInitialRankingValues_Click() {
    kestov::mnuUsePreviousResultsAsInitialRankingValues_Click(state_, learner_, window_);
}
void GradualLearnerForm::mnuSpecifySeparateMarkFaithInitialRankings_Click() {
    // The window passes itself along as well as the state, since this command opens another window
    // instead of calling a core function.
    frmInitialRankings::Main(state_, this);
}
void GradualLearnerForm::mnuFullyCustomizedInitialRankingValues_Click() {
    kestov::mnuFullyCustomizedInitialRankingValues_Click(state_, learner_, window_);
}
void GradualLearnerForm::mnuUseCustomLearningSchedule_Click() {
    kestov::mnuUseCustomLearningSchedule_Click(state_, learner_);
}
void GradualLearnerForm::mnuEditFileWithCustomLearningSchedule_Click() {
    kestov::mnuEditFileWithCustomLearningSchedule_Click(state_, learner_);
}
void GradualLearnerForm::mnuDoGLAWithAPrioriRankings_Click() {
    kestov::mnuDoGLAWithAPrioriRankings_Click(state_, learner_, window_);
}
void GradualLearnerForm::mnuEditAprioriRankings_Click() {
    kestov::mnuEditAprioriRankings_Click(state_, learner_, window_);
}
void GradualLearnerForm::mnuIncludeTableaux_Click() { kestov::mnuIncludeTableaux_Click(state_, learner_); }
void GradualLearnerForm::mnuPairwiseRankingProbabilities_Click() {
    kestov::mnuPairwiseRankingProbabilities_Click(learner_);
}
void GradualLearnerForm::mnuGenerateHistory_Click() { kestov::mnuGenerateHistory_Click(learner_); }
void GradualLearnerForm::mnuFullHistory_Click() { kestov::mnuFullHistory_Click(learner_); }
void GradualLearnerForm::mnuExactProportions_Click() { kestov::mnuExactProportions_Click(state_, learner_); }
void GradualLearnerForm::mnuTestWugOnly_Click() { kestov::mnuTestWugOnly_Click(learner_); }
void GradualLearnerForm::mnuViewManualAsPDF_Click() { OpenHelpAsPDF(state_); }
void GradualLearnerForm::mnuViewManualAsWordFile_Click() { ViewManual(state_); }
void GradualLearnerForm::mnuAboutKestov_Click() { frmAboutKestov::Main(state_); }

// This and the next methods are the learner's output side: they write to the progress box or pass
// the call on to the core with this window's state and learner.
void GradualLearnerForm::ClearProgressWindow() { pctProgressWindow->clear(); }

void GradualLearnerForm::PrintToProgressWindow(const std::string& line) {
    // appendPlainText starts a new paragraph for each call, so the line needs no line break at its
    // end.
    pctProgressWindow->appendPlainText(Q(line));
}

void GradualLearnerForm::ReportProgress(long CycleIndex, double PlastMark, double PlastFaith,
                                        double NoiseMark, double NoiseFaith) {
    LearnerReportProgress(learner_, CycleIndex, PlastMark, PlastFaith, NoiseMark, NoiseFaith);
}

void GradualLearnerForm::PrintAHeader(const std::string& MyAlgorithmName) {
    kestov::PrintAHeader(state_, learner_, MyAlgorithmName);
}

void GradualLearnerForm::RunATTDot() { kestov::RunATTDot(state_); }

// The name is ignored and everything is refreshed, because one change in the state can affect
// several widgets, as the a priori flag does.
void GradualLearnerForm::ControlChanged(const std::string& controlName) {
    (void)controlName;
    SyncFromState();
}

}  // namespace kestov
