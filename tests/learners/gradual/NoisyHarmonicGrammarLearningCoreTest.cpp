// Noisy Harmonic Grammar: one noisy evaluation under each noise option (sign checks, zero cells,
// late noise, ties), the weight update with and without negative weights, and learning a grammar.
#include <gtest/gtest.h>

#include "learners/gradual/EvaluationTables.h"
#include "learners/gradual/GradualLearnerTestSupport.h"
#include "learners/gradual/GrammarTest.h"
#include "learners/gradual/LearnerPreparation.h"
#include "learners/gradual/NoisyHarmonicGrammarLearningCore.h"

namespace kestov::testing::gradual {
namespace {

// One noisy evaluation of the form, over tables made for it alone.
long GenerateAForm(KestovState& state, GradualLearner& l, long MyFormIndex) {
    const EvaluationTables tables(l);
    return NoisyEvaluation(l, tables).GenerateAForm(state, l, MyFormIndex);
}

class NoisyHGTest : public GradualLearnerTest {
  protected:
    GradualLearner& Learner(const std::vector<LearnerCandidate>& candidates,
                            const std::vector<std::string>& names = {"A", "B"}) {
        GradualLearner& l = Make(LearnerKind::NoisyHarmonicGrammar, names, {Form("in", candidates)});
        InstallWinnerAsRival(l);
        FrequencyThresholds(l);
        return l;
    }
    void OneStage(GradualLearner& l, long trials, double p) {
        l.NumberOfLearningStages = 1;
        l.StageTrials.ReDim(1);
        l.StagePlastMark.ReDim(1);
        l.StagePlastFaith.ReDim(1);
        l.StageTrials(1) = trials;
        l.StagePlastMark(1) = l.StagePlastFaith(1) = p;
        l.LearningInProgress = true;
        State().Settings.ReportingFrequency = 200;
    }
    // How often each candidate comes out of `n` evaluations.
    std::vector<long> Outputs(GradualLearner& l, long n) {
        std::vector<long> counts(static_cast<size_t>(l.NumberOfRivals(1)) + 1);
        for (long i = 0; i < n; ++i) counts[static_cast<size_t>(GenerateAForm(State(), l, 1))] += 1;
        return counts;
    }
};

TEST_F(NoisyHGTest, NoiseByConstraintBeforeMultiplicationChecksEveryNoisyWeight) {
    GradualLearner& l = Learner({Cand("w", 1, {0, 1}), Cand("r", 1, {1, 0})});
    l.Weight(1) = -50;  // noisy weight always below 0: set to 0 before it multiplies
    l.Weight(2) = 10;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(GenerateAForm(State(), l, 1), 1);
    EXPECT_EQ(l.NegativeWeightChances, 200);
    EXPECT_EQ(l.NegativeWeightCount, 100);
    EXPECT_EQ(l.NumberOfComparisons, 200);
    EXPECT_EQ(l.TieWindow, 0.00001);
}

TEST_F(NoisyHGTest, NegativeNoisyWeightsStayWhenAllowed) {
    GradualLearner& l = Learner({Cand("w", 1, {0, 1}), Cand("r", 1, {1, 0})});
    l.Controls.chkNegativeWeightsOK = true;
    l.Weight(1) = -50;
    l.Weight(2) = 10;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(GenerateAForm(State(), l, 1), 1);  // r: harmony about -50
    EXPECT_EQ(l.NegativeWeightCount, 100);
}

TEST_F(NoisyHGTest, AfterMultiplicationByCellWithoutZeroCellsACleanCandidateHasHarmonyZero) {
    // w has no violation (harmony exactly 0); r's cell is 0.5 + noise, below 0 only now and then.
    GradualLearner& l = Learner({Cand("w", 1, {0, 0}), Cand("r", 1, {1, 0})});
    l.Controls.chkNoiseAppliesToTableauCells = true;
    l.Controls.chkNoiseIsAddedAfterMultiplication = true;
    l.Weight(1) = 0.5;
    const std::vector<long> counts = Outputs(l, 2000);
    // r wins only when its cell is below 0, and negative cells are set to 0 and then tie with w.
    EXPECT_EQ(l.NegativeWeightChances, 2000 * 4);  // every cell, zero cells too
    EXPECT_GT(l.NegativeWeightCount, 0);
    EXPECT_NEAR(counts[1] / 2000.0, 0.31 / 2, 0.04);  // P(0.5 + z < 0) = 0.31, then half of the ties
    EXPECT_EQ(l.NumberOfTies, l.NegativeWeightCount);
}

// Noisy weights beyond 2^100, where single-precision products may overflow: the harmonies are the
// double-precision sums rounded after every addition. w: -(the largest single) + 2^128 = 2^104, less
// 2^104: 0, where single precision would make 2^108 * 2^20 infinite; r: about 100.
TEST_F(NoisyHGTest, WeightsTooLargeForSingleSumsAreSummedInDoublePrecision) {
    GradualLearner& l =
        Learner({Cand("w", 1, {1, 1L << 20, 1, 0}), Cand("r", 1, {0, 0, 0, 1})}, {"A", "B", "C", "D"});
    l.Controls.chkNegativeWeightsOK = true;
    l.Weight(1) = -0x1.fffffep127;
    l.Weight(2) = 0x1p108;
    l.Weight(3) = -0x1p104;
    l.Weight(4) = 100;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(GenerateAForm(State(), l, 1), 0) << i;
    EXPECT_EQ(l.NegativeWeightCount, 200);
}

// The same weights among nine constraints, wherever they stand: each of them, not only the first of
// a few taken together, sends the harmonies to double precision.
TEST_F(NoisyHGTest, WeightsTooLargeForSingleSumsAreFoundAtEveryConstraint) {
    const std::vector<std::string> names = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    for (long from = 1; from <= 6; ++from) {
        std::vector<long> w(9, 0), r(9, 0);
        w[static_cast<size_t>(from - 1)] = 1;
        w[static_cast<size_t>(from)] = 1L << 20;
        w[static_cast<size_t>(from + 1)] = 1;
        r[static_cast<size_t>(from + 2)] = 1;
        GradualLearner& l = Learner({Cand("w", 1, w), Cand("r", 1, r)}, names);
        l.Controls.chkNegativeWeightsOK = true;
        for (long k = 1; k <= 9; ++k) l.Weight(k) = 100;
        l.Weight(from) = -0x1.fffffep127;
        l.Weight(from + 1) = 0x1p108;
        l.Weight(from + 2) = -0x1p104;
        for (int i = 0; i < 20; ++i) ASSERT_EQ(GenerateAForm(State(), l, 1), 0) << from << ", " << i;
        EXPECT_EQ(l.NegativeWeightCount, 40) << from;
    }
}

TEST_F(NoisyHGTest, IdenticalCandidatesTieAndShareTheOutputs) {
    for (bool afterMultiplication : {false, true}) {
        GradualLearner& l = Learner({Cand("w", 1, {1, 0}), Cand("r", 1, {1, 0}), Cand("s", 1, {3, 3})});
        l.Controls.chkNoiseIsAddedAfterMultiplication = afterMultiplication;
        l.Weight(1) = 5;
        l.Weight(2) = 5;
        const std::vector<long> counts = Outputs(l, 4000);
        EXPECT_EQ(counts[2], 0);
        EXPECT_NEAR(counts[0] / 4000.0, 0.5, 0.04);
        EXPECT_EQ(l.NumberOfTies, 4000);
    }
}

TEST_F(NoisyHGTest, LateNoiseAddsOneDeviatePerCandidateAndChecksNoSign) {
    GradualLearner& l = Learner({Cand("w", 1, {1, 0}), Cand("r", 1, {0, 1})});
    l.Controls.chkLateNoise = true;
    l.Weight(1) = -3;
    l.Weight(2) = 0;
    const std::vector<long> counts = Outputs(l, 1000);
    // Per-constraint noisy weights are still drawn and counted before multiplication.
    EXPECT_EQ(l.NegativeWeightChances, 2000);
    // w: -3 + z, r: 0 + z; P(w lower) = Phi(3 / sqrt 2) = 0.983.
    EXPECT_NEAR(counts[0] / 1000.0, 0.983, 0.02);
}

// w violates B twice and r violates A twice: when r is generated, d(A) = +2 and d(B) = -2, so with
// plasticity 0.1 A rises by 0.2 and B, at 0.1, falls to 0 (or to -0.1 when negative weights are
// allowed). The first seed whose one trial makes that learning error is used.
TEST_F(NoisyHGTest, UpdateChangesByViolationDifferenceTimesPlasticity) {
    for (bool negativeOK : {false, true}) {
        bool learned = false;
        for (std::uint64_t seed = 1; seed <= 100 && !learned; ++seed) {
            T.TheRandom.Seed(seed);
            GradualLearner& l = Learner({Cand("w", 1, {0, 2}), Cand("r", 0, {2, 0})});
            l.Controls.chkNegativeWeightsOK = negativeOK;
            l.Weight(1) = 0;
            l.Weight(2) = 0.1;
            OneStage(l, 1, 0.1);
            l.Controls.mnuFullHistory = true;
            l.FullHistoryFile = 9;
            Files().OpenForOutput(9, Out("FullHistory.xls"));
            NoisyHarmonicGrammarCore(State(), l);
            const std::string row = Contents(9, Out("FullHistory.xls"));
            if (l.Weight(1) == 0) {
                EXPECT_EQ(row, "");
                continue;
            }
            learned = true;
            EXPECT_NEAR(l.Weight(1), 0.2, 1e-15);
            EXPECT_DOUBLE_EQ(l.Weight(2), negativeOK ? -0.1 : 0);
            EXPECT_GT(l.NegativeWeightCount, 0);
            EXPECT_EQ(row,
                      negativeOK ? "r\tw\t .2 \t .2 \t-.2 \t-.1 \r\n" : "r\tw\t .2 \t .2 \t-.2 \t 0 \r\n");
        }
        EXPECT_TRUE(learned);
    }
}

TEST_F(NoisyHGTest, APrioriUpdateAdjustsAfterEveryChange) {
    GradualLearner& l = Learner({Cand("w", 1, {0, 1}), Cand("r", 0, {1, 0})});
    State().Data.APrioriRankingsTable.ReDim(2, 2);
    State().Data.APrioriRankingsTable(2, 1) = true;  // B over A by 3
    l.APrioriRankingsInEffect = true;
    l.APrioriMargin = 3;
    l.Weight(1) = 0;
    l.Weight(2) = 1000;  // r (violating A) always has the lower harmony
    OneStage(l, 1, 1);
    l.Controls.mnuFullHistory = true;
    l.FullHistoryFile = 9;
    Files().OpenForOutput(9, Out("FullHistory.xls"));
    NoisyHarmonicGrammarCore(State(), l);
    EXPECT_EQ(l.Weight(1), 1);
    EXPECT_EQ(l.Weight(2), 999);
    EXPECT_EQ(Contents(9, Out("FullHistory.xls")), CrLf({"r\tw\t\t 1 \t 1 \t\t", "r\tw\t\t\t\t-1 \t 999 "}));
}

TEST_F(NoisyHGTest, LearnsACategoricalGrammar) {
    GradualLearner& l = Make(
        LearnerKind::NoisyHarmonicGrammar, {"*Coda", "Max", "Dep"},
        {Form("pat", {Cand("pa", 1, {0, 1, 0}), Cand("pat", 0, {1, 0, 0}), Cand("pata", 0, {0, 0, 1})})});
    l.Controls.txtNumberOfCycles = "10000";
    l.Controls.txtUpperPlasticity = "1";
    l.Controls.txtLowerPlasticity = "0.01";
    State().Settings.ReportingFrequency = 200;
    ASSERT_TRUE(NoisyHarmonicGrammarPreliminaries(State(), l));
    l.LearningInProgress = true;
    NoisyHarmonicGrammarCore(State(), l);
    EXPECT_GT(l.Weight(1) - l.Weight(2), 2);
    EXPECT_GT(l.Weight(3) - l.Weight(2), 2);
    const long comparisons = l.NumberOfComparisons;
    EXPECT_LT(NHGTestGrammar(State(), l, false, 2000), 0.01);
    EXPECT_EQ(l.NumberOfComparisons, comparisons + 2000 * 3);  // the test counts on
    EXPECT_GE(l.GeneratedProportion(1, 0), 0.95);
}

}  // namespace
}  // namespace kestov::testing::gradual
