// The gradual learner windows' hand-over, run driver (Run, Cancel, a failing preparation, a failing
// file), the closing of their files and the layout rule, on a small data set without a display.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "learners/LearnerRefusals.h"
#include "learners/gradual/GradualWindowTestSupport.h"
#include "learners/gradual/InitialValues.h"
#include "learners/gradual/LearnerOptions.h"
#include "learners/gradual/LearnerPreparation.h"
#include "learners/gradual/LearningSchedule.h"
#include "ranking/APrioriRankings.h"
#include "support/FolderSnapshot.h"
#include "support/FullDisk.h"

namespace kestov::testing::gradualwindows {
namespace {

using Kind = LearnerKind;

class GradualRunHandOver : public GradualWindowTest {};

// Settings and options are given values before the hand-over, and the window is then compared with
// them box by box.
TEST_F(GradualRunHandOver, CopiesTheDataAndSetsTheControlsFromTheSettings) {
    UserSettings& s = T.State.Settings;
    s.NumberOfCycles = 250;
    s.FinalPlasticity = 0.001;
    s.CyclesToTest = 1000;
    s.IncludeTableauxInGLAOutput = false;
    s.ExactProportions = true;
    s.UseMagriUpdateRule = true;
    T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    // The helper goes through the main program's route: it opens the result files and hands the
    // data over once, which is why HandOverCount is 1 below.
    ComputeRanking(Kind::GLA);

    HeadlessLearnerWindow& w = GLAWindow;
    EXPECT_TRUE(w.L.FirstRunInWindow);
    EXPECT_EQ(1, w.W.HandOverCount);
    EXPECT_EQ("Kestov 2.5 - GLA - Coda.txt", w.W.Caption);
    EXPECT_EQ("&Run GLA", w.W.cmdRun);
    EXPECT_EQ("250", w.L.Controls.txtNumberOfCycles);
    EXPECT_EQ("2", w.L.Controls.txtUpperPlasticity);
    EXPECT_EQ("0.001", w.L.Controls.txtLowerPlasticity);
    EXPECT_EQ("1000", w.L.Controls.txtTimesToTestGrammar);
    EXPECT_EQ("20", w.L.Controls.txtValueThatImplementsAPrioriRankings);
    EXPECT_TRUE(w.L.Controls.mnuDoGLAWithAPrioriRankings);
    EXPECT_TRUE(w.W.lblAPrioriRankings);
    EXPECT_FALSE(w.L.Controls.mnuIncludeTableaux);
    EXPECT_TRUE(w.L.Controls.mnuExactProportions);
    EXPECT_TRUE(w.L.Controls.lblExact);
    EXPECT_TRUE(w.L.Controls.mnuMagri);
    // No initial rankings file: the customized item is hidden and mode 1 is chosen.
    EXPECT_FALSE(w.W.mnuUseFullyCustomizedInitialRankingValuesVisible);
    EXPECT_TRUE(w.W.mnuUseDefaultInitialRankingValues);
    EXPECT_FALSE(w.W.lblCustomRank);
    // The hand-over also writes the chosen mode back into the settings, so menu and setting agree.
    EXPECT_EQ(1, T.State.Settings.InitialRankingMode);
    // The data set and the result files that Rank opened.
    EXPECT_EQ(2, w.L.NumberOfForms);
    // Forms and rivals count from 1, so this is the first rival of the first form.
    EXPECT_EQ("pat", w.L.Rival(1, 1));
    EXPECT_EQ(T.State.Results.HTMFile, w.L.HTMFile);
    EXPECT_TRUE(T.Files.IsOpen(static_cast<int>(w.L.HTMFile)));
    // The file is registered under the learner's name. CloseGradualLearnerFiles goes by such owner
    // names when it decides which files to close.
    EXPECT_EQ("GLA", T.Files.OwnerOf(static_cast<int>(w.L.TmpFile)));
}

// The mode left over from earlier does not matter: with a file 4 and 2 both become 3, without one
// both become 1.
TEST_F(GradualRunHandOver, AnInitialRankingsFileChoosesModeThreeWhateverModeWasChosenBefore) {
    struct Case {
        Kind kind;
        bool file;
        long modeBefore;
        long mode;
        std::string caption;
    };
    const std::vector<Case> cases = {
        {Kind::GLA, true, 4, 3, "Using customized initial ranking values from file"},
        {Kind::NoisyHarmonicGrammar, true, 2, 3, "Using customized initial weights from file"},
        {Kind::GLA, false, 4, 1, ""},
        {Kind::NoisyHarmonicGrammar, false, 2, 1, ""},
    };
    for (const Case& c : cases) {
        // Tens give the learner and units tell whether the file exists, so each case has its own
        // number in a failure message.
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.file);
        std::filesystem::create_directories(T.State.File.OutputFolder);
        const std::string path = T.State.File.OutputFolder + "CodaInitialRankings.txt";
        // The cases share one folder, so a file from the case before has to go first. Removing a
        // file that is not there is no error.
        std::filesystem::remove(path);
        if (c.file) WriteBytes(path, "*Coda\t1\r\n");
        T.State.Settings.InitialRankingMode = c.modeBefore;
        HeadlessLearnerWindow& w = WindowOf(c.kind);
        w.Main(T.State.Data, 0, 0, 0);
        EXPECT_EQ(c.mode, T.State.Settings.InitialRankingMode);
        EXPECT_EQ(c.file, w.W.mnuUseFullyCustomizedInitialRankingValuesVisible);
        EXPECT_EQ(c.file, w.W.mnuUseFullyCustomizedInitialRankingValues);
        // Together with the line above and the two below, this shows that exactly one of the four
        // menu items is checked.
        EXPECT_EQ(!c.file, w.W.mnuUseDefaultInitialRankingValues);
        EXPECT_FALSE(w.W.mnuUsePreviousResultsAsInitialRankingValues);
        EXPECT_FALSE(w.W.mnuUseSeparateMarkFaithInitialRankings);
        EXPECT_EQ(c.file, w.W.lblCustomRank);
        // Without a file the label is hidden, so its caption is not compared and the empty caption
        // in the table is just a filler.
        if (c.file) {
            EXPECT_EQ(c.caption, w.W.lblCustomRankCaption);
        }
    }
}

// The zero-cells box depends on the after-multiplication box. The steps uncheck the upper box by a
// click, then by a hand-over, and last open a window where it was off from the start.
TEST_F(GradualRunHandOver, NoisyHGNoiseBoxesFollowTheirSettingsAndTheMultiplicationRule) {
    UserSettings& s = T.State.Settings;
    s.LateNoise = true;
    s.NoiseForZeroCells = true;
    s.NoiseIsAddedAfterMultiplication = true;
    HeadlessLearnerWindow& w = NHGWindow;
    w.Main(T.State.Data, 0, 0, 0);
    EXPECT_EQ("Kestov 2.5 - Noisy Harmonic Grammar - Coda.txt", w.W.Caption);
    EXPECT_EQ("&Run Noisy HG", w.W.cmdRun);
    EXPECT_TRUE(w.L.Controls.chkLateNoise);
    EXPECT_FALSE(w.L.Controls.chkNegativeWeightsOK);
    EXPECT_TRUE(w.L.Controls.chkNoiseForZeroCells);
    EXPECT_TRUE(w.L.Controls.chkNoiseIsAddedAfterMultiplication);
    EXPECT_TRUE(w.W.chkNoiseForZeroCellsVisible);

    // Unchecking the box above unchecks and hides the zero-cells box.
    w.L.Controls.chkNoiseIsAddedAfterMultiplication = false;
    // Assigning to the control's field runs no handler here, so the click is called by hand after
    // the box has changed.
    chkNoiseIsAddedAfterMultiplication_Click(w.L, w.W);
    EXPECT_FALSE(w.L.Controls.chkNoiseForZeroCells);
    EXPECT_FALSE(w.W.chkNoiseForZeroCellsVisible);

    // A hand-over with the setting off to a window whose box is checked runs the rule.
    w.L.Controls.chkNoiseIsAddedAfterMultiplication = true;
    w.L.Controls.chkNoiseForZeroCells = true;
    // NoiseForZeroCells is still true in the settings. The zero-cells box nevertheless ends up
    // unchecked, so the rule has the last word over the value from the settings.
    s.NoiseIsAddedAfterMultiplication = false;
    w.Main(T.State.Data, 0, 0, 0);
    EXPECT_FALSE(w.L.Controls.chkNoiseForZeroCells);
    EXPECT_FALSE(w.W.chkNoiseForZeroCellsVisible);

    // A freshly opened window: the box was unchecked already, so the zero-cells box keeps its
    // setting's check mark and stays hidden.
    HeadlessLearnerWindow fresh(T.State, Kind::NoisyHarmonicGrammar);
    fresh.Main(T.State.Data, 0, 0, 0);
    EXPECT_TRUE(fresh.L.Controls.chkNoiseForZeroCells);
    EXPECT_FALSE(fresh.W.chkNoiseForZeroCellsVisible);
}

// Three hand-overs tell apart what Main sets, what it leaves alone while the window is open, and
// what a reopened window resets.
TEST_F(GradualRunHandOver, AReopenedWindowStartsFromTheDesignStateButShowsACustomScheduleStillInEffect) {
    HeadlessLearnerWindow& w = GLAWindow;
    w.Main(T.State.Data, 0, 0, 0);
    w.L.Controls.mnuFullHistory = true;
    w.L.Controls.mnuPairwiseRankingProbabilities = true;
    w.W.mnuUseSeparateMarkFaithInitialRankingsVisible = true;
    // The custom schedule is recorded in the learner and not in a setting, so it can outlive the
    // window's controls.
    ShowCustomLearningScheduleInEffect(w.L);

    // Still open: what Main does not set keeps its state.
    w.Main(T.State.Data, 0, 0, 0);
    EXPECT_TRUE(w.L.Controls.mnuFullHistory);
    EXPECT_TRUE(w.W.mnuUseSeparateMarkFaithInitialRankingsVisible);

    // Closed and opened anew: the design state, but the flag the next run learns by is shown.
    w.Loaded = false;
    w.Main(T.State.Data, 0, 0, 0);
    EXPECT_FALSE(w.L.Controls.mnuFullHistory);
    EXPECT_FALSE(w.L.Controls.mnuPairwiseRankingProbabilities);
    EXPECT_FALSE(w.W.mnuUseSeparateMarkFaithInitialRankingsVisible);
    // The flag survives the reset of the controls, so the menu item, the label and the
    // placeholders have to be put back to match it. Otherwise the window would show numbers that
    // the run does not use.
    EXPECT_TRUE(w.L.CustomLearningScheduleInEffect);
    EXPECT_TRUE(w.L.Controls.mnuUseCustomLearningSchedule);
    EXPECT_TRUE(w.L.Controls.lblCustomLearningSchedule);
    EXPECT_EQ("(cust.)", w.L.Controls.txtNumberOfCycles);
}

TEST(GradualRunObtainInformation, TestTrialsComeFromTheBoxAndAPrioriFromTheItem) {
    struct Case {
        std::string text;
        long cycles;
    };
    const std::vector<Case> cases = {{"1000", 1000}, {"2.5", 2}, {"3.5", 4}, {"12abc", 12},
                                     {"abc", 0},     {"", 0},    {"-7", -7}, {"99999999999", 2147483647}};
    TestState t;
    GradualLearner l(Kind::GLA);
    for (const Case& c : cases) {
        l.Controls.txtTimesToTestGrammar = c.text;
        // The item's state is taken from the parity of the expected number, so both states occur:
        // 1000, 2, 4, 12 and 0 check it, while -7 and 2147483647 leave it unchecked.
        l.Controls.mnuDoGLAWithAPrioriRankings = c.cycles % 2 == 0;
        ObtainInformationFromMainWindow(t.State, l);
        EXPECT_EQ(c.cycles, t.State.Settings.CyclesToTest) << c.text;
        EXPECT_EQ(c.cycles % 2 == 0, l.APrioriRankingsInEffect) << c.text;
    }
}

// The box gets what remains right of 4920 and below 240, less a margin of 390 and 780. A width of
// 9045 gives 9045 - 4920 - 390 = 3735, and a height of 7965.6 gives 6945.6, rounded to 6946. At
// 5510 by 1220 the result is exactly 200 by 200, and one twip more in each direction gives 201.
TEST(GradualRunLayout, TheProgressBoxFillsTheWindowButNeverFallsBelow200Twips) {
    struct Case {
        double width, height, boxWidth, boxHeight;
    };
    const std::vector<Case> cases = {
        {9045, 7065, 3735, 6045}, {9045.4, 7965.6, 3735, 6946}, {5000, 1000, 200, 200},
        {5510, 1220, 200, 200},   {5511, 1221, 201, 201},
    };
    for (const Case& c : cases) {
        const ProgressBoxSize size = ProgressBoxSizeFor(c.width, c.height, 4920, 240);
        EXPECT_EQ(c.boxWidth, size.Width) << c.width;
        EXPECT_EQ(c.boxHeight, size.Height) << c.height;
    }
}

// Fractions keep their leading zero, also after a minus sign, and whole numbers show no decimal
// point.
TEST(GradualRunBoxText, NumbersShowWithAZeroBeforeTheDecimalPoint) {
    EXPECT_EQ("0.001", BoxText(0.001));
    EXPECT_EQ("-0.5", BoxText(-0.5));
    EXPECT_EQ("2", BoxText(2));
    EXPECT_EQ("15000", BoxText(15000));
}

class GradualRunDriver : public GradualWindowTest {};

// Both learners run in one test, each through its own window, to show that the run driver treats
// them alike except for captions and headings.
TEST_F(GradualRunDriver, ACompletedRunWritesItsSectionsClosesEveryFileAndHandsBack) {
    for (Kind kind : {Kind::GLA, Kind::NoisyHarmonicGrammar}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Events and progress texts are emptied in each round; otherwise the checks on the second
        // learner could be met by entries from the first.
        T.UI.Events.clear();
        T.UI.ProgressTexts.clear();
        // The flag belongs to the shared state and would still be true from the first round.
        T.State.ResultsProduced = false;
        ComputeRanking(kind);
        HeadlessLearnerWindow& w = WindowOf(kind);
        EXPECT_EQ(GradualRunOutcome::Completed, w.Run());
        EXPECT_EQ(0, OpenFileCount());
        // A completed run unloads its window. The counter belongs to the window, so it is 1 in
        // both rounds.
        EXPECT_EQ(1, w.Unloads);
        EXPECT_FALSE(w.L.LearningInProgress);
        EXPECT_FALSE(w.L.FirstRunInWindow);
        EXPECT_EQ(kind == Kind::GLA ? "&Run GLA" : "&Run Noisy HG", w.W.cmdRun);
        ASSERT_FALSE(T.UI.ProgressTexts.empty());
        EXPECT_EQ("I'm done.", T.UI.ProgressTexts.back());
        EXPECT_TRUE(HasEvent("HighlightViewResults default"));
        EXPECT_TRUE(HasEvent("EnableComputeButtons true"));
        EXPECT_TRUE(T.State.ResultsProduced);

        const std::string draft = Draft();
        const std::string found = kind == Kind::GLA ? "Ranking Values Found" : "Weights Found";
        const std::string algorithm =
            kind == Kind::GLA ? "Gradual Learning Algorithm" : "Noisy Harmonic Grammar";
        const size_t header = draft.find("Result of Applying " + algorithm + " to Coda.txt");
        ASSERT_NE(std::string::npos, header);
        ASSERT_NE(std::string::npos, draft.find(found));
        // Finding both texts is not enough: the header has to stand before the values.
        EXPECT_LT(header, draft.find(found));
        const std::string html = Html();
        EXPECT_EQ(0u, html.find("<HEAD>"));
        // The closing tag with its line end is 7 + 2 = 9 characters, so this position means that
        // nothing follows it. The count below shows that the page is not closed twice.
        EXPECT_EQ(html.size() - 9, html.rfind("</BODY>\r\n"));
        EXPECT_EQ(1, CountOf(html, "</BODY>"));
    }
}

// The boxes are changed after the hand-over, so the values can reach the settings only through the
// run itself.
TEST_F(GradualRunDriver, TheNoisyHGRunTakesTheNoiseSettingsFromItsCheckBoxes) {
    ComputeRanking(Kind::NoisyHarmonicGrammar);
    HeadlessLearnerWindow& w = NHGWindow;
    w.L.Controls.chkLateNoise = true;
    w.L.Controls.chkNegativeWeightsOK = true;
    w.L.Controls.chkNoiseAppliesToTableauCells = true;
    EXPECT_EQ(GradualRunOutcome::Completed, w.Run());
    const UserSettings& s = T.State.Settings;
    EXPECT_TRUE(s.LateNoise);
    EXPECT_TRUE(s.NegativeWeightsOK);
    EXPECT_TRUE(s.NoiseAppliesToTableauCells);
    // The unchecked boxes are carried over as well and leave their settings false.
    EXPECT_FALSE(s.NoiseForZeroCells);
    EXPECT_FALSE(s.NoiseIsAddedAfterMultiplication);
}

// The cancel is a second call of Run made from inside the first one, while learning yields to the
// window's events. The outer call then ends as Cancelled and the inner one reports
// CancelRequested.
TEST_F(GradualRunDriver, CancelDuringLearningClosesTheFilesAndASecondRunStartsAfresh) {
    ComputeRanking(Kind::GLA);
    HeadlessLearnerWindow& w = GLAWindow;
    // Full history gives the run one more file, so the count of open files after the cancel covers
    // that one too.
    w.L.Controls.mnuFullHistory = true;
    T.State.Settings.NumberOfCycles = 5000;
    w.L.Controls.txtNumberOfCycles = "5000";
    GradualRunOutcome nested = GradualRunOutcome::Completed;
    std::string captionDuringRun;
    // The hook runs at each yield. The check of LearningInProgress matters, because a press
    // outside learning would not be a request to cancel but the start of another run.
    T.UI.OnDoEvents = [&] {
        if (!w.L.LearningInProgress) return;
        captionDuringRun = w.W.cmdRun;
        nested = w.Run();  // the second press of the Run button, inside the run's yield
    };
    EXPECT_EQ(GradualRunOutcome::Cancelled, w.Run());
    // The hook has to go before the second run, which it would cancel as well. It also refers to
    // local variables of this test.
    T.UI.OnDoEvents = nullptr;
    EXPECT_EQ("Cancel", captionDuringRun);
    EXPECT_EQ(GradualRunOutcome::CancelRequested, nested);
    // The notice goes to the window's own progress box, and it is the only text there.
    EXPECT_EQ(std::vector<std::string>{"Learning Cancelled."}, w.View.Progress);
    EXPECT_EQ("&Run GLA", w.W.cmdRun);
    // With this flag cleared, the next press reopens the result files instead of writing on into
    // files that are closed by now.
    EXPECT_FALSE(w.L.FirstRunInWindow);
    // Unlike a completed run, a cancelled one leaves the window loaded for another try.
    EXPECT_EQ(0, w.Unloads);
    EXPECT_EQ(0, OpenFileCount());  // the result files and the full history file
    EXPECT_TRUE(T.UI.ProgressTexts.empty() || T.UI.ProgressTexts.back() != "I'm done.");
    const std::string draft = Draft();
    // The header is written before learning and the values after it, so a cancelled run leaves the
    // first without the second.
    EXPECT_NE(std::string::npos, draft.find("Result of Applying Gradual Learning Algorithm"));
    EXPECT_EQ(std::string::npos, draft.find("Ranking Values Found"));
    // The page gets its closing tag even though the run stopped early.
    EXPECT_EQ(1, CountOf(Html(), "</BODY>"));

    // The next press reopens and empties the result files and runs to the end.
    w.L.Controls.mnuFullHistory = false;
    w.L.Controls.txtNumberOfCycles = "50";
    EXPECT_EQ(GradualRunOutcome::Completed, w.Run());
    const std::string again = Draft();
    // One header, not two: the reopened file was emptied, not added to. After a failed preparation
    // the count is 2, because there the files stay open.
    EXPECT_EQ(1, CountOf(again, "Result of Applying Gradual Learning Algorithm"));
    EXPECT_NE(std::string::npos, again.find("Ranking Values Found"));
    EXPECT_EQ(0u, Html().find("<HEAD>"));
    EXPECT_EQ("I'm done.", T.UI.ProgressTexts.back());
    EXPECT_EQ(0, OpenFileCount());
}

// A failed preparation differs from a cancel: the files stay open and FirstRunInWindow stays true,
// so the next press goes on writing where the first one stopped.
TEST_F(GradualRunDriver, AFailedPreparationLeavesTheFilesOpenAndTheNextPressRunsOnThem) {
    ComputeRanking(Kind::GLA);
    HeadlessLearnerWindow& w = GLAWindow;
    // Mode 3 reads the initial values from a file. None exists yet, so the preparation fails with
    // a box that names the file.
    SelectInitialRankingMode(T.State, w.L, w.W, 3);  // no initial rankings file
    T.UI.Answer(MsgBoxResult::OK);
    T.UI.Events.clear();
    EXPECT_EQ(GradualRunOutcome::PreparationFailed, w.Run());
    ASSERT_EQ(1u, T.UI.Boxes.size());
    EXPECT_NE(std::string::npos, T.UI.Boxes[0].Text.find("InitialRankings.txt"));
    EXPECT_EQ("&Run GLA", w.W.cmdRun);
    EXPECT_FALSE(w.L.LearningInProgress);
    // The flag must stay true here. It tells the next press that the files from the hand-over are
    // still open and need no reopening.
    EXPECT_TRUE(w.L.FirstRunInWindow);
    EXPECT_TRUE(HasEvent("EnableComputeButtons true"));
    EXPECT_TRUE(T.Files.IsOpen(static_cast<int>(w.L.TmpFile)));
    EXPECT_TRUE(T.Files.IsOpen(static_cast<int>(w.L.HTMFile)));

    WriteBytes(T.State.File.OutputFolder + "CodaInitialRankings.txt", "*Coda\t90\r\nMax\t80\r\nDep\t70\r\n");
    EXPECT_EQ(GradualRunOutcome::Completed, w.Run());
    // The value 90 from the first row of the new file shows that the second press read it.
    EXPECT_EQ(90, w.L.InitialRankingValue(1));
    // The first press had written its header before the preparation failed, and the second added
    // another to the same open file.
    EXPECT_EQ(2, CountOf(Draft(), "Result of Applying Gradual Learning Algorithm"));
    EXPECT_EQ(0, OpenFileCount());
}

// The order in the draft is values found, a priori rankings, then the test against the input
// frequencies. The ranking values themselves must keep the required distance.
TEST_F(GradualRunDriver, APrioriRankingsStandBetweenTheResultsAndTheGrammarTest) {
    std::filesystem::create_directories(T.State.File.OutputFolder);
    // The "yes" stands in the row of *Coda under the third column, Dep, so *Coda has to rank above
    // Dep.
    WriteBytes(T.State.File.OutputFolder + "CodaAPriori.txt",
               "\t*Coda\tMax\tDep\r\n*Coda\t\t\tyes\r\nMax\r\nDep\r\n");
    T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    ComputeRanking(Kind::GLA);
    // The hand-over fills this box, so 15 is entered after it and before the run, which reads the
    // box.
    GLAWindow.L.Controls.txtValueThatImplementsAPrioriRankings = "15";
    EXPECT_EQ(GradualRunOutcome::Completed, GLAWindow.Run());
    const std::string draft = Draft();
    const size_t results = draft.find("Ranking Values Found");
    const size_t aPriori = draft.find("A Priori Rankings");
    const size_t test = draft.find("Matchup to Input Frequencies");
    ASSERT_NE(std::string::npos, results);
    ASSERT_NE(std::string::npos, aPriori);
    ASSERT_NE(std::string::npos, test);
    EXPECT_LT(results, aPriori);
    EXPECT_LT(aPriori, test);
    EXPECT_NE(std::string::npos, draft.find("in ranking values of 15."));
    // *Coda is constraint 1 and Dep is constraint 3, so their values must lie at least 15 apart.
    // The small tolerance allows for floating-point rounding.
    EXPECT_GE(GLAWindow.L.RankingValue(1) - GLAWindow.L.RankingValue(3), 15 - 1e-6);
}

// An error while the files are reopened must not leave the window stuck as if a run were going on:
// the caption, the flag and the main window's buttons all return to the ready state.
TEST_F(GradualRunDriver, AResultFileThatCannotBeReopenedEndsTheRunWithAMessageAndTheWindowReady) {
    ComputeRanking(Kind::GLA);
    HeadlessLearnerWindow& w = GLAWindow;
    w.L.FirstRunInWindow = false;  // as after a cancelled run: the files are reopened
    // A cancelled run leaves no file open, so the files from the hand-over are closed here to
    // match the flag.
    for (int number : T.Files.OpenNumbers()) T.Files.Close(number);
    // A folder where the draft output file should be cannot be opened for output.
    const std::string draftPath = T.State.File.OutputFolder + "CodaDraftOutput.txt";
    // The draft has to be removed first, because a folder cannot be created where a file of that
    // name stands.
    std::filesystem::remove(draftPath);
    std::filesystem::create_directories(draftPath);
    T.UI.Answer(MsgBoxResult::OK);
    T.UI.Events.clear();
    EXPECT_EQ(GradualRunOutcome::Failed, w.Run());
    ASSERT_EQ(1u, T.UI.Boxes.size());
    // Critical marks a failure of the run; refused settings show Exclamation in this window.
    EXPECT_EQ(MsgBoxIcon::Critical, T.UI.Boxes[0].Icon);
    EXPECT_FALSE(w.L.LearningInProgress);
    EXPECT_EQ("&Run GLA", w.W.cmdRun);
    EXPECT_TRUE(HasEvent("EnableComputeButtons true"));
    // Files opened before the error came up are closed too.
    EXPECT_EQ(0, OpenFileCount());

    // Once the obstacle is gone the next press runs.
    std::filesystem::remove(draftPath);
    EXPECT_EQ(GradualRunOutcome::Completed, w.Run());
}

// A closing window takes its own files, those without an owner and those of Rank, but leaves the
// files held under another learner's name.
TEST_F(GradualRunDriver, ClosingAWindowSparesTheFilesAnotherLearnerWindowHolds) {
    std::filesystem::create_directories(T.State.File.OutputFolder);
    const std::string folder = T.State.File.OutputFolder;
    T.Files.OpenForOutput(1, folder + "a.txt", "GLA");
    T.Files.OpenForOutput(2, folder + "b.txt", "NoisyHarmonicGrammar");
    T.Files.OpenForOutput(3, folder + "c.txt", "MyMaxEnt");
    T.Files.OpenForOutput(4, folder + "d.txt");
    T.Files.OpenForOutput(5, folder + "e.txt", "Rank");
    CloseGradualLearnerFiles(T.State, GLAWindow.L);
    // Of the five files, 1 belongs to GLA, 4 to nobody and 5 to Rank, so these are closed. 2 and 3
    // belong to other learners and stay open.
    EXPECT_EQ((std::vector<int>{2, 3}), T.Files.OpenNumbers());
    CloseGradualLearnerFiles(T.State, NHGWindow.L);
    // The second window closes its own file 2; file 3 belongs to neither window and remains.
    EXPECT_EQ((std::vector<int>{3}), T.Files.OpenNumbers());

    // A typology run that yields keeps its files when a learner window closes meanwhile.
    T.Files.OpenForOutput(1, folder + "a.txt", "GLA");
    T.Files.OpenForOutput(4, folder + "d.txt");
    T.State.RunInProgress = true;
    CloseGradualLearnerFiles(T.State, GLAWindow.L);
    // While a run is in progress the file without an owner is spared: 4 stays open this time, and
    // only the window's own file 1 is closed.
    EXPECT_EQ((std::vector<int>{3, 4}), T.Files.OpenNumbers());
}

// The learning time is the time that passed, whatever the clock of the day says: at midday the
// seconds since midnight are not exact in single precision, and a run may cross midnight.
TEST_F(GradualRunDriver, LearningTimeIsTheElapsedTimeWhateverTheTimeOfDay) {
    // The clock of the day and the time that really passes are separate fields, so a case can let
    // them disagree.
    struct Case {
        Kind kind;
        double timeOfDay;        // seconds since midnight when Run is pressed
        double dayClockAdvance;  // what the clock of the day moves on by during learning
        double elapsed;          // the seconds that really pass
        const char* line;
    };
    // Near 43200 single precision moves in steps of 1/256, about 0.004 seconds, so 43200.003
    // cannot be held exactly. In the third case the day clock goes from 86399.5 to 89.5, a
    // difference of -86310, while 90 seconds pass and the report says 90 / 60 = 1.500 minutes.
    const std::vector<Case> cases = {
        {Kind::GLA, 43200.003, 0, 0, "Learning time:  0.000 minutes"},
        {Kind::NoisyHarmonicGrammar, 43200.003, 0, 0, "Learning time:  0.000 minutes"},
        {Kind::GLA, 86399.5, 90 - 86400, 90, "Learning time:  1.500 minutes"},
        {Kind::GLA, 36000.25, 7200, 7200, "Learning time:  120.000 minutes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + std::to_string(c.timeOfDay));
        ComputeRanking(c.kind);
        T.TheClock.Seconds = c.timeOfDay;
        // The hook may run many times in one run, but the clocks may move just once, or the
        // elapsed time would be a multiple of the one expected.
        bool moved = false;
        T.UI.OnDoEvents = [&] {
            if (moved) return;
            moved = true;
            T.TheClock.Seconds += c.dayClockAdvance;
            // The reported time has to follow this clock; the line above changes only the time of
            // day.
            T.TheClock.Monotonic += c.elapsed;
        };
        EXPECT_EQ(GradualRunOutcome::Completed, WindowOf(c.kind).Run());
        T.UI.OnDoEvents = nullptr;
        // The line end belongs to the search text, so nothing may follow the word "minutes".
        EXPECT_NE(std::string::npos, Draft().find(std::string(c.line) + "\r\n")) << Draft();
    }
}

// Settings the run would read that cannot make a run, and data without a heard candidate, are
// refused before the run: a message naming the box (or saying what the data lack), and nothing else.
class GradualRunRefusals : public GradualWindowTest {};

// Each case spoils one box after a fresh hand-over and expects one message, built from the reason
// and the box's label, with the same wording in both learners.
TEST_F(GradualRunRefusals, BadSettingsAreRefusedWithAMessageNamingTheBox) {
    const std::string notANumber = "Please enter a valid number in the box labeled ";
    const std::string negative = "Please enter a number of zero or more in the box labeled ";
    const std::string tooLarge = "Please enter a number no larger than 2147483647 in the box labeled ";
    const std::string cycles = "\"Number of times to go through forms\"";
    const std::string initial = "\"Initial plasticity\"";
    const std::string final = "\"Final plasticity\"";
    const std::string test = "\"Number of times to test grammar\"";
    // Pointers to members let a case name the box it spoils, so one loop body can write to and
    // read back any of the four.
    std::string GradualLearnerControls::*const Cycles = &GradualLearnerControls::txtNumberOfCycles;
    std::string GradualLearnerControls::*const Upper = &GradualLearnerControls::txtUpperPlasticity;
    std::string GradualLearnerControls::*const Lower = &GradualLearnerControls::txtLowerPlasticity;
    std::string GradualLearnerControls::*const Test = &GradualLearnerControls::txtTimesToTestGrammar;
    struct Case {
        Kind kind;
        std::string GradualLearnerControls::*box;
        std::string text;
        std::string message;
    };
    // 2147483648 is one above the limit. "1e12" is read as a number first and is then too large,
    // while "1,000" with its comma is no number. An empty box and a blank one count as no number
    // too.
    const std::vector<Case> cases = {
        {Kind::GLA, Cycles, "-2", negative + cycles},
        {Kind::GLA, Cycles, "2147483648", tooLarge + cycles},
        {Kind::NoisyHarmonicGrammar, Cycles, "1e12", tooLarge + cycles},
        {Kind::NoisyHarmonicGrammar, Cycles, "-1000", negative + cycles},
        {Kind::GLA, Cycles, "abc", notANumber + cycles},
        {Kind::NoisyHarmonicGrammar, Cycles, "", notANumber + cycles},
        {Kind::GLA, Cycles, "12abc", notANumber + cycles},
        {Kind::GLA, Upper, "-2", negative + initial},
        {Kind::NoisyHarmonicGrammar, Upper, "two", notANumber + initial},
        {Kind::GLA, Lower, "-0.002", negative + final},
        {Kind::NoisyHarmonicGrammar, Lower, " ", notANumber + final},
        {Kind::GLA, Test, "-1", negative + test},
        {Kind::NoisyHarmonicGrammar, Test, "-5000", negative + test},
        {Kind::GLA, Test, "many", notANumber + test},
        {Kind::NoisyHarmonicGrammar, Test, "1,000", notANumber + test},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + " <- " + c.text);
        ComputeRanking(c.kind);
        // The results of the case before, which the hand-over leaves as they are.
        const std::string earlierDraft = Draft();
        HeadlessLearnerWindow& w = WindowOf(c.kind);
        // The text goes in after the hand-over, which would otherwise overwrite it with the value
        // from the settings.
        w.L.Controls.*c.box = c.text;
        T.UI.Boxes.clear();
        T.UI.Events.clear();
        T.UI.Answer(MsgBoxResult::OK);
        // RefusalOfTheRun returns the message without showing it, so the single box counted below
        // comes from Run.
        EXPECT_EQ(RefusalOfTheRun(w.L), c.message);
        EXPECT_EQ(GradualRunOutcome::Refused, w.Run());
        ASSERT_EQ(1u, T.UI.Boxes.size());
        EXPECT_EQ(c.message, T.UI.Boxes[0].Text);
        EXPECT_EQ(c.kind == Kind::GLA ? MsgBoxIcon::Exclamation : MsgBoxIcon::None, T.UI.Boxes[0].Icon);
        // Nothing else: no run started, nothing written, the window as it was.
        EXPECT_TRUE(T.UI.Events.empty());
        EXPECT_FALSE(w.L.LearningInProgress);
        // The flag stays true because the files from the hand-over were not touched and can still
        // serve the next press.
        EXPECT_TRUE(w.L.FirstRunInWindow);
        EXPECT_EQ(c.kind == Kind::GLA ? "&Run GLA" : "&Run Noisy HG", w.W.cmdRun);
        // The rejected text stays in the box for the user to correct.
        EXPECT_EQ(c.text, w.L.Controls.*c.box);
        EXPECT_EQ(3, OpenFileCount());
        EXPECT_EQ(earlierDraft, Draft());
        // Once the box holds a usable number the run goes ahead on the same files.
        w.L.Controls.*c.box = "10";
        EXPECT_EQ(GradualRunOutcome::Completed, w.Run());
    }
}

// An empty message means that the run may start. Blanks around a number, a plus sign, a missing
// leading zero, an exponent and a fraction are accepted, and so are the two ends of the range, 0
// and 2147483647.
TEST_F(GradualRunRefusals, UsableSettingsAreAccepted) {
    ComputeRanking(Kind::GLA);
    GradualLearner& l = GLAWindow.L;
    const std::vector<std::string> usable = {"0",  " 250 ", "1000.5", "0.002",
                                             ".5", "1e3",   "+7",     "2147483647"};
    for (const std::string& text : usable) {
        l.Controls.txtNumberOfCycles = l.Controls.txtUpperPlasticity = l.Controls.txtLowerPlasticity =
            l.Controls.txtTimesToTestGrammar = text;
        EXPECT_EQ("", RefusalOfTheRun(l)) << text;
    }
    // With the custom schedule the three schedule boxes show "(cust.)" and are not read.
    ShowCustomLearningScheduleInEffect(l);
    l.Controls.txtTimesToTestGrammar = "100";
    EXPECT_EQ("", RefusalOfTheRun(l));
    // The custom schedule excuses only the three schedule boxes. The box for test trials is still
    // read, so a negative number there is refused as before.
    l.Controls.txtTimesToTestGrammar = "-100";
    EXPECT_EQ("Please enter a number of zero or more in the box labeled \"Number of times to test grammar\"",
              RefusalOfTheRun(l));
}

// With a total of zero no candidate is ever heard and there is nothing to learn from. The refusal
// comes from the data alone, since the boxes keep the values of the hand-over.
TEST_F(GradualRunRefusals, DataWhoseFrequenciesAreAllZeroAreRefused) {
    for (Kind kind : {Kind::GLA, Kind::NoisyHarmonicGrammar}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Each candidate is given by its form, its frequency and its violations; the zeros in the
        // middle are what this test is about.
        T.State.Data = BuildDataSet({"*Coda", "Max"}, {{"/pat/", {{"pa", 0, {0, 1}}, {"pat", 0, {1, 0}}}},
                                                       {"/at/", {{"ta", 0, {0, 1}}, {"at", 0, {1, 0}}}}});
        ComputeRanking(kind);
        HeadlessLearnerWindow& w = WindowOf(kind);
        T.UI.Boxes.clear();
        T.UI.Events.clear();
        T.UI.Answer(MsgBoxResult::OK);
        EXPECT_EQ(GradualRunOutcome::Refused, w.Run());
        ASSERT_EQ(1u, T.UI.Boxes.size());
        EXPECT_EQ(
            "Sorry, but the total frequency of forms in your data is zero, making learning impossible.  "
            "Please correct your input file before running the learner again.",
            T.UI.Boxes[0].Text);
        EXPECT_TRUE(T.UI.Events.empty());
        EXPECT_EQ(0, w.Unloads);
        EXPECT_EQ(3, OpenFileCount());
        // Not even the header was written, unlike after a failed preparation: a refusal comes
        // before the first line of the report.
        EXPECT_EQ("", Draft());
        // A refused run leaves the three files open, so they are closed here before the next round
        // opens its own.
        CloseGradualLearnerFiles(T.State, w.L);
    }
}

// Frequencies whose total goes beyond what a number holds would give every candidate a share of
// zero: the run is refused before it starts, in both learners.
TEST_F(GradualRunRefusals, DataWhoseFrequencyTotalOverflowsAreRefused) {
    const double infinite = std::numeric_limits<double>::infinity();
    // In the first set each number is finite, but 1e308 + 1e308 goes beyond the largest double,
    // about 1.8e308, and becomes infinite. In the second set one frequency is infinite already.
    const std::vector<std::vector<double>> frequencies = {{1e308, 1e308, 0, 1}, {1e300, 0, infinite, 0}};
    for (Kind kind : {Kind::GLA, Kind::NoisyHarmonicGrammar}) {
        for (const std::vector<double>& q : frequencies) {
            SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " " + std::to_string(q[0]));
            T.State.Data =
                BuildDataSet({"*Coda", "Max"}, {{"/pat/", {{"pa", q[0], {0, 1}}, {"pat", q[1], {1, 0}}}},
                                                {"/at/", {{"ta", q[2], {0, 1}}, {"at", q[3], {1, 0}}}}});
            ComputeRanking(kind);
            HeadlessLearnerWindow& w = WindowOf(kind);
            T.UI.Boxes.clear();
            T.UI.Events.clear();
            T.UI.Answer(MsgBoxResult::OK);
            EXPECT_EQ(GradualRunOutcome::Refused, w.Run());
            ASSERT_EQ(1u, T.UI.Boxes.size());
            EXPECT_EQ(FrequencyOverflowMessage, T.UI.Boxes[0].Text);
            EXPECT_TRUE(T.UI.Events.empty());
            EXPECT_EQ("", Draft());
            CloseGradualLearnerFiles(T.State, w.L);
        }
    }
}

// Exact proportions list every token: frequencies of hundreds of millions ask for gigabytes. A list
// beyond the memory available to the process is refused before learning, with the figures and the
// way out; the window stays ready for a run without exact proportions.
TEST_F(GradualRunRefusals, ExactProportionsBeyondTheMemoryAvailableAreRefusedWithTheMemoryNeeded) {
    // A made-up memory report stands in for the computer's own, so the figures in the message are
    // the same wherever the test runs.
    TemporaryFolder fake;
    T.State.MemoryInformation = {fake.Path() + "proc", fake.Path() + "cgroup"};
    std::filesystem::create_directories(fake.Path() + "proc/self");
    // 1000000 kB is about a billion bytes, which the message shows as 1.0 GB.
    WriteBytes(fake.Path() + "proc/meminfo", "MemAvailable: 1000000 kB\n");
    for (Kind kind : {Kind::GLA, Kind::NoisyHarmonicGrammar}) {
        SCOPED_TRACE(static_cast<int>(kind));
        T.State.Data =
            BuildDataSet({"*Coda", "Max"}, {{"/pat/", {{"pa", 3e8, {0, 1}}, {"pat", 1e8, {1, 0}}}}});
        T.State.Settings.ExactProportions = true;
        ComputeRanking(kind);
        HeadlessLearnerWindow& w = WindowOf(kind);
        w.L.Controls.txtNumberOfCycles = "100";
        // The item must be checked by the hand-over; otherwise the run would not build the list
        // and nothing below would be tried.
        ASSERT_TRUE(w.L.Controls.mnuExactProportions);
        T.UI.Boxes.clear();
        T.UI.Answer(MsgBoxResult::OK);
        // The outcome is PreparationFailed and not Refused, because this limit is found while the
        // run prepares its data, after the checks of the boxes and frequencies.
        EXPECT_EQ(GradualRunOutcome::PreparationFailed, w.Run());
        ASSERT_EQ(1u, T.UI.Boxes.size());
        EXPECT_EQ(
            "Sorry, but to present your data in exact proportions I would need a list of 400000000 tokens, "
            "taking 6.4 GB of memory, and this computer has 1.0 GB.  Please run the learner without exact "
            "proportions (uncheck \"Present data to GLA in exact proportions\" in the Options menu).",
            T.UI.Boxes[0].Text);
        EXPECT_FALSE(w.L.LearningInProgress);
        // Without exact proportions the same data run.
        w.L.Controls.mnuExactProportions = false;
        EXPECT_EQ(GradualRunOutcome::Completed, w.Run());
        CloseGradualLearnerFiles(T.State, w.L);
    }
}

TEST_F(GradualRunDriver, ExitEnablesTheComputeButtons) {
    T.UI.Events.clear();
    LearnerExit(T.State);
    // The whole list is compared, so leaving the window must cause this one event and no other.
    EXPECT_EQ((std::vector<std::string>{"EnableComputeButtons true"}), T.UI.Events);
}

// A window that is handed the data and left without a run, or whose run cannot write its report
// (a full disk), leaves the earlier results as they were, and the window and the program go on.
TEST_F(GradualRunDriver, AWindowLeftWithoutARunOrAFailedRunKeepsTheEarlierResults) {
    // Each round takes the same earlier results through three stages: a window left without a run,
    // a run that fails on a full disk, and a run that succeeds.
    for (Kind kind : {Kind::GLA, Kind::NoisyHarmonicGrammar}) {
        HeadlessLearnerWindow& w = WindowOf(kind);
        CreateAFolderForOutputFiles(T.State.File, T.UI, T.State.SupportContact);
        // The snapshot is taken before the hand-over, so the comparisons below also catch a change
        // made by merely opening the result files.
        const auto earlier = WriteEarlierResults(T.State.File);

        ComputeRanking(kind);
        LearnerExit(T.State);
        CloseGradualLearnerFiles(T.State, w.L);
        EXPECT_EQ(earlier, ResultFilesSnapshot(T.State.File)) << "left without a run";

        T.UI.Boxes.clear();
        ComputeRanking(kind);
        // A failing run may show more than one box, so all are answered with their default and
        // only the last one is checked for its text.
        T.UI.AnswerAllWithDefault();
        {
            // The full disk lasts until the end of this block. It has to be over before the later
            // run, which must be able to write.
            FullDisk full(0);
            EXPECT_EQ(GradualRunOutcome::Failed, w.Run());
        }
        T.UI.AnswerAllWithDefault(false);
        ASSERT_FALSE(T.UI.Boxes.empty());
        EXPECT_NE(std::string::npos, T.UI.Boxes.back().Text.find("Disk full")) << T.UI.Boxes.back().Text;
        EXPECT_EQ(earlier, ResultFilesSnapshot(T.State.File)) << "failed run";
        // The main window must stay usable after the failure, or no further computation could be
        // started.
        EXPECT_TRUE(T.UI.ComputeButtonsEnabled);
        // The next hand-over opens the result files again, so whatever is still open for this
        // window is closed first.
        CloseGradualLearnerFiles(T.State, w.L);
        EXPECT_EQ(0, OpenFileCount());

        // The next run writes its results in full.
        ComputeRanking(kind);
        EXPECT_EQ(GradualRunOutcome::Completed, w.Run());
        EXPECT_NE(std::string::npos, Html().find("</BODY>"));
        EXPECT_EQ(0, OpenFileCount());
    }
}

}  // namespace
}  // namespace kestov::testing::gradualwindows
