// The grammar test: proportions, error, active constraints, the progress lines and yields, the
// section "Matchup to Input Frequencies" and the tabbed rows of both learners byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "learners/gradual/EvaluationTables.h"
#include "learners/gradual/GaussianNoise.h"
#include "learners/gradual/GradualLearnerTestSupport.h"
#include "learners/gradual/GrammarTest.h"
#include "learners/gradual/LearnerPreparation.h"
#include "learners/gradual/NoisyHarmonicGrammarLearningCore.h"
#include "learners/gradual/OneAtATimeGaussian.h"

namespace kestov::testing::gradual {
namespace {

class GrammarTestTest : public GradualLearnerTest {
  protected:
    // A over B far apart: w (violating B) always wins /in/; /x/ has only its winner.
    GradualLearner& Learner(LearnerKind kind) {
        GradualLearner& l = Make(
            kind, {"A", "B"},
            {Form("in", {Cand("w", 3, {0, 1}), Cand("r", 1, {1, 0})}), Form("x", {Cand("xx", 2, {0, 0})})});
        InstallWinnerAsRival(l);
        l.Values()(1) = 1000;
        l.Values()(2) = 0;
        l.LearningTokens(1, 0) = 30;
        l.LearningTokens(1, 1) = 10;
        l.LearningInProgress = true;
        return l;
    }
    double Test(GradualLearner& l, bool print, long cycles) {
        return l.IsGLA() ? GLATestGrammar(State(), l, l.RankingValue, print, cycles)
                         : NHGTestGrammar(State(), l, print, cycles);
    }
    void OpenTabbed(GradualLearner& l) {
        l.TabbedOutputFile = 4;
        Files().OpenForOutput(4, Out("TabbedOutput.txt"));
    }
};

TEST_F(GrammarTestTest, ProportionsErrorAndActiveConstraints) {
    for (LearnerKind kind : {LearnerKind::GLA, LearnerKind::NoisyHarmonicGrammar}) {
        GradualLearner& l = Learner(kind);
        const double error = Test(l, false, 8);
        EXPECT_DOUBLE_EQ(error, 0.25 * 0.25 * 2);
        EXPECT_EQ(l.GeneratedProportion(1, 0), 1);
        EXPECT_EQ(l.GeneratedProportion(1, 1), 0);
        EXPECT_EQ(l.GeneratedProportion(2, 0), 1);
        EXPECT_EQ(l.NumberOfCandidatesTested, 3);
        if (kind == LearnerKind::GLA) {
            EXPECT_TRUE(l.Active(1));
            EXPECT_FALSE(l.Active(2));
        }
        EXPECT_TRUE(Window.AllProgress.empty());  // nothing shown without printing
    }
}

// Eight constraints ranked alike give a new order nearly every trial, so the test runs through
// several full tallies of orders; what it counts must be what each trial's own order outputs. On
// each constraint one candidate of each form has no violation, so the top constraint picks it.
TEST_F(GrammarTestTest, GLAManyDifferentOrdersCountAsEachTrialsOwn) {
    const long N = 8, cycles = 12000;
    std::vector<std::string> names;
    for (long k = 1; k <= N; ++k) names.push_back("C" + std::to_string(k));
    std::vector<LearnerForm> forms;
    for (long f = 0; f < 3; ++f) {
        std::vector<LearnerCandidate> candidates;
        for (long c = 0; c < 5; ++c) {
            std::vector<long> v(N);
            for (long k = 0; k < N; ++k) v[k] = (k + c + f) % 5 == 0 ? 0 : 1 + (c * k + f) % 2;
            candidates.push_back(Cand("c" + std::to_string(c), 1, v));
        }
        forms.push_back(Form("i" + std::to_string(f), candidates));
    }
    GradualLearner& l = Make(LearnerKind::GLA, names, forms);
    InstallWinnerAsRival(l);
    for (long k = 1; k <= N; ++k) l.RankingValue(k) = 100;
    l.LearningInProgress = true;
    T.TheRandom.Seed(77);
    Test(l, false, cycles);

    // The same draws, trial by trial: the points sorted highest first, then the candidate best on the
    // first constraint of the order, on the next among those tied, and so on (the lowest-numbered
    // of those left).
    T.TheRandom.Seed(77);
    GradualLearner& r = *learner_;
    r.GaussianCacheFull = false;
    std::vector<std::vector<long>> count(3, std::vector<long>(5, 0));
    for (long t = 0; t < cycles; ++t) {
        std::vector<std::pair<double, long>> points;
        for (long k = 1; k <= N; ++k) points.push_back({100 + Gaussian(T.TheRandom, r), k});
        std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (long f = 1; f <= 3; ++f) {
            long best = 0;
            for (long c = 1; c <= 4; ++c)
                for (const auto& [point, k] : points) {
                    const long d = r.RivalViolations(f, c, k) - r.RivalViolations(f, best, k);
                    if (d == 0) continue;
                    if (d < 0) best = c;
                    break;
                }
            count[f - 1][best] += 1;
        }
    }
    long orderedWinners = 0;
    for (long f = 1; f <= 3; ++f)
        for (long c = 0; c <= 4; ++c) {
            EXPECT_EQ(l.GeneratedProportion(f, c), static_cast<double>(count[f - 1][c]) / cycles)
                << f << " " << c;
            orderedWinners += count[f - 1][c] > 0;
        }
    EXPECT_EQ(orderedWinners, 15);  // every candidate wins under some order
}

// The Noisy HG test draws the noise of many evaluations ahead; what it counts, the counters, the
// learner's cached deviate and the generator must be those of the evaluations one by one, under every
// setting of the noise check boxes. In the narrow grammar (3 constraints, few deviates to an
// evaluation) form 2 has two identical candidates and form 3 two as its last (ties in the middle and
// at the end of a cycle under noise by constraint); the wide one (17 constraints, many deviates to an
// evaluation) has identical candidates in its second form. Weights near 0 make noisy values fall
// below 0. 700 cycles pass a yield and several draws ahead.
TEST_F(GrammarTestTest, NoisyHGDrawnAheadIsTheEvaluationsOneByOne) {
    std::vector<std::string> wideNames;
    for (long k = 1; k <= 17; ++k) wideNames.push_back("C" + std::to_string(k));
    std::vector<LearnerForm> wideForms;
    for (long f = 0; f < 3; ++f) {
        std::vector<LearnerCandidate> candidates;
        for (long c = 0; c < 3 + f; ++c) {
            std::vector<long> v(17);
            const long like = f == 1 && c == 1 ? 0 : c;  // form 2: candidate 1 is candidate 0
            for (long k = 0; k < 17; ++k) v[k] = (like * 5 + k * 3 + f) % 4 == 0 ? 1 + (k + like) % 2 : 0;
            candidates.push_back(Cand("c" + std::to_string(c), 1, v));
        }
        wideForms.push_back(Form("w" + std::to_string(f), candidates));
    }
    for (bool wide : {false, true}) {
        GradualLearner& l = wide ? Make(LearnerKind::NoisyHarmonicGrammar, wideNames, wideForms)
                                 : Make(LearnerKind::NoisyHarmonicGrammar, {"A", "B", "C"},
                                        {Form("p", {Cand("p0", 3, {0, 1, 2}), Cand("p1", 1, {1, 0, 1}),
                                                    Cand("p2", 1, {2, 1, 0}), Cand("p3", 0, {1, 1, 1})}),
                                         Form("q", {Cand("q0", 1, {0, 1, 0}), Cand("q1", 1, {0, 1, 0}),
                                                    Cand("q2", 1, {1, 0, 1})}),
                                         Form("r", {Cand("r0", 2, {0, 0, 1}), Cand("r1", 1, {0, 2, 0}),
                                                    Cand("r2", 0, {1, 0, 2}), Cand("r3", 1, {2, 0, 0}),
                                                    Cand("r4", 1, {1, 1, 0}), Cand("r5", 1, {1, 1, 0})})});
        InstallWinnerAsRival(l);
        for (long k = 1; k <= l.NumberOfConstraints; ++k) l.Weight(k) = k % 3 == 2 ? 0.4 : 1.1 + 0.1 * k;
        l.LearningInProgress = true;
        const long cycles = 700, F = l.NumberOfForms;
        for (int boxes = 0; boxes < 32; ++boxes) {
            GradualLearnerControls& box = l.Controls;
            box.chkNoiseAppliesToTableauCells = boxes & 1;
            box.chkNoiseIsAddedAfterMultiplication = boxes & 2;
            box.chkNoiseForZeroCells = boxes & 4;
            box.chkLateNoise = boxes & 8;
            box.chkNegativeWeightsOK = boxes & 16;
            auto counters = [&]() {
                return std::vector<long>{l.NumberOfTies, l.NumberOfComparisons, l.NegativeWeightCount,
                                         l.NegativeWeightChances};
            };
            auto start = [&]() {
                T.TheRandom.Seed(static_cast<std::uint64_t>(500 + boxes));
                l.GaussianCacheFull = boxes % 3 == 0;
                l.GaussianCacheValue = 0.5;
                l.NumberOfTies = l.NumberOfComparisons = l.NegativeWeightCount = l.NegativeWeightChances = 0;
            };
            start();
            Test(l, false, cycles);
            const std::vector<long> tested = counters();
            const bool cacheFull = l.GaussianCacheFull;
            const double cacheValue = l.GaussianCacheValue;
            const std::uint64_t next = T.TheRandom.NextBits();

            start();
            EvaluationTables tables(l);
            NoisyEvaluation evaluation(l, tables);
            std::vector<std::vector<long>> count(F + 1, std::vector<long>(6, 0));
            for (long t = 0; t < cycles; ++t)
                for (long f = 1; f <= F; ++f) count[f][evaluation.GenerateAForm(State(), l, f)] += 1;
            for (long f = 1; f <= F; ++f)
                for (long c = 0; c <= l.NumberOfRivals(f); ++c)
                    ASSERT_EQ(l.GeneratedProportion(f, c), static_cast<double>(count[f][c]) / cycles)
                        << "wide " << wide << ", boxes " << boxes << ", form " << f << ", candidate " << c;
            EXPECT_EQ(tested, counters()) << wide << ", " << boxes;
            EXPECT_EQ(cacheFull, l.GaussianCacheFull) << wide << ", " << boxes;
            EXPECT_EQ(cacheValue, l.GaussianCacheValue) << wide << ", " << boxes;
            EXPECT_EQ(next, T.TheRandom.NextBits()) << wide << ", " << boxes;
            if (boxes == 0) {
                EXPECT_GT(tested[0], cycles / 2) << wide;  // the identical candidates tie
            }
        }
    }
}

TEST_F(GrammarTestTest, FormWithAllFrequenciesZeroStillCountsItsGeneratedProportions) {
    GradualLearner& l = Make(LearnerKind::GLA, {"A"}, {Form("in", {Cand("w", 0, {0}), Cand("r", 0, {1})})});
    InstallWinnerAsRival(l);
    l.LearningInProgress = true;
    EXPECT_DOUBLE_EQ(Test(l, false, 10), 1);
}

TEST_F(GrammarTestTest, IdenticalCandidatesGiveTheLowestNumberAndMarkNothing) {
    GradualLearner& l =
        Make(LearnerKind::GLA, {"A", "B"}, {Form("in", {Cand("w", 1, {0, 1}), Cand("r", 1, {0, 1})})});
    InstallWinnerAsRival(l);
    l.LearningInProgress = true;
    Test(l, false, 50);
    EXPECT_EQ(l.GeneratedProportion(1, 0), 1);
    EXPECT_FALSE(l.Active(1));
    EXPECT_FALSE(l.Active(2));
}

TEST_F(GrammarTestTest, CancelledBeforeTheTestReturnsZero) {
    GradualLearner& l = Learner(LearnerKind::GLA);
    OpenTabbed(l);
    l.LearningInProgress = false;
    EXPECT_EQ(Test(l, true, 100), 0);
    EXPECT_EQ(Window.Progress, std::vector<std::string>{"Testing the grammar..."});
    EXPECT_EQ(l.GeneratedProportion(1, 0), 0);
    EXPECT_TRUE(Files().IsOpen(4));
}

TEST_F(GrammarTestTest, NoTrialGivesProportionsZeroInsteadOfUndefinedNumbers) {
    GradualLearner& l = Learner(LearnerKind::NoisyHarmonicGrammar);
    const double error = Test(l, false, 0);
    EXPECT_DOUBLE_EQ(error, 0.75 * 0.75 + 0.25 * 0.25 + 1);
    EXPECT_EQ(l.GeneratedProportion(1, 0), 0);
}

TEST_F(GrammarTestTest, ProgressLinesAndYields) {
    GradualLearner& gla = Learner(LearnerKind::GLA);
    OpenResultFilesFor(gla);
    Test(gla, true, 1002);
    EXPECT_EQ(Window.AllProgress,
              (std::vector<std::string>{"Testing the grammar...", "Completed 500 test trials / 1002 ",
                                        "Completed 1000 test trials / 1002 "}));
    EXPECT_EQ(T.UI.DoEventsCalls, 2);  // after trials 501 and 1002

    Window.AllProgress.clear();
    GradualLearner& nhg = Learner(LearnerKind::NoisyHarmonicGrammar);
    nhg.TmpFile = nhg.DocFile = nhg.HTMFile = 0;
    Test(nhg, true, 1001);
    EXPECT_EQ(Window.AllProgress,
              (std::vector<std::string>{"Testing the grammar...", "Completed 501 test trials / 1001 ",
                                        "Completed 1001 test trials / 1001 "}));
}

TEST_F(GrammarTestTest, GLASectionAndTabbedRows) {
    State().SymbolTag1 = "\\ss";
    State().SymbolTag2 = "\\se";
    GradualLearner& l = Learner(LearnerKind::GLA);
    OpenResultFilesFor(l);
    OpenTabbed(l);
    Test(l, true, 4);
    EXPECT_FALSE(Files().IsOpen(4));
    EXPECT_EQ(
        ReadBytes(Out("TabbedOutput.txt")),
        CrLf({"Input#\tInput\tCand#\tCand\tFreq. from input file\tLearning tokens\tOutput of grammar "
              "test\tTarget proportion\tPredicted proportion",
              " 1 \tin\t 0 \tw\t 3 \t 30 \t 4 \t .75 \t 1 ", " 1 \tin\t 1 \tr\t 1 \t 10 \t 0 \t .25 \t 0 ",
              " 2 \tx\t 0 \txx\t 2 \t 0 \t 4 \t 1 \t 1 "}));
    EXPECT_EQ(
        Quality(),
        CrLf({"", "\\ks", "", "\\h1Matchup to Input Frequencies", "\\ts5",
              "/\\ssin\\se/\tInput Frequencies\tGenerated Frequencies\tInput Number (exact)\tGenerated "
              "Number",
              "\\ssw\\se\t0.750\t1.000\t30\t4", "\\ssr\\se\t0.250\t0.000\t10\t0", "\\te\\ke", "\\ks", "\\ts5",
              "/\\ssx\\se/\tInput Frequencies\tGenerated Frequencies\tInput Number (exact)\tGenerated "
              "Number",
              "\\ssxx\\se\t1.000\t1.000\t0\t4", "\\te\\ke"}));
    // Column width: the longest candidate (2 characters) plus 3.
    EXPECT_EQ(Draft(), CrLf({"", "", "1. Matchup to Input Frequencies", "",
                             "   /in/ Input Fr. Gen Fr.  Input #     Gen. #",
                             "   w      0.750   1.000         30          4",
                             "   r      0.250   0.000         10           ", "",
                             "   /x/  Input Fr. Gen Fr.  Input #     Gen. #",
                             "   xx     1.000   1.000                     4"}));
    const std::string html = Html();
    EXPECT_NE(html.find("/in/"), std::string::npos);
    EXPECT_NE(html.find("Generated Number"), std::string::npos);
}

TEST_F(GrammarTestTest, NoisyHGSectionAndTabbedRowsWithTheDataSet) {
    GradualLearner& l = Learner(LearnerKind::NoisyHarmonicGrammar);
    OpenResultFilesFor(l);
    OpenTabbed(l);
    Test(l, true, 4);
    const std::string tabbed = ReadBytes(Out("TabbedOutput.txt"));
    const std::string rows =
        CrLf({" 1 \tin\t 0 \tw\t 30 \t 4 ", " 1 \tin\t 1 \tr\t 10 \t 0 ", " 2 \tx\t 0 \txx\t 0 \t 4 ", ""});
    // The data set follows in the tab-delimited layout, winner rows from the handed-over winners.
    EXPECT_EQ(tabbed, rows + CrLf({"\t\t\tA\tB", "\t\t\tA\tB", "in\tw\t 3 \t\t 1 ", "\tr\t 1 \t 1 \t",
                                   "x\txx\t 2 \t\t"}));
    const std::string draft = Draft();
    EXPECT_EQ(draft.substr(0, 40),
              CrLf({"", "1. Matchup to Input Frequencies", "", "", "   /in/ Input"}).substr(0, 40));
    EXPECT_EQ(draft.find("\r\n\r\n\r\n   /x/"), std::string::npos);
}

}  // namespace
}  // namespace kestov::testing::gradual
