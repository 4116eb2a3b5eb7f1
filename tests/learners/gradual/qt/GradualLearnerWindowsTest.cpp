// The GLA and Noisy Harmonic Grammar windows offscreen: their controls and menus, the hand-over
// from "Compute ranking", Run to completion, Cancel, Exit, the close box during a run, the menus'
// check marks, a reopened window, and frmInitialRankings.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "learners/gradual/GradualWindowTestSupport.h"
#include "learners/gradual/qt/GLA.h"
#include "learners/gradual/qt/NoisyHarmonicGrammar.h"
#include "learners/gradual/qt/frmInitialRankings.h"
#include "platform/qt/WindowPlacement.h"
#include "support/QtTestApplication.h"

namespace kestov::testing::gradualwindows {
namespace {

// What the main window does with its learner windows: Rank hands over through this.
class WindowsOfTheMainWindow : public LearnerWindows {
  public:
    // Both windows are held by reference only, so they must outlive this object. The fixture sees
    // to that by declaring them before it.
    WindowsOfTheMainWindow(GLA& gla, NoisyHarmonicGrammar& nhg) : gla_(gla), nhg_(nhg) {}
    void GLAMain(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) override {
        gla_.Main(Data, TmpFile, DocFile, HTMFile);
    }
    void NoisyHarmonicGrammarMain(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) override {
        nhg_.Main(Data, TmpFile, DocFile, HTMFile);
    }
    // A do-nothing override is enough here, because ComputeRanking in the fixture below selects
    // either GLA or Noisy Harmonic Grammar.
    void MyMaxEntMain(const DataSet&, long, long, long) override {}

  private:
    GLA& gla_;
    NoisyHarmonicGrammar& nhg_;
};

// Puts both windows behind one TestState and wires them up as the main window would.
// State.Learners points at the Windows member, so a fixture must stay where it was built and not
// be copied or moved.
struct WindowsFixture {
    // Qt needs its application object before a widget is constructed. The comma expression calls
    // TestApplication() first and then passes T.State on to the GLA constructor.
    WindowsFixture() : Gla((TestApplication(), T.State)), Nhg(T.State), Windows(Gla, Nhg) {
        // The name shows up again in what the tests expect: "Coda.txt" in the window title and
        // "ResultsForCoda.htm" as the HTML result.
        T.UseFile("Coda.txt");
        T.State.Data = CodaData();
        T.State.File.InputFileDigested = true;
        UserSettings& s = T.State.Settings;
        // Low counts keep a full run short. Several values are also expected results further down:
        // 50 and 200 must appear in the window's boxes, and plasticity 2 must come back after the
        // custom schedule is switched off.
        s.NumberOfCycles = 50;
        s.InitialPlasticity = 2;
        s.FinalPlasticity = 0.002;
        s.CyclesToTest = 200;
        s.ReportingFrequency = 20;
        s.IncludeTableauxInGLAOutput = true;
        T.State.Learners = &Windows;
        // Without the clock as seed, a run does not draw different random numbers depending on
        // when the test is started.
        Gla.Learner().SeedFromClockAtRunStart = false;
        Nhg.Learner().SeedFromClockAtRunStart = false;
    }
    // Selects one learner and calls Rank, which reaches the window's Main through State.Learners.
    // A kind other than GLA selects Noisy HG. Settings and options a test wants to see in the
    // window must be changed before this call.
    void ComputeRanking(LearnerKind kind) {
        MainWindowOptions& o = T.State.Options;
        o.optConstraintDemotion = false;
        o.optGLA = kind == LearnerKind::GLA;
        o.optNoisyHarmonicGrammar = !o.optGLA;
        Rank(T.State);
    }
    // Matches the whole event text, argument included: "HighlightViewResults default" is found,
    // "HighlightViewResults" alone would not be.
    bool HasEvent(const std::string& event) const {
        return std::find(T.UI.Events.begin(), T.UI.Events.end(), event) != T.UI.Events.end();
    }
    // Members are constructed in this order and destroyed in reverse: the state comes before the
    // windows that use it, and the windows before the object that refers to them.
    TestState T;
    GLA Gla;
    NoisyHarmonicGrammar Nhg;
    WindowsOfTheMainWindow Windows;
};

// Separators become "-", so an expected list fixes their positions too. Hidden items are listed as
// well, since actions() does not filter by visibility.
QStringList Captions(QMenu* menu) {
    QStringList captions;
    for (QAction* a : menu->actions()) captions << (a->isSeparator() ? QString("-") : a->text());
    return captions;
}

// Looks at both windows as constructed, with no hand-over. Neither has been shown, so the
// visibility checks here are on menu actions, which carry their own visible flag.
TEST(GradualLearnerWindows, ControlsAndMenusCarryTheirNamesAndCaptions) {
    WindowsFixture fx;
    GLA& g = fx.Gla;
    EXPECT_EQ("GLA", g.objectName());
    // Finding the same pointer by name shows that the object name equals the member name.
    // findChild gives null when no child of that type has the name, which is how the missing
    // chkLateNoise is checked below.
    EXPECT_EQ(g.cmdRun, g.findChild<QPushButton*>("cmdRun"));
    EXPECT_EQ("&Run GLA", g.cmdRun->text());
    EXPECT_EQ("E&xit to main screen", g.findChild<QPushButton*>("cmdExit")->text());
    EXPECT_EQ("Initial  plasticity", g.findChild<QLabel*>("lblInitMark")->text());
    EXPECT_EQ("Constraints ranked a priori must differ  by",
              g.findChild<QLabel*>("lblConstraintsRankedAPrioriMustDifferBy")->text());
    EXPECT_EQ("20", g.findChild<QLineEdit*>("txtValueThatImplementsAPrioriRankings")->text());
    EXPECT_EQ("Learning data presented to GLA in exact proportions",
              g.findChild<QLabel*>("lblExact")->text());
    EXPECT_EQ(nullptr, g.findChild<QCheckBox*>("chkLateNoise"));
    EXPECT_NE(nullptr, g.findChild<QPlainTextEdit*>("pctProgressWindow"));

    const QList<QAction*> menus = g.menuBar()->actions();
    // An assertion that stops the test, because the lines below index into the list and a shorter
    // one would be read past its end.
    ASSERT_EQ(5, menus.size());
    EXPECT_EQ("&Initial rankings", menus[0]->text());
    EXPECT_EQ("&Learning schedule", menus[1]->text());
    EXPECT_EQ("A Priori Rankings", menus[2]->text());
    EXPECT_EQ("&Options", menus[3]->text());
    EXPECT_EQ((QStringList{"Use default initial ranking values (all same)",
                           "Use separate initial ranking values for Markedness and Faithfulness",
                           "Use fully customized initial ranking values",
                           "Use results of previous run as initial ranking values", "-",
                           "Specify &separate initial ranking values for Markedness and Faithfulness",
                           "Edit file for fully customized initial ranking values"}),
              Captions(g.mnuInitialRankings));
    EXPECT_EQ((QStringList{"Use the &Magri update rule", "&Use custom learning schedule from file", "-",
                           "&Edit file with custom learning schedule"}),
              Captions(g.mnuLearningSchedule));
    EXPECT_EQ((QStringList{
                  "Include tableaux in output file", "Include pairwise ranking probabilities in output", "-",
                  "Print file with history of ranking values", "Print file with history of all actions ",
                  "Present data to GLA in exact proportions", "Test wug forms only", "Multiple runs"}),
              Captions(g.mnuOptions));
    EXPECT_EQ((QStringList{"10 runs", "100 runs", "1000 runs"}), Captions(g.mMultipleRuns));
    EXPECT_EQ(
        (QStringList{"View manual as &PDF file", "View manual in the word processor", "-", "About Kestov"}),
        Captions(g.mnuHelp));
    // The wug item is in the list of captions above although it is hidden and disabled here; the
    // Noisy HG window shows the same item.
    EXPECT_FALSE(g.mnuTestWugOnly->isVisible());
    EXPECT_FALSE(g.mnuTestWugOnly->isEnabled());
    EXPECT_TRUE(g.mnuUseDefaultInitialRankingValues->isChecked());
    EXPECT_FALSE(g.mnuUseSeparateMarkFaithInitialRankings->isVisible());

    NoisyHarmonicGrammar& n = fx.Nhg;
    EXPECT_EQ("NoisyHarmonicGrammar", n.objectName());
    EXPECT_EQ("&Run Noisy HG", n.cmdRun->text());
    EXPECT_EQ("Learning data presented in exact proportions", n.lblExact->text());
    EXPECT_EQ("Apply noise  by tableau cell, not by constraint",
              n.findChild<QCheckBox*>("chkNoiseAppliesToTableauCells")->text());
    EXPECT_EQ("Include noise even in cells that have no violation",
              n.findChild<QCheckBox*>("chkNoiseForZeroCells")->text());
    // Both pointers stay null in the Noisy HG window, so code that can run for either window has
    // to test them before use.
    EXPECT_EQ(nullptr, n.mnuMagri);
    EXPECT_EQ(nullptr, n.mMultipleRuns);
    EXPECT_TRUE(n.mnuTestWugOnly->isVisible());
    EXPECT_EQ("Use default initial weights (all zero)", n.mnuUseDefaultInitialRankingValues->text());
}

TEST(GradualLearnerWindows, HandOverFromComputeRankingShowsTheWindowWithTheSettings) {
    WindowsFixture fx;
    fx.T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    // Differs from the fixture's 0.002, so the text in the box below must come from the settings
    // as they stand at the hand-over.
    fx.T.State.Settings.FinalPlasticity = 0.001;
    fx.ComputeRanking(LearnerKind::GLA);
    GLA& g = fx.Gla;
    EXPECT_TRUE(g.isVisible());
    EXPECT_TRUE(g.IsLoaded());
    EXPECT_EQ("Kestov 2.5 - GLA - Coda.txt", g.windowTitle());
    EXPECT_EQ("50", g.txtNumberOfCycles->text());
    EXPECT_EQ("0.001", g.txtLowerPlasticity->text());
    EXPECT_EQ("200", g.txtTimesToTestGrammar->text());
    // The main window's option set above arrives as this check mark, and the label and value box
    // for a priori rankings appear with it.
    EXPECT_TRUE(g.mnuDoGLAWithAPrioriRankings->isChecked());
    EXPECT_TRUE(g.lblAPrioriRankings->isVisible());
    EXPECT_TRUE(g.txtValueThatImplementsAPrioriRankings->isVisible());
    EXPECT_TRUE(g.mnuIncludeTableaux->isChecked());
    EXPECT_FALSE(g.mnuUseFullyCustomizedInitialRankingValues->isVisible());
    EXPECT_FALSE(g.lblCustomRank->isVisible());
    EXPECT_TRUE(g.Learner().FirstRunInWindow);
    // The progress box fills the window's right side.
    const TwipScale scale = TwipScaleOf(&g);
    // The width left over is the window's less 4920 and 390 twips, with a floor of 200: a window
    // of 9310 twips gives a box of 4000. The tolerance of 30 absorbs pixel rounding, one pixel
    // being 15 twips at 96 dpi.
    EXPECT_NEAR(std::max(200.0, scale.TwipsX(g.width()) - 4920 - 390),
                scale.TwipsX(g.pctProgressWindow->width()), 30);
}

TEST(GradualLearnerWindows, ARunToCompletionClosesTheFilesHandsBackAndClosesTheWindow) {
    for (LearnerKind kind : {LearnerKind::GLA, LearnerKind::NoisyHarmonicGrammar}) {
        WindowsFixture fx;
        fx.ComputeRanking(kind);
        // The two window types have no common type of their own for the conditional operator.
        // Casting one side to the base class lets the other convert to it.
        GradualLearnerForm& w = kind == LearnerKind::GLA ? static_cast<GradualLearnerForm&>(fx.Gla) : fx.Nhg;
        ASSERT_TRUE(w.isVisible());
        // The run happens inside click(), so when the call returns the window has already closed
        // and the results can be checked directly.
        w.cmdRun->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.IsLoaded());
        EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
        // Stops the test here if nothing was reported, since back() on an empty container is
        // undefined.
        ASSERT_FALSE(fx.T.UI.ProgressTexts.empty());
        EXPECT_EQ("I'm done.", fx.T.UI.ProgressTexts.back());
        EXPECT_TRUE(fx.HasEvent("HighlightViewResults default"));
        EXPECT_TRUE(fx.T.State.ResultsProduced);
        const std::string html = ReadBytes(fx.T.State.File.OutputFolder + "ResultsForCoda.htm");
        // "</BODY>" is 7 characters and the line end 2, so the last match must start 9 before the
        // end: nothing may follow the closing tag, and the file must have been written out in
        // full.
        EXPECT_EQ(html.size() - 9, html.rfind("</BODY>\r\n"));
    }
}

// A negative plasticity typed into the window is refused at the Run press: its message, and the
// window stays as it was, ready for a corrected run.
TEST(GradualLearnerWindows, ABadBoxIsRefusedAndTheWindowStaysReady) {
    WindowsFixture fx;
    fx.ComputeRanking(LearnerKind::GLA);
    GLA& g = fx.Gla;
    // setText does not emit textEdited, which Qt reserves for edits by the user. The test emits it
    // by hand so that the window reacts as it does to typing.
    g.txtUpperPlasticity->setText("-2");
    emit g.txtUpperPlasticity->textEdited("-2");
    // The reply has to be in place before the click, because the message box is raised and
    // answered while click() is still running.
    fx.T.UI.Answer(MsgBoxResult::OK);
    g.cmdRun->click();
    ASSERT_EQ(1u, fx.T.UI.Boxes.size());
    EXPECT_EQ("Please enter a number of zero or more in the box labeled \"Initial plasticity\"",
              fx.T.UI.Boxes[0].Text);
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ("&Run GLA", g.cmdRun->text());
    EXPECT_EQ("-2", g.txtUpperPlasticity->text());
    // The three files from the hand-over (draft, document and HTML) are still open after the
    // refusal, so the corrected run below needs no new hand-over.
    EXPECT_EQ(3u, fx.T.Files.OpenNumbers().size());

    g.txtUpperPlasticity->setText("2");
    emit g.txtUpperPlasticity->textEdited("2");
    g.cmdRun->click();
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ("I'm done.", fx.T.UI.ProgressTexts.back());
}

TEST(GradualLearnerWindows, CancelLeavesTheWindowReadyForAnotherRun) {
    WindowsFixture fx;
    fx.ComputeRanking(LearnerKind::NoisyHarmonicGrammar);
    NoisyHarmonicGrammar& n = fx.Nhg;
    n.txtNumberOfCycles->setText("3000");
    // setText alone does not signal an edit, so the learner's copy is set as well. 3000 cycles in
    // place of 50 leave time for the cancel to arrive in mid-run.
    n.Learner().Controls.txtNumberOfCycles = "3000";
    QString captionDuringRun;
    // The run calls this hook whenever it lets events through. The hook presses the same button
    // again, which acts as Cancel while learning is in progress; outside learning it returns
    // without pressing.
    fx.T.UI.OnDoEvents = [&] {
        if (!n.Learner().LearningInProgress) return;
        captionDuringRun = n.cmdRun->text();
        n.cmdRun->click();
    };
    n.cmdRun->click();
    // Must be removed before the second run below, which it would cancel too. It also refers to
    // local variables of this test.
    fx.T.UI.OnDoEvents = nullptr;
    EXPECT_EQ("Cancel", captionDuringRun);
    EXPECT_TRUE(n.isVisible());
    EXPECT_TRUE(n.IsLoaded());
    EXPECT_EQ("&Run Noisy HG", n.cmdRun->text());
    EXPECT_EQ("Learning Cancelled.", n.pctProgressWindow->toPlainText());
    // Cancelling closes the files but leaves the window loaded, so the next run cannot count on
    // the hand-over's files still being open.
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
    // The test for empty comes first so that back() is not called on an empty container.
    EXPECT_TRUE(fx.T.UI.ProgressTexts.empty() || fx.T.UI.ProgressTexts.back() != "I'm done.");

    // The next press runs afresh on reopened result files.
    n.Learner().Controls.txtNumberOfCycles = "50";
    n.cmdRun->click();
    EXPECT_FALSE(n.isVisible());
    EXPECT_EQ("I'm done.", fx.T.UI.ProgressTexts.back());
}

TEST(GradualLearnerWindows, ExitEnablesTheComputeButtonsAndClosesEveryFile) {
    WindowsFixture fx;
    fx.ComputeRanking(LearnerKind::GLA);
    // Makes sure the hand-over did open files; otherwise the check at the end, that none is open,
    // would prove nothing.
    ASSERT_FALSE(fx.T.Files.OpenNumbers().empty());
    // Drops the events of the hand-over, so the exact comparison below covers Exit alone and fails
    // on any additional event.
    fx.T.UI.Events.clear();
    fx.Gla.cmdExit->click();
    EXPECT_EQ((std::vector<std::string>{"EnableComputeButtons true"}), fx.T.UI.Events);
    EXPECT_FALSE(fx.Gla.isVisible());
    EXPECT_FALSE(fx.Gla.IsLoaded());
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
}

TEST(GradualLearnerWindows, TheCloseBoxDuringARunCancelsItAndTheWindowClosesWhenItHasEnded) {
    WindowsFixture fx;
    fx.ComputeRanking(LearnerKind::GLA);
    GLA& g = fx.Gla;
    g.Learner().Controls.txtNumberOfCycles = "3000";
    bool closedDuringRun = false;
    // Closes the window once, on the first call during learning. The flag prevents repeated
    // closing and later proves that the hook really ran in mid-run.
    fx.T.UI.OnDoEvents = [&] {
        if (!g.Learner().LearningInProgress || closedDuringRun) return;
        closedDuringRun = true;
        // The close request is turned into a cancel: close() returns with the window still up, and
        // the actual closing follows once the run has ended, before cmdRun's click() returns.
        g.close();
        EXPECT_TRUE(g.isVisible());  // not while its run still holds the files
    };
    g.cmdRun->click();
    fx.T.UI.OnDoEvents = nullptr;
    EXPECT_TRUE(closedDuringRun);
    EXPECT_FALSE(g.Learner().LearningInProgress);
    EXPECT_FALSE(g.isVisible());
    EXPECT_FALSE(g.IsLoaded());
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
    // A cancelled run must not mark results as available, unlike the completed run tested above,
    // which sets this flag.
    EXPECT_FALSE(fx.T.State.ResultsProduced);
}

TEST(GradualLearnerWindows, MenuCheckMarksFollowTheirRules) {
    WindowsFixture fx;
    fx.ComputeRanking(LearnerKind::GLA);
    GLA& g = fx.Gla;
    // A mode item never removes its own check mark.
    g.mnuUseDefaultInitialRankingValues->trigger();
    // The item was already checked at the hand-over, and triggering a plain checkable action would
    // have switched it off.
    EXPECT_TRUE(g.mnuUseDefaultInitialRankingValues->isChecked());
    // Exact proportions on after the custom schedule: the custom schedule goes off.
    g.mnuUseCustomLearningSchedule->trigger();
    EXPECT_TRUE(g.mnuUseCustomLearningSchedule->isChecked());
    // The custom schedule replaces the number on display by this text. The plasticity itself is
    // kept, as the return of "2" below shows.
    EXPECT_EQ("(cust.)", g.txtUpperPlasticity->text());
    EXPECT_TRUE(g.lblCustomLearningSchedule->isVisible());
    g.mnuExactProportions->trigger();
    EXPECT_TRUE(g.mnuExactProportions->isChecked());
    EXPECT_TRUE(g.lblExact->isVisible());
    EXPECT_FALSE(g.mnuUseCustomLearningSchedule->isChecked());
    EXPECT_FALSE(g.lblCustomLearningSchedule->isVisible());
    EXPECT_EQ("2", g.txtUpperPlasticity->text());
    // A priori rankings without their file: the message, and the item stays unchecked.
    fx.T.UI.Answer(MsgBoxResult::OK);
    g.mnuDoGLAWithAPrioriRankings->trigger();
    EXPECT_FALSE(g.mnuDoGLAWithAPrioriRankings->isChecked());
    EXPECT_FALSE(g.txtValueThatImplementsAPrioriRankings->isVisible());
    // Shared settings.
    g.mnuIncludeTableaux->trigger();
    // The fixture starts with this setting on, so one trigger must turn it off both in the menu
    // and in the shared settings.
    EXPECT_FALSE(g.mnuIncludeTableaux->isChecked());
    EXPECT_FALSE(fx.T.State.Settings.IncludeTableauxInGLAOutput);
    g.mnuMagri->trigger();
    EXPECT_TRUE(fx.T.State.Settings.UseMagriUpdateRule);
    g.mnuFullHistory->trigger();
    EXPECT_TRUE(g.mnuFullHistory->isChecked());
    // This option is looked up in the window's own learner controls, whereas the two before it go
    // to the program's settings.
    EXPECT_TRUE(g.Learner().Controls.mnuFullHistory);

    // A typed box reaches the learner at once.
    emit g.txtTimesToTestGrammar->textEdited("77");
    // The box's own text was not changed, only the signal was sent, so the learner must have taken
    // the value from the signal's argument.
    EXPECT_EQ("77", g.Learner().Controls.txtTimesToTestGrammar);

    // Noisy HG: the multiplication box shows and hides the zero-cells box.
    g.cmdExit->click();
    fx.ComputeRanking(LearnerKind::NoisyHarmonicGrammar);
    NoisyHarmonicGrammar& n = fx.Nhg;
    // isVisibleTo asks whether the box would show if the window did, so the answer reflects the
    // box's own hidden state and not that of the window.
    EXPECT_FALSE(n.chkNoiseForZeroCells->isVisibleTo(&n));
    n.chkNoiseIsAddedAfterMultiplication->click();
    EXPECT_TRUE(n.chkNoiseForZeroCells->isVisibleTo(&n));
    n.chkNoiseForZeroCells->click();
    EXPECT_TRUE(n.Learner().Controls.chkNoiseForZeroCells);
    n.chkNoiseIsAddedAfterMultiplication->click();
    EXPECT_FALSE(n.chkNoiseForZeroCells->isVisibleTo(&n));
    // Hiding the box also clears it, so a choice the user can no longer see does not stay checked.
    EXPECT_FALSE(n.chkNoiseForZeroCells->isChecked());
}

TEST(GradualLearnerWindows, AWindowOpenedAgainAfterACompletedRunShowsItsDesignStateAndItsSettings) {
    WindowsFixture fx;
    fx.ComputeRanking(LearnerKind::GLA);
    GLA& g = fx.Gla;
    // Switches on two options that belong to the window's session and one that belongs to the
    // settings. After the run and a second hand-over only the last may still be on.
    g.mnuGenerateHistory->trigger();
    g.mnuPairwiseRankingProbabilities->trigger();
    g.mnuExactProportions->trigger();
    g.cmdRun->click();
    ASSERT_FALSE(g.isVisible());
    fx.ComputeRanking(LearnerKind::GLA);
    EXPECT_TRUE(g.isVisible());
    EXPECT_FALSE(g.mnuGenerateHistory->isChecked());
    EXPECT_FALSE(g.mnuPairwiseRankingProbabilities->isChecked());
    EXPECT_TRUE(g.mnuExactProportions->isChecked());  // a program-wide setting
    EXPECT_EQ("&Run GLA", g.cmdRun->text());
    EXPECT_TRUE(g.pctProgressWindow->toPlainText().isEmpty());
}

TEST(GradualLearnerWindows, TenRunsFromTheMenuCollateEveryRunAndAreRefusedDuringARun) {
    WindowsFixture fx;
    fx.ComputeRanking(LearnerKind::GLA);
    GLA& g = fx.Gla;
    // Starts as true and is combined with "and", so the test also fails if the hook never sees a
    // run in progress. One call that finds the menu disabled makes it false.
    bool enabledDuringRun = true;
    fx.T.UI.OnDoEvents = [&] {
        if (g.Learner().LearningInProgress)
            enabledDuringRun = enabledDuringRun && g.mMultipleRuns->isEnabled();
    };
    g.mnu10Runs->trigger();
    fx.T.UI.OnDoEvents = nullptr;
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_TRUE(g.mMultipleRuns->isEnabled());
    const std::string collated = ReadBytes(fx.T.Folder.Path() + "CollateRuns.txt");
    // Ten runs at seven lines each give 70 line ends. The next two checks look for a 1 in the
    // second column at the very start and a 10 in it further on, so the first and the last run are
    // both there.
    EXPECT_EQ(70, CountOf(collated, "\r\n"));
    EXPECT_EQ(0u, collated.find("G\t1\t*Coda\t"));
    EXPECT_NE(std::string::npos, collated.find("O\t10\t 2 \t/at/\t 1 \tat\t 2 \t"));
    // The file name in the state must be the plain one again after the ten runs.
    EXPECT_EQ("Coda", fx.T.State.File.FileName);
    EXPECT_FALSE(g.isVisible());
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
    EXPECT_EQ("I'm done.", fx.T.UI.ProgressTexts.back());
}

TEST(GradualLearnerWindows, AHandOverDuringARunCancelsItAndAppliesWhenItHasEnded) {
    WindowsFixture fx;
    fx.ComputeRanking(LearnerKind::GLA);
    GLA& g = fx.Gla;
    g.Learner().Controls.txtNumberOfCycles = "3000";
    // Noted before the run, because the hand-over in mid-run replaces TmpFile and the old number
    // is needed to check that its file was closed.
    const long oldDraft = g.Learner().TmpFile;
    // Two constraints against the three of the Coda data, so NumberOfConstraints tells which data
    // set the learner is holding.
    DataSet other = BuildDataSet({"A", "B"}, {{"/x/", {{"x", 1, {0, 1}}, {"y", 1, {1, 0}}}}});
    long newFiles[3] = {0, 0, 0};
    bool handedOver = false;
    fx.T.UI.OnDoEvents = [&] {
        if (!g.Learner().LearningInProgress || handedOver) return;
        handedOver = true;
        for (long& number : newFiles) {
            // Each number is opened before the next is requested, so that it already counts as
            // taken. The number is also part of the file name, which keeps the three paths apart.
            number = fx.T.Files.FreeFile();
            fx.T.Files.OpenForOutput(static_cast<int>(number),
                                     fx.T.Folder.Path() + "other" + std::to_string(number) + ".txt", "GLA");
        }
        // Called from inside the running learning. It cancels that run and returns with the old
        // data still in place; the new data and file numbers take effect after the run has
        // stopped.
        g.Main(other, newFiles[0], newFiles[1], newFiles[2]);
        // The running learning keeps its data until it has stopped.
        EXPECT_EQ(3, g.Learner().NumberOfConstraints);
    };
    g.cmdRun->click();
    fx.T.UI.OnDoEvents = nullptr;
    ASSERT_TRUE(handedOver);
    EXPECT_TRUE(g.isVisible());
    EXPECT_FALSE(fx.T.Files.IsOpen(static_cast<int>(oldDraft)));
    EXPECT_TRUE(g.Learner().FirstRunInWindow);
    EXPECT_EQ(2, g.Learner().NumberOfConstraints);
    EXPECT_EQ(newFiles[0], g.Learner().TmpFile);
    // The cancelled run closes its own files as it ends, and this must not touch the three that
    // arrived with the new hand-over.
    for (long number : newFiles) EXPECT_TRUE(fx.T.Files.IsOpen(static_cast<int>(number)));
}

TEST(GradualLearnerWindows, TheProgressBoxFollowsTheWindowSizeButStaysAtLeast200Twips) {
    WindowsFixture fx;
    fx.ComputeRanking(LearnerKind::GLA);
    GLA& g = fx.Gla;
    const TwipScale scale = TwipScaleOf(&g);
    // 5000 - 4920 - 390 is -310, so the width falls back to the floor of 200 twips. The height of
    // 900 is likewise small enough to reach its floor.
    g.resize(scale.PixelsX(5000), scale.PixelsY(900));
    EXPECT_NEAR(200, scale.TwipsX(g.pctProgressWindow->width()), 20);
    EXPECT_NEAR(200, scale.TwipsY(g.pctProgressWindow->height()), 20);
}

TEST(GradualLearnerWindows, TheEnterKeyPressesRun) {
    WindowsFixture fx;
    fx.ComputeRanking(LearnerKind::GLA);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the window itself, not to the button. sendEvent delivers it at once and does
    // not take ownership, so an event on the stack will do, and the run is over when the call
    // returns.
    QApplication::sendEvent(&fx.Gla, &enter);
    EXPECT_FALSE(fx.Gla.isVisible());
    EXPECT_EQ("I'm done.", fx.T.UI.ProgressTexts.back());
}

TEST(GradualLearnerWindows, SeparateValuesWindowStoresValuesForItsOpener) {
    WindowsFixture fx;
    fx.ComputeRanking(LearnerKind::NoisyHarmonicGrammar);
    NoisyHarmonicGrammar& n = fx.Nhg;
    n.mnuSpecifySeparateMarkFaithInitialRankings->trigger();
    // The window opens without blocking: trigger() has returned while it is still up, so the test
    // reaches it through Instance().
    frmInitialRankings* f = frmInitialRankings::Instance();
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(&n, f->Opener());
    EXPECT_EQ("Kestov 2.5 - Customize Initial Rankings or Weights", f->windowTitle());
    EXPECT_EQ("100", f->txtMark->text());
    EXPECT_EQ("100", f->txtFaith->text());
    // alignment() also carries the vertical flags, so they are masked out before comparing.
    EXPECT_EQ(Qt::AlignRight, f->txtMark->alignment() & Qt::AlignHorizontal_Mask);
    EXPECT_EQ("Revert to default for &markedness", f->cmdRevertMark->text());
    EXPECT_TRUE(f->cmdOK->isDefault());
    EXPECT_FALSE(f->windowFlags() & Qt::WindowCloseButtonHint);

    // Revert after typing.
    f->txtMark->setText("55");
    emit f->txtMark->textEdited("55");
    // Puts back the default of 100 in place of the typed 55.
    f->cmdRevertMark->click();
    EXPECT_EQ("100", f->txtMark->text());

    // Letters: the message and the window stays.
    f->txtFaith->setText("abc");
    fx.T.UI.Answer(MsgBoxResult::OK);
    f->cmdOK->click();
    EXPECT_EQ("You must enter a number in each box.", fx.T.UI.Boxes.back().Text);
    EXPECT_TRUE(f->isVisible());

    // No textEdited is sent this time, so OK has to read the boxes themselves when it stores the
    // values.
    f->txtMark->setText("60");
    f->txtFaith->setText("40.5");
    f->cmdOK->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(2, fx.T.State.Settings.InitialRankingMode);
    EXPECT_EQ(40.5, fx.T.State.Settings.InitialFaithfulnessValue);
    // This item was hidden until now. Storing the values makes it visible and checked in the
    // opener, and the check mark leaves the default item.
    EXPECT_TRUE(n.mnuUseSeparateMarkFaithInitialRankings->isVisible());
    EXPECT_TRUE(n.mnuUseSeparateMarkFaithInitialRankings->isChecked());
    EXPECT_FALSE(n.mnuUseDefaultInitialRankingValues->isChecked());
    EXPECT_TRUE(n.lblCustomRank->isVisibleTo(&n));
    EXPECT_EQ("Separate initial rankings or weights for Markedness and Faithfulness",
              n.lblCustomRank->text());
    // The settings are shared, but the menu of the window that did not open the dialog stays as it
    // was.
    EXPECT_FALSE(fx.Gla.mnuUseSeparateMarkFaithInitialRankings->isVisible());

    // Opened again: the stored values; Cancel stores nothing.
    n.mnuSpecifySeparateMarkFaithInitialRankings->trigger();
    // Fetched afresh, because the pointer from the first opening need not be valid once OK has
    // closed that window. After Cancel below, Instance() gives null.
    f = frmInitialRankings::Instance();
    ASSERT_NE(nullptr, f);
    EXPECT_EQ("60", f->txtMark->text());
    EXPECT_EQ("40.5", f->txtFaith->text());
    f->txtMark->setText("1");
    f->cmdCancel->click();
    EXPECT_EQ(nullptr, frmInitialRankings::Instance());
    // Still the 60 stored by OK; the 1 put into the box before Cancel was discarded.
    EXPECT_EQ(60, fx.T.State.Settings.InitialMarkednessValue);
}

}  // namespace
}  // namespace kestov::testing::gradualwindows
