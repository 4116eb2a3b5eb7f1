// The initial-value modes, the initial rankings file and its editing, and the separate-values
// window's logic, on both learner windows.
#include <gtest/gtest.h>

#include <filesystem>

#include "learners/gradual/GradualWindowTestSupport.h"
#include "learners/gradual/InitialValues.h"
#include "platform/Launcher.h"

namespace kestov::testing::gradualwindows {
namespace {

using Kind = LearnerKind;

// A launcher that records the programs started and starts none.
class RecordingLauncher : public Launcher {
  public:
    // Gives the same fixed result for each call, so the caller goes on as after a real start. Both
    // lists grow together in one call: Programs[i] and Arguments[i] belong to the same start.
    StartResult Start(const std::string& program, const std::vector<std::string>& arguments) override {
        Programs.push_back(program);
        Arguments.push_back(arguments);
        return StartResult{42, 0};
    }
    // The returned optional is filled, so a caller that waits for the process finds it ended at
    // the first poll instead of waiting on.
    std::optional<ProcessEnd> Poll(ProcessHandle) override { return ProcessEnd{}; }
    void Release(ProcessHandle) override {}
    std::vector<std::string> Programs;
    std::vector<std::vector<std::string>> Arguments;
};

class InitialValuesTest : public GradualWindowTest {
  protected:
    // Runs after the fixture's constructor has put the data set in the state, and hands that data
    // to both windows. A test that later replaces T.State.Data must hand it over again, as the
    // last test does through ComputeRanking.
    void SetUp() override {
        GLAWindow.Main(T.State.Data, 0, 0, 0);
        NHGWindow.Main(T.State.Data, 0, 0, 0);
    }
};

// The mode is one setting shared by both learners, while the menu items and the label belong to
// each window. Mode 1 comes last in the table, so each window must also take down the label that
// mode 4 put up.
TEST_F(InitialValuesTest, SelectingAModeChecksItsItemAloneAndNamesItInTheLabel) {
    struct Case {
        Kind kind;
        long mode;
        std::string caption;
    };
    const std::vector<Case> cases = {
        {Kind::GLA, 2, "Separate initial rankings for Markedness and Faithfulness"},
        {Kind::NoisyHarmonicGrammar, 2, "Separate initial weights for Markedness and Faithfulness"},
        {Kind::GLA, 3, "Using customized initial ranking values from file"},
        {Kind::NoisyHarmonicGrammar, 3, "Using customized initial weights from file"},
        {Kind::GLA, 4, "Using result of previous run as initial ranking values"},
        {Kind::NoisyHarmonicGrammar, 4, "Using result of previous run as initial weights"},
        {Kind::GLA, 1, ""},
        {Kind::NoisyHarmonicGrammar, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        HeadlessLearnerWindow& w = WindowOf(c.kind);
        SelectInitialRankingMode(T.State, w.L, w.W, c.mode);
        EXPECT_EQ(c.mode, T.State.Settings.InitialRankingMode);
        // Each line compares an item with its own mode number, so one pass checks both the item
        // that is on and the three that are off: with mode 3 the third comparison expects true and
        // the others false.
        EXPECT_EQ(c.mode == 1, w.W.mnuUseDefaultInitialRankingValues);
        EXPECT_EQ(c.mode == 2, w.W.mnuUseSeparateMarkFaithInitialRankings);
        EXPECT_EQ(c.mode == 3, w.W.mnuUseFullyCustomizedInitialRankingValues);
        EXPECT_EQ(c.mode == 4, w.W.mnuUsePreviousResultsAsInitialRankingValues);
        EXPECT_EQ(c.mode != 1, w.W.lblCustomRank);
        // In mode 1 the label is off, so its caption is left unchecked and the table holds an
        // empty text for it.
        if (c.mode != 1) {
            EXPECT_EQ(c.caption, w.W.lblCustomRankCaption);
        }
    }
}

TEST_F(InitialValuesTest, ThePreviousRunModeNeedsTheMostRecentValuesFileOfItsLearner) {
    for (Kind kind : {Kind::GLA, Kind::NoisyHarmonicGrammar}) {
        HeadlessLearnerWindow& w = WindowOf(kind);
        // Starts from mode 1, so that the checks at the end of the loop show that a refused click
        // changes neither the setting nor the checked item.
        SelectInitialRankingMode(T.State, w.L, w.W, 1);
        // The reply must be queued before the click, because the box comes up and is answered
        // inside that call.
        T.UI.Answer(MsgBoxResult::OK);
        mnuUsePreviousResultsAsInitialRankingValues_Click(T.State, w.L, w.W);
        ASSERT_FALSE(T.UI.Boxes.empty());
        const RecordedBox& box = T.UI.Boxes.back();
        if (kind == Kind::GLA) {
            EXPECT_EQ("Sorry, I can't find the file that stores the ranking values from the previous run.",
                      box.Text);
            EXPECT_EQ(MsgBoxIcon::Exclamation, box.Icon);
        } else {
            EXPECT_EQ("Sorry, I can't find the file that stores the weights from the previous run.",
                      box.Text);
            EXPECT_EQ(MsgBoxIcon::None, box.Icon);
        }
        EXPECT_EQ(1, T.State.Settings.InitialRankingMode);
        EXPECT_TRUE(w.W.mnuUseDefaultInitialRankingValues);
    }
    // The Noisy HG window starts from the weights file that the maximum entropy learner also writes.
    std::filesystem::create_directories(T.State.File.OutputFolder);
    WriteBytes(T.State.File.OutputFolder + "CodaMostRecentWeights.txt", "*Coda\t 1 \r\n");
    // Boxes from the loop above are still in the list, so the later checks count from here: no new
    // box for the Noisy HG click, then exactly one for the GLA click.
    const size_t boxes = T.UI.Boxes.size();
    mnuUsePreviousResultsAsInitialRankingValues_Click(T.State, NHGWindow.L, NHGWindow.W);
    EXPECT_EQ(boxes, T.UI.Boxes.size());
    EXPECT_EQ(4, T.State.Settings.InitialRankingMode);
    EXPECT_TRUE(NHGWindow.W.mnuUsePreviousResultsAsInitialRankingValues);
    // The GLA window still lacks its own file.
    T.UI.Answer(MsgBoxResult::OK);
    mnuUsePreviousResultsAsInitialRankingValues_Click(T.State, GLAWindow.L, GLAWindow.W);
    EXPECT_EQ(boxes + 1, T.UI.Boxes.size());
}

TEST_F(InitialValuesTest, EditingMakesTheFileWithOneLinePerConstraintAndOpensItInTheSpreadsheetProgram) {
    RecordingLauncher launcher;
    // Declared after the launcher, so it is destroyed first and never outlives the launcher it
    // refers to.
    ScopedProgramLauncher scoped(launcher);
    T.State.SpreadsheetProgramLocation = T.Folder.Path() + "calc";
    WriteBytes(T.State.SpreadsheetProgramLocation, "");
    HeadlessLearnerWindow& w = NHGWindow;
    // Hidden beforehand, so that the visibility check below can only pass if the click itself
    // shows the item.
    w.W.mnuUseFullyCustomizedInitialRankingValuesVisible = false;
    mnuFullyCustomizedInitialRankingValues_Click(T.State, w.L, w.W);

    const std::string path = T.State.File.OutputFolder + "CodaInitialRankings.txt";
    // The Noisy HG window's file holds 100 too, although its default weights are 0.
    EXPECT_EQ("*Coda\t100\r\nMax\t100\r\nDep\t100\r\n", ReadBytes(path));
    EXPECT_TRUE(w.W.mnuUseFullyCustomizedInitialRankingValuesVisible);
    EXPECT_TRUE(w.W.mnuUseFullyCustomizedInitialRankingValues);
    EXPECT_EQ("Using customized initial weights from file", w.W.lblCustomRankCaption);
    EXPECT_EQ(3, T.State.Settings.InitialRankingMode);
    ASSERT_EQ(1u, launcher.Programs.size());
    EXPECT_EQ(T.State.SpreadsheetProgramLocation, launcher.Programs[0]);
    EXPECT_EQ(std::vector<std::string>{path}, launcher.Arguments[0]);

    // An existing file is opened unchanged.
    WriteBytes(path, "*Coda\t7\r\n");
    // Called for the GLA learner on the file the Noisy HG window made, so both learners use one
    // file name. A rewritten file would hold three lines again instead of the single 7; the
    // program is still started a second time.
    EXPECT_TRUE(MakeFileForFullyCustomizedInitialRankingValues(T.State, GLAWindow.L));
    EXPECT_EQ("*Coda\t7\r\n", ReadBytes(path));
    EXPECT_EQ(2u, launcher.Programs.size());
}

TEST_F(InitialValuesTest, SeparateValuesOKStoresTheNumbersAndSelectsModeTwoInTheOpenerOnly) {
    InitialRankingsForm form;
    OpenInitialRankingsForm(T.State, form, false);
    EXPECT_EQ("Kestov 2.5 - Customize Initial Rankings or Weights", form.Caption);
    EXPECT_EQ("100", form.txtMark);
    EXPECT_EQ(100, form.DefaultMarkednessValue);
    EXPECT_EQ(100, form.DefaultFaithfulnessValue);

    // Letters in one box: the message, nothing stored, the window stays.
    form.txtMark = "1.5";
    form.txtFaith = "abc";
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(InitialRankingsForm_OK(T.State, form, &NHGWindow.L, &NHGWindow.W));
    EXPECT_EQ("You must enter a number in each box.", T.UI.Boxes.back().Text);
    EXPECT_EQ(MsgBoxIcon::Exclamation, T.UI.Boxes.back().Icon);
    EXPECT_FALSE(T.State.Settings.SeparateMarkFaithValuesGiven);
    EXPECT_EQ(1, T.State.Settings.InitialRankingMode);

    // A lone minus sign passes and reads as 0.
    form.txtFaith = "-";
    EXPECT_TRUE(InitialRankingsForm_OK(T.State, form, &NHGWindow.L, &NHGWindow.W));
    EXPECT_TRUE(T.State.Settings.SeparateMarkFaithValuesGiven);
    EXPECT_EQ(1.5, T.State.Settings.InitialMarkednessValue);
    EXPECT_EQ(0, T.State.Settings.InitialFaithfulnessValue);
    EXPECT_EQ(2, T.State.Settings.InitialRankingMode);
    EXPECT_TRUE(NHGWindow.W.mnuUseSeparateMarkFaithInitialRankingsVisible);
    EXPECT_TRUE(NHGWindow.W.mnuUseSeparateMarkFaithInitialRankings);
    EXPECT_FALSE(NHGWindow.W.mnuUseDefaultInitialRankingValues);
    EXPECT_TRUE(NHGWindow.W.lblCustomRank);
    // This caption names both rankings and weights, unlike the one SelectInitialRankingMode gives
    // the Noisy HG window for the same mode 2.
    EXPECT_EQ("Separate initial rankings or weights for Markedness and Faithfulness",
              NHGWindow.W.lblCustomRankCaption);
    // The other window is not touched.
    EXPECT_FALSE(GLAWindow.W.mnuUseSeparateMarkFaithInitialRankingsVisible);
    EXPECT_TRUE(GLAWindow.W.mnuUseDefaultInitialRankingValues);

    // Opened again: the stored values; Revert puts the defaults back.
    OpenInitialRankingsForm(T.State, form, false);
    // The boxes are filled from the stored numbers, not from what was typed: the lone minus sign
    // comes back as 0. The defaults stay at 100 beside them, which is what Revert needs to give
    // 100 and not 1.5.
    EXPECT_EQ("1.5", form.txtMark);
    EXPECT_EQ("0", form.txtFaith);
    EXPECT_EQ(100, form.DefaultMarkednessValue);
    InitialRankingsForm_RevertMark(form);
    InitialRankingsForm_RevertFaith(form);
    EXPECT_EQ("100", form.txtMark);
    EXPECT_EQ("100", form.txtFaith);

    // OK after the opener has gone: the values and the mode are stored all the same.
    form.txtMark = "80";
    // With null for the learner and the controls there is no window to update, so only the state
    // can be checked afterwards.
    EXPECT_TRUE(InitialRankingsForm_OK(T.State, form, nullptr, nullptr));
    EXPECT_EQ(80, T.State.Settings.InitialMarkednessValue);
    EXPECT_EQ(2, T.State.Settings.InitialRankingMode);
}

// BuildDataSet sizes the Faithfulness array but sets no entry in it, so the split into the two
// kinds is made after the data is built. The values 60 and 40 differ, so swapped kinds would show.
TEST_F(InitialValuesTest, ModeTwoStartsFaithfulnessAndMarkednessConstraintsFromTheirValues) {
    T.State.Data = BuildDataSet({"*Coda", "Max"}, {{"/pat/", {{"pa", 3, {0, 1}}, {"pat", 1, {1, 0}}}}});
    ComputeRanking(Kind::GLA);
    HeadlessLearnerWindow& w = GLAWindow;
    InitialRankingsForm form;
    OpenInitialRankingsForm(T.State, form, false);
    form.txtMark = "60";
    form.txtFaith = "40";
    ASSERT_TRUE(InitialRankingsForm_OK(T.State, form, &w.L, &w.W));
    // The number of cycles stands both in the settings and in the window's text box, so both are
    // set to 0 before the run.
    T.State.Settings.NumberOfCycles = 0;
    w.L.Controls.txtNumberOfCycles = "0";
    EXPECT_EQ(GradualRunOutcome::Completed, w.Run());
    // Constraints count from 1: *Coda is the first and gets the markedness value 60, Max the
    // second with the faithfulness value 40. The learner can still be read here, because a
    // completed run closes its files and clears Loaded but does not reset it until the next Main.
    EXPECT_EQ(60, w.L.InitialRankingValue(1));
    EXPECT_EQ(40, w.L.InitialRankingValue(2));
}

}  // namespace
}  // namespace kestov::testing::gradualwindows
