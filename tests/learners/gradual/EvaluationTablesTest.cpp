// The evaluation tables of a learner's candidates: strict domination and the active constraints as
// the walks over RivalViolations find them, under random orders, for forms of one candidate up to
// more than a word of bits, few and many numbers of violations, alike candidates, more than 64
// constraints; the winner found from selection points, as strict domination finds it under their
// exchange-sort order; and the violations as Doubles and in single precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "learners/gradual/EvaluationTables.h"
#include "learners/gradual/ExchangeSortOrder.h"
#include "learners/gradual/GLALearningCore.h"
#include "learners/gradual/GradualLearnerTestSupport.h"
#include "learners/gradual/LearnerPreparation.h"

namespace kestov::testing::gradual {
namespace {

// Forms of 1, 2, 3, 5, 17, 64, 65 and 130 candidates; violations 0 to `most`; every third form has
// two candidates alike.
std::vector<LearnerForm> RandomForms(std::mt19937_64& random, long constraints, long most) {
    std::uniform_int_distribution<long> violation(0, most);
    std::vector<LearnerForm> forms;
    for (long size : {1, 2, 3, 5, 17, 64, 65, 130}) {
        LearnerForm form = Form("f" + std::to_string(size), {});
        for (long c = 0; c < size; ++c) {
            std::vector<long> v;
            for (long k = 0; k < constraints; ++k) v.push_back(violation(random));
            if (forms.size() % 3 == 0 && c == size - 1 && size > 1) v = form.Candidates[0].Violations;
            form.Candidates.push_back(Cand("c" + std::to_string(c), 1, v));
        }
        forms.push_back(form);
    }
    return forms;
}

// The first constraint of the order on which each rival differs from the winner.
std::vector<char> ActiveByWalk(const GradualLearner& l, long f, long winner, const std::vector<long>& order) {
    std::vector<char> active(static_cast<size_t>(l.NumberOfConstraints) + 1, 0);
    for (long j = 0; j <= l.NumberOfRivals(f); ++j) {
        if (j == winner) continue;
        for (long n = 1; n <= l.NumberOfConstraints; ++n) {
            const long k = order[static_cast<size_t>(n)];
            if (l.RivalViolations(f, winner, k) != l.RivalViolations(f, j, k)) {
                active[static_cast<size_t>(k)] = 1;
                break;
            }
        }
    }
    return active;
}

class EvaluationTablesTest : public GradualLearnerTest,
                             public ::testing::WithParamInterface<std::pair<long, long>> {};

TEST_P(EvaluationTablesTest, FindWhatTheWalksFind) {
    const auto [constraints, most] = GetParam();
    std::mt19937_64 random(static_cast<unsigned long>(constraints * 100 + most));
    std::vector<std::string> names;
    for (long k = 1; k <= constraints; ++k) names.push_back("C" + std::to_string(k));
    const std::vector<LearnerForm> forms = RandomForms(random, constraints, most);
    GradualLearner& l = Make(LearnerKind::GLA, names, forms);
    InstallWinnerAsRival(l);
    EvaluationTables tables(l);
    std::vector<long> order(static_cast<size_t>(constraints) + 1);
    std::iota(order.begin(), order.end(), 0L);
    for (int trial = 0; trial < 200; ++trial) {
        std::shuffle(order.begin() + 1, order.end(), random);
        for (long f = 0; f <= l.NumberOfForms; ++f) {
            const long winner = StrictDominationWinner(l, f, order);
            ASSERT_EQ(tables.StrictDominationWinner(f, order.data()), winner)
                << "form " << f << ", trial " << trial;
            std::vector<char> active(static_cast<size_t>(constraints) + 1, 0);
            ASSERT_EQ(tables.StrictDominationWinner(f, order.data(), active.data()), winner);
            ASSERT_EQ(active, ActiveByWalk(l, f, winner, order)) << "form " << f << ", trial " << trial;
        }
    }
    for (long f = 0; f <= l.NumberOfForms; ++f) {
        ASSERT_EQ(tables.Candidates(f), l.NumberOfRivals(f) + 1);
        long positive = 0;
        for (long c = 0; c <= l.NumberOfRivals(f); ++c) {
            for (long k = 1; k <= constraints; ++k) {
                const double v = static_cast<double>(l.RivalViolations(f, c, k));
                ASSERT_EQ(tables.Violations(f, k)[c], v);
                ASSERT_EQ(tables.CandidateViolations(f, c)[k], v);
                positive += v > 0;
            }
        }
        ASSERT_EQ(tables.PositiveCells(f), positive);
        // The GLA sums no harmonies: no single-precision copy.
        ASSERT_FALSE(tables.SingleSums(f));
        ASSERT_EQ(tables.SingleWidth(f), 0);
    }
    // For Noisy HG, the single-precision copy, padded with zeros, and whether its sums are exact.
    GradualLearner& h = Make(LearnerKind::NoisyHarmonicGrammar, names, forms);
    InstallWinnerAsRival(h);
    const EvaluationTables noisy(h);
    for (long f = 0; f <= h.NumberOfForms; ++f) {
        ASSERT_EQ(noisy.SingleWidth(f) % 4, 0);
        ASSERT_GE(noisy.SingleWidth(f), noisy.Candidates(f));
        bool powers = true;
        for (long k = 1; k <= constraints; ++k)
            for (long c = 0; c < noisy.SingleWidth(f); ++c) {
                const long v = c < noisy.Candidates(f) ? h.RivalViolations(f, c, k) : 0;
                ASSERT_EQ(noisy.SingleViolations(f, k)[c], static_cast<float>(v));
                powers = powers && (v & (v - 1)) == 0;
            }
        ASSERT_EQ(noisy.SingleSums(f), powers) << "form " << f;
    }
}

// What SingleSums promises: with violations 0 or powers of two up to 2^20 and single-precision
// weights up to 2^100 in magnitude (tiny, negative and zero ones among them), the sum in single
// precision is the sum in double precision rounded to single after every addition.
TEST(EvaluationTablesSingleSums, AreTheDoubleSumsRoundedAfterEveryAddition) {
    std::mt19937_64 random(5);
    std::uniform_int_distribution<int> power(-1, 20), exponent(-140, 100);
    std::uniform_real_distribution<double> mantissa(-2, 2);
    for (int trial = 0; trial < 200000; ++trial) {
        float single = 0, rounded = 0;
        for (int k = 0; k < 12; ++k) {
            const int p = power(random);
            const float v = p < 0 ? 0.0f : static_cast<float>(1L << p);
            const float w = trial % 7 == 0 && k == 3
                                ? 0.0f
                                : static_cast<float>(std::ldexp(mantissa(random), exponent(random)));
            single = single + w * v;
            rounded = static_cast<float>(static_cast<double>(rounded) +
                                         static_cast<double>(w) * static_cast<double>(v));
        }
        ASSERT_EQ(std::bit_cast<std::uint32_t>(single), std::bit_cast<std::uint32_t>(rounded)) << trial;
    }
}

// Forms of 1, 2, 3, 4, 5, 17, 64, 65 and 130 candidates whose violations are 0 to `most`, in each a
// third of the constraints equal on every candidate, every third form with two candidates alike;
// and a form of candidates all alike.
std::vector<LearnerForm> FormsWithIdleConstraints(std::mt19937_64& random, long constraints, long most) {
    std::uniform_int_distribution<long> violation(0, most), idle(0, 2);
    std::vector<LearnerForm> forms;
    for (long size : {1, 2, 3, 4, 5, 17, 64, 65, 130}) {
        LearnerForm form = Form("f" + std::to_string(size), {});
        std::vector<long> same;
        for (long k = 0; k < constraints; ++k) same.push_back(idle(random) == 0 ? violation(random) : -1);
        for (long c = 0; c < size; ++c) {
            std::vector<long> v;
            for (long k = 0; k < constraints; ++k)
                v.push_back(same[static_cast<size_t>(k)] >= 0 ? same[static_cast<size_t>(k)]
                                                              : violation(random));
            if (forms.size() % 3 == 0 && c == size - 1 && size > 1) v = form.Candidates[0].Violations;
            form.Candidates.push_back(Cand("c" + std::to_string(c), 1, v));
        }
        forms.push_back(form);
    }
    LearnerForm alike = Form("alike", {});
    const std::vector<long> v(static_cast<size_t>(constraints), most);
    for (long c = 0; c < 6; ++c) alike.Candidates.push_back(Cand("a" + std::to_string(c), 1, v));
    forms.push_back(alike);
    return forms;
}

// Selection points of the kinds a run can meet and of those it meets rarely or never: noisy points,
// points from a handful of values (equal points wherever the search looks), equal points, NaN,
// infinities of either sign, 0 and -0, points one step apart in their last bit, all points equal.
std::vector<double> TrialPoints(std::mt19937_64& random, long N, int kind) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    std::normal_distribution<double> noise(100, 2);
    std::uniform_int_distribution<int> few(0, 3);
    std::uniform_int_distribution<size_t> place(1, static_cast<size_t>(N));
    std::vector<double> point(static_cast<size_t>(N) + 1, 0.0);
    for (long k = 1; k <= N; ++k) point[static_cast<size_t>(k)] = kind == 1 ? few(random) : noise(random);
    const size_t a = place(random), b = place(random);
    switch (kind) {
        case 2:
            point[a] = point[b];
            point[place(random)] = point[b];
            break;
        case 3:
            point[a] = nan;
            break;
        case 4:
            point[a] = inf;
            point[b] = few(random) == 0 ? inf : -inf;
            point[place(random)] = few(random) < 2 ? -inf : inf;
            break;
        case 5:
            point[a] = 0.0;
            point[b] = -0.0;
            point[place(random)] = few(random) < 2 ? 0.0 : -0.0;
            break;
        case 6:
            point[a] = std::nextafter(point[b], 200.0);
            point[place(random)] = std::nextafter(point[b], 0.0);
            break;
        case 7:
            std::fill(point.begin() + 1, point.end(), few(random) == 0 ? -inf : 5.0);
            break;
        default:  // all apart
            break;
    }
    return point;
}

class WinnerOfPointsTest : public GradualLearnerTest,
                           public ::testing::WithParamInterface<std::pair<long, long>> {};

// The winner found from the points is the one that strict domination picks under the exchange
// sort's order of them, ties, NaN and infinities included, and the search leaves nothing behind
// that changes the next form's winner.
TEST_P(WinnerOfPointsTest, IsTheWinnerUnderTheExchangeSortsOrder) {
    const auto [constraints, most] = GetParam();
    std::mt19937_64 random(static_cast<unsigned long>(constraints * 1000 + most));
    std::vector<std::string> names;
    for (long k = 1; k <= constraints; ++k) names.push_back("C" + std::to_string(k));
    GradualLearner& l = Make(LearnerKind::GLA, names, FormsWithIdleConstraints(random, constraints, most));
    InstallWinnerAsRival(l);
    EvaluationTables tables(l);
    for (int trial = 0; trial < 800; ++trial) {
        const int kind = trial % 8;
        const std::vector<double> point = TrialPoints(random, constraints, kind);
        const std::vector<long> order = ExchangeOrder(point);
        for (long f = 0; f <= l.NumberOfForms; ++f)
            ASSERT_EQ(tables.StrictDominationWinnerOfPoints(f, point.data()),
                      StrictDominationWinner(l, f, order))
                << "form " << f << ", trial " << trial << ", points of kind " << kind;
    }
}

// (constraints, most violations): the sizes that rank all points and those that search them, with
// every remainder of the count by four; sets of at most four levels and of more; one constraint.
INSTANTIATE_TEST_SUITE_P(Grammars, WinnerOfPointsTest,
                         ::testing::Values(std::pair<long, long>{9, 2}, std::pair<long, long>{12, 9},
                                           std::pair<long, long>{1, 3}, std::pair<long, long>{32, 2},
                                           std::pair<long, long>{33, 2}, std::pair<long, long>{47, 9},
                                           std::pair<long, long>{50, 1}, std::pair<long, long>{64, 1},
                                           std::pair<long, long>{65, 2}, std::pair<long, long>{100, 5},
                                           std::pair<long, long>{131, 2}));

// (constraints, most violations): few and many numbers of violations, one constraint, and more
// constraints than a word has bits.
INSTANTIATE_TEST_SUITE_P(Grammars, EvaluationTablesTest,
                         ::testing::Values(std::pair<long, long>{9, 2}, std::pair<long, long>{12, 9},
                                           std::pair<long, long>{1, 3}, std::pair<long, long>{70, 1}));

}  // namespace
}  // namespace kestov::testing::gradual
