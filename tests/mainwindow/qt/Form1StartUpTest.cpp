// The main window's start-up and exit: the sample on a first run, the command line's file, the
// captions, every control and menu item in its design state, and the orderly exit.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "mainwindow/qt/Form1TestSupport.h"
#include "platform/FileChannels.h"

namespace kestov {
namespace {

using testing::Form1Fixture;

QString Caption(QAction* item) { return item->text(); }

// No command line and an empty working folder make this a first run. Building the fixture does not
// start the window. Form_Load does that work, so files and settings can still be arranged between
// the two calls.
TEST(Form1StartUp, AFirstRunInstallsTheSampleAndMakesItCurrent) {
    Form1Fixture f;
    f.Window->Form_Load();
    // Script.Boxes collects the message boxes that were shown, so an empty list means the start-up
    // ran without asking or reporting anything.
    EXPECT_TRUE(f.Script.Boxes.empty());
    const std::string sample = f.WorkingFolder() + "/TinyIllustrativeFile.txt";
    EXPECT_TRUE(FileExists(sample));
    EXPECT_EQ(f.State().SafePlace, f.WorkingFolder());
    EXPECT_EQ(f.State().File.FullPath(), sample);
    // The title carries the full path, while the buttons and the Edit item carry only the file
    // name. Form_Load rewrites these captions: before it, cmdRank reads "Compute ranking" and
    // cmdViewResults has the longer text listed in the design test below.
    EXPECT_EQ(f.Window->windowTitle().toStdString(), "Kestov 2.5 - " + sample);
    EXPECT_EQ(f.Window->cmdRank->text(), "Rank TinyIllustrativeFile.txt");
    EXPECT_EQ(f.Window->cmdFacType->text(), "Factorial typology for TinyIllustrativeFile.txt");
    EXPECT_EQ(Caption(f.Window->mnuEditCurrentFile), "Edit the input file TinyIllustrativeFile.txt");
    EXPECT_EQ(f.Window->cmdViewResults->text(), "View Results");
    // The seed settings were copied beside the sample and applied through the controls.
    EXPECT_TRUE(FileExists(f.WorkingFolder() + "/KestovRememberUserChoices.txt"));
    // Before Form_Load the window has optMaximumEntropy selected, as the design test below checks.
    // Finding optConstraintDemotion selected here, in both the control and the stored options,
    // therefore shows that the settings file was really applied and did not merely agree with the
    // defaults.
    EXPECT_TRUE(f.Window->optConstraintDemotion->isChecked());
    EXPECT_TRUE(f.State().Options.optConstraintDemotion);
    EXPECT_FALSE(f.State().Options.optMaximumEntropy);
    // The tag is compared character by character, with its semicolons and spacing, so any change
    // in how the setting is read or joined shows up here.
    EXPECT_EQ(f.State().HTMLTableTag, "<TABLE BORDER CELLSPACING=\"1\"CELLPADDING = \"; 1; \" > ");
    EXPECT_FALSE(f.State().File.InputFileDigested);  // the input is read by the first run, not here
}

// The path holds a space, so it is passed in quotation marks, and those marks must not become part
// of FullPath. The sample is still installed on such a first run, but it does not replace the file
// the user asked for.
TEST(Form1StartUp, AFirstRunKeepsTheCommandLinesFile) {
    testing::TemporaryFolder data;
    const std::string mine = data.Path() + "My Data.txt";
    testing::WriteBytes(mine, "\t\t\tC\r\n");
    Form1Fixture f("\"" + mine + "\"");
    f.Window->Form_Load();
    EXPECT_EQ(f.State().File.FullPath(), mine);
    EXPECT_EQ(f.Window->cmdRank->text(), "Rank My Data.txt");
    EXPECT_TRUE(
        FileExists(f.WorkingFolder() + "/TinyIllustrativeFile.txt"));  // installed beside the settings
}

// Settings put in place before Form_Load make this a later run. The test never creates
// /data/French.txt: start-up only has to make the path current, and reading the data is left to
// the first ranking.
TEST(Form1StartUp, ALaterRunTakesTheCommandLineOverTheSettings) {
    Form1Fixture f("/data/French.txt");
    // The folder has to be made first, because copy_file does not create missing parent folders
    // and would throw. Program already ends with a separator, whereas WorkingFolder() does not,
    // hence the added slash in the second path only.
    std::filesystem::create_directories(f.WorkingFolder());
    std::filesystem::copy_file(f.Program + "KestovRememberUserChoices.txt",
                               f.WorkingFolder() + "/KestovRememberUserChoices.txt");
    f.Window->Form_Load();
    EXPECT_EQ(f.State().File.FullPath(), "/data/French.txt");
    EXPECT_FALSE(FileExists(f.WorkingFolder() + "/TinyIllustrativeFile.txt"));  // no first run: no sample
}

// The file is removed after the fixture has been built and before Form_Load looks for it. In the
// tests the end of the program is the exception ProgramEnded, so the state left behind can still
// be examined.
TEST(Form1StartUp, AMissingLocationsFileEndsTheProgramBeforeTheWindowShows) {
    Form1Fixture f;
    std::filesystem::remove(f.Program + "KestovAuxiliarySoftwareLocations.txt");
    // Answers are queued before the call that shows the box, since the box is answered from this
    // list while Form_Load is still running.
    f.Script.Answers.push_back(MsgBoxResult::OK);
    EXPECT_THROW(f.Window->Form_Load(), ProgramEnded);
    ASSERT_EQ(f.Script.Boxes.size(), 1u);
    // rfind with position 0 can match only at the very start, so this is a prefix test. The rest
    // of the message, which follows the blank line, is left open.
    EXPECT_EQ(f.Script.Boxes[0].Text.rfind("I can't find the file\n\n", 0), 0u);
    EXPECT_FALSE(f.Window->isVisible());
}

TEST(Form1StartUp, TheWindowFitsTheScreenAndIsCentred) {
    Form1Fixture f;
    f.Window->Form_Load();
    const double screenW = f.Window->ScreenWidthTwips(), screenH = f.Window->ScreenHeightTwips();
    const double w = f.Window->WindowWidthTwips(), h = f.Window->WindowHeightTwips();
    // The upper limits hold on every screen, with 15 twips of tolerance. On a screen 9600 twips
    // wide the limit is max(10785, 9200) + 15 = 10800, so the window may keep its design width
    // even though it is wider than the screen.
    EXPECT_LE(w, std::max(10785.0, screenW - 400) + 15);
    EXPECT_LE(h, std::max(8055.0, screenH - 400) + 15);
    // Where the design size fits with 400 twips to spare, the size is pinned and not just limited.
    // A screen 12000 twips wide leaves 11600, which is at least 10785, so the width must lie
    // between 10770 and 10800. Height is judged separately, so one dimension can be pinned while
    // the other is not.
    if (screenW - 400 >= 10785) {
        EXPECT_NEAR(w, 10785, 15);
    }
    if (screenH - 400 >= 8055) {
        EXPECT_NEAR(h, 8055, 15);
    }
}

// Every control and menu item is there under its name, with its caption and initial state.
TEST(Form1Design, EveryControlAndMenuItemInItsDesignState) {
    // Form_Load is deliberately not called here. It would apply the settings file and put the
    // current file's name into the captions, and the values below are those from before either
    // happens.
    Form1Fixture f;
    Form1& w = *f.Window;
    // The captions include the ampersands that mark the keyboard mnemonics, so moving a mnemonic
    // to another letter fails the comparison. The visible column is the action's own flag, which
    // can be read without showing the window.
    struct Item {
        const char* name;
        const char* caption;
        bool visible;
    } items[] = {
        {"mnuOpen", "&Open", true},
        {"mnuReload", "&Reload new version of xxx", false},
        {"mnuSaveAs", "Save &As", true},
        {"mnuSaveAsIn", "Save as .&in file", false},
        {"mnuSaveAsTxt", "Save as .&txt file", true},
        {"mnuSaveAsPraat", "Save as &Praat file", true},
        {"mnuSaveAsR", "Save as &R file (logistic regression)", true},
        {"mnuExitWithoutSaving", "E&xit", true},
        {"mnuOpenRecent1", "1", true},
        {"mnuOpenRecent6", "6", true},
        {"mnuEditCurrentFile", "&Edit current file", true},
        {"mnuViewHere", "&View result in Kestov", true},
        {"mnuViewCuston", "View with your &word processor", true},
        {"mnuViewAsWebPage", "View result as we&b page", true},
        {"mnuPrepareForPrinting", "Prepare for &printing (word processor)", true},
        {"mnuViewHasseDiagramII", "View &Hasse diagram of rankings", true},
        {"mnuShowHowRankingWasDone", "Show &how ranking was done", true},
        {"mnuPrintMenuPrepareForPrinting", "Prepare for quality printing (word processor)", true},
        {"mnuDraftPrint", "Draft print (no word processor needed)", true},
        {"mnuIncludeRankingInFTResults", "Include &rankings in results", true},
        {"mnuIncludeTableaux", "Include tableaux in results", true},
        {"mnuFTSumFile", "Generate compact factorial typology summary file", true},
        {"mnuCompactFTFile", "Compact file collapsing neutralized outputs", true},
        {"mnuViewCompactFactorialTypologySummaryFile", "View compact factorial typology summary file", true},
        {"mnuViewCompactFileCollapsingNeutralizedOutputs", "View compact file collapsing neutralized outputs",
         true},
        {"mnuTemplateForAprioriRankings", "Make or edit a file containing a priori rankings", true},
        {"mnuConstrainAlgorithmsByAPrioriRankings", "Rank constraints constrained by a priori rankings",
         true},
        {"mnuSaveAPrioriRankings", "Use strata obtained in ranking to construct a priori ranking file", true},
        {"mnuViewHasseDiagram", "View Hasse diagram", true},
        {"mnuEditHasseTextFile", "Edit the source file underlying Hasse diagram", true},
        {"mnuReplotHasse", "Replot Hasse diagram from altered source file", true},
        {"mnuSaveAsTxtSortedByRank", "On ranking, save copy of input file, &sorted by rank", true},
        {"mnuSmallCaps", "Print constraint names in small caps", true},
        {"mnuDeleteTmpFiles", "Delete temporary files on exit", true},
        {"mnuSpecificBCD", "BCD favors specific Faithfulness constraints", false},
        {"mnuSortCandidatesByHarmony", "Sort candidates in tableaux by harmony", true},
        {"mnuRestoreDefaultSettings", "Restore &default settings", true},
        {"mnuHTMLOptions", "&Options for HTML output", true},
        {"mnuOpenHelpAsPDF", "View manual as PDF file", true},
        {"mnuAboutKestov", "&About Kestov", true},
        {"mnuReturnToMainMenu", "&Return to main menu", false},
    };
    for (const Item& item : items) {
        // The lookup goes by Qt object name, so an item needs its name set on the object as well
        // as being a member of the window. A missing item ends the test at the ASSERT, before the
        // null pointer is used, while a wrong caption or flag lets the loop go on to the next
        // item.
        QAction* action = w.findChild<QAction*>(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text().toStdString(), item.caption) << item.name;
        EXPECT_EQ(action->isVisible(), item.visible) << item.name;
    }
    // Menus are QMenu objects and not actions, so they need a search of their own. Only their
    // presence is checked.
    for (const char* menu :
         {"mnuFile", "mnuOpenRecent", "mnuEdit", "mnuWordProcessorChoice", "mnuPrint", "mnuFactorialTypology",
          "mnuAPrioriRankings", "mnuHasse", "mnuOptions", "mnuHTML", "mnuHelp"})
        EXPECT_NE(w.findChild<QMenu*>(menu), nullptr) << menu;
    EXPECT_EQ(w.mnuExitWithoutSaving->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_TRUE(w.mnuSortCandidatesByHarmony->isChecked());
    for (QAction* unchecked : {w.mnuSaveAsTxtSortedByRank, w.mnuSmallCaps, w.mnuDeleteTmpFiles,
                               w.mnuSpecificBCD, w.mnuIncludeRankingInFTResults, w.mnuIncludeTableaux,
                               w.mnuFTSumFile, w.mnuCompactFTFile, w.mnuConstrainAlgorithmsByAPrioriRankings})
        EXPECT_FALSE(unchecked->isChecked()) << unchecked->objectName().toStdString();

    struct Control {
        const char* name;
        const char* caption;
    } controls[] = {
        {"cmdRank", "Compute ranking"},
        {"cmdFacType", "Compute factorial typology"},
        {"cmdViewResults", "&View Results (see View menu for options)"},
        {"cmdExit", "E&xit"},
        {"cmdDifferentFile", "Work with &Different File"},
        {"cmdIdentifyCD", "What is it?"},
        {"cmdIdentifyNHG", "What is it?"},
        {"optGLA", "Gradual Learning Algorithm"},
        {"optMaximumEntropy", "Maximum Entropy"},
        {"chkArguerOn", "Include ranking arguments"},
        {"chkDiagnosticTableaux", "Diagnostics if ranking fails"},
        {"optSwitchSomeAxes", "Switch axes where needed"},
    };
    for (const Control& c : controls) {
        // QAbstractButton is the common base of push buttons, radio buttons and check boxes, so
        // one table and one loop serve all three kinds.
        auto* button = w.findChild<QAbstractButton*>(c.name);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->text().toStdString(), c.caption) << c.name;
    }
    EXPECT_EQ(w.findChild<QLabel*>("lblProgressWindow")->text(),
              "(This window will show progress while the program runs.)");
    EXPECT_EQ(w.findChild<QLabel*>("Label2")->text(),
              "To work with another file, use File > Open, open it with Kestov from the file manager, or "
              "start kestov with its path");
    EXPECT_FALSE(w.windowIcon().isNull());  // the program's icon, as the desktop entry shows it
    EXPECT_NE(w.findChild<QFrame*>("Shape2"), nullptr);
    EXPECT_NE(w.findChild<QGroupBox*>("Frame2"), nullptr);
    // The window has not been shown, so isVisible() would be false for every child and prove
    // nothing. isVisibleTo(&w) tells whether the control would appear if the window were shown.
    EXPECT_FALSE(w.cmdDifferentFile->isVisibleTo(&w));
    EXPECT_FALSE(w.txtViewOutput->isVisibleTo(&w));
    EXPECT_EQ(w.txtViewOutput->font().family(), "Courier New");
    EXPECT_DOUBLE_EQ(w.txtViewOutput->font().pointSizeF(), 9.75);
    // Design selections.
    EXPECT_TRUE(w.optMaximumEntropy->isChecked());
    EXPECT_TRUE(w.optSwitchAll->isChecked());
    EXPECT_TRUE(w.chkArguerOn->isChecked());
    EXPECT_TRUE(w.chkDetailedArguments->isChecked());
    EXPECT_TRUE(w.chkMiniTableaux->isChecked());
    EXPECT_TRUE(w.chkDiagnosticTableaux->isChecked());
    EXPECT_FALSE(w.chkMostInformativeBasis->isChecked());
    EXPECT_TRUE(w.cmdRank->font().bold());
    EXPECT_TRUE(w.cmdFacType->font().bold());
    EXPECT_EQ(w.DefaultButton(), w.cmdRank);
    EXPECT_EQ(w.cmdRank->toolTip(), "Rank constraints using the algorithm selected below");
    EXPECT_EQ(w.cmdExit->toolTip(), "Exit this program");
}

TEST(Form1Exit, SavesTheSettingsListsTheFileAndDeletesTheTemporaryFiles) {
    Form1Fixture f;
    f.Window->Form_Load();
    // trigger() toggles a checkable item and does not simply switch it on. The next line confirms
    // that the option ended up on, which the deletion checked at the end depends on.
    f.Window->mnuDeleteTmpFiles->trigger();
    EXPECT_TRUE(f.State().Options.mnuDeleteTmpFiles);
    CurrentFile& file = f.State().File;
    CreateAFolderForOutputFiles(file, *f.Window, "help");
    // Two result files are planted so that the exit can be seen to choose between them: the draft
    // counts as temporary and goes, the quality output stays.
    testing::WriteBytes(file.OutputFolder + file.FileName + "DraftOutput.txt", "draft");
    testing::WriteBytes(file.OutputFolder + file.FileName + "QualityOutput.txt", "quality");
    // A file is left open on purpose under number 1. The last check of this test expects the exit
    // to have closed it.
    f.State().Files().OpenForOutput(1, f.Temp.Path() + "open.txt");
    // The first run already put a settings file here. With it removed, finding one after the exit
    // proves that the exit wrote it.
    std::filesystem::remove(f.WorkingFolder() + "/KestovRememberUserChoices.txt");
    EXPECT_THROW(f.Window->cmdExit_Click(), ProgramEnded);
    EXPECT_TRUE(FileExists(f.WorkingFolder() + "/KestovRememberUserChoices.txt"));
    // Position 0 means that the current file heads the list of recent files, on a line ended by a
    // carriage return and line feed.
    EXPECT_EQ(testing::ReadBytes(f.WorkingFolder() + "/KestovRecentlyOpenedFiles.txt")
                  .find(file.FullPath() + "\r\n"),
              0u);
    EXPECT_FALSE(FileExists(file.OutputFolder + file.FileName + "DraftOutput.txt"));
    EXPECT_TRUE(FileExists(file.OutputFolder + file.FileName + "QualityOutput.txt"));
    EXPECT_TRUE(f.State().Files().OpenNumbers().empty());
}

// The window's key handler, reached directly: the test's end of the program throws, and an exception
// must not pass through Qt's event delivery, which does not unwind (it would leak its guards).
struct Form1Keys : Form1 {
    // keyPressEvent is protected, and C++ lets a derived class name it only through itself, hence
    // &Form1Keys::. The resulting member pointer belongs to the base class, so it can be applied
    // to a plain Form1 without a cast, and the call is still dispatched virtually. No Form1Keys
    // object is needed.
    static void Press(Form1& window, QKeyEvent* event) { (window.*&Form1Keys::keyPressEvent)(event); }
};

TEST(Form1Exit, EscapePressesExit) {
    Form1Fixture f;
    f.Window->Form_Load();
    // The event can live on the stack because Press hands it straight to the handler and nothing
    // is queued.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_THROW(Form1Keys::Press(*f.Window, &escape), ProgramEnded);
    // Escape has to leave the list of recent files behind, just as the Exit button does in the
    // test above.
    EXPECT_TRUE(FileExists(f.WorkingFolder() + "/KestovRecentlyOpenedFiles.txt"));
}

TEST(Form1Exit, OpenThenCancelEndsWithoutSaving) {
    Form1Fixture f;
    f.Window->Form_Load();
    // Removing the settings file that the first run installed lets its absence at the end show
    // that nothing was saved. This is the reverse of the Exit test, where the file must come back.
    std::filesystem::remove(f.WorkingFolder() + "/KestovRememberUserChoices.txt");
    f.Script.Answers.push_back(MsgBoxResult::Cancel);
    // The handler is called directly and not through the menu item, so that ProgramEnded does not
    // have to travel through Qt's signal delivery. The recorded boxes belong to the fixture and
    // can still be read after the throw.
    EXPECT_THROW(f.Window->mnuOpen_Click(), ProgramEnded);
    EXPECT_EQ(f.Script.Boxes[0].Text,
              "To open a new file in Kestov 2.5, start kestov with the file's path, or pick it under File > "
              "Open recent."
              "\r\nClick Ok to continue, "
              "Cancel to exit Kestov.");
    EXPECT_FALSE(FileExists(f.WorkingFolder() + "/KestovRememberUserChoices.txt"));
}

}  // namespace
}  // namespace kestov
