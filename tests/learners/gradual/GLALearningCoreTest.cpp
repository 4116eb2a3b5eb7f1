// The GLA learning core: one learning step with known noise (plain, Magri, a priori), the report
// step and the history file, the exact-proportion walk, the cancel, and learning a categorical grammar.
#include <gtest/gtest.h>

#include <algorithm>

#include "learners/gradual/GLALearningCore.h"
#include "learners/gradual/GradualLearnerTestSupport.h"
#include "learners/gradual/GrammarTest.h"
#include "learners/gradual/LearnerPreparation.h"
#include "learners/gradual/LearningSchedule.h"

namespace kestov::testing::gradual {
namespace {

// Runs the learning core on tiny data sets whose outcome can be worked out by hand. Tests build a
// learner with Step or Make, adjust its stages, controls or clock, call GLACore, and then read
// ranking values, token counts, window reports and history files. Candidates, thresholds and stage
// arrays have to be in place before that call. The yield handler OnDoEvents is the way into a
// running loop: through it tests move the clock, cancel the run or click menu items between
// trials.
class GLACoreTest : public GradualLearnerTest {
  protected:
    // One stage of `trials` trials, plasticity p for both classes, noise 0: the selection points are
    // the ranking values, so every trial is known.
    void OneStage(GradualLearner& l, long trials, double p, double noise = 0) {
        l.NumberOfLearningStages = 1;
        for (auto* a : {&l.StagePlastMark, &l.StagePlastFaith, &l.StageNoiseMark, &l.StageNoiseFaith})
            a->ReDim(1);
        l.StageTrials.ReDim(1);
        l.StageTrials(1) = trials;
        l.StagePlastMark(1) = l.StagePlastFaith(1) = p;
        l.StageNoiseMark(1) = l.StageNoiseFaith(1) = noise;
        l.TotalLearningCycles = trials;
    }
    // The heard winner w against the rival r, which the top constraint A prefers; all values 100.
    GradualLearner& Step(const std::vector<long>& winner, const std::vector<long>& rival) {
        // Both violation lists need four entries, one for each name. With frequencies 1 and 0, w
        // is the form heard in every trial.
        const std::vector<std::string> names = {"A", "B", "C", "D"};
        GradualLearner& l =
            Make(LearnerKind::GLA, names, {Form("in", {Cand("w", 1, winner), Cand("r", 0, rival)})});
        InstallWinnerAsRival(l);
        FrequencyThresholds(l);
        for (long k = 1; k <= 4; ++k) l.RankingValue(k) = 100;
        OneStage(l, 1, 0.5);
        // Clearing this flag is how a run is cancelled, so it has to be set before the core
        // starts.
        l.LearningInProgress = true;
        State().Settings.ReportingFrequency = 200;
        return l;
    }
    void OpenFullHistory(GradualLearner& l) {
        l.Controls.mnuFullHistory = true;
        l.FullHistoryFile = 9;
        Files().OpenForOutput(9, Out("FullHistory.xls"));
    }
    // Reading closes channel 9, so call this after the run; another run has to open the file
    // again.
    std::string FullHistory() { return Contents(9, Out("FullHistory.xls")); }
};

TEST_F(GLACoreTest, PlainUpdatePromotesAndDemotesByThePlasticity) {
    // At equal values and without noise A decides first, so r is generated while w is heard. A,
    // violated by w, drops by 0.5 and B, violated by r, rises by 0.5; C and D do not tell the two
    // apart.
    GradualLearner& l = Step({1, 0, 0, 0}, {0, 1, 0, 0});
    OpenFullHistory(l);
    GLACore(State(), l);
    EXPECT_EQ(l.RankingValue(1), 99.5);
    EXPECT_EQ(l.RankingValue(2), 100.5);
    EXPECT_EQ(l.RankingValue(3), 100);  // never moved: exactly its initial value
    EXPECT_EQ(l.LearningTokens(1, 0), 1);
    // Both changes share one row: generated form, heard form, then change and new value for A and
    // for B, with empty cells for C and D. Numbers below 1 have no leading zero.
    EXPECT_EQ(FullHistory(), "r\tw\t-.5\t 99.5 \t .5 \t 100.5 \t\t\t\t\r\n");
}

TEST_F(GLACoreTest, MagriThreeAgainstOnePromotesByThreeHalves) {
    GradualLearner& l = Step({1, 1, 1, 0}, {0, 0, 0, 1});
    l.Controls.mnuMagri = true;
    GLACore(State(), l);
    // The promotion factor is the number of demoted constraints over one more than the number of
    // promoted ones: 3 / (1 + 1) = 1.5, times plasticity 0.5 gives 0.75. Demotion keeps the full
    // plasticity.
    EXPECT_EQ(l.RankingValue(4), 100 + 0.5 * 3 / 2);
    for (long k = 1; k <= 3; ++k) EXPECT_EQ(l.RankingValue(k), 99.5);
}

TEST_F(GLACoreTest, MagriOneAgainstThreePromotesByAQuarter) {
    GradualLearner& l = Step({1, 0, 0, 0}, {0, 1, 1, 1});
    l.Controls.mnuMagri = true;
    GLACore(State(), l);
    EXPECT_EQ(l.RankingValue(1), 99.5);
    // One constraint is demoted and three are promoted, so each rises by 0.5 * 1 / (3 + 1) =
    // 0.125. The function checked below returns the factor 0.25, before the plasticity is applied.
    for (long k = 2; k <= 4; ++k) EXPECT_EQ(l.RankingValue(k), 100.125);
    EXPECT_DOUBLE_EQ(MagriPromotionAmount(l, 1, 1, 0), 0.25);
}

TEST_F(GLACoreTest, APrioriUpdateWritesARowPerChangeBeforeItsAdjustment) {
    GradualLearner& l = Step({1, 0, 0, 0}, {0, 1, 0, 0});
    // A must stay 20 above C.
    State().Data.APrioriRankingsTable.ReDim(4, 4);
    // The row index is the constraint that must be higher, the column index the lower one: A over
    // C.
    State().Data.APrioriRankingsTable(1, 3) = true;
    l.APrioriRankingsInEffect = true;
    // With margin 0, C may equal A but not exceed it. A drops to 99.5, so C, still at 100, has to
    // come down by 0.5 as well.
    l.APrioriMargin = 0;
    OpenFullHistory(l);
    GLACore(State(), l);
    EXPECT_EQ(l.RankingValue(1), 99.5);
    EXPECT_EQ(l.RankingValue(3), 99.5);  // lowered with A
    // Here each change has its own row, unlike the plain update: A's demotion, the adjustment of C
    // that it forces, then B's promotion.
    EXPECT_EQ(FullHistory(),
              CrLf({"r\tw\t\t-.5 \t 99.5 \t\t\t\t\t\t", "Apriori\tA >> C\t\t\t\t\t\t-0.500\t99.500\t\t",
                    "r\tw\t\t\t\t .5 \t 100.5 \t\t\t\t"}));
}

// The heard winner loses only when B (98) outranks A (100); every such error writes a row.
TEST_F(GLACoreTest, NoiseOfTheStageDecidesHowOftenTheRankingFlips) {
    for (double noise : {0.0, 2.0}) {
        GradualLearner& l = Step({0, 1, 0, 0}, {1, 0, 0, 0});
        l.RankingValue(2) = 98;
        // Plasticity 0 keeps the gap between A and B at 2 for all 400 trials, so the chance of an
        // error is the same in each of them.
        OneStage(l, 400, 0, noise);
        OpenFullHistory(l);
        GLACore(State(), l);
        EXPECT_EQ(l.RankingValue(1), 100);  // plasticity 0: no value moves
        const std::string rows = FullHistory();
        const long errors = static_cast<long>(std::count(rows.begin(), rows.end(), '\n'));
        // Without noise a gap of 2 cannot flip. With noise the tolerance 0.07 is a little over
        // three standard errors of a share in 400 trials, since sqrt(0.24 * 0.76 / 400) is about
        // 0.021.
        if (noise == 0) {
            EXPECT_EQ(errors, 0);
        } else {
            // P(B above A) = Phi(-2 / (2 sqrt 2)) = 0.24 with deviates of standard deviation 2.
            EXPECT_NEAR(errors / 400.0, 0.24, 0.07);
        }
    }
}

TEST_F(GLACoreTest, ReportsEveryKTrialsAcrossStages) {
    GradualLearner& l = Step({1, 0, 0, 0}, {1, 0, 0, 0});
    l.NumberOfLearningStages = 2;
    for (auto* a : {&l.StagePlastMark, &l.StagePlastFaith, &l.StageNoiseMark, &l.StageNoiseFaith}) {
        a->ReDim(2);
        (*a)(1) = 1;
        (*a)(2) = 0.25;
    }
    // Trials 1 to 4 belong to the first stage and 5 to 10 to the second, so the report at 3 shows
    // plasticity 1 and those at 6 and 9 show 0.25. TotalLearningCycles is still 1 from Step; the
    // stage trials decide how long the run is.
    l.StageTrials.ReDim(2);
    l.StageTrials(1) = 4;
    l.StageTrials(2) = 6;
    State().Settings.ReportingFrequency = 3;
    l.Controls.mnuGenerateHistory = true;
    l.HistoryFile = 8;
    Files().OpenForOutput(8, Out("History.xls"));
    // Each yield moves the clock by more than the two seconds required between window reports, so
    // none is held back.
    T.UI.OnDoEvents = [&] { T.TheClock.Seconds += 2.5; };
    GLACore(State(), l);
    EXPECT_EQ(T.UI.DoEventsCalls, 3);
    EXPECT_EQ(Window.Reports, (std::vector<long>{0, 3, 6, 9}));
    EXPECT_EQ(Window.ReportedPlasticity, (std::vector<double>{1, 1, 0.25, 0.25}));
    // One row per yield, at trials 3, 6 and 9; the starting state gets no row. The two candidates
    // have equal violations, so no value moves.
    EXPECT_EQ(Contents(8, Out("History.xls")),
              CrLf({"100.000\t100.000\t100.000\t100.000\t", "100.000\t100.000\t100.000\t100.000\t",
                    "100.000\t100.000\t100.000\t100.000\t"}));
}

TEST_F(GLACoreTest, ReportsOnlyEveryTwoSecondsAndZeroFrequencyBecomes200) {
    GradualLearner& l = Step({1, 0, 0, 0}, {1, 0, 0, 0});
    // With the frequency replaced by 200, 450 trials yield at 200 and 400, hence two calls.
    OneStage(l, 450, 1);
    State().Settings.ReportingFrequency = 0;
    GLACore(State(), l);
    EXPECT_EQ(State().Settings.ReportingFrequency, 200);
    EXPECT_EQ(T.UI.DoEventsCalls, 2);
    EXPECT_EQ(Window.Reports, std::vector<long>{0});  // the fixed clock never moves on by 2 seconds
}

TEST_F(GLACoreTest, NoStagesShowsTheStartingStateOnly) {
    GradualLearner& l = Step({1, 0, 0, 0}, {0, 1, 0, 0});
    // The arrays still hold the one stage set by Step, but the count of 0 rules: a single trial
    // would have moved A to 99.5.
    l.NumberOfLearningStages = 0;
    GLACore(State(), l);
    EXPECT_EQ(Window.Reports, std::vector<long>{0});
    EXPECT_EQ(l.RankingValue(1), 100);
}

TEST_F(GLACoreTest, ExactProportionsPresentEveryTokenOncePerPass) {
    GradualLearner& l =
        Make(LearnerKind::GLA, {"A"},
             {Form("in", {Cand("w", 4, {0}), Cand("r", 3, {0}), Cand("s", 2, {0}), Cand("t", 1, {0})})});
    InstallWinnerAsRival(l);
    FrequencyThresholds(l);
    l.Controls.mnuExactProportions = true;
    FormDataPresentationArray(State(), l);
    ASSERT_EQ(l.DataPresentationCount, 10);
    // The frequencies 4, 3, 2 and 1 make a list of 10 tokens, so 20 trials are exactly two passes
    // and each count is twice its frequency, whatever the order within a pass.
    OneStage(l, 20, 0);
    l.LearningInProgress = true;
    GLACore(State(), l);
    EXPECT_EQ(l.LearningTokens(1, 0), 8);
    EXPECT_EQ(l.LearningTokens(1, 1), 6);
    EXPECT_EQ(l.LearningTokens(1, 2), 4);
    EXPECT_EQ(l.LearningTokens(1, 3), 2);
}

TEST_F(GLACoreTest, CancelKeepsTheLearnedValuesAndTheElapsedTime) {
    GradualLearner& l = Step({1, 0, 0, 0}, {0, 1, 0, 0});
    OneStage(l, 100, 0.5);
    State().Settings.ReportingFrequency = 5;
    l.LearningStart = T.TheClock.Monotonic;
    // The first yield comes after trial 5 and stops the run there, leaving five tokens and 7
    // seconds. A keeps the 99.5 it got from the error in trial 1.
    T.UI.OnDoEvents = [&] {
        l.LearningInProgress = false;
        T.TheClock.Monotonic += 7;
    };
    GLACore(State(), l);
    EXPECT_EQ(l.LearningTokens(1, 0), 5);
    EXPECT_EQ(l.LearningTime, 7);
    EXPECT_NE(l.RankingValue(1), 100);
}

// Menu items clicked during a yield take no effect before the next run: no walk through a token
// list left from other data, no writing to a history file the preparation did not open.
TEST_F(GLACoreTest, MenuClicksDuringLearningWaitForTheNextRun) {
    GradualLearner& l = Step({1, 0, 0, 0}, {0, 1, 0, 0});
    OneStage(l, 20, 0.5);
    State().Settings.ReportingFrequency = 5;
    // A stale list whose first entry, 99 and 7, fits nothing in data with one form and two
    // candidates. The clicks come at the first yield, so trials 6 to 20 run with the flags set and
    // must still count w each time.
    l.DataPresentationArray.ReDim(3);
    l.DataPresentationArray(1) = {99, 7};
    l.DataPresentationCount = 3;
    T.UI.OnDoEvents = [&] {
        l.Controls.mnuExactProportions = true;
        l.Controls.mnuGenerateHistory = true;
        l.Controls.mnuFullHistory = true;
    };
    GLACore(State(), l);
    EXPECT_EQ(l.LearningTokens(1, 0), 20);
    EXPECT_TRUE(Files().OpenNumbers().empty());
}

TEST_F(GLACoreTest, RunAcrossMidnightKeepsCountingTime) {
    GradualLearner& l = Step({1, 0, 0, 0}, {1, 0, 0, 0});
    OneStage(l, 10, 0.5);
    State().Settings.ReportingFrequency = 5;
    T.TheClock.Seconds = 86399;
    l.LearningStart = T.TheClock.Monotonic;
    // From 86399 to 2.5 past midnight is 3.5 seconds; a plain difference would be negative and
    // hold back the report at trial 5. At trial 10 the handler sets the same times again, so no
    // further report is due.
    T.UI.OnDoEvents = [&] {
        T.TheClock.Seconds = 2.5;  // past midnight
        T.TheClock.Monotonic = l.LearningStart + 3.5;
    };
    GLACore(State(), l);
    EXPECT_EQ(Window.Reports, (std::vector<long>{0, 5}));
    EXPECT_FLOAT_EQ(l.LearningTime, 3.5);
}

// Learns /pat/ -> [pa] with the default schedule; the grammar test then generates the winner.
TEST_F(GLACoreTest, LearnsACategoricalGrammar) {
    // "pa" violates Max, "pat" *Coda and "pata" Dep, so "pa" wins only if both *Coda and Dep
    // outrank Max.
    GradualLearner& l =
        Make(LearnerKind::GLA, {"*Coda", "Max", "Dep"},
             {Form("pat", {Cand("pa", 1, {0, 1, 0}), Cand("pat", 0, {1, 0, 0}), Cand("pata", 0, {0, 0, 1})}),
              Form("ta", {Cand("ta", 1, {0, 0, 0}), Cand("a", 0, {0, 1, 0})})});
    l.Controls.txtNumberOfCycles = "10000";
    l.Controls.txtUpperPlasticity = "2";
    l.Controls.txtLowerPlasticity = "0.002";
    State().Settings.ReportingFrequency = 200;
    ASSERT_TRUE(GLAPreliminaries(State(), l));
    l.LearningInProgress = true;
    GLACore(State(), l);
    // With deviates of standard deviation 2 on each value, a gap of 8 flips with probability
    // Phi(-8 / 2.83), about 0.002. Two such gaps keep "pa" above the 0.99 asked for below.
    EXPECT_GT(l.RankingValue(1) - l.RankingValue(2), 8);
    EXPECT_GT(l.RankingValue(3) - l.RankingValue(2), 8);
    const double error = GLATestGrammar(State(), l, l.RankingValue, false, 2000);
    EXPECT_LT(error, 0.001);
    EXPECT_GE(l.GeneratedProportion(1, 0), 0.99);
    // "ta" violates nothing, so it wins under any ranking and the share is exactly 1.
    EXPECT_EQ(l.GeneratedProportion(2, 0), 1);
}

}  // namespace
}  // namespace kestov::testing::gradual
