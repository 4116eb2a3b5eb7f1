// Form1, Kestov's main window: the compute buttons, the algorithm and report options, the progress
// label, the internal viewer and every menu. It owns the one KestovState the core works on, keeps
// its widgets and that state in step both ways, and is the UserInterface through which the core
// reaches the user. Its handlers live in several files by menu area; each reads what it needs,
// calls one core procedure and shows the outcome.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/KestovState.h"
#include "mainwindow/AlgorithmChoice.h"
#include "mainwindow/ViewResults.h"
#include "platform/Clock.h"
#include "platform/FileChannels.h"
#include "platform/Random.h"
#include "platform/Twips.h"
#include "platform/UserInterface.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kestov {

class HasseViewerHost;
class LearnerWindowHost;

class Form1 : public QMainWindow, public UserInterface, public ResultsScreen {
    Q_OBJECT

  public:
    // How a message box is shown; tests install a scripted answerer so that no box blocks.
    using MessageBoxFunction = std::function<MsgBoxResult(const std::string& text, MsgBoxButtons buttons,
                                                          MsgBoxIcon icon, const std::string& title)>;
    // How the process ends once files are closed; tests install one that throws ProgramEnded.
    using EndFunction = std::function<void(int exitCode)>;

    // `commandLine` is the file named on the command line, if any.
    explicit Form1(const std::string& commandLine = "", QWidget* parent = nullptr);
    ~Form1() override;

    void SetMessageBoxFunction(MessageBoxFunction function) { messageBox_ = std::move(function); }
    void SetEndFunction(EndFunction function) { end_ = std::move(function); }
    KestovState& State() { return state_; }
    LearnerWindowHost& Learners() { return *learners_; }

    // Start-up and exit.
    void Form_Load();
    [[noreturn]] void cmdExit_Click();
    [[noreturn]] void mnuExitWithoutSaving_Click();
    [[noreturn]] void Form1_Unload();

    // Compute buttons and algorithm choice.
    void cmdRank_Click();
    void cmdFacType_Click();
    void cmdDifferentFile_Click();
    void optConstraintDemotion_Click();
    void optFaithfulnessLow_Click();
    void optGLA_Click();
    void optCDZentorOlbrin_Click();
    void chkArguerOn_Click();
    void cmdIdentifyCD_Click();
    void cmdIdentifyLFCD_Click();
    void cmdIdentifyBCD_Click();
    void cmdIdentifyGLA_Click();
    void cmdIdentifyMaximumEntropy_Click();
    void cmdIdentifyNHG_Click();

    // Viewing results.
    void cmdViewResults_Click();
    void mnuViewHere_Click();
    void mnuViewCuston_Click();
    void mnuViewAsWebPage_Click();
    void mnuPrepareForPrinting_Click();
    void mnuViewHasseDiagramII_Click();
    void mnuViewHasseDiagram_Click();
    void mnuEditHasseTextFile_Click();
    void mnuReplotHasse_Click();
    void mnuShowHowRankingWasDone_Click();
    void mnuReturnToMainMenu_Click();
    void PrepareTheScreenToShowAFile();

    // File, Edit and Help menus.
    void mnuOpen_Click();
    void mnuSaveAs_Click();
    void mnuOpenRecent_Click(int k);
    void mnuEditCurrentFile_Click();
    void mnuReload_Click();
    void mnuSaveAsTxt_Click();
    void mnuSaveAsIn_Click();
    void mnuSaveAsPraat_Click();
    void mnuSaveAsR_Click();
    void CaptionForCurrentFile();

    // Option, print, factorial typology and a priori menus.
    void mnuSaveAsTxtSortedByRank_Click();
    void mnuSmallCaps_Click();
    void mnuDeleteTmpFiles_Click();
    void mnuSpecificBCD_Click();
    void mnuSortCandidatesByHarmony_Click();
    void mnuIncludeRankingInFTResults_Click();
    void mnuIncludeTableaux_Click();
    void mnuFTSumFile_Click();
    void mnuCompactFTFile_Click();
    void mnuViewCompactFactorialTypologySummaryFile_Click();
    void mnuViewCompactFileCollapsingNeutralizedOutputs_Click();
    void mnuConstrainAlgorithmsByAPrioriRankings_Click();
    void mnuTemplateForAprioriRankings_Click();
    void mnuSaveAPrioriRankings_Click();
    void mnuPrintMenuPrepareForPrinting_Click();
    void mnuDraftPrint_Click();
    void mnuHTMLOptions_Click();
    void mnuAboutKestov_Click();
    void mnuOpenHelpAsPDF_Click();
    void mnuRestoreDefaultSettings_Click();

    // Layout: applies the layout rule for the window's present size (Form_Resize).
    void Form_Resize();

    // UserInterface.
    MsgBoxResult MsgBox(const std::string& text, MsgBoxButtons buttons = MsgBoxButtons::OK,
                        MsgBoxIcon icon = MsgBoxIcon::None, const std::string& title = "") override;
    void DoEvents() override;
    [[noreturn]] void EndProgram() override;
    void ShowProgress(const std::string& text, LabelAlignment alignment = LabelAlignment::Center,
                      int fontSize = 10) override;
    void EnableComputeButtons(bool enabled) override;
    void HighlightViewResults(bool makeDefaultButton) override;
    void SetMenuChecked(const std::string& menuItemName, bool checked) override;
    void SetMenuVisible(const std::string& menuItemName, bool visible) override;
    void SetOption(const std::string& controlName, bool value) override;
    void SetCaption(const std::string& controlName, const std::string& caption) override;
    void EditCurrentFile() override;
    [[noreturn]] void RunExitCommand() override;

    // ResultsScreen.
    void ShowInInternalViewer(const std::string& text) override;
    void ReturnToMainMenu() override;
    void ResetViewResultsFont() override;

    // The button that Return presses (Compute ranking, or View Results after a run).
    QPushButton* DefaultButton() const { return defaultButton_; }

    // The window's twips scale, which the window font decides (down, also the screen's height).
    TwipScale Scale() const;
    // The point size a font of `designPoints` in the layout's design takes: the design's 8 points
    // are the desktop's font at the size the window is stored with.
    double Points(double designPoints) const;
    // Window sizes in twips (the outer size, which the layout rule works on).
    double WindowWidthTwips() const;
    double WindowHeightTwips() const;
    void SetWindowSizeTwips(double width, double height);
    void MoveWindowTwips(double left, double top);
    double ScreenWidthTwips() const;
    double ScreenHeightTwips() const;

    // The controls, under their Kestov names.
    QWidget* centralArea = nullptr;
    QPushButton *cmdRank = nullptr, *cmdFacType = nullptr, *cmdViewResults = nullptr, *cmdExit = nullptr,
                *cmdDifferentFile = nullptr;
    QGroupBox *Frame3 = nullptr, *frmArguments = nullptr, *Frame2 = nullptr;
    QRadioButton *optConstraintDemotion = nullptr, *optGLA = nullptr, *optFaithfulnessLow = nullptr,
                 *optCDZentorOlbrin = nullptr, *optMaximumEntropy = nullptr,
                 *optNoisyHarmonicGrammar = nullptr;
    QPushButton *cmdIdentifyCD = nullptr, *cmdIdentifyGLA = nullptr, *cmdIdentifyLFCD = nullptr,
                *cmdIdentifyBCD = nullptr, *cmdIdentifyMaximumEntropy = nullptr, *cmdIdentifyNHG = nullptr;
    QCheckBox *chkArguerOn = nullptr, *chkMostInformativeBasis = nullptr, *chkDetailedArguments = nullptr,
              *chkMiniTableaux = nullptr, *chkDiagnosticTableaux = nullptr;
    QRadioButton *optSwitchAll = nullptr, *optSwitchSomeAxes = nullptr, *optNeverSwitchAxes = nullptr;
    QLabel *lblProgressWindow = nullptr, *Label2 = nullptr;
    QFrame* Shape2 = nullptr;
    QPlainTextEdit* txtViewOutput = nullptr;

    // The menus and their items, under their Kestov names.
    QMenu *mnuFile = nullptr, *mnuOpenRecent = nullptr, *mnuEdit = nullptr, *mnuWordProcessorChoice = nullptr,
          *mnuPrint = nullptr, *mnuFactorialTypology = nullptr, *mnuAPrioriRankings = nullptr,
          *mnuHasse = nullptr, *mnuOptions = nullptr, *mnuHTML = nullptr, *mnuHelp = nullptr;
    QAction *mnuOpen = nullptr, *mnuReload = nullptr, *mnuSaveAs = nullptr, *mnuSaveAsIn = nullptr,
            *mnuSaveAsTxt = nullptr, *mnuSaveAsPraat = nullptr, *mnuSaveAsR = nullptr,
            *mnuExitWithoutSaving = nullptr, *mnuSepFile = nullptr;
    QAction* mnuOpenRecentItem[7] = {};  // mnuOpenRecent1 .. mnuOpenRecent6 at 1 .. 6
    QAction* mnuEditCurrentFile = nullptr;
    QAction *mnuViewHere = nullptr, *mnuViewCuston = nullptr, *mnuViewAsWebPage = nullptr,
            *mnuPrepareForPrinting = nullptr, *mnuViewHasseDiagramII = nullptr,
            *mnuShowHowRankingWasDone = nullptr;
    QAction *mnuPrintMenuPrepareForPrinting = nullptr, *mnuDraftPrint = nullptr;
    QAction *mnuIncludeRankingInFTResults = nullptr, *mnuIncludeTableaux = nullptr, *mnuFTSumFile = nullptr,
            *mnuCompactFTFile = nullptr, *mnuSepFacType = nullptr,
            *mnuViewCompactFactorialTypologySummaryFile = nullptr,
            *mnuViewCompactFileCollapsingNeutralizedOutputs = nullptr;
    QAction *mnuTemplateForAprioriRankings = nullptr, *mnuConstrainAlgorithmsByAPrioriRankings = nullptr,
            *mnuSaveAPrioriRankings = nullptr;
    QAction *mnuViewHasseDiagram = nullptr, *mnuEditHasseTextFile = nullptr, *mnuReplotHasse = nullptr;
    QAction *mnuSaveAsTxtSortedByRank = nullptr, *mnuSmallCaps = nullptr, *mnuDeleteTmpFiles = nullptr,
            *mnuSpecificBCD = nullptr, *mnuSortCandidatesByHarmony = nullptr,
            *mnuRestoreDefaultSettings = nullptr;
    QAction* mnuHTMLOptions = nullptr;
    QAction *mnuOpenHelpAsPDF = nullptr, *mnuSepHelp = nullptr, *mnuAboutKestov = nullptr;
    QAction* mnuReturnToMainMenu = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Alt and a letter that several menus of the bar share opens each of them in turn.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void BuildMenus();
    void ConnectControls();
    void ApplyDesignState();
    void PlaceFixedLabel();
    void SetLeastSize();
    QSize OuterPixelSize() const;
    QAction* AddItem(QMenu* menu, const char* name, const char* caption, bool checkable = false);
    QMenu* AddMenu(const char* name, const char* caption);

    // Widgets and state in step: a widget's change writes the state (and runs its handler);
    // after core procedures the widgets take the state's values.
    void SyncWidgetsFromState();
    void SyncMenusFromState();
    void OnAlgorithmToggled(AlgorithmOption option, bool checked);
    void OnAxisToggled();
    void WriteCheckBoxesToState();
    void MakeDefaultButton(QPushButton* button);
    void RunWithRunFlag(const std::function<void()>& run);

    struct CheckBoxBinding {
        QCheckBox* Box;
        bool MainWindowOptions::*Field;
    };
    struct MenuBinding {
        QAction* Item;
        bool MainWindowOptions::*Field;
    };
    struct AlgorithmBinding {
        QRadioButton* Button;
        AlgorithmOption Option;
        bool MainWindowOptions::*Field;
    };
    std::vector<CheckBoxBinding> checkBoxes_;
    std::vector<MenuBinding> menuChecks_;
    std::vector<AlgorithmBinding> algorithms_;
    std::map<std::string, QAction*> actionsByName_;
    std::map<std::string, QWidget*> widgetsByName_;

    FileChannels files_;
    SystemClock clock_;
    Random random_;
    KestovState state_;

    std::unique_ptr<HasseViewerHost> hasse_;       // the Hasse menu and its viewer window
    std::unique_ptr<LearnerWindowHost> learners_;  // the learner windows a ranking run hands over to
    MessageBoxFunction messageBox_;
    EndFunction end_;
    QPushButton* defaultButton_ = nullptr;
    QPointer<QAction> closedByAlt_;  // the menu the last Alt press closed (eventFilter)
    double fontUnit_ = 1;            // points per design point (Points)
    AlgorithmOption currentAlgorithm_ = AlgorithmOption::MaximumEntropy;
    bool exiting_ = false;
    // The user chose to stop the running typology and exit: the program ends once the run has
    // closed its files.
    bool exitWhenTheTypologyStops_ = false;
    // Closing the window or Exit during a typology: asks whether to stop it and exit.
    void AskWhetherToStopTheTypologyAndExit();
    QElapsedTimer sinceEvents_;  // since DoEvents last took the waiting events
    // The size in twips last set, and the outer size in pixels it gave.
    struct SizeSet {
        double Width = 0, Height = 0;
        QSize Pixels;
    } sizeSet_;
};

}  // namespace kestov
