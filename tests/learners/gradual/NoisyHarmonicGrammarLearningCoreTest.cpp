// Noisy Harmonic Grammar: one noisy evaluation under each noise option (sign checks, zero cells,
// late noise, ties), the weight update with and without negative weights, and learning a grammar.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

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

// One evaluation's best candidate and ties against the comparison in candidate order written out,
// over one to five candidates, each violating a constraint of its own once, so that its harmony is
// that constraint's noisy weight (or NaN, where an infinite or NaN weight meets no violation):
// harmonies apart by the tie window, twice the window and their last-bit neighbours, infinite, NaN,
// at 10^8 and beyond 10^9 (where the comparison finds no candidate better than its start), and noisy
// weights set back to 0. Up to four candidates, the quick evaluation
// gives the same.
TEST_F(NoisyHGTest, AnEvaluationFindsTheBestAndTheTiesOfTheComparisonInCandidateOrder) {
    const float window = 0.00001f;
    const float base = 3.0f;
    std::vector<float> palette = {base,
                                  base + window,
                                  base + 2 * window,
                                  std::nextafter(base + 2 * window, 10.0f),
                                  std::nextafter(base + 2 * window, 0.0f),
                                  base + 0.5f * window,
                                  base + 4 * window,
                                  std::nextafter(base, 10.0f),
                                  base + 1,
                                  1.0e8f,
                                  2.0e8f,
                                  1.0e9f,
                                  1.5e9f,
                                  -1.0f,
                                  std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 random(44);
    for (int trial = 0; trial < 3000; ++trial) {
        const long nc = 1 + trial % 5;
        std::vector<std::string> names;
        std::vector<LearnerCandidate> candidates;
        for (long c = 0; c < nc; ++c) {
            names.push_back("C" + std::to_string(c + 1));
            std::vector<long> v(static_cast<size_t>(nc), 0);
            v[static_cast<size_t>(c)] = 1;
            candidates.push_back(Cand("c" + std::to_string(c), 1, v));
        }
        GradualLearner& l = Learner(candidates, names);
        for (long k = 1; k <= nc; ++k) l.Weight(k) = 0;
        std::vector<double> deviate(static_cast<size_t>(nc));
        std::vector<float> noisy(static_cast<size_t>(nc)), H(static_cast<size_t>(nc), 0.0f);
        for (long k = 0; k < nc; ++k) {
            const float value = palette[std::uniform_int_distribution<size_t>(0, palette.size() - 1)(random)];
            deviate[static_cast<size_t>(k)] = value;
            noisy[static_cast<size_t>(k)] = value < 0 ? 0.0f : value;
        }
        // Constraint by constraint, 0 violations included (an infinite or NaN weight times 0 is NaN).
        for (long c = 0; c < nc; ++c)
            for (long k = 0; k < nc; ++k)
                H[static_cast<size_t>(c)] =
                    H[static_cast<size_t>(c)] + noisy[static_cast<size_t>(k)] * (c == k ? 1.0f : 0.0f);
        // The comparison written out.
        float B = 1.0e9f;
        long best = 0;
        std::vector<long> tied;
        for (long c = 0; c < nc; ++c) {
            const float D = B - H[static_cast<size_t>(c)];
            if (D > window) {
                best = c;
                B = H[static_cast<size_t>(c)];
                tied = {c};
            } else if (D > -window) {
                tied.push_back(c);
            }
        }
        const EvaluationTables tables(l);
        NoisyEvaluation evaluation(l, tables);
        for (const bool quick : {false, true}) {
            if (quick && !evaluation.FourAtOnce(l, 1)) continue;
            const long got = quick ? evaluation.EvaluateFour(l, 1, deviate.data())
                                   : evaluation.Evaluate(l, 1, deviate.data());
            const std::string what = "trial " + std::to_string(trial) + (quick ? " quick" : "");
            ASSERT_EQ(evaluation.Tied(), tied.size() > 1) << what;
            if (!evaluation.Tied()) {
                ASSERT_EQ(got, best) << what;
                continue;
            }
            std::vector<long> chosen;
            for (size_t i = 0; i < tied.size(); ++i)
                chosen.push_back(evaluation.TiedCandidate((static_cast<double>(i) + 0.5) /
                                                          static_cast<double>(tied.size())));
            ASSERT_EQ(chosen, tied) << what;
        }
        if (nc <= 4) {
            ASSERT_TRUE(evaluation.FourAtOnce(l, 1)) << trial;
        }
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
