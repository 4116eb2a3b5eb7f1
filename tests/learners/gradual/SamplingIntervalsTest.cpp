// The datum a draw picks: the look-up of the sampling intervals finds the candidate the walk over
// every form and candidate finds, for intervals made by the preparation (zero and negative
// frequencies among them) and for intervals set by hand that leave gaps or overlap.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "learners/gradual/GradualLearnerTestSupport.h"
#include "learners/gradual/LearnerPreparation.h"
#include "learners/gradual/LearningLoop.h"

namespace kestov::testing::gradual {
namespace {

// The walk: the first candidate with a positive share whose interval holds r.
bool Walk(const GradualLearner& l, double r, long& form, long& candidate) {
    for (long f = 1; f <= l.NumberOfForms; ++f)
        for (long c = 0; c <= l.NumberOfRivals(f); ++c)
            if (l.CandidateShare(f, c) > 0 && l.SamplingThreshold(f, c, 0) <= r &&
                r < l.SamplingThreshold(f, c, 1)) {
                form = f;
                candidate = c;
                return true;
            }
    return false;
}

class SamplingIntervalsTest : public GradualLearnerTest {
  protected:
    GradualLearner& Learner(std::mt19937_64& random, long forms, long candidates) {
        std::uniform_int_distribution<int> frequency(-1, 3);
        std::vector<LearnerForm> list;
        for (long f = 1; f <= forms; ++f) {
            LearnerForm form = Form("f" + std::to_string(f), {});
            for (long c = 0; c < candidates; ++c)
                form.Candidates.push_back(Cand("c", frequency(random), {0}));
            list.push_back(form);
        }
        GradualLearner& l = Make(LearnerKind::GLA, {"A"}, list);
        InstallWinnerAsRival(l);
        FrequencyThresholds(l);
        return l;
    }
    // Draws at random and at bounds (every bound of a small table, some hundreds of a large one) and
    // their neighbours on the 2^-24 grid of the draws.
    static void ExpectFindAsWalk(const GradualLearner& l, std::mt19937_64& random) {
        SamplingIntervals intervals;
        intervals.Build(l);
        std::vector<double> draws;
        std::uniform_int_distribution<long> grid(0, (1L << 24) - 1);
        for (int i = 0; i < 3000; ++i) draws.push_back(static_cast<double>(grid(random)) * 0x1.0p-24);
        long candidates = 0;
        for (long f = 1; f <= l.NumberOfForms; ++f) candidates += l.NumberOfRivals(f) + 1;
        const long stride = candidates / 300 + 1;
        long n = 0;
        for (long f = 1; f <= l.NumberOfForms; ++f)
            for (long c = 0; c <= l.NumberOfRivals(f); ++c, ++n) {
                if (n % stride != 0) continue;
                for (int b = 0; b <= 1; ++b) {
                    const double bound = l.SamplingThreshold(f, c, b);
                    const double below = std::floor(bound * 0x1.0p24);
                    for (double step : {-1.0, 0.0, 1.0})
                        if (below + step >= 0 && below + step < 0x1.0p24)
                            draws.push_back((below + step) * 0x1.0p-24);
                    draws.push_back(bound);
                }
            }
        for (double r : draws) {
            long walkForm = -1, walkCandidate = -1, form = -1, candidate = -1;
            const bool walked = Walk(l, r, walkForm, walkCandidate);
            ASSERT_EQ(intervals.Find(r, form, candidate), walked) << r;
            if (walked) {
                ASSERT_EQ(form, walkForm) << r;
                ASSERT_EQ(candidate, walkCandidate) << r;
            }
        }
    }
};

TEST_F(SamplingIntervalsTest, FindsWhatTheWalkFindsInThePreparedIntervals) {
    std::mt19937_64 random(11);
    for (auto [forms, candidates] : {std::pair<long, long>{1, 1}, {3, 4}, {36, 4}, {60, 250}})
        ExpectFindAsWalk(Learner(random, forms, candidates), random);
}

TEST_F(SamplingIntervalsTest, FindsWhatTheWalkFindsInIntervalsWithGapsAndOverlaps) {
    std::mt19937_64 random(12);
    GradualLearner& l = Learner(random, 4, 5);
    std::uniform_real_distribution<double> bound(0, 1);
    for (int round = 0; round < 20; ++round) {
        for (long f = 1; f <= 4; ++f)
            for (long c = 0; c <= l.NumberOfRivals(f); ++c) {
                const double a = bound(random), b = bound(random);
                l.CandidateShare(f, c) = round % 2 == 0 ? 1 : c % 2;
                l.SamplingThreshold(f, c, 0) = std::min(a, b);
                l.SamplingThreshold(f, c, 1) = round % 4 == 3 ? std::min(a, b) - 0.1 : std::max(a, b);
            }
        ExpectFindAsWalk(l, random);
    }
}

TEST_F(SamplingIntervalsTest, ADrawInNoIntervalFindsNothing) {
    GradualLearner& l = Make(LearnerKind::GLA, {"A"}, {Form("x", {Cand("a", 0, {0}), Cand("b", 0, {0})})});
    InstallWinnerAsRival(l);
    FrequencyThresholds(l);
    SamplingIntervals intervals;
    intervals.Build(l);
    long form = 7, candidate = 7;
    EXPECT_FALSE(intervals.Find(0.5, form, candidate));
    EXPECT_EQ(form, 7);
}

}  // namespace
}  // namespace kestov::testing::gradual
