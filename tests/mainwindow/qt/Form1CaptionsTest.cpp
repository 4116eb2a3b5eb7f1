// The main window as the user first meets it: every control and menu item under its name, with its
// exact caption (accelerators included), check mark, visibility and enabled state, the order of the
// menu bar and of the menus, and what the plain commands do when they are chosen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <functional>

#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/qt/Form1TestSupport.h"
#include "platform/FileChannels.h"
#include "platform/Launcher.h"
#include "platform/RunTimeError.h"

namespace kestov {
namespace {

using testing::Form1Fixture;

// The two checkable states are told apart from None so that one column answers two questions in
// the tests: Off and On both expect isCheckable() to be true, and On alone expects isChecked().
enum class Mark { None, Off, On };  // None: the item carries no check mark at all

struct ItemCase {
    // The Qt object name, by which findChild looks the item up. Renaming an object in the window
    // makes the lookup return null and ends the test at its ASSERT.
    const char* name;
    const char* caption;
    Mark mark;
    bool visible;
    // The state the item would have if it were shown. The test combines it with visible: mnuReload
    // has true here and false for visible, so the expected isEnabled() is true && false, which is
    // false.
    bool enabled;
};

// The menu items, in menu order, as the window is built.
const ItemCase kMenuItems[] = {
    {"mnuFile", "&File", Mark::None, true, true},
    {"mnuOpen", "&Open", Mark::None, true, true},
    {"mnuReload", "&Reload new version of xxx", Mark::None, false, true},
    {"mnuSaveAs", "Save &As", Mark::None, true, true},
    {"mnuSaveAsIn", "Save as .&in file", Mark::None, false, true},
    {"mnuSaveAsTxt", "Save as .&txt file", Mark::None, true, true},
    {"mnuSaveAsPraat", "Save as &Praat file", Mark::None, true, true},
    {"mnuSaveAsR", "Save as &R file (logistic regression)", Mark::None, true, true},
    {"mnuExitWithoutSaving", "E&xit", Mark::None, true, true},
    {"mnuSepFile", "", Mark::None, true, true},
    {"mnuOpenRecent", "Open &recent", Mark::None, true, true},
    {"mnuEdit", "&Edit", Mark::None, true, true},
    {"mnuEditCurrentFile", "&Edit current file", Mark::None, true, true},
    {"mnuPrint", "&Print", Mark::None, true, true},
    {"mnuPrintMenuPrepareForPrinting", "Prepare for quality printing (word processor)", Mark::None, true,
     true},
    {"mnuDraftPrint", "Draft print (no word processor needed)", Mark::None, true, true},
    {"mnuFactorialTypology", "&Factorial Typology", Mark::None, true, true},
    {"mnuIncludeRankingInFTResults", "Include &rankings in results", Mark::Off, true, true},
    {"mnuIncludeTableaux", "Include tableaux in results", Mark::Off, true, true},
    {"mnuFTSumFile", "Generate compact factorial typology summary file", Mark::Off, true, true},
    {"mnuCompactFTFile", "Compact file collapsing neutralized outputs", Mark::Off, true, true},
    {"mnuSepFacType", "", Mark::None, true, true},
    {"mnuViewCompactFactorialTypologySummaryFile", "View compact factorial typology summary file", Mark::None,
     true, true},
    {"mnuViewCompactFileCollapsingNeutralizedOutputs", "View compact file collapsing neutralized outputs",
     Mark::None, true, true},
    {"mnuAPrioriRankings", "&A Priori Rankings", Mark::None, true, true},
    {"mnuTemplateForAprioriRankings", "Make or edit a file containing a priori rankings", Mark::None, true,
     true},
    {"mnuConstrainAlgorithmsByAPrioriRankings", "Rank constraints constrained by a priori rankings",
     Mark::Off, true, true},
    {"mnuSaveAPrioriRankings", "Use strata obtained in ranking to construct a priori ranking file", Mark::Off,
     true, true},
    {"mnuOptions", "&Options", Mark::None, true, true},
    {"mnuSaveAsTxtSortedByRank", "On ranking, save copy of input file, &sorted by rank", Mark::Off, true,
     true},
    {"mnuSmallCaps", "Print constraint names in small caps", Mark::Off, true, true},
    {"mnuDeleteTmpFiles", "Delete temporary files on exit", Mark::Off, true, true},
    {"mnuSpecificBCD", "BCD favors specific Faithfulness constraints", Mark::Off, false, true},
    {"mnuSortCandidatesByHarmony", "Sort candidates in tableaux by harmony", Mark::On, true, true},
    {"mnuRestoreDefaultSettings", "Restore &default settings", Mark::None, true, true},
    {"mnuHTML", "&HTML", Mark::None, true, true},
    {"mnuHTMLOptions", "&Options for HTML output", Mark::None, true, true},
    {"mnuHelp", "Hel&p", Mark::None, true, true},
    {"mnuOpenHelpAsPDF", "View manual as PDF file", Mark::None, true, true},
    {"mnuSepHelp", "", Mark::None, true, true},
    {"mnuAboutKestov", "&About Kestov", Mark::None, true, true},
    {"mnuReturnToMainMenu", "&Return to main menu", Mark::None, false, true},
};

// The window is examined straight after construction, without Form_Load, so these are the built-in
// captions and marks before settings or an input file can change them. SCOPED_TRACE adds the
// item's name to a failure, since the loop shares its assertions among the rows.
TEST(Form1Captions, EveryMenuItemHasItsCaptionAndInitialState) {
    Form1Fixture f;
    Form1& w = *f.Window;
    for (const ItemCase& c : kMenuItems) {
        SCOPED_TRACE(c.name);
        QAction* item = w.findChild<QAction*>(c.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text().toStdString(), c.caption);
        EXPECT_EQ(item->isCheckable(), c.mark != Mark::None);
        EXPECT_EQ(item->isChecked(), c.mark == Mark::On);
        // An action's visibility is its own property, so it can be read without opening the menu
        // or showing the window.
        EXPECT_EQ(item->isVisible(), c.visible);
        // Qt reports a hidden item as disabled; it is never disabled on its own.
        EXPECT_EQ(item->isEnabled(), c.enabled && c.visible);
    }
    // The shortcut is separate from the accelerator in the caption "E&xit", so the comparison of
    // captions above would not notice if it were lost.
    EXPECT_EQ(w.mnuExitWithoutSaving->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    // These two values are kept in the state itself and not in its Options, so they are checked
    // apart from the check marks that go with them.
    EXPECT_EQ(w.State().SmallCapsTag1, "");
    EXPECT_FALSE(w.State().UseStrataForAPrioriRankingFile);
}

// The items of each menu and of the menu bar, top to bottom and left to right ("-" a separator).
TEST(Form1Captions, TheMenusHoldTheirItemsInOrder) {
    Form1Fixture f;
    Form1& w = *f.Window;
    // Turns actions into names that can be compared as a whole list, so a missing, extra or
    // misplaced item fails alike. Separators become "-" even where they have an object name, as
    // mnuSepFile does. Hidden items are still in actions() and therefore belong in the expected
    // lists.
    auto names = [](const QList<QAction*>& actions) {
        std::vector<std::string> result;
        for (QAction* a : actions) result.push_back(a->isSeparator() ? "-" : a->objectName().toStdString());
        return result;
    };
    using Names = std::vector<std::string>;
    // The expected list stands in its own parentheses because the preprocessor does not treat
    // braces as grouping: without them each comma between the names would start a new macro
    // argument.
    EXPECT_EQ(
        names(w.menuBar()->actions()),
        (Names{"mnuFile", "mnuEdit", "mnuWordProcessorChoice", "mnuPrint", "mnuFactorialTypology",
               "mnuAPrioriRankings", "mnuHasse", "mnuOptions", "mnuHTML", "mnuHelp", "mnuReturnToMainMenu"}));
    // One menu and its full contents from top to bottom. Hidden items such as mnuReload and
    // mnuSpecificBCD are listed too, since hiding an item does not take it out of its menu.
    struct MenuCase {
        const char* menu;
        Names items;
    } menus[] = {
        {"mnuFile",
         {"mnuOpen", "mnuReload", "mnuSaveAs", "mnuSaveAsIn", "mnuSaveAsTxt", "mnuSaveAsPraat", "mnuSaveAsR",
          "mnuExitWithoutSaving", "-", "mnuOpenRecent"}},
        {"mnuEdit", {"mnuEditCurrentFile"}},
        {"mnuPrint", {"mnuPrintMenuPrepareForPrinting", "mnuDraftPrint"}},
        {"mnuFactorialTypology",
         {"mnuIncludeRankingInFTResults", "mnuIncludeTableaux", "mnuFTSumFile", "mnuCompactFTFile", "-",
          "mnuViewCompactFactorialTypologySummaryFile", "mnuViewCompactFileCollapsingNeutralizedOutputs"}},
        {"mnuAPrioriRankings",
         {"mnuTemplateForAprioriRankings", "-", "mnuConstrainAlgorithmsByAPrioriRankings",
          "mnuSaveAPrioriRankings"}},
        {"mnuOptions",
         {"mnuSaveAsTxtSortedByRank", "mnuSmallCaps", "mnuDeleteTmpFiles", "mnuSpecificBCD",
          "mnuSortCandidatesByHarmony", "mnuRestoreDefaultSettings"}},
        {"mnuHTML", {"mnuHTMLOptions"}},
        {"mnuHelp", {"mnuOpenHelpAsPDF", "-", "mnuAboutKestov"}},
    };
    for (const MenuCase& m : menus) {
        // A menu and the action that opens it share one object name; the type given to findChild
        // picks between them. Here it is the QMenu, while the caption test asks for the QAction of
        // the same name.
        QMenu* menu = w.findChild<QMenu*>(m.menu);
        ASSERT_NE(menu, nullptr) << m.menu;
        EXPECT_EQ(names(menu->actions()), m.items) << m.menu;
    }
    // Just the number of entries is fixed here. Their captions depend on the list of recent files,
    // which is not loaded in this test.
    EXPECT_EQ(w.mnuOpenRecent->actions().size(), 6);
}

// Like ItemCase but for widgets. There is no enabled column because the test expects each listed
// control to be enabled, the hidden cmdDifferentFile included.
struct ControlCase {
    const char* name;
    const char* caption;
    Mark mark;
    bool visible;
    // The test turns nullptr into an empty string before comparing, so a tool tip that appears
    // where none is listed is a failure and not something passed over.
    const char* toolTip;  // nullptr: none
};

// The controls of the main screen at the reference size, where every long caption shows.
const ControlCase kControls[] = {
    {"cmdRank", "Compute ranking", Mark::None, true, "Rank constraints using the algorithm selected below"},
    {"cmdFacType", "Compute factorial typology", Mark::None, true,
     "Compute the factorial typology of your constraint set"},
    {"Frame3", "Choose Ranking Algorithm", Mark::None, true, nullptr},
    {"optConstraintDemotion", "Constraint Demotion", Mark::Off, true, nullptr},
    {"optGLA", "Gradual Learning Algorithm", Mark::Off, true, nullptr},
    {"optFaithfulnessLow", "Low Faithfulness CD", Mark::Off, true, nullptr},
    {"optCDZentorOlbrin", "Biased Constraint Demotion", Mark::Off, true, nullptr},
    {"optMaximumEntropy", "Maximum Entropy", Mark::On, true, nullptr},
    {"optNoisyHarmonicGrammar", "Noisy Harmonic Grammar", Mark::Off, true, nullptr},
    {"cmdIdentifyCD", "What is it?", Mark::None, true, nullptr},
    {"cmdIdentifyGLA", "What is it?", Mark::None, true, nullptr},
    {"cmdIdentifyLFCD", "What is it?", Mark::None, true, nullptr},
    {"cmdIdentifyBCD", "What is it?", Mark::None, true, nullptr},
    {"cmdIdentifyMaximumEntropy", "What is it?", Mark::None, true, nullptr},
    {"cmdIdentifyNHG", "What is it?", Mark::None, true, nullptr},
    {"frmArguments", "Ranking Argumentation", Mark::None, true, nullptr},
    {"chkArguerOn", "Include ranking arguments", Mark::On, true, nullptr},
    {"chkMostInformativeBasis", "Prefer few, bundled arguments", Mark::Off, true, nullptr},
    {"chkDetailedArguments", "Show details of argumentation", Mark::On, true, nullptr},
    {"chkMiniTableaux", "Include Illustrative Minitableaux", Mark::On, true, nullptr},
    {"chkDiagnosticTableaux", "Diagnostics if ranking fails", Mark::On, true,
     "Kestov will print out various diagnostics to help you figure out what is wrong with your constraints "
     "or entered violations"},
    {"Frame2", "Options for crowded tableaux", Mark::None, true, nullptr},
    {"optSwitchAll", "Switch axes for all tableaux", Mark::On, true, nullptr},
    {"optSwitchSomeAxes", "Switch axes where needed", Mark::Off, true, nullptr},
    {"optNeverSwitchAxes", "Never switch axes", Mark::Off, true, nullptr},
    {"lblProgressWindow", "(This window will show progress while the program runs.)", Mark::None, true,
     nullptr},
    {"cmdDifferentFile", "Work with &Different File", Mark::None, false,
     "Select a different input file to analyze"},
    {"Label2",
     "To work with another file, use File > Open, open it with Kestov from the file manager, or "
     "start kestov with its path",
     Mark::None, true, nullptr},
    {"cmdExit", "E&xit", Mark::None, true, "Exit this program"},
};

// Group boxes, buttons and labels keep their text under different properties, so the caption is
// read according to the widget's class. Check boxes, radio buttons and push buttons all arrive
// through QAbstractButton. For another class the result is "?", which equals no caption in the
// table and so shows up as a failed comparison.
std::string CaptionOf(QWidget* widget) {
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
    return "?";
}

TEST(Form1Captions, EveryControlHasItsCaptionAndInitialState) {
    Form1Fixture f;
    Form1& w = *f.Window;
    // The size has to be set before the captions are read, because the layout shortens them in a
    // smaller window: at 0.8 of the reference width "Constraint Demotion" becomes "CD".
    w.SetWindowSizeTwips(ReferenceWindowWidth, ReferenceWindowHeight);
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.name);
        QWidget* control = w.findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(CaptionOf(control), c.caption);
        // The cast gives null for group boxes and labels. The && below then yields false, which is
        // what Mark::None expects, so frames and labels pass through the same two checks as
        // buttons without being dereferenced.
        auto* button = qobject_cast<QAbstractButton*>(control);
        EXPECT_EQ(button && button->isCheckable(), c.mark != Mark::None);
        EXPECT_EQ(button && button->isChecked(), c.mark == Mark::On);
        // isVisibleTo asks whether the control would appear if the window were shown, so the
        // answer does not depend on the window being on screen, as isVisible() would.
        EXPECT_EQ(control->isVisibleTo(&w), c.visible);
        // Unlike a hidden QAction, a hidden widget does not report itself as disabled, so this
        // holds for cmdDifferentFile as well.
        EXPECT_TRUE(control->isEnabled());
        EXPECT_EQ(control->toolTip().toStdString(), c.toolTip ? c.toolTip : "");
    }
    auto* label = w.findChild<QLabel*>("lblProgressWindow");
    EXPECT_TRUE(label->wordWrap());
    EXPECT_NE(label->frameShape(), QFrame::NoFrame);
    // The alignment is a set of flags that can also carry a vertical part, so the horizontal flag
    // is tested with & and not by equality.
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(w.findChild<QLabel*>("Label2")->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(w.cmdRank->isDefault());
    EXPECT_FALSE(w.cmdFacType->isDefault());
    // The algorithms' state follows the selected option.
    EXPECT_TRUE(f.State().Options.optMaximumEntropy);
    EXPECT_FALSE(f.State().Options.optConstraintDemotion);
    EXPECT_TRUE(f.State().Options.optSwitchAll);
}

// Check-mark items whose mark is the whole setting: each choice turns the mark and the setting over.
TEST(Form1Captions, ACheckMarkItemTurnsItsSettingOver) {
    Form1Fixture f;
    Form1& w = *f.Window;
    // The items listed here change nothing but their own setting. The rankings and tableaux items
    // of the typology menu act on each other, the a priori constraint item needs its file, and
    // mnuSaveAPrioriRankings keeps its setting outside Options, so those are tested elsewhere.
    struct Case {
        QAction* item;
        // A pointer to member lets one loop read a different field of the same Options object for
        // each item.
        bool MainWindowOptions::*field;
    } cases[] = {
        {w.mnuSaveAsTxtSortedByRank, &MainWindowOptions::mnuSaveAsTxtSortedByRank},
        {w.mnuSmallCaps, &MainWindowOptions::mnuSmallCaps},
        {w.mnuDeleteTmpFiles, &MainWindowOptions::mnuDeleteTmpFiles},
        {w.mnuSpecificBCD, &MainWindowOptions::mnuSpecificBCD},
        {w.mnuSortCandidatesByHarmony, &MainWindowOptions::mnuSortCandidatesByHarmony},
        {w.mnuFTSumFile, &MainWindowOptions::mnuFTSumFile},
        {w.mnuCompactFTFile, &MainWindowOptions::mnuCompactFTFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->objectName().toStdString());
        // The starting mark is read and not assumed, because mnuSortCandidatesByHarmony starts on
        // and the others start off. That item goes on, off, on; mnuSmallCaps goes off, on, off.
        // Two choices bring each item back to where it began.
        const bool before = c.item->isChecked();
        c.item->trigger();
        EXPECT_EQ(c.item->isChecked(), !before);
        EXPECT_EQ(f.State().Options.*c.field, !before);
        c.item->trigger();
        EXPECT_EQ(c.item->isChecked(), before);
        EXPECT_EQ(f.State().Options.*c.field, before);
    }
    EXPECT_TRUE(f.Script.Boxes.empty());
}

TEST(Form1Captions, OpenAndSaveAsOnlyExplain) {
    Form1Fixture f;
    f.Window->Form_Load();
    Form1& w = *f.Window;
    const std::string open =
        "To open a new file in Kestov 2.5, start kestov with the file's path, or pick it under File > Open "
        "recent."
        "\r\nClick Ok to continue, "
        "Cancel to exit Kestov.";
    // Open, and the hidden Work with Different File button that forwards to it: OK goes on.
    for (const std::function<void()>& choose :
         {std::function<void()>([&] { w.mnuOpen->trigger(); }),
          std::function<void()>([&] { w.cmdDifferentFile->click(); })}) {
        // The record is emptied on each pass so that the count of one and Boxes[0] below refer to
        // the box of this command alone.
        f.Script.Boxes.clear();
        // Some text is put in the label first; otherwise the check that it ends up empty could
        // pass without the command having cleared it.
        w.lblProgressWindow->setText("Working...");
        // The answer must be queued before the command is chosen, since the box is put up and
        // answered inside that call.
        f.Script.Answers.push_back(MsgBoxResult::OK);
        // Each lambda has a type of its own, so both are wrapped in std::function to stand in one
        // list. The button is hidden, but click() still works on it because it is enabled.
        choose();
        ASSERT_EQ(f.Script.Boxes.size(), 1u);
        EXPECT_EQ(f.Script.Boxes[0].Text, open);
        EXPECT_EQ(f.Script.Boxes[0].Buttons, MsgBoxButtons::OKCancel);
        EXPECT_EQ(f.Script.Boxes[0].Icon, MsgBoxIcon::None);
        EXPECT_EQ(w.lblProgressWindow->text(), "");
    }
    f.Script.Boxes.clear();
    f.Script.Answers.push_back(MsgBoxResult::OK);
    w.mnuSaveAs->trigger();
    ASSERT_EQ(f.Script.Boxes.size(), 1u);
    EXPECT_EQ(f.Script.Boxes[0].Text,
              "This menu item is deactivated, sorry.  However, a file of the form FileNameBackup.txt is "
              "automatically installed in the output folder for your input file, whenever Kestov is run, and "
              "you can move this file wherever you like.  Click OK to continue.");
    EXPECT_EQ(f.Script.Boxes[0].Buttons, MsgBoxButtons::OK);
    EXPECT_EQ(f.Script.Boxes[0].Icon, MsgBoxIcon::None);
}

// The two view items of the factorial typology menu open their summary files and say nothing.
TEST(Form1Captions, TheTypologyViewItemsOpenTheirFiles) {
    Form1Fixture f;
    f.Window->Form_Load();
    Form1& w = *f.Window;
    // A reference to the live state, so the path below is put together from the current folder and
    // name. The parts are joined without a separator: OutputFolder has to end in one, and a
    // FileName of "TwoForms" with "FTSum.txt" gives "TwoFormsFTSum.txt".
    const CurrentFile& file = f.State().File;
    struct Case {
        QAction* item;
        const char* suffix;
    } cases[] = {
        {w.mnuViewCompactFactorialTypologySummaryFile, "FTSum.txt"},
        {w.mnuViewCompactFileCollapsingNeutralizedOutputs, "CompactSum.txt"},
    };
    for (const Case& c : cases) {
        // Emptied for each item, so that the count of one proves this item started something
        // itself.
        f.Launch.Starts.clear();
        c.item->trigger();
        ASSERT_EQ(f.Launch.Starts.size(), 1u) << c.suffix;
        EXPECT_EQ(f.Launch.Starts[0].Arguments,
                  std::vector<std::string>{file.OutputFolder + file.FileName + c.suffix});
    }
    EXPECT_TRUE(f.Script.Boxes.empty());
}

// The two items are compared by what they leave behind: choosing the one in the print menu must
// set ViewerChoice to "PrepareForPrinting".
TEST(Form1Captions, ThePrintMenusQualityItemIsTheViewMenusOne) {
    Form1Fixture f;
    f.Window->Form_Load();
    f.Script.AnswerAll = true;  // whatever is said about results not yet produced
    f.Window->mnuPrintMenuPrepareForPrinting->trigger();
    EXPECT_EQ(f.State().ViewerChoice, "PrepareForPrinting");
}

// The desktop's opener fails with an invalid procedure call; every other program starts.
class InvalidCallOpener : public Launcher {
  public:
    // The exception is thrown before anything is recorded, so Starts holds just the programs that
    // did start. The record is added before the handle is made from the size, so handles count
    // from 1: the first start gets 1, the second 2.
    StartResult Start(const std::string& program, const std::vector<std::string>& arguments) override {
        if (program == "xdg-open") throw RunTimeError(ErrorNumber::InvalidCall, "Invalid procedure call");
        Starts.push_back({program, arguments});
        return {static_cast<ProcessHandle>(Starts.size()), 0};
    }
    // Reports an end at once for whatever handle is asked about, so code that waits for a started
    // program is not held up.
    std::optional<ProcessEnd> Poll(ProcessHandle) override { return ProcessEnd{}; }
    void Release(ProcessHandle) override {}
    std::vector<testing::Form1TestLauncher::Started> Starts;
};

TEST(Form1Captions, EditHandsAnInvalidCallToTheSpreadsheetProgram) {
    Form1Fixture f;
    f.Window->Form_Load();
    Form1& w = *f.Window;
    InvalidCallOpener opener;
    // Installed after Form_Load, and from here on the starts are looked for in opener.Starts and
    // not in the fixture's launcher. opener is declared first so that it outlives the object that
    // refers to it.
    ScopedProgramLauncher installed(opener);
    const std::string spreadsheet = f.Temp.Path() + "calc";
    // An empty file is enough to stand for the program, because the launcher records the start and
    // runs nothing.
    testing::WriteBytes(spreadsheet, "");
    f.State().SpreadsheetProgramLocation = spreadsheet;
    const CurrentFile& file = f.State().File;
    // The input file must exist before Edit is chosen, so that a failure further down concerns the
    // opener and not a missing file.
    ASSERT_TRUE(FileExists(file.FullPath()));
    w.mnuEditCurrentFile->trigger();
    // The opener's error has to be caught and answered by trying the spreadsheet program, without
    // a word to the user.
    EXPECT_TRUE(f.Script.Boxes.empty());
    ASSERT_EQ(opener.Starts.size(), 1u);
    EXPECT_EQ(opener.Starts[0].Program, spreadsheet);
    EXPECT_EQ(opener.Starts[0].Arguments, std::vector<std::string>{file.FullPath()});
    // The window is built with this item hidden under a placeholder caption. By now it must be
    // shown and carry the name of the current file, suffix included.
    EXPECT_TRUE(w.mnuReload->isVisible());
    EXPECT_EQ(w.mnuReload->text().toStdString(), "Reload " + file.FileName + file.FileSuffix);
}

}  // namespace
}  // namespace kestov
