// The maximum entropy window offscreen: its controls, the hand-over, Run to completion, Cancel,
// Exit and the close box (also while learning), the tableaux item and the sampling command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "help/Manuals.h"
#include "learners/maxent/MaxEntTestSupport.h"
#include "learners/maxent/qt/MyMaxEnt.h"
#include "mainwindow/qt/Form1TestSupport.h"
#include "platform/qt/WindowPlacement.h"

namespace kestov::testing {
namespace {

// Builds the one QApplication on the first call and hands back the same object afterwards. It is
// never deleted, so it outlives every window the tests create. QApplication keeps a reference to
// argc and the argv pointer, so both are static and not locals that would vanish on return.
QApplication& App() {
    static int argc = 1;
    static char name[] = "kestov_gui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Each form has a winner that violates only *Coda and one rival that violates only Max: the counts
// stand in constraint order, so {1, 0} is one *Coda violation. The hand-over test during learning
// relies on there being two constraints here.
DataSet TwoForms() {
    return MakeDataSet({"*Coda", "Max"}, {{"/pat/", {{"pat", 3, {1, 0}}, {"pa", 1, {0, 1}}}},
                                          {"/at/", {{"at", 2, {1, 0}}, {"a", 1, {0, 1}}}}});
}

// The current file's result files open as "Compute ranking" leaves them, and the window.
struct WindowFixture {
    // The comma expression calls App() before the window is constructed, since Qt aborts when a
    // widget is created without a QApplication, and then passes T.State on.
    WindowFixture() : Window((App(), T.State)) {
        T.UseFile("Sample.txt");
        T.State.Settings.NumberOfCycles = 250;
        Data = TwoForms();
    }
    // "Compute ranking" with Maximum Entropy: fresh result files and the hand-over.
    void ComputeRanking() {
        // The files must be opened first: the numbers handed to Main are read from
        // T.State.Results, which this call fills. Calling the method again opens a new set, as a
        // second "Compute ranking" would.
        OpenResultFiles(T.State, MaxEntFileOwner);
        const ResultFileNumbers& r = T.State.Results;
        Window.Main(Data, r.TmpFile, r.DocFile, r.HTMFile);
    }
    std::string Output(const std::string& name) { return ReadBytes(T.State.File.OutputFolder + name); }
    bool Has(const std::string& event) {
        return std::find(T.UI.Events.begin(), T.UI.Events.end(), event) != T.UI.Events.end();
    }
    QString ProgressText() { return Window.pctProgressWindow->toPlainText(); }

    // The order of these members matters. Window is built from T.State, so T has to come before
    // it; destruction runs in reverse, so the window goes while the state is still there.
    TestState T;
    DataSet Data;
    MyMaxEnt Window;
};

// No hand-over takes place here, so these are the texts from construction. Loading later replaces
// some of them: the title gains the file name and the iteration box shows the setting, 250 instead
// of 5.
TEST(MyMaxEntWindow, ControlsCarryTheirNamesAndDesignTexts) {
    WindowFixture fx;
    MyMaxEnt& w = fx.Window;
    EXPECT_EQ("Maximum entropy", w.windowTitle());
    // Looking a control up by its object name must lead to the very widget that the member points
    // to, not merely to one with the same text.
    EXPECT_EQ(w.cmdRun, w.findChild<QPushButton*>("cmdRun"));
    EXPECT_EQ("Run maxent", w.cmdRun->text());
    EXPECT_EQ("Exit to main screen", w.findChild<QPushButton*>("cmdExit")->text());
    EXPECT_EQ("5", w.findChild<QLineEdit*>("txtPrecision")->text());
    EXPECT_EQ("3", w.findChild<QLineEdit*>("txtDecimalPlaces")->text());
    EXPECT_EQ("0", w.findChild<QLineEdit*>("txtWeightMinimum")->text());
    EXPECT_EQ("50", w.findChild<QLineEdit*>("txtWeightMaximum")->text());
    EXPECT_EQ(Qt::AlignCenter, w.txtPrecision->alignment());
    EXPECT_EQ("Number of iteration: more is more accurate", w.findChild<QLabel*>("Label1")->text());
    EXPECT_EQ("Report results to this many decimal places (blank = full report)",
              w.findChild<QLabel*>("Label2")->text());
    EXPECT_EQ("Minimum", w.findChild<QLabel*>("Label4")->text());
    EXPECT_EQ("Maximum", w.findChild<QLabel*>("Label5")->text());
    auto* frame = w.findChild<QGroupBox*>("frmWeightLimitations");
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ("Limitations on weights", frame->title());
    // The limit box must be a child of the frame itself, or it would not move, hide or be disabled
    // together with it.
    EXPECT_EQ(frame, w.txtWeightMinimum->parentWidget());
    EXPECT_NE(nullptr, w.findChild<QPlainTextEdit*>("pctProgressWindow"));
    const QList<QAction*> menus = w.menuBar()->actions();
    ASSERT_EQ(3, menus.size());
    EXPECT_EQ("Help", menus[0]->text());
    EXPECT_EQ("Options", menus[1]->text());
    EXPECT_EQ("Factorial typology", menus[2]->text());
    EXPECT_EQ("View manual as pdf", w.findChild<QAction*>("mnuViewManualAsPDF")->text());
    EXPECT_EQ("Include tableaux", w.findChild<QAction*>("mnuIncludeTableaux")->text());
    EXPECT_EQ("Explore factorial typology through sampling",
              w.findChild<QAction*>("mnuExploreFactoricalTypology")->text());
}

TEST(MyMaxEntWindow, HandOverLoadsAndShowsTheWindow) {
    WindowFixture fx;
    // Set to false on purpose, so that the check mark seen below cannot have come from the
    // setting.
    fx.T.State.Settings.IncludeTableauxInGLAOutput = false;
    fx.ComputeRanking();
    MyMaxEnt& w = fx.Window;
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ("Kestov 2.5 - MaxEnt - Sample.txt", w.windowTitle());
    EXPECT_EQ("250", w.txtPrecision->text());
    // The item bears its check mark whatever the setting says.
    EXPECT_TRUE(w.mnuIncludeTableaux->isChecked());
    EXPECT_TRUE(w.Session().FirstRunInWindow);
    EXPECT_EQ("pat", w.Session().Winner(1));
    EXPECT_EQ(fx.T.State.Results.HTMFile, w.Session().HTMFile);
    // The progress box fills the window's right side.
    const TwipScale scale = TwipScaleOf(&w);
    // The expected width is the window's width less 4080 and 390 twips, but at least 200: a window
    // 10000 twips wide gives 5530, and one 4600 wide gives 200 instead of 130. The tolerance of 30
    // twips is two pixels at 96 dots per inch and absorbs the rounding to whole pixels.
    EXPECT_NEAR(std::max(200.0, scale.TwipsX(w.width()) - 4080 - 390),
                scale.TwipsX(w.pctProgressWindow->width()), 30);
}

TEST(MyMaxEntWindow, CompletedRunHandsBackAndUnloads) {
    WindowFixture fx;
    fx.ComputeRanking();
    // The click returns only when the whole run is over, so the checks can follow without waiting
    // for events.
    fx.Window.cmdRun->click();
    EXPECT_FALSE(fx.Window.isVisible());
    EXPECT_FALSE(fx.Window.IsLoaded());
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
    EXPECT_EQ(std::vector<std::string>{"I'm done."}, fx.T.UI.ProgressTexts);
    EXPECT_TRUE(fx.Has("EnableComputeButtons true"));
    EXPECT_TRUE(fx.T.State.ResultsProduced);
    EXPECT_NE(std::string::npos, fx.Output("SampleDraftOutput.txt").find("Tableaux"));
    EXPECT_TRUE(std::filesystem::exists(fx.T.State.File.OutputFolder + "SampleTabbedOutput.txt"));
}

TEST(MyMaxEntWindow, CancelDuringLearningKeepsTheWindowOpenAndTheNextRunReopensTheFiles) {
    WindowFixture fx;
    fx.ComputeRanking();
    MyMaxEnt& w = fx.Window;
    // The hook is called from inside the run, whenever the loop yields. Its click therefore
    // re-enters the button's handler while the first click is still on the stack, and that second
    // press means Cancel.
    fx.T.UI.OnDoEvents = [&] {
        EXPECT_EQ("Cancel", w.cmdRun->text());
        EXPECT_FALSE(w.mnuExploreFactoricalTypology->isEnabled());
        w.cmdRun->click();
    };
    w.cmdRun->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ("&Run Maxent", w.cmdRun->text());
    EXPECT_EQ("Learning Cancelled.", fx.ProgressText());
    // Cancelling closes the three files although the window stays open, so the next run cannot go
    // on with the old numbers and has to open the files again.
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
    EXPECT_TRUE(fx.T.UI.ProgressTexts.empty());
    EXPECT_TRUE(w.mnuExploreFactoricalTypology->isEnabled());

    // Without this the hook would press the button again and cancel the second run as well.
    fx.T.UI.OnDoEvents = nullptr;
    w.cmdRun->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(std::vector<std::string>{"I'm done."}, fx.T.UI.ProgressTexts);
    // Position 0 means that the draft begins with this heading, with nothing left in front of it.
    EXPECT_EQ(0u,
              fx.Output("SampleDraftOutput.txt").find("Result of Applying Maximum Entropy to Sample.txt"));
}

// Cancel pressed while a limit box is blank: the run is cancelled, and no limit message appears.
TEST(MyMaxEntWindow, CancelWithABlankLimitBoxCancelsTheRun) {
    for (int box = 0; box < 2; ++box) {
        WindowFixture fx;
        // Has to be set before the hand-over, which copies the setting into the iteration box.
        fx.T.State.Settings.NumberOfCycles = 1000;
        fx.ComputeRanking();
        MyMaxEnt& w = fx.Window;
        QLineEdit* limit = box == 0 ? w.txtWeightMinimum : w.txtWeightMaximum;
        int yields = 0;
        fx.T.UI.OnDoEvents = [&] {
            ++yields;
            // The box is emptied before the press, so the handler finds it blank at the moment of
            // Cancel. Checking the limits before looking for a run in progress would show a
            // message box here.
            limit->clear();
            w.cmdRun->click();
        };
        w.cmdRun->click();
        // One yield only: the loop stops at the first one in which Cancel was pressed.
        EXPECT_EQ(1, yields);
        EXPECT_TRUE(fx.T.UI.Boxes.empty());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ("&Run Maxent", w.cmdRun->text());
        EXPECT_EQ("Learning Cancelled.", fx.ProgressText());
        EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
        EXPECT_FALSE(fx.T.State.ResultsProduced);
        EXPECT_EQ(std::string::npos, fx.Output("SampleDraftOutput.txt").find("Constraints and weights"));
    }
}

// Leaving without a run still has to give the main window its compute buttons back and close the
// handed files. The draft stays empty and no results are reported.
TEST(MyMaxEntWindow, ExitEnablesTheComputeButtonsAndClosesTheFiles) {
    WindowFixture fx;
    fx.ComputeRanking();
    fx.Window.cmdExit->click();
    EXPECT_FALSE(fx.Window.isVisible());
    EXPECT_TRUE(fx.Has("EnableComputeButtons true"));
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
    EXPECT_EQ("", fx.Output("SampleDraftOutput.txt"));
    EXPECT_FALSE(fx.T.State.ResultsProduced);
}

TEST(MyMaxEntWindow, ExitOrCloseBoxWhileLearningStopsTheRunFirst) {
    for (bool closeBox : {false, true}) {
        WindowFixture fx;
        fx.ComputeRanking();
        MyMaxEnt& w = fx.Window;
        int yields = 0;
        // Either way of leaving is only a request while the loop runs. The window unloads and
        // closes its files after the loop has returned, which is why the files are counted inside
        // the hook and again after the click.
        fx.T.UI.OnDoEvents = [&] {
            ++yields;
            if (closeBox)
                w.close();
            else
                w.cmdExit->click();
            // The run's files stay open until the loop has stopped.
            EXPECT_EQ(3u, fx.T.Files.OpenNumbers().size());
        };
        w.cmdRun->click();
        EXPECT_EQ(1, yields);
        EXPECT_FALSE(w.isVisible()) << closeBox;
        EXPECT_FALSE(w.IsLoaded());
        EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
        EXPECT_TRUE(fx.T.UI.ProgressTexts.empty());
        EXPECT_FALSE(fx.T.State.ResultsProduced);
        EXPECT_EQ(std::string::npos, fx.Output("SampleDraftOutput.txt").find("Constraints and weights"));
    }
}

TEST(MyMaxEntWindow, NextHandOverRestoresTheDesignStateAndUsesTheNewFiles) {
    WindowFixture fx;
    fx.ComputeRanking();
    MyMaxEnt& w = fx.Window;
    w.txtWeightMaximum->setText("20");
    w.txtDecimalPlaces->setText("5");
    // Exit unloads the window, so the edited 20 and 5 must not survive into the next hand-over.
    w.cmdExit->click();
    fx.ComputeRanking();
    EXPECT_EQ("50", w.txtWeightMaximum->text());
    EXPECT_EQ("3", w.txtDecimalPlaces->text());
    EXPECT_EQ("Run maxent", w.cmdRun->text());
}

TEST(MyMaxEntWindow, HandOverAfterACancelledRunTakesTheHandedFiles) {
    WindowFixture fx;
    fx.ComputeRanking();
    MyMaxEnt& w = fx.Window;
    fx.T.UI.OnDoEvents = [&] { w.cmdRun->click(); };
    w.cmdRun->click();
    ASSERT_TRUE(w.isVisible());
    fx.T.UI.OnDoEvents = nullptr;
    // The window is still loaded; a new "Compute ranking" hands over newly opened files.
    fx.ComputeRanking();
    // The flag must be true again although this window has already run once, since the files just
    // handed over are new and open.
    EXPECT_TRUE(w.Session().FirstRunInWindow);
    w.cmdRun->click();
    EXPECT_TRUE(fx.T.UI.Boxes.empty());
    EXPECT_EQ(std::vector<std::string>{"I'm done."}, fx.T.UI.ProgressTexts);
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
}

TEST(MyMaxEntWindow, HandOverDuringLearningWaitsForTheRunToStop) {
    WindowFixture fx;
    fx.ComputeRanking();
    MyMaxEnt& w = fx.Window;
    // Noted before the run, because the session takes on the new file numbers once the waiting
    // hand-over goes through.
    const long oldDraft = w.Session().TmpFile;
    fx.T.UI.OnDoEvents = [&] {
        // "Compute ranking" on another file while the window learns.
        fx.T.UseFile("Other.txt");
        // One constraint instead of two, so NumberOfConstraints tells which data the session
        // holds: 2 while the loop runs, 1 after it has stopped.
        fx.Data = MakeDataSet({"Only"}, {{"/o/", {{"o", 1, {0}}, {"u", 1, {1}}}}});
        fx.ComputeRanking();
        // The running loop keeps its data and its files until it stops.
        EXPECT_EQ(2, w.Session().NumberOfConstraints);
        EXPECT_EQ(oldDraft, w.Session().TmpFile);
    };
    w.cmdRun->click();
    fx.T.UI.OnDoEvents = nullptr;
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(1, w.Session().NumberOfConstraints);
    EXPECT_TRUE(w.Session().FirstRunInWindow);
    // A closed file's number may be given out again to one of the new files, so finding it open
    // proves nothing by itself. The check fails only if the number is open and still leads to a
    // file in Sample's output folder.
    EXPECT_FALSE(fx.T.Files.IsOpen(static_cast<int>(oldDraft)) &&
                 fx.T.Files.PathOf(static_cast<int>(oldDraft)).find("FilesForSample") != std::string::npos);
    // Exactly the three new files: the old ones are closed and the new ones wait for the next run.
    EXPECT_EQ(3u, fx.T.Files.OpenNumbers().size());
    w.cmdRun->click();
    EXPECT_EQ(std::vector<std::string>{"I'm done."}, fx.T.UI.ProgressTexts);
    EXPECT_NE(std::string::npos,
              fx.Output("OtherDraftOutput.txt").find("Result of Applying Maximum Entropy to Other.txt"));
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
}

TEST(MyMaxEntWindow, IncludeTableauxTurnsTheSettingOverAndBack) {
    WindowFixture fx;
    // Starts as true to agree with the item, which is checked on every hand-over. One trigger then
    // takes both to false and the next takes both back.
    fx.T.State.Settings.IncludeTableauxInGLAOutput = true;
    fx.ComputeRanking();
    MyMaxEnt& w = fx.Window;
    w.mnuIncludeTableaux->trigger();
    EXPECT_FALSE(w.mnuIncludeTableaux->isChecked());
    EXPECT_FALSE(fx.T.State.Settings.IncludeTableauxInGLAOutput);
    w.mnuIncludeTableaux->trigger();
    EXPECT_TRUE(w.mnuIncludeTableaux->isChecked());
    EXPECT_TRUE(fx.T.State.Settings.IncludeTableauxInGLAOutput);
}

TEST(MyMaxEntWindow, ManualItemOpensThePDFManualAsTheMainWindowDoes) {
    WindowFixture fx;
    // Set before PDFManualPath is first called, so that the manual is looked for in the test's own
    // folder. The launcher installed below records the start, and no real viewer opens.
    const ScopedEnvironment programFolder("KESTOV_RESOURCES", fx.T.Folder.Path());
    Form1TestLauncher launch;
    const ScopedProgramLauncher installed(launch);
    WriteBytes(PDFManualPath(), "%PDF");
    fx.Window.mnuViewManualAsPDF->trigger();
    ASSERT_EQ(1u, launch.Starts.size());
    EXPECT_EQ("xdg-open", launch.Starts[0].Program);
    EXPECT_EQ(std::vector<std::string>{PDFManualPath()}, launch.Starts[0].Arguments);
    EXPECT_TRUE(fx.T.UI.Boxes.empty());
}

TEST(MyMaxEntWindow, SamplingWritesItsFileAndUnloads) {
    WindowFixture fx;
    fx.ComputeRanking();
    MyMaxEnt& w = fx.Window;
    w.Session().SeedSamplingFromClock = false;
    // Differs from the 250 in the settings, so the last check can tell whether sampling stored the
    // box's number.
    w.txtPrecision->setText("20");
    // The answer is queued beforehand because the closing message comes up inside the trigger
    // call, which returns only after it has been answered.
    fx.T.UI.Answer(MsgBoxResult::OK);
    w.mnuExploreFactoricalTypology->trigger();
    ASSERT_EQ(1u, fx.T.UI.Boxes.size());
    EXPECT_EQ(0u, fx.T.UI.Boxes[0].Text.find("Maxent factorial typology complete."));
    EXPECT_FALSE(w.isVisible());
    // The sampling itself leaves the result files open; it is the unloading of the window that
    // closes them.
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
    EXPECT_EQ(0u, fx.Output("SampleStochasticFactorialTypology.txt").find("Maxima and minima:\r\n"));
    // The limits and the number of cycles of the boxes are not taken over by sampling.
    EXPECT_EQ(250, fx.T.State.Settings.NumberOfCycles);
}

}  // namespace
}  // namespace kestov::testing
