// Form1's construction (every control and menu item with its caption, initial state and place),
// the layout on resize, the keyboard's default and cancel buttons, the UserInterface services and
// the keeping in step of widgets and state.
#include "mainwindow/qt/Form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "arguments/HasseDrawing.h"
#include "arguments/qt/frmHasse.h"
#include "help/qt/frmAboutKestov.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/qt/LearnerWindowHost.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtUserInterface.h"
#include "platform/qt/WindowPlacement.h"
#include "platform/qt/WrappingPushButton.h"

namespace kestov {

namespace {

// Builds the main window and keeps its widgets, state_.Options and the layout in step. Controls
// and named menu items are registered by name, and the layout rule and the UserInterface calls
// find them that way. Binding tables pair buttons, check boxes and menu items with option fields:
// a click writes to the state, and SyncWidgetsFromState carries changes made elsewhere back to the
// window. Sizes are kept in twips and turned into pixels when controls are placed. Construction
// has a fixed order, in which the tables are filled before the design values use them and handlers
// are connected only after that.
template <typename Widget>
Widget* Make(QWidget* parent, const char* name, const char* caption,
             std::map<std::string, QWidget*>& byName) {
    auto* widget = new Widget(QString::fromUtf8(caption), parent);
    widget->setObjectName(name);
    byName[name] = widget;
    return widget;
}

}  // namespace

// The window gives itself to the state as its user interface, along with its file channels, clock
// and random source; code that knows only KestovState reaches this window through state.UI().
Form1::Form1(const std::string& commandLine, QWidget* parent)
    : QMainWindow(parent), state_(Platform{*this, files_, clock_, random_}) {
    setObjectName("Form1");
    setWindowIcon(KestovIcon());
    state_.CommandLine = commandLine;
    random_.SeedFromClock();
    hasse_ = std::make_unique<HasseViewerHost>(state_);
    learners_ = std::make_unique<LearnerWindowHost>(state_);
    // The state gets a plain pointer; the window keeps ownership through learners_.
    state_.Learners = learners_.get();
    BuildControls();
    BuildMenus();
    // Runs after the binding tables are filled and before the signals are connected, so setting
    // the first values runs no click handler.
    ApplyDesignState();
    ConnectControls();
    // The size the window is stored with; start-up fits it to the screen.
    SetWindowSizeTwips(StoredWindowWidth, StoredWindowHeight);
    MakeDefaultButton(cmdRank);
    // Installed on the whole application because key events go to the focused widget or the open
    // menu, not to this window. Qt drops the filter when the window is destroyed.
    qApp->installEventFilter(this);
}

// Defined here, where the Hasse and learner hosts are complete types, as deleting them through
// unique_ptr requires.
Form1::~Form1() = default;

// Several menus of the bar share a letter ("&File" and "&Factorial Typology", "&Print" and "Hel&p",
// "&Hasse" and "&HTML"); Qt would always open the first. Each press of Alt and such a letter, in
// this window or in one of its open menus, opens the next menu that has it, from the one now open.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // Qt offers a key first as a ShortcutOverride and then as a KeyPress, and both matter below.
    // Returning false lets an event go on its normal way.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Alt) {
        // The Alt key closes an open menu before its letter comes: remember which one it was.
        const auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu open this stores null, which also wipes out a menu remembered from an
        // earlier Alt press.
        closedByAlt_ = popup ? popup->menuAction() : nullptr;
        return false;
    }
    // Accepts Alt alone with a letter from A to Z; a further modifier such as Shift leaves the key
    // to Qt.
    if (key->modifiers() != Qt::AltModifier || key->key() < Qt::Key_A || key->key() > Qt::Key_Z) return false;
    bool ours = false;
    // Climbs the chain of parents from the receiving object, so child widgets and the window's own
    // menus count, while windows without Form1 among their ancestors keep their keys.
    for (const QObject* o = watched; o && !ours; o = o->parent()) ours = o == this;
    if (!ours) return false;
    std::vector<QAction*> sharing;
    const QKeySequence pressed(Qt::AltModifier | key->key());
    // Collected in the order of the bar, which is the order in which repeated presses go round.
    // Hidden entries are left out, so a press cannot land on a menu that is not shown.
    for (QAction* menu : menuBar()->actions())
        if (menu->isVisible() && !menu->isSeparator() && QKeySequence::mnemonic(menu->text()) == pressed)
            sharing.push_back(menu);
    // A letter with one menu works through Qt's own shortcut and needs no help.
    if (sharing.size() < 2) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();  // the key comes as a key press, to this filter, instead of the bar's shortcut
        return true;
    }
    // The menu now open: the bar's active item, the open menu, or the one the Alt key just closed.
    QAction* current = menuBar()->activeAction();
    if (!current)
        if (const auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            current = popup->menuAction();
    if (!current) current = closedByAlt_;
    // Used for one press only; otherwise a later press would start from a menu closed long before.
    closedByAlt_ = nullptr;
    auto open = std::find(sharing.begin(), sharing.end(), current);
    // Takes the entry after the open one and wraps round at the end. For Alt+F, File leads to
    // Factorial Typology and Factorial Typology back to File; with neither open, find gives end()
    // and File is opened.
    QAction* next = open == sharing.end() || open + 1 == sharing.end() ? sharing.front() : *(open + 1);
    menuBar()->setActiveAction(next);
    return true;
}

void Form1::BuildControls() {
    centralArea = new QWidget(this);
    centralArea->setObjectName("centralArea");
    setCentralWidget(centralArea);
    // The window font: the layout's 8-point design font, which is the desktop's font at the stored
    // size, of a narrow face where the system has one. Its measures decide the window's twips
    // scale; the option buttons and "What is it?" buttons are the one-line controls, 195 twips
    // high. On a screen too low for that the rows come closer, down to the check boxes of the
    // argumentation frame 320 twips apart, each still holding its line.
    fontUnit_ = DesktopFontPoints() * ReferenceWindowWidth / (8 * StoredWindowWidth);
    // Only the copy of the font is changed here; setting it on the central area passes it on to
    // the controls made below, unless they set a property of their own.
    QFont narrow = centralArea->font();
    narrow.setStretch(QFont::Condensed);
    narrow.setPointSizeF(Points(8));
    centralArea->setFont(narrow);
    SetOneLineControlTwips(this, 195);
    FitDownScaleToScreen(this, StoredWindowHeight, 320);
    auto& n = widgetsByName_;

    // A QFrame has no caption to construct it with, so it cannot come from Make and is named and
    // registered by hand. Without the entry in the map the layout would not find it.
    Shape2 = new QFrame(centralArea);
    Shape2->setObjectName("Shape2");
    Shape2->setFrameShape(QFrame::Box);
    n["Shape2"] = Shape2;

    // The two compute buttons are of the wrapping kind, which Form_Resize leaves out when it
    // raises one-line controls to their needed height.
    cmdRank = Make<WrappingPushButton>(centralArea, "cmdRank", "Compute ranking", n);
    cmdRank->setToolTip("Rank constraints using the algorithm selected below");
    cmdFacType = Make<WrappingPushButton>(centralArea, "cmdFacType", "Compute factorial typology", n);
    cmdFacType->setToolTip("Compute the factorial typology of your constraint set");
    // Bold set here lasts: Form_Resize starts from the widget's present font and changes only its
    // point size.
    for (QPushButton* button : {cmdRank, cmdFacType}) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }

    lblProgressWindow = Make<QLabel>(centralArea, "lblProgressWindow",
                                     "(This window will show progress while the program runs.)", n);
    lblProgressWindow->setFrameShape(QFrame::Box);
    lblProgressWindow->setAlignment(Qt::AlignCenter);
    lblProgressWindow->setWordWrap(true);

    Frame3 = Make<QGroupBox>(centralArea, "Frame3", "Choose ranking algorithm", n);
    // Radio buttons with the same parent exclude one another. The six algorithms under Frame3 and
    // the three axis choices under Frame2 are therefore separate groups, and a button with the
    // wrong parent would clear the other group's choice.
    optConstraintDemotion = Make<QRadioButton>(Frame3, "optConstraintDemotion", "Constraint Demotion", n);
    optGLA = Make<QRadioButton>(Frame3, "optGLA", "Gradual Learning Algorithm", n);
    optFaithfulnessLow = Make<QRadioButton>(Frame3, "optFaithfulnessLow", "Low-Faithfulness CD", n);
    optCDZentorOlbrin = Make<QRadioButton>(Frame3, "optCDZentorOlbrin", "Biased Constraint Demotion", n);
    optMaximumEntropy = Make<QRadioButton>(Frame3, "optMaximumEntropy", "Maximum Entropy", n);
    optNoisyHarmonicGrammar =
        Make<QRadioButton>(Frame3, "optNoisyHarmonicGrammar", "Noisy Harmonic Grammar", n);
    cmdIdentifyCD = Make<QPushButton>(Frame3, "cmdIdentifyCD", "What is it?", n);
    cmdIdentifyGLA = Make<QPushButton>(Frame3, "cmdIdentifyGLA", "What is it?", n);
    cmdIdentifyLFCD = Make<QPushButton>(Frame3, "cmdIdentifyLFCD", "What is it?", n);
    cmdIdentifyBCD = Make<QPushButton>(Frame3, "cmdIdentifyBCD", "What is it?", n);
    cmdIdentifyMaximumEntropy = Make<QPushButton>(Frame3, "cmdIdentifyMaximumEntropy", "What is it?", n);
    cmdIdentifyNHG = Make<QPushButton>(Frame3, "cmdIdentifyNHG", "What is it?", n);
    // These buttons take focus by Tab but not by a mouse click, so reading an explanation does not
    // move the keyboard focus away from where the user was.
    for (QPushButton* b : {cmdIdentifyCD, cmdIdentifyGLA, cmdIdentifyLFCD, cmdIdentifyBCD,
                           cmdIdentifyMaximumEntropy, cmdIdentifyNHG})
        b->setFocusPolicy(Qt::TabFocus);

    frmArguments = Make<QGroupBox>(centralArea, "frmArguments", "Ranking argumentation", n);
    chkArguerOn = Make<QCheckBox>(frmArguments, "chkArguerOn", "Include ranking arguments", n);
    chkMostInformativeBasis =
        Make<QCheckBox>(frmArguments, "chkMostInformativeBasis", "Use Most Informative Basis", n);
    chkDetailedArguments =
        Make<QCheckBox>(frmArguments, "chkDetailedArguments", "Show details of argumentation", n);
    chkMiniTableaux =
        Make<QCheckBox>(frmArguments, "chkMiniTableaux", "Include illustrative minitableaux", n);

    chkDiagnosticTableaux =
        Make<QCheckBox>(centralArea, "chkDiagnosticTableaux", "Diagnostics if ranking fails", n);
    chkDiagnosticTableaux->setToolTip(
        "Kestov will print out various diagnostics to help you figure out what is wrong with your "
        "constraints or "
        "entered violations");

    Frame2 = Make<QGroupBox>(centralArea, "Frame2", "Options for crowded tableaux", n);
    optSwitchAll = Make<QRadioButton>(Frame2, "optSwitchAll", "Switch axes for all tableaux ", n);
    optSwitchSomeAxes = Make<QRadioButton>(Frame2, "optSwitchSomeAxes", "Switch axes where needed", n);
    optNeverSwitchAxes = Make<QRadioButton>(Frame2, "optNeverSwitchAxes", "Never switch axes", n);

    cmdViewResults =
        Make<QPushButton>(centralArea, "cmdViewResults", "&View Results (see View menu for options)", n);
    cmdViewResults->setToolTip("View the results; see View menu above for details.");
    cmdExit = Make<QPushButton>(centralArea, "cmdExit", "E&xit", n);
    cmdExit->setToolTip("Exit this program");

    Label2 = Make<QLabel>(centralArea, "Label2",
                          "To work with another file, use File > Open, open it with Kestov from the file "
                          "manager, or start kestov with its path",
                          n);
    // Its text stands at the top of its box, above the View Results button that overlaps the box.
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    cmdDifferentFile = Make<QPushButton>(centralArea, "cmdDifferentFile", "Work with &Different File", n);
    cmdDifferentFile->setToolTip("Select a different input file to analyze");
    cmdDifferentFile->setVisible(false);

    txtViewOutput = new QPlainTextEdit(centralArea);
    txtViewOutput->setObjectName("txtViewOutput");
    n["txtViewOutput"] = txtViewOutput;
    txtViewOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtViewOutput->setReadOnly(true);  // it shows a result file; editing is the word processor's
    // Has to follow setReadOnly, which sets the interaction flags itself and would take away
    // selection by keyboard.
    txtViewOutput->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtViewOutput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtViewOutput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier("Courier New");
    // If Courier New is missing, the hint asks for another fixed-pitch font, so that the columns
    // of the result text still line up.
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSizeF(9.75);
    // Cancels the condensed stretch that would otherwise come down from the central area's font.
    courier.setStretch(QFont::Unstretched);
    txtViewOutput->setFont(courier);
    txtViewOutput->setVisible(false);

    // The fixed label, which the layout rule does not move, is placed with every resize (PlaceFixedLabel).
    Label2->lower();
    // Lowered after the label, so the frame ends up at the very bottom with the label just above
    // it, and both lie behind the other controls.
    Shape2->lower();

    // Ties each algorithm button to its enum value and its option field. ConnectControls and
    // SyncWidgetsFromState both work from this table, so a button missing here would neither
    // report a choice nor follow the state.
    algorithms_ = {
        {optConstraintDemotion, AlgorithmOption::ConstraintDemotion,
         &MainWindowOptions::optConstraintDemotion},
        {optGLA, AlgorithmOption::GLA, &MainWindowOptions::optGLA},
        {optFaithfulnessLow, AlgorithmOption::FaithfulnessLow, &MainWindowOptions::optFaithfulnessLow},
        {optCDZentorOlbrin, AlgorithmOption::CDZentorOlbrin, &MainWindowOptions::optCDZentorOlbrin},
        {optMaximumEntropy, AlgorithmOption::MaximumEntropy, &MainWindowOptions::optMaximumEntropy},
        {optNoisyHarmonicGrammar, AlgorithmOption::NoisyHarmonicGrammar,
         &MainWindowOptions::optNoisyHarmonicGrammar},
    };
    // The same pairing for the check boxes; it serves the toggle handlers, the design values and
    // the copying in both directions.
    checkBoxes_ = {
        {chkArguerOn, &MainWindowOptions::chkArguerOn},
        {chkMostInformativeBasis, &MainWindowOptions::chkMostInformativeBasis},
        {chkDetailedArguments, &MainWindowOptions::chkDetailedArguments},
        {chkMiniTableaux, &MainWindowOptions::chkMiniTableaux},
        {chkDiagnosticTableaux, &MainWindowOptions::chkDiagnosticTableaux},
    };
}

QMenu* Form1::AddMenu(const char* name, const char* caption) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(name);
    // Both the menu and its action bear the name, but the action is what goes into the map,
    // because a menu's caption and visibility on the bar belong to its action.
    menu->menuAction()->setObjectName(name);
    actionsByName_[name] = menu->menuAction();
    return menu;
}

// A checkable item changes its own mark before its handler runs. The mark follows the options only
// if the item is also listed in menuChecks_.
QAction* Form1::AddItem(QMenu* menu, const char* name, const char* caption, bool checkable) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(name);
    item->setCheckable(checkable);
    actionsByName_[name] = item;
    return item;
}

void Form1::BuildMenus() {
    mnuFile = AddMenu("mnuFile", "&File");
    mnuOpen = AddItem(mnuFile, "mnuOpen", "&Open");
    mnuReload = AddItem(mnuFile, "mnuReload", "&Reload new version of xxx");
    mnuReload->setVisible(false);
    mnuSaveAs = AddItem(mnuFile, "mnuSaveAs", "Save &As");
    mnuSaveAsIn = AddItem(mnuFile, "mnuSaveAsIn", "Save as .&in file");
    mnuSaveAsIn->setVisible(false);
    mnuSaveAsTxt = AddItem(mnuFile, "mnuSaveAsTxt", "Save as .&txt file");
    mnuSaveAsPraat = AddItem(mnuFile, "mnuSaveAsPraat", "Save as &Praat file");
    mnuSaveAsR = AddItem(mnuFile, "mnuSaveAsR", "Save as &R file (logistic regression)");
    mnuExitWithoutSaving = AddItem(mnuFile, "mnuExitWithoutSaving", "E&xit");
    mnuExitWithoutSaving->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuSepFile = mnuFile->addSeparator();
    mnuSepFile->setObjectName("mnuSepFile");
    // Registered like a command, so the separator can be shown or hidden by name through
    // SetMenuVisible.
    actionsByName_["mnuSepFile"] = mnuSepFile;
    // AddMenu puts menus on the bar; this one hangs under File, so its naming and registration are
    // done by hand.
    mnuOpenRecent = mnuFile->addMenu("Open &recent");
    mnuOpenRecent->setObjectName("mnuOpenRecent");
    mnuOpenRecent->menuAction()->setObjectName("mnuOpenRecent");
    actionsByName_["mnuOpenRecent"] = mnuOpenRecent->menuAction();
    // Counts from 1, so that the array index, the number in the item's name and the argument of
    // mnuOpenRecent_Click agree.
    for (int k = 1; k <= 6; ++k) {
        const std::string name = "mnuOpenRecent" + std::to_string(k);
        mnuOpenRecentItem[k] = AddItem(mnuOpenRecent, name.c_str(), std::to_string(k).c_str());
    }

    mnuEdit = AddMenu("mnuEdit", "&Edit");
    mnuEditCurrentFile = AddItem(mnuEdit, "mnuEditCurrentFile", "&Edit current file");

    mnuWordProcessorChoice = AddMenu("mnuWordProcessorChoice", "&View");
    mnuViewHere = AddItem(mnuWordProcessorChoice, "mnuViewHere", "&View result in Kestov");
    mnuViewCuston = AddItem(mnuWordProcessorChoice, "mnuViewCuston", "View with your &word processor");
    mnuViewAsWebPage = AddItem(mnuWordProcessorChoice, "mnuViewAsWebPage", "View result as we&b page");
    mnuPrepareForPrinting =
        AddItem(mnuWordProcessorChoice, "mnuPrepareForPrinting", "Prepare for &printing (word processor)");
    mnuWordProcessorChoice->addSeparator();
    mnuViewHasseDiagramII =
        AddItem(mnuWordProcessorChoice, "mnuViewHasseDiagramII", "View &Hasse diagram of rankings");
    mnuShowHowRankingWasDone =
        AddItem(mnuWordProcessorChoice, "mnuShowHowRankingWasDone", "Show &how ranking was done");

    mnuPrint = AddMenu("mnuPrint", "&Print");
    mnuPrintMenuPrepareForPrinting =
        AddItem(mnuPrint, "mnuPrintMenuPrepareForPrinting", "Prepare for quality printing (word processor)");
    mnuDraftPrint = AddItem(mnuPrint, "mnuDraftPrint", "Draft print (no word processor needed)");

    mnuFactorialTypology = AddMenu("mnuFactorialTypology", "&Factorial Typology");
    mnuIncludeRankingInFTResults =
        AddItem(mnuFactorialTypology, "mnuIncludeRankingInFTResults", "Include &rankings in results", true);
    mnuIncludeTableaux =
        AddItem(mnuFactorialTypology, "mnuIncludeTableaux", "Include tableaux in results", true);
    mnuFTSumFile = AddItem(mnuFactorialTypology, "mnuFTSumFile",
                           "Generate compact factorial typology summary file", true);
    mnuCompactFTFile = AddItem(mnuFactorialTypology, "mnuCompactFTFile",
                               "Compact file collapsing neutralized outputs", true);
    mnuSepFacType = mnuFactorialTypology->addSeparator();
    mnuSepFacType->setObjectName("mnuSepFacType");
    actionsByName_["mnuSepFacType"] = mnuSepFacType;
    mnuViewCompactFactorialTypologySummaryFile =
        AddItem(mnuFactorialTypology, "mnuViewCompactFactorialTypologySummaryFile",
                "View compact factorial typology summary file");
    mnuViewCompactFileCollapsingNeutralizedOutputs =
        AddItem(mnuFactorialTypology, "mnuViewCompactFileCollapsingNeutralizedOutputs",
                "View compact file collapsing neutralized outputs");

    mnuAPrioriRankings = AddMenu("mnuAPrioriRankings", "&A Priori Rankings");
    mnuTemplateForAprioriRankings = AddItem(mnuAPrioriRankings, "mnuTemplateForAprioriRankings",
                                            "Make or edit a file containing a priori rankings");
    mnuAPrioriRankings->addSeparator();
    mnuConstrainAlgorithmsByAPrioriRankings =
        AddItem(mnuAPrioriRankings, "mnuConstrainAlgorithmsByAPrioriRankings",
                "Rank constraints constrained by a priori rankings", true);
    mnuSaveAPrioriRankings =
        AddItem(mnuAPrioriRankings, "mnuSaveAPrioriRankings",
                "Use strata obtained in ranking to construct a priori ranking file", true);

    mnuHasse = AddMenu("mnuHasse", "&Hasse");
    mnuViewHasseDiagram = AddItem(mnuHasse, "mnuViewHasseDiagram", "View Hasse diagram");
    mnuHasse->addSeparator();
    mnuEditHasseTextFile =
        AddItem(mnuHasse, "mnuEditHasseTextFile", "Edit the source file underlying Hasse diagram");
    mnuReplotHasse = AddItem(mnuHasse, "mnuReplotHasse", "Replot Hasse diagram from altered source file");

    mnuOptions = AddMenu("mnuOptions", "&Options");
    mnuSaveAsTxtSortedByRank = AddItem(mnuOptions, "mnuSaveAsTxtSortedByRank",
                                       "On ranking, save copy of input file, &sorted by rank", true);
    mnuSmallCaps = AddItem(mnuOptions, "mnuSmallCaps", "Print constraint names in small caps", true);
    mnuDeleteTmpFiles = AddItem(mnuOptions, "mnuDeleteTmpFiles", "Delete temporary files on exit", true);
    mnuSpecificBCD =
        AddItem(mnuOptions, "mnuSpecificBCD", "BCD favors specific Faithfulness constraints", true);
    // Shown or hidden later by the algorithm option handlers, through
    // SpecificBCDVisibilityAfterChoosing.
    mnuSpecificBCD->setVisible(false);
    mnuSortCandidatesByHarmony =
        AddItem(mnuOptions, "mnuSortCandidatesByHarmony", "Sort candidates in tableaux by harmony", true);
    mnuRestoreDefaultSettings = AddItem(mnuOptions, "mnuRestoreDefaultSettings", "Restore &default settings");

    mnuHTML = AddMenu("mnuHTML", "&HTML");
    mnuHTMLOptions = AddItem(mnuHTML, "mnuHTMLOptions", "&Options for HTML output");

    mnuHelp = AddMenu("mnuHelp", "Hel&p");
    mnuOpenHelpAsPDF = AddItem(mnuHelp, "mnuOpenHelpAsPDF", "View manual as PDF file");
    mnuSepHelp = mnuHelp->addSeparator();
    mnuSepHelp->setObjectName("mnuSepHelp");
    actionsByName_["mnuSepHelp"] = mnuSepHelp;
    mnuAboutKestov = AddItem(mnuHelp, "mnuAboutKestov", "&About Kestov");

    // A plain action on the bar, without a menu under it, so a click on it runs the command
    // directly.
    mnuReturnToMainMenu = menuBar()->addAction("&Return to main menu");
    mnuReturnToMainMenu->setObjectName("mnuReturnToMainMenu");
    actionsByName_["mnuReturnToMainMenu"] = mnuReturnToMainMenu;
    mnuReturnToMainMenu->setVisible(false);

    // Lists the checkable items whose mark mirrors an option field. SyncMenusFromState goes
    // through it, and SetMenuChecked uses it to change mark and field together.
    menuChecks_ = {
        {mnuSpecificBCD, &MainWindowOptions::mnuSpecificBCD},
        {mnuConstrainAlgorithmsByAPrioriRankings,
         &MainWindowOptions::mnuConstrainAlgorithmsByAPrioriRankings},
        {mnuSortCandidatesByHarmony, &MainWindowOptions::mnuSortCandidatesByHarmony},
        {mnuSmallCaps, &MainWindowOptions::mnuSmallCaps},
        {mnuSaveAsTxtSortedByRank, &MainWindowOptions::mnuSaveAsTxtSortedByRank},
        {mnuDeleteTmpFiles, &MainWindowOptions::mnuDeleteTmpFiles},
        {mnuIncludeTableaux, &MainWindowOptions::mnuIncludeTableaux},
        {mnuIncludeRankingInFTResults, &MainWindowOptions::mnuIncludeRankingInFTResults},
        {mnuFTSumFile, &MainWindowOptions::mnuFTSumFile},
        {mnuCompactFTFile, &MainWindowOptions::mnuCompactFTFile},
    };
}

// The window's design values, in force until the settings are read.
void Form1::ApplyDesignState() {
    MainWindowOptions& o = state_.Options;
    // Starts from the struct's own defaults, so the fields not named below have a known value too.
    o = MainWindowOptions{};
    // The algorithm fields are separate bools and nothing in the struct keeps two from being set,
    // so one is cleared as the other is set.
    o.optConstraintDemotion = false;
    o.optMaximumEntropy = true;
    o.chkArguerOn = true;
    o.chkMostInformativeBasis = false;
    o.chkDetailedArguments = true;
    o.chkMiniTableaux = true;
    o.chkDiagnosticTableaux = true;
    o.optNeverSwitchAxes = false;
    o.optSwitchSomeAxes = false;
    o.optSwitchAll = true;
    o.mnuSortCandidatesByHarmony = true;

    optMaximumEntropy->setChecked(true);
    // Set by hand because OnAlgorithmToggled is not connected yet; the first real change needs it
    // as the previous choice.
    currentAlgorithm_ = AlgorithmOption::MaximumEntropy;
    optSwitchAll->setChecked(true);
    for (const CheckBoxBinding& binding : checkBoxes_) binding.Box->setChecked(o.*binding.Field);
    SyncMenusFromState();
}

void Form1::ConnectControls() {
    connect(cmdRank, &QPushButton::clicked, this, [this] { cmdRank_Click(); });
    connect(cmdFacType, &QPushButton::clicked, this, [this] { cmdFacType_Click(); });
    connect(cmdViewResults, &QPushButton::clicked, this, [this] { cmdViewResults_Click(); });
    // During a typology the button asks first, since the computation has to stop before the
    // program may end. The exit handler itself does not ask this in the present code path.
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        if (state_.RunningFactorialTypology)
            AskWhetherToStopTheTypologyAndExit();
        else
            cmdExit_Click();
    });
    connect(cmdDifferentFile, &QPushButton::clicked, this, [this] { cmdDifferentFile_Click(); });
    connect(cmdIdentifyCD, &QPushButton::clicked, this, [this] { cmdIdentifyCD_Click(); });
    connect(cmdIdentifyGLA, &QPushButton::clicked, this, [this] { cmdIdentifyGLA_Click(); });
    connect(cmdIdentifyLFCD, &QPushButton::clicked, this, [this] { cmdIdentifyLFCD_Click(); });
    connect(cmdIdentifyBCD, &QPushButton::clicked, this, [this] { cmdIdentifyBCD_Click(); });
    connect(cmdIdentifyMaximumEntropy, &QPushButton::clicked, this,
            [this] { cmdIdentifyMaximumEntropy_Click(); });
    connect(cmdIdentifyNHG, &QPushButton::clicked, this, [this] { cmdIdentifyNHG_Click(); });

    for (const AlgorithmBinding& binding : algorithms_) {
        // The option is copied for the handler, which outlives the loop and its reference to the
        // table entry.
        const AlgorithmOption option = binding.Option;
        // The toggled signal also comes when a program call changes the button, so SetOption and
        // SyncWidgetsFromState reach the same handler as a mouse click.
        connect(binding.Button, &QRadioButton::toggled, this,
                [this, option](bool checked) { OnAlgorithmToggled(option, checked); });
    }
    // Choosing another axis option brings two signals, one from the button going off and one from
    // the button going on. Each writes all three fields, so the state is right after the last one.
    for (QRadioButton* axis : {optSwitchAll, optSwitchSomeAxes, optNeverSwitchAxes})
        connect(axis, &QRadioButton::toggled, this, [this](bool) { OnAxisToggled(); });
    for (const CheckBoxBinding& binding : checkBoxes_) {
        QCheckBox* box = binding.Box;
        bool MainWindowOptions::*field = binding.Field;
        connect(box, &QCheckBox::toggled, this, [this, box, field](bool checked) {
            // The field is written before the click handler runs, so the handler finds the new
            // value in the state.
            state_.Options.*field = checked;
            if (box == chkArguerOn) chkArguerOn_Click();
        });
    }

    // The triggered signal comes when the user picks an item, not from setChecked, so marks can be
    // set from the state without running the commands.
    auto on = [this](QAction* item, void (Form1::*handler)()) {
        connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    on(mnuOpen, &Form1::mnuOpen_Click);
    on(mnuSaveAs, &Form1::mnuSaveAs_Click);
    on(mnuReload, &Form1::mnuReload_Click);
    on(mnuSaveAsTxt, &Form1::mnuSaveAsTxt_Click);
    on(mnuSaveAsIn, &Form1::mnuSaveAsIn_Click);
    on(mnuSaveAsPraat, &Form1::mnuSaveAsPraat_Click);
    on(mnuSaveAsR, &Form1::mnuSaveAsR_Click);
    on(mnuExitWithoutSaving, &Form1::mnuExitWithoutSaving_Click);
    for (int k = 1; k <= 6; ++k)
        connect(mnuOpenRecentItem[k], &QAction::triggered, this, [this, k] { mnuOpenRecent_Click(k); });
    on(mnuEditCurrentFile, &Form1::mnuEditCurrentFile_Click);
    on(mnuViewHere, &Form1::mnuViewHere_Click);
    on(mnuViewCuston, &Form1::mnuViewCuston_Click);
    on(mnuViewAsWebPage, &Form1::mnuViewAsWebPage_Click);
    on(mnuPrepareForPrinting, &Form1::mnuPrepareForPrinting_Click);
    on(mnuViewHasseDiagramII, &Form1::mnuViewHasseDiagramII_Click);
    on(mnuShowHowRankingWasDone, &Form1::mnuShowHowRankingWasDone_Click);
    on(mnuPrintMenuPrepareForPrinting, &Form1::mnuPrintMenuPrepareForPrinting_Click);
    on(mnuIncludeRankingInFTResults, &Form1::mnuIncludeRankingInFTResults_Click);
    on(mnuIncludeTableaux, &Form1::mnuIncludeTableaux_Click);
    on(mnuFTSumFile, &Form1::mnuFTSumFile_Click);
    on(mnuCompactFTFile, &Form1::mnuCompactFTFile_Click);
    on(mnuViewCompactFactorialTypologySummaryFile, &Form1::mnuViewCompactFactorialTypologySummaryFile_Click);
    on(mnuViewCompactFileCollapsingNeutralizedOutputs,
       &Form1::mnuViewCompactFileCollapsingNeutralizedOutputs_Click);
    on(mnuTemplateForAprioriRankings, &Form1::mnuTemplateForAprioriRankings_Click);
    on(mnuConstrainAlgorithmsByAPrioriRankings, &Form1::mnuConstrainAlgorithmsByAPrioriRankings_Click);
    on(mnuSaveAPrioriRankings, &Form1::mnuSaveAPrioriRankings_Click);
    on(mnuViewHasseDiagram, &Form1::mnuViewHasseDiagram_Click);
    on(mnuEditHasseTextFile, &Form1::mnuEditHasseTextFile_Click);
    on(mnuReplotHasse, &Form1::mnuReplotHasse_Click);
    on(mnuDraftPrint, &Form1::mnuDraftPrint_Click);
    on(mnuHTMLOptions, &Form1::mnuHTMLOptions_Click);
    on(mnuAboutKestov, &Form1::mnuAboutKestov_Click);
    on(mnuOpenHelpAsPDF, &Form1::mnuOpenHelpAsPDF_Click);
    on(mnuSaveAsTxtSortedByRank, &Form1::mnuSaveAsTxtSortedByRank_Click);
    on(mnuSmallCaps, &Form1::mnuSmallCaps_Click);
    on(mnuDeleteTmpFiles, &Form1::mnuDeleteTmpFiles_Click);
    on(mnuSpecificBCD, &Form1::mnuSpecificBCD_Click);
    on(mnuSortCandidatesByHarmony, &Form1::mnuSortCandidatesByHarmony_Click);
    on(mnuRestoreDefaultSettings, &Form1::mnuRestoreDefaultSettings_Click);
    on(mnuReturnToMainMenu, &Form1::mnuReturnToMainMenu_Click);
}

// ---- Widgets and state in step ----

void Form1::OnAlgorithmToggled(AlgorithmOption option, bool checked) {
    if (!checked) return;  // the option that becomes selected writes the state for all six
    const AlgorithmOption previous = currentAlgorithm_;
    // The new choice is recorded before any other code is called, and the old one is kept aside
    // because SelectAlgorithmOption needs both.
    currentAlgorithm_ = option;
    SelectAlgorithmOption(state_, option, previous);
    switch (option) {
        case AlgorithmOption::ConstraintDemotion:
            optConstraintDemotion_Click();
            break;
        case AlgorithmOption::FaithfulnessLow:
            optFaithfulnessLow_Click();
            break;
        case AlgorithmOption::GLA:
            optGLA_Click();
            break;
        case AlgorithmOption::CDZentorOlbrin:
            optCDZentorOlbrin_Click();
            break;
        // Maximum Entropy and Noisy Harmonic Grammar have no click step of their own;
        // SelectAlgorithmOption has done the work for them.
        default:
            break;
    }
}

void Form1::OnAxisToggled() {
    // All three fields are read back from the buttons, so the result does not depend on which
    // button sent the signal.
    state_.Options.optSwitchAll = optSwitchAll->isChecked();
    state_.Options.optSwitchSomeAxes = optSwitchSomeAxes->isChecked();
    state_.Options.optNeverSwitchAxes = optNeverSwitchAxes->isChecked();
}

void Form1::WriteCheckBoxesToState() {
    for (const CheckBoxBinding& binding : checkBoxes_)
        state_.Options.*binding.Field = binding.Box->isChecked();
}

// Goes two ways: first the window follows the state where they differ, then the state takes back
// what the window shows. Afterwards the controls and the option fields agree.
void Form1::SyncWidgetsFromState() {
    // A copy is needed because setChecked below runs handlers that write to state_.Options;
    // comparing with the live options could lose wishes not yet carried out.
    MainWindowOptions wanted = state_.Options;
    // An option the state selects and the window does not: select it (its handler runs).
    for (const AlgorithmBinding& binding : algorithms_) {
        if (wanted.*binding.Field && !binding.Button->isChecked()) {
            binding.Button->setChecked(true);
            // The buttons are exclusive, so one selection is enough. Going on could select a
            // second algorithm whose field is also set and undo the first.
            break;
        }
    }
    if (wanted.optSwitchAll && !optSwitchAll->isChecked())
        optSwitchAll->setChecked(true);
    else if (wanted.optSwitchSomeAxes && !optSwitchSomeAxes->isChecked())
        optSwitchSomeAxes->setChecked(true);
    else if (wanted.optNeverSwitchAxes && !optNeverSwitchAxes->isChecked())
        optNeverSwitchAxes->setChecked(true);
    for (const CheckBoxBinding& binding : checkBoxes_)
        if (binding.Box->isChecked() != wanted.*binding.Field) binding.Box->setChecked(wanted.*binding.Field);
    // The window's controls are the live settings: the state takes their (exclusive) values.
    for (const AlgorithmBinding& binding : algorithms_)
        state_.Options.*binding.Field = binding.Button->isChecked();
    // If none of the three axis fields was set, no button changed above; this call then writes the
    // button still selected back to the state.
    OnAxisToggled();
    WriteCheckBoxesToState();
    // For menu items the state leads and the marks follow, the reverse of the copying just done
    // for the controls.
    SyncMenusFromState();
}

void Form1::SyncMenusFromState() {
    for (const MenuBinding& binding : menuChecks_) binding.Item->setChecked(state_.Options.*binding.Field);
}

// Holds state_.RunInProgress true while `run` works. Calls must not be nested, because the inner
// one would clear the flag while the outer run is still going.
void Form1::RunWithRunFlag(const std::function<void()>& run) {
    struct Flag {
        bool& Value;
        explicit Flag(bool& value) : Value(value) { Value = true; }
        // Cleared in a destructor, so an exception out of the run clears the flag as well;
        // otherwise later code would take a run to be still under way.
        ~Flag() { Value = false; }
    } flag(state_.RunInProgress);
    run();
}

void Form1::MakeDefaultButton(QPushButton* button) {
    for (QPushButton* b : {cmdRank, cmdFacType, cmdViewResults})
        if (b != button) b->setDefault(false);
    button->setDefault(true);
    // Remembered because Qt acts on a default button only in dialogs; in this main window
    // keyPressEvent has to click it.
    defaultButton_ = button;
}

// ---- Sizes and layout ----

TwipScale Form1::Scale() const { return TwipScaleOf(this); }

// Turns a size from the layout into real points. For a design size of 8 times StoredWindowWidth
// over ReferenceWindowWidth the factors cancel, and the result is exactly DesktopFontPoints().
double Form1::Points(double designPoints) const { return designPoints * fontUnit_; }

QSize Form1::OuterPixelSize() const {
    // Before the window has a frame the two rectangles are equal and the frame counts as 0; max
    // keeps an odd report from the system from making the window smaller than its content.
    const int frameW = std::max(0, frameGeometry().width() - geometry().width());
    const int frameH = std::max(0, frameGeometry().height() - geometry().height());
    return QSize(width() + frameW, height() + frameH);
}

// A size in twips comes back as it was set while the window keeps the pixels it gave: several
// sizes in twips round to one in pixels, and the layout rule is exact at the sizes the program sets.
double Form1::WindowWidthTwips() const {
    const QSize outer = OuterPixelSize();
    // Example: with 15 twips to a pixel, a width set as 10007 gives 667 pixels, which would
    // convert back to 10005. While the pixels are unchanged, 10007 is returned.
    return outer == sizeSet_.Pixels ? sizeSet_.Width : Scale().TwipsX(outer.width());
}

double Form1::WindowHeightTwips() const {
    const QSize outer = OuterPixelSize();
    return outer == sizeSet_.Pixels ? sizeSet_.Height : Scale().TwipsY(outer.height());
}

void Form1::SetWindowSizeTwips(double widthTwips, double heightTwips) {
    const int frameW = std::max(0, frameGeometry().width() - geometry().width());
    const int frameH = std::max(0, frameGeometry().height() - geometry().height());
    const TwipScale scale = Scale();
    // The twips describe the window with its frame, while resize wants the inside, so the frame is
    // taken off. At least one pixel is left for very small requests.
    const int w = std::max(1, scale.PixelsX(widthTwips) - frameW);
    const int h = std::max(1, scale.PixelsY(heightTwips) - frameH);
    // Recorded before resize, because the resize event lays out the window and asks for its size
    // in twips. If the least size makes the window larger than asked, the pixels no longer match
    // and the size is computed from the real ones.
    sizeSet_ = {widthTwips, heightTwips, QSize(w + frameW, h + frameH)};
    SetLeastSize();
    resize(w, h);
    Form_Resize();  // also before the window is first shown
}

// The least size keeps every text whole and every menu on the bar: the narrowest step of the
// layout rule (0.65 of the reference size each way), or the menu bar's width where that is wider.
void Form1::SetLeastSize() {
    constexpr double Least = 0.65;
    const TwipScale scale = Scale();
    const int frameW = std::max(0, frameGeometry().width() - geometry().width());
    const int frameH = std::max(0, frameGeometry().height() - geometry().height());
    // The frame is taken off the first value only: that one is an outer size, while the menu bar's
    // hint already measures the inside.
    const int width =
        std::max(scale.PixelsX(Least * ReferenceWindowWidth) - frameW, menuBar()->sizeHint().width());
    // Only the part above 600 twips shrinks. A reference height of 8600, for example, would give
    // 600 + 0.65 * 8000 = 5800 twips.
    const int height = scale.PixelsY(600 + Least * (ReferenceWindowHeight - 600)) - frameH;
    setMinimumSize(width, height);
}

void Form1::MoveWindowTwips(double left, double top) {
    const TwipScale scale = Scale();
    // Qt's move places the outer corner, frame included, so no frame correction is needed as it is
    // for the size.
    move(scale.PixelsX(left), scale.PixelsY(top));
}

// The namespace prefix selects the free function; without it the name would mean this member,
// which takes no argument.
double Form1::ScreenWidthTwips() const { return kestov::ScreenWidthTwips(this); }

double Form1::ScreenHeightTwips() const { return kestov::ScreenHeightTwips(this); }

void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void Form1::Form_Resize() {
    const TwipScale scale = Scale();
    const CheckValue arguerOn = chkArguerOn->isChecked() ? CheckValue::Checked : CheckValue::Unchecked;
    // Asks isHidden, not isVisible: before the window is first shown isVisible is false for each
    // child, while isHidden tells whether the viewer itself was switched off.
    const MainWindowLayout layout =
        LayOutMainWindow(WindowWidthTwips(), WindowHeightTwips(), arguerOn, !txtViewOutput->isHidden());
    for (const ControlPlacement& placement : layout.Controls) {
        auto found = widgetsByName_.find(placement.Name);
        // The layout may name a control that this window has not registered; such an entry is
        // passed over.
        if (found == widgetsByName_.end()) continue;
        QWidget* widget = found->second;
        // A size that turns out too small (a minimized or tiny window) is skipped, not reported.
        const int w = scale.PixelsX(placement.Width);
        int h = placement.KeepsHeight ? widget->height() : scale.PixelsY(placement.Height);
        // The font comes first because the size hint asked for below depends on it. A size of 0
        // leaves the font alone, and starting from the present font keeps bold type.
        if (placement.FontSize > 0) {
            QFont font = widget->font();
            font.setPointSizeF(Points(placement.FontSize));
            widget->setFont(font);
        }
        // A one-line control drawn lower than its line needs grows downwards to hold it: the rows
        // it stands in leave the room.
        if ((qobject_cast<QRadioButton*>(widget) || qobject_cast<QCheckBox*>(widget) ||
             qobject_cast<QPushButton*>(widget)) &&
            !dynamic_cast<WrappingPushButton*>(widget))
            h = std::max(h, widget->sizeHint().height());
        if (w > 0 && h > 0)
            widget->setGeometry(scale.PixelsX(placement.Left), scale.PixelsY(placement.Top), w, h);
        // An empty caption means that the present text stays. Group boxes and buttons set their
        // text by different calls, hence the two casts.
        if (!placement.Caption.empty()) {
            const QString caption = Q(placement.Caption);
            if (auto* box = qobject_cast<QGroupBox*>(widget))
                box->setTitle(caption);
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                button->setText(caption);
        }
    }
    for (QPushButton* b : {cmdIdentifyCD, cmdIdentifyGLA, cmdIdentifyLFCD, cmdIdentifyBCD,
                           cmdIdentifyMaximumEntropy, cmdIdentifyNHG})
        b->setVisible(layout.WhatIsItButtonsVisible);
    const int viewerW = scale.PixelsX(layout.ViewerWidth), viewerH = scale.PixelsY(layout.ViewerHeight);
    // Only the size is set here; this call leaves the viewer's position alone.
    if (viewerW > 0 && viewerH > 0) txtViewOutput->resize(viewerW, viewerH);
    // Has to come after the loop, since it measures the new places of Shape2 and the View Results
    // button.
    PlaceFixedLabel();
    // Every resize gives the default-button role back to Compute ranking.
    MakeDefaultButton(cmdRank);
}

void Form1::PlaceFixedLabel() {
    constexpr double Left = 240, Top = 5520, Width = 10455, Height = 495;
    const TwipScale scale = Scale();
    const int left = scale.PixelsX(Left);
    // It keeps its place while the window holds it: in a narrower window it ends at the window's
    // right edge, where the View Results button would cover its line it stands just above it, and
    // in a taller window, whose ranking area reaches below its place, just below that area.
    const int labelWidth = std::min(scale.PixelsX(Width), width() - left);
    const int line = Label2->fontMetrics().height();
    // QRect's bottom() is the last row inside the rectangle, so one more gives the first free row.
    const int below = Shape2->geometry().bottom() + 1;
    // Example: the label's own place is row 368, the ranking area ends above row 400 and the
    // button starts at 430 with a line of 16. max gives 400, and the limit 430 - 16 = 414 leaves
    // it there. With the button at 405 the limit is 389, and the label moves up to it.
    const int top = std::min(std::max(scale.PixelsY(Top), below), cmdViewResults->y() - line);
    // In a window too small to hold the label, width or top fails the test and the label keeps its
    // last geometry.
    if (labelWidth > 0 && top >= 0) Label2->setGeometry(left, top, labelWidth, scale.PixelsY(Height));
}

// ---- Keyboard: the default button and the cancel button ----

void Form1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A focused command button takes Return itself; otherwise the default button does.
        QPushButton* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        // The focused widget may be no push button, or one that is not showing in this window; in
        // both cases the default button takes the key.
        if (!button || !button->isVisibleTo(this)) button = defaultButton_;
        // A disabled button does not take the key, so Return cannot start a second computation
        // while the compute buttons are switched off.
        if (button && button->isVisibleTo(this) && button->isEnabled()) {
            // Goes through the clicked signal, so the key runs the same handler as the mouse.
            button->click();
            return;
        }
    } else if (event->key() == Qt::Key_Escape) {
        // The Exit command itself, not a click of its button: it ends the program, and nothing of
        // Qt's button machinery is left half done on the way.
        if (cmdExit->isVisibleTo(this) && cmdExit->isEnabled()) {
            cmdExit_Click();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void Form1::closeEvent(QCloseEvent* event) {
    // Closing the window is the exit command; it ends the program and is never refused, but a
    // typology under way is first asked to stop, so that its files end properly.
    if (exiting_) {
        // EndProgram sets exiting_, so a close that arrives after that is let through without
        // starting the exit again.
        event->accept();
        return;
    }
    // Refused first, because the exit command ends the process by itself; the window must stay
    // while the user is asked about a running typology.
    event->ignore();
    if (state_.RunningFactorialTypology) {
        AskWhetherToStopTheTypologyAndExit();
        return;
    }
    cmdExit_Click();
}

void Form1::AskWhetherToStopTheTypologyAndExit() {
    // Once the user has agreed to stop, further attempts to close bring no second question while
    // the computation winds down.
    if (exitWhenTheTypologyStops_) return;
    const MsgBoxResult answer =
        MsgBox("A factorial typology is being computed.  Do you want to stop it and exit Kestov?",
               MsgBoxButtons::YesNo, MsgBoxIcon::Question, "Kestov");
    // The typology may have ended while the question was on the screen, so the flag is read again.
    // In that case neither flag is set, and a later typology is not stopped by an old answer.
    if (answer != MsgBoxResult::Yes || !state_.RunningFactorialTypology) return;
    state_.StopRunningFactorialTypology = true;
    // Nothing is ended here; cmdFacType_Click sees this flag after the computation has returned
    // and runs the exit command then.
    exitWhenTheTypologyStops_ = true;
}

// ---- UserInterface ----

MsgBoxResult Form1::MsgBox(const std::string& text, MsgBoxButtons buttons, MsgBoxIcon icon,
                           const std::string& title) {
    // A function placed in messageBox_ answers instead of a dialog, so questions can be settled
    // without a user at the screen.
    if (messageBox_) return messageBox_(text, buttons, icon, title);
    return ShowQtMessageBox(this, text, buttons, icon, title);
}

// The learners yield every few hundred trials, tens of thousands of times a second; taking the
// waiting events at most every 20 ms keeps the windows as responsive at a fraction of the cost.
void Form1::DoEvents() {
    // The timer is not valid before the first call, so that one goes through. After that, calls 5
    // and 15 ms after the last round return at once, and one at 20 ms takes the waiting events.
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < 20) return;
    QCoreApplication::processEvents();
    // Started after the events are done, so the time their handlers took does not count towards
    // the 20 ms.
    sinceEvents_.start();
}

void Form1::EndProgram() {
    files_.CloseAll();
    EndDotDrawings();  // no dot process outlives the program
    // Set before end_ is called, so that a window closed from then on accepts its close event.
    exiting_ = true;
    if (end_) end_(0);  // a test's end function throws instead of returning
    // Every file is closed and flushed: the process ends at once, without running the destructors
    // of a Qt application that is still executing an event handler.
    std::fflush(nullptr);
    // _Exit runs no destructors or atexit handlers and flushes nothing, which is why the channels
    // are closed and the C streams flushed before it.
    std::_Exit(0);
}

void Form1::ShowProgress(const std::string& text, LabelAlignment alignment, int fontSize) {
    lblProgressWindow->setText(Q(text));
    lblProgressWindow->setAlignment(alignment == LabelAlignment::Left ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                                      : Qt::AlignCenter);
    // A size of 0 keeps the font of the earlier message; the alignment, in contrast, is set by
    // each call.
    if (fontSize > 0) {
        QFont font = lblProgressWindow->font();
        font.setPointSizeF(Points(fontSize));
        lblProgressWindow->setFont(font);
    }
}

// Both buttons change together, so that neither computation can be started while the other is at
// work.
void Form1::EnableComputeButtons(bool enabled) {
    cmdRank->setEnabled(enabled);
    cmdFacType->setEnabled(enabled);
}

void Form1::HighlightViewResults(bool makeDefaultButton) {
    QFont font = cmdViewResults->font();
    font.setPointSizeF(Points(10));
    font.setBold(true);
    cmdViewResults->setFont(font);
    // The role lasts until the next resize, when Form_Resize gives it back to Compute ranking.
    if (makeDefaultButton) MakeDefaultButton(cmdViewResults);
    // With the focus here, Return opens the results even when the button was not made the default,
    // because keyPressEvent prefers a focused button.
    cmdViewResults->setFocus();
}

// Undoes HighlightViewResults as far as the type goes; focus and the default role are left as they
// are.
void Form1::ResetViewResultsFont() {
    QFont font = cmdViewResults->font();
    font.setPointSizeF(Points(8));
    font.setBold(false);
    cmdViewResults->setFont(font);
}

void Form1::SetMenuChecked(const std::string& menuItemName, bool checked) {
    for (const MenuBinding& binding : menuChecks_) {
        if (binding.Item->objectName().toStdString() == menuItemName) {
            binding.Item->setChecked(checked);  // runs no handler: only a trigger does
            state_.Options.*binding.Field = checked;
            return;
        }
    }
    // Items without an option field get only their mark changed, and an unknown name is ignored.
    if (auto found = actionsByName_.find(menuItemName); found != actionsByName_.end())
        found->second->setChecked(checked);
}

void Form1::SetMenuVisible(const std::string& menuItemName, bool visible) {
    // Whole menus are in this map too, by their actions, so a name such as "mnuHasse" hides the
    // menu with all its items.
    if (auto found = actionsByName_.find(menuItemName); found != actionsByName_.end())
        found->second->setVisible(visible);
}

void Form1::SetOption(const std::string& controlName, bool value) {
    auto found = widgetsByName_.find(controlName);
    if (found == widgetsByName_.end()) return;
    auto* button = qobject_cast<QAbstractButton*>(found->second);
    // Names that belong to a label, a frame or the viewer are ignored, since only buttons can be
    // on or off.
    if (!button) return;
    if (qobject_cast<QRadioButton*>(button) && !value) return;    // an option is cleared by selecting another
    if (button->isChecked() != value) button->setChecked(value);  // its handler runs on the change
}

void Form1::SetCaption(const std::string& controlName, const std::string& caption) {
    // The window is in neither map, so its own name is handled first. After that menu names are
    // looked up, then controls, and a name found nowhere changes nothing.
    if (controlName == "Form1") {
        setWindowTitle(Q(caption));
        return;
    }
    if (auto found = actionsByName_.find(controlName); found != actionsByName_.end()) {
        found->second->setText(Q(caption));
        return;
    }
    if (auto found = widgetsByName_.find(controlName); found != widgetsByName_.end()) {
        if (auto* box = qobject_cast<QGroupBox*>(found->second))
            box->setTitle(Q(caption));
        else if (auto* button = qobject_cast<QAbstractButton*>(found->second))
            button->setText(Q(caption));
        else if (auto* label = qobject_cast<QLabel*>(found->second))
            label->setText(Q(caption));
    }
}

void Form1::EditCurrentFile() { mnuEditCurrentFile_Click(); }

// Goes straight to the exit handler, without the question that the Exit button asks during a
// typology.
void Form1::RunExitCommand() { cmdExit_Click(); }

}  // namespace kestov
