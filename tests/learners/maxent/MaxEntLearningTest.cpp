// Learning by iterative scaling: the preparation, the probabilities, the objective and its
// gradient, convergence to weights known in closed form, the limits, cancelling, and data whose
// harmonies leave the range of the plain exponential.
#include <gtest/gtest.h>

#include <cmath>

#include "learners/maxent/MaxEntLearning.h"
#include "learners/maxent/MaxEntRun.h"
#include "learners/maxent/MaxEntTestSupport.h"

namespace kestov::testing {
namespace {

// One form, frequencies 3 and 1, one constraint violated once by the second candidate.
DataSet ThreeToOne() { return MakeDataSet({"C"}, {{"/a/", {{"a", 3, {0}}, {"b", 1, {1}}}}}); }

// Two forms whose maximum-likelihood weights are known: the second form gives
// p(d)/p(c) = exp(-w1) = 1/2, the first p(b)/p(a) = exp(w1 - w2) = 1/3, so w1 = ln 2, w2 = ln 6.
DataSet ClosedForm() {
    return MakeDataSet({"One", "Two"}, {{"/x/", {{"a", 3, {1, 0}}, {"b", 1, {0, 1}}}},
                                        {"/y/", {{"c", 2, {0, 0}}, {"d", 1, {1, 0}}}}});
}

// Prepares a run as the Run button does, with the limits of the boxes.
void Prepare(MaxEntFixture& fx, long cycles, double minimum = 0, double maximum = 50) {
    fx.T.State.Settings.NumberOfCycles = cycles;
    fx.Session.WeightMinimum = minimum;
    fx.Session.WeightMaximum = maximum;
    ReDimWorkingArrays(fx.Session);
    MaxEntPreliminaries(fx.T.State, fx.Session);
    fx.Session.LearningInProgress = true;
}

TEST(MaxEntLearning, PreliminariesInstallWinnersAndCountObservations) {
    MaxEntFixture fx(MakeDataSet({"A", "B", "C"}, {{"/p/", {{"w", 2, {1, 0, 0}}, {"r", 6, {0, 2, 0}}}},
                                                   {"/q/", {{"v", 0, {0, 0, 1}}, {"s", 0, {3, 1, 0}}}}}));
    Prepare(fx, 0);
    MaxEntSession& s = fx.Session;
    EXPECT_EQ("w", s.Rival(1, 0));
    EXPECT_EQ(2, s.Frequency(1, 0));
    EXPECT_EQ(6, s.Frequency(1, 1));
    EXPECT_EQ(1, s.RivalViolations(1, 0, 1));
    EXPECT_DOUBLE_EQ(0.25, s.ObservedRivalProportions(1, 0));
    EXPECT_DOUBLE_EQ(0.75, s.ObservedRivalProportions(1, 1));
    // A form whose frequencies are all 0 has proportions 0 and no weight in the totals.
    EXPECT_EQ(0, s.ObservedRivalProportions(2, 0));
    EXPECT_EQ(0, s.ObservedRivalProportions(2, 1));
    EXPECT_EQ(8, s.TotalFrequency);
    EXPECT_EQ(2, s.ObservedViolations(1));
    EXPECT_EQ(12, s.ObservedViolations(2));
    EXPECT_EQ(0, s.ObservedViolations(3));
    // Start weights: 1, and the upper limit for a constraint the data never violate.
    EXPECT_EQ(1, s.Weight(1));
    EXPECT_EQ(1, s.Weight(2));
    EXPECT_EQ(50, s.Weight(3));
    // The candidate "s" has 3 + 1 violations.
    EXPECT_EQ(4, s.SlowingFactor);
}

TEST(MaxEntLearning, FirstCycleAndTenCyclesOfTheThreeToOneForm) {
    MaxEntFixture fx(ThreeToOne());
    Prepare(fx, 1);
    MaxEntSession& s = fx.Session;
    CalculateExpectedViolations(s);
    EXPECT_NEAR(4 * std::exp(-1.0) / (1 + std::exp(-1.0)), s.ExpectedViolations(1), 1e-12);
    EXPECT_NEAR(1.0757, s.ExpectedViolations(1), 1e-4);

    fx.Controls.DecimalPlaces = "3";
    s.TmpFile = s.DocFile = s.HTMFile = 0;  // the printout after the loop writes nowhere
    MaxEntCore(fx.T.State, s, fx.Controls);
    const double E = 4 * std::exp(-1.0) / (1 + std::exp(-1.0));
    EXPECT_NEAR(1 - std::log(1 / E), s.Weight(1), 1e-12);
    EXPECT_NEAR(1.0730, s.Weight(1), 1e-4);

    Prepare(fx, 10);
    s.TmpFile = s.DocFile = s.HTMFile = 0;
    MaxEntCore(fx.T.State, s, fx.Controls);
    EXPECT_NEAR(1.09861, s.Weight(1), 5e-6);
    EXPECT_NEAR(0.75, s.PredictedRivalProportions(1, 0), 1e-4);
}

TEST(MaxEntLearning, ConvergesToTheClosedFormWeights) {
    MaxEntFixture fx(ClosedForm());
    Prepare(fx, 3000);
    MaxEntSession& s = fx.Session;
    s.TmpFile = s.DocFile = s.HTMFile = 0;
    MaxEntCore(fx.T.State, s, fx.Controls);
    EXPECT_NEAR(std::log(2.0), s.Weight(1), 1e-6);
    EXPECT_NEAR(std::log(6.0), s.Weight(2), 1e-6);
    CalculateExpectedViolations(s);
    for (long k = 1; k <= 2; ++k) EXPECT_NEAR(s.ObservedViolations(k), s.ExpectedViolations(k), 1e-6);
    // The log probability of the data at its maximum, from the closed form.
    const double expected = 3 * std::log(0.75) + std::log(0.25) + 2 * std::log(2.0 / 3) + std::log(1.0 / 3);
    EXPECT_NEAR(expected, ObjectiveFunction(s), 1e-9);
}

TEST(MaxEntLearning, GradientOfTheLogProbabilityIsExpectedMinusObserved) {
    MaxEntFixture fx(MakeDataSet({"A", "B", "C"},
                                 {{"/p/", {{"w", 2, {1, 0, 2}}, {"r", 5, {0, 2, 0}}, {"t", 1, {1, 1, 1}}}},
                                  {"/q/", {{"v", 4, {0, 0, 1}}, {"s", 3, {3, 1, 0}}}}}));
    Prepare(fx, 0);
    MaxEntSession& s = fx.Session;
    s.Weight(1) = 0.7;
    s.Weight(2) = 1.9;
    s.Weight(3) = 0.2;
    CalculateExpectedViolations(s);
    for (long k = 1; k <= 3; ++k) {
        const double h = 1e-6;
        Array1<double> up = s.Weight, down = s.Weight;
        up(k) += h;
        down(k) -= h;
        const double numeric = (LogProbabilityOfData(s, up) - LogProbabilityOfData(s, down)) / (2 * h);
        EXPECT_NEAR(s.ExpectedViolations(k) - s.ObservedViolations(k), numeric, 1e-5) << "constraint " << k;
    }
    EXPECT_NEAR(std::pow(s.ExpectedViolations(1) - s.ObservedViolations(1), 2) +
                    std::pow(s.ExpectedViolations(2) - s.ObservedViolations(2), 2) +
                    std::pow(s.ExpectedViolations(3) - s.ObservedViolations(3), 2),
                Slope(s, s.ExpectedViolations, s.ObservedViolations), 1e-12);
}

TEST(MaxEntLearning, WeightsStayWithinTheLimits) {
    struct Case {
        double Minimum, Maximum;
    };
    // The closed-form optimum (ln 2, ln 6) lies outside every box but the last.
    for (Case limits : {Case{0, 1}, Case{1.0, 1.5}, Case{-3, 0.5}, Case{0, 50}}) {
        MaxEntFixture fx(ClosedForm());
        Prepare(fx, 250, limits.Minimum, limits.Maximum);
        MaxEntSession& s = fx.Session;
        s.TmpFile = s.DocFile = s.HTMFile = 0;
        MaxEntCore(fx.T.State, s, fx.Controls);
        for (long k = 1; k <= 2; ++k) {
            EXPECT_GE(s.Weight(k), limits.Minimum);
            EXPECT_LE(s.Weight(k), limits.Maximum);
        }
    }
}

TEST(MaxEntLearning, NegativeLowerLimitLetsWeightsBecomeNegative) {
    // The violating candidate is the more frequent one: its constraint's best weight is ln(1/3).
    MaxEntFixture fx(MakeDataSet({"C"}, {{"/a/", {{"a", 1, {0}}, {"b", 3, {1}}}}}));
    Prepare(fx, 200, -10, 10);
    MaxEntSession& s = fx.Session;
    s.TmpFile = s.DocFile = s.HTMFile = 0;
    MaxEntCore(fx.T.State, s, fx.Controls);
    EXPECT_NEAR(-std::log(3.0), s.Weight(1), 1e-6);
}

TEST(MaxEntLearning, LowerLimitAboveUpperLimitGivesTheUpperLimit) {
    MaxEntFixture fx(ClosedForm());
    Prepare(fx, 1, 5, 2);
    MaxEntSession& s = fx.Session;
    s.TmpFile = s.DocFile = s.HTMFile = 0;
    MaxEntCore(fx.T.State, s, fx.Controls);
    EXPECT_EQ(2, s.Weight(1));
    EXPECT_EQ(2, s.Weight(2));
}

TEST(MaxEntLearning, ConstraintViolatedOnlyByUnseenCandidatesKeepsTheUpperLimit) {
    MaxEntFixture fx(
        MakeDataSet({"Seen", "Unseen"}, {{"/a/", {{"a", 3, {0, 0}}, {"b", 1, {1, 0}}, {"c", 0, {0, 1}}}}}));
    Prepare(fx, 300, 0, 20);
    MaxEntSession& s = fx.Session;
    s.TmpFile = s.DocFile = s.HTMFile = 0;
    MaxEntCore(fx.T.State, s, fx.Controls);
    EXPECT_EQ(20, s.Weight(2));
}

TEST(MaxEntLearning, ZeroCyclesKeepTheStartWeights) {
    for (long cycles : {0L, -5L}) {
        MaxEntFixture fx(ClosedForm());
        Prepare(fx, cycles, 0, 7);
        MaxEntSession& s = fx.Session;
        s.TmpFile = s.DocFile = s.HTMFile = 0;
        MaxEntCore(fx.T.State, s, fx.Controls);
        EXPECT_EQ(1, s.Weight(1));
        EXPECT_EQ(1, s.Weight(2));
        EXPECT_EQ(0, fx.T.UI.DoEventsCalls);
    }
}

TEST(MaxEntLearning, ProgressEveryHundredCyclesAndCancelSeenAtTheNextCycle) {
    MaxEntFixture fx(ClosedForm());
    Prepare(fx, 1000);
    MaxEntSession& s = fx.Session;
    // A Cancel pressed during the second yield (after cycle 200).
    fx.T.UI.OnDoEvents = [&] {
        if (fx.T.UI.DoEventsCalls == 2) s.LearningInProgress = false;
    };
    s.TmpFile = s.DocFile = s.HTMFile = 0;
    MaxEntCore(fx.T.State, s, fx.Controls);
    EXPECT_EQ(2, fx.T.UI.DoEventsCalls);
    ASSERT_FALSE(fx.Controls.Progress.empty());
    EXPECT_EQ("Completed learning cycle # 200 ", fx.Controls.Progress[0]);

    // The weights are those of exactly 200 cycles.
    MaxEntFixture again(ClosedForm());
    Prepare(again, 200);
    again.Session.TmpFile = again.Session.DocFile = again.Session.HTMFile = 0;
    MaxEntCore(again.T.State, again.Session, again.Controls);
    EXPECT_EQ(again.Session.Weight(1), s.Weight(1));
    EXPECT_EQ(again.Session.Weight(2), s.Weight(2));
}

TEST(MaxEntLearning, SafeExpGivesZeroForResultsTooLargeForADouble) {
    EXPECT_DOUBLE_EQ(std::exp(1.0), SafeExp(1));
    EXPECT_EQ(0, SafeExp(800));
    EXPECT_EQ(0, SafeExp(-800));
    EXPECT_GT(SafeExp(709), 1e307);
}

TEST(MaxEntLearning, HugeHarmoniesStillGiveTrueProbabilities) {
    // Every harmony is far above 745, where exp(-H) is 0: the shares follow the differences.
    MaxEntFixture fx(MakeDataSet({"A", "B"}, {{"/a/", {{"a", 1, {1000, 0}}, {"b", 1, {1000, 1}}}}}));
    Prepare(fx, 0);
    MaxEntSession& s = fx.Session;
    s.Weight(1) = 50;
    s.Weight(2) = 1;
    CalculatePredictedRivalProportions(s);
    EXPECT_NEAR(1 / (1 + std::exp(-1.0)), s.PredictedRivalProportions(1, 0), 1e-12);
    EXPECT_NEAR(std::exp(-1.0) / (1 + std::exp(-1.0)), s.PredictedRivalProportions(1, 1), 1e-12);
    const double logProbability = LogProbabilityOfData(s, s.Weight);
    EXPECT_NEAR(std::log(1 / (1 + std::exp(-1.0))) + std::log(std::exp(-1.0) / (1 + std::exp(-1.0))),
                logProbability, 1e-9);
}

TEST(MaxEntLearning, NegativeHarmoniesBeyondTheExponentialRangeStayFinite) {
    // With a negative lower limit, 20 violations at weight -40 give H = -800: exp(800) overflows.
    MaxEntFixture fx(MakeDataSet({"A"}, {{"/a/", {{"a", 1, {0}}, {"b", 2, {20}}}}}));
    Prepare(fx, 6000, -40, 10);
    MaxEntSession& s = fx.Session;
    s.TmpFile = s.DocFile = s.HTMFile = 0;
    s.Weight(1) = -40;
    CalculatePredictedRivalProportions(s);
    EXPECT_EQ(0, s.PredictedRivalProportions(1, 0));
    EXPECT_EQ(1, s.PredictedRivalProportions(1, 1));
    EXPECT_TRUE(std::isfinite(LogProbabilityOfData(s, s.Weight)));
    // The score the tableaux show is too large for a double, and says so.
    EXPECT_TRUE(std::isinf(s.ExponentiatedScores(1, 1)));
    EXPECT_EQ(1, s.ExponentiatedScores(1, 0));
    MaxEntCore(fx.T.State, s, fx.Controls);
    // The learned weight makes b twice as likely as a: 20 w = -ln 2.
    EXPECT_NEAR(-std::log(2.0) / 20, s.Weight(1), 1e-5);
    EXPECT_TRUE(std::isfinite(ObjectiveFunction(s)));
}

TEST(MaxEntLearning, NoExpectedViolationsSendsTheWeightToTheLowerLimit) {
    // The violator's share underflows to 0 at the start weights, so E = 0 while O > 0.
    MaxEntFixture fx(MakeDataSet({"A", "B"}, {{"/a/", {{"a", 1, {0, 0}}, {"b", 1, {0, 900}}}}}));
    Prepare(fx, 1, 0, 50);
    MaxEntSession& s = fx.Session;
    s.TmpFile = s.DocFile = s.HTMFile = 0;
    MaxEntCore(fx.T.State, s, fx.Controls);
    EXPECT_EQ(0, s.Weight(2));
    EXPECT_TRUE(std::isfinite(s.Weight(2)));
}

TEST(MaxEntLearning, PreliminariesOfDataWithZeroTotalFrequencyFailWithTheirMessage) {
    MaxEntFixture fx(MakeDataSet({"A"}, {{"/a/", {{"a", 0, {0}}, {"b", 0, {1}}}}}));
    fx.T.UI.Answer(MsgBoxResult::OK);
    ReDimWorkingArrays(fx.Session);
    EXPECT_FALSE(MaxEntPreliminaries(fx.T.State, fx.Session));
    ASSERT_EQ(1u, fx.T.UI.Boxes.size());
    EXPECT_EQ(0u, fx.T.UI.Boxes[0].Text.find("Sorry, but the total frequency of forms in your data is zero"));
    EXPECT_EQ(3u, fx.T.Files.OpenNumbers().size());
}

}  // namespace
}  // namespace kestov::testing
