// The learner windows' option switches: custom schedule and exact proportions, the a priori
// rankings switch mirrored in the main window, and the toggles that set program-wide settings.
#include <gtest/gtest.h>

#include <filesystem>

#include "learners/gradual/GradualWindowTestSupport.h"
#include "learners/gradual/LearnerOptions.h"

namespace kestov::testing::gradualwindows {
namespace {

using Kind = LearnerKind;

// Both learner windows get the data set before each test, so the click handlers work on windows
// whose boxes already hold values.
class GradualRunOptions : public GradualWindowTest {
  protected:
    // The settings come before the two calls of Main, because Main fills the boxes from them. 250
    // and 1000 are the values the tests expect back once a placeholder is gone.
    void SetUp() override {
        T.State.Settings.NumberOfCycles = 250;
        T.State.Settings.CyclesToTest = 1000;
        GLAWindow.Main(T.State.Data, 0, 0, 0);
        NHGWindow.Main(T.State.Data, 0, 0, 0);
    }
};

// The clicks go custom on, exact on, custom on, custom off, exact off. The order shows the
// one-sided rule: exact proportions clear a custom schedule, while a custom schedule leaves exact
// proportions alone.
TEST_F(GradualRunOptions, ExactProportionsSwitchTheCustomScheduleOffButNotTheOtherWayRound) {
    GradualLearner& l = GLAWindow.L;
    mnuUseCustomLearningSchedule_Click(T.State, l);
    EXPECT_TRUE(l.CustomLearningScheduleInEffect);
    EXPECT_TRUE(l.Controls.lblCustomLearningSchedule);
    EXPECT_EQ("Customized learning schedule in effect", l.Controls.lblCustomLearningScheduleCaption);
    // With a custom schedule in effect the box holds this placeholder instead of a number.
    EXPECT_EQ("(cust.)", l.Controls.txtUpperPlasticity);

    mnuExactProportions_Click(T.State, l);
    EXPECT_TRUE(l.Controls.mnuExactProportions);
    EXPECT_TRUE(l.Controls.lblExact);
    EXPECT_TRUE(T.State.Settings.ExactProportions);
    EXPECT_FALSE(l.CustomLearningScheduleInEffect);
    EXPECT_FALSE(l.Controls.mnuUseCustomLearningSchedule);
    EXPECT_FALSE(l.Controls.lblCustomLearningSchedule);
    // The placeholders give way to numbers again: 250 and 1000 come from SetUp, while 2 and 0.002
    // are values the fixture does not set.
    EXPECT_EQ("250", l.Controls.txtNumberOfCycles);
    EXPECT_EQ("2", l.Controls.txtUpperPlasticity);
    EXPECT_EQ("0.002", l.Controls.txtLowerPlasticity);
    EXPECT_EQ("1000", l.Controls.txtTimesToTestGrammar);

    // Exact proportions on, then the custom schedule: both stay on.
    mnuUseCustomLearningSchedule_Click(T.State, l);
    EXPECT_TRUE(l.Controls.mnuExactProportions);
    EXPECT_TRUE(l.Controls.mnuUseCustomLearningSchedule);

    // Off again: the label goes and the boxes show the settings.
    mnuUseCustomLearningSchedule_Click(T.State, l);
    EXPECT_FALSE(l.CustomLearningScheduleInEffect);
    EXPECT_FALSE(l.Controls.lblCustomLearningSchedule);
    EXPECT_EQ("250", l.Controls.txtNumberOfCycles);
    mnuExactProportions_Click(T.State, l);
    EXPECT_FALSE(l.Controls.mnuExactProportions);
    EXPECT_FALSE(l.Controls.lblExact);
    EXPECT_FALSE(T.State.Settings.ExactProportions);
}

// Both learners first try without the file and are refused, then the GLA window goes on with the
// file present, and off again after it is removed.
TEST_F(GradualRunOptions, APrioriRankingsNeedTheirFileAndTurnOnTheMainWindowsItemToo) {
    for (Kind kind : {Kind::GLA, Kind::NoisyHarmonicGrammar}) {
        HeadlessLearnerWindow& w = WindowOf(kind);
        T.UI.Answer(MsgBoxResult::OK);
        mnuDoGLAWithAPrioriRankings_Click(T.State, w.L, w.W);
        // The boxes of both rounds pile up in one list, so the newest entry is the one this click
        // showed.
        const RecordedBox& box = T.UI.Boxes.back();
        EXPECT_EQ(
            "I can't use a priori rankings until you make a file that specifies them.  You can do this by "
            "selecting "
            "\"Make a file for a priori rankings\" from the \"A priori rankings\" menu.",
            box.Text);
        EXPECT_EQ(kind == Kind::GLA ? MsgBoxIcon::Exclamation : MsgBoxIcon::None, box.Icon);
        EXPECT_FALSE(w.L.Controls.mnuDoGLAWithAPrioriRankings);
        EXPECT_FALSE(w.W.lblAPrioriRankings);
        // A refused click must leave the program-wide option off too, or the main window would
        // show a constraint that no file backs.
        EXPECT_FALSE(T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings);
    }
    std::filesystem::create_directories(T.State.File.OutputFolder);
    // The table names the constraints but marks no pair. That is enough to turn the switch on, so
    // the click depends on the file being there and not on a ranking in it.
    WriteBytes(T.State.File.OutputFolder + "CodaAPriori.txt", "\t*Coda\tMax\tDep\r\n*Coda\r\nMax\r\nDep\r\n");
    // The refusals above left their boxes in the list, so the check is that the count does not
    // grow, not that it is zero.
    const size_t boxes = T.UI.Boxes.size();
    mnuDoGLAWithAPrioriRankings_Click(T.State, GLAWindow.L, GLAWindow.W);
    EXPECT_EQ(boxes, T.UI.Boxes.size());
    EXPECT_TRUE(GLAWindow.L.Controls.mnuDoGLAWithAPrioriRankings);
    EXPECT_TRUE(GLAWindow.W.lblAPrioriRankings);
    EXPECT_TRUE(T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings);
    EXPECT_TRUE(HasEvent("SetMenuChecked mnuConstrainAlgorithmsByAPrioriRankings true"));
    // Off needs no file.
    std::filesystem::remove(T.State.File.OutputFolder + "CodaAPriori.txt");
    mnuDoGLAWithAPrioriRankings_Click(T.State, GLAWindow.L, GLAWindow.W);
    EXPECT_FALSE(GLAWindow.L.Controls.mnuDoGLAWithAPrioriRankings);
    EXPECT_FALSE(T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings);
    EXPECT_TRUE(HasEvent("SetMenuChecked mnuConstrainAlgorithmsByAPrioriRankings false"));
}

// The two outcomes are independent: the file cannot be made and a box says so, yet the window's
// item, its label and the main window's option all end up on.
TEST_F(GradualRunOptions, MakingTheAPrioriFileWithoutTheInputFileStillTurnsAPrioriRankingsOn) {
    std::filesystem::remove(T.Folder.Path() + "Coda.txt");
    T.UI.Answer(MsgBoxResult::OK);
    mnuEditAprioriRankings_Click(T.State, NHGWindow.L, NHGWindow.W);
    ASSERT_EQ(1u, T.UI.Boxes.size());
    // A position of zero means the message starts with this sentence; what follows it is left
    // open.
    EXPECT_EQ(0u, T.UI.Boxes[0].Text.find(
                      "I can't make an a priori rankings file, because I can't find the input file."));
    EXPECT_TRUE(NHGWindow.L.Controls.mnuDoGLAWithAPrioriRankings);
    EXPECT_TRUE(NHGWindow.W.lblAPrioriRankings);
    EXPECT_TRUE(T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings);
}

TEST_F(GradualRunOptions, ToggleItemsTurnOverAndTheSharedOnesSetTheirSettings) {
    GradualLearner& l = GLAWindow.L;
    mnuIncludeTableaux_Click(T.State, l);
    EXPECT_FALSE(l.Controls.mnuIncludeTableaux);
    EXPECT_FALSE(T.State.Settings.IncludeTableauxInGLAOutput);
    // The other window shows it at its next hand-over.
    NHGWindow.Main(T.State.Data, 0, 0, 0);
    // The click changed the GLA window and the shared setting, and the second window picks the
    // value up from that setting when Main runs.
    EXPECT_FALSE(NHGWindow.L.Controls.mnuIncludeTableaux);

    mnuMagri_Click(T.State, l);
    EXPECT_TRUE(l.Controls.mnuMagri);
    EXPECT_TRUE(T.State.Settings.UseMagriUpdateRule);
    mnuMagri_Click(T.State, l);
    EXPECT_FALSE(T.State.Settings.UseMagriUpdateRule);

    // These four handlers get the learner without the program state, so their check marks belong
    // to this window and have no setting to verify.
    mnuGenerateHistory_Click(l);
    mnuFullHistory_Click(l);
    mnuPairwiseRankingProbabilities_Click(l);
    mnuTestWugOnly_Click(l);
    EXPECT_TRUE(l.Controls.mnuGenerateHistory);
    EXPECT_TRUE(l.Controls.mnuFullHistory);
    EXPECT_TRUE(l.Controls.mnuPairwiseRankingProbabilities);
    EXPECT_TRUE(l.Controls.mnuTestWugOnly);
    mnuFullHistory_Click(l);
    EXPECT_FALSE(l.Controls.mnuFullHistory);
}

}  // namespace
}  // namespace kestov::testing::gradualwindows
