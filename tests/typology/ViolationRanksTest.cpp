// The typology's violation ranks against the counts they stand for: the same order on every
// constraint, the same comparison rows, and the same best candidate under an order of the
// constraints, across the vectors of sixteen and on counts far beyond a byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

#include "ranking/RankingTestData.h"
#include "typology/ViolationRanks.h"

namespace kestov::testing {
namespace {

long Pick(std::mt19937& random, long low, long high) {
    return std::uniform_int_distribution<long>(low, high)(random);
}

// `forms` forms of `candidates` candidates (all of them rivals of the data set); each constraint's
// counts are 0 to `levels` - 1 times `step`, or the same for every candidate of the form.
DataSet RandomCounts(std::mt19937& random, long constraints, long forms, long candidates, long levels,
                     long step) {
    TestDataSet t;
    for (long k = 1; k <= constraints; ++k) t.Names.push_back("C" + std::to_string(k));
    for (long f = 1; f <= forms; ++f) {
        TestForm form;
        form.Input = "in" + std::to_string(f);
        form.Winner = {"w", std::vector<long>(static_cast<size_t>(constraints), 0)};
        std::vector<long> shared(static_cast<size_t>(constraints), -1);
        for (long& s : shared)
            if (Pick(random, 0, 4) == 0) s = Pick(random, 0, levels - 1) * step;
        for (long c = 1; c <= candidates; ++c) {
            TestCandidate candidate{"c" + std::to_string(c), {}};
            for (long k = 0; k < constraints; ++k)
                candidate.Violations.push_back(shared[static_cast<size_t>(k)] >= 0
                                                   ? shared[static_cast<size_t>(k)]
                                                   : Pick(random, 0, levels - 1) * step);
            form.Rivals.push_back(candidate);
        }
        t.Forms.push_back(form);
    }
    DataSet d;
    FillDataSet(d, t);
    return d;
}

struct CountsOf {
    const DataSet& D;
    long F, C;
    long operator()(long k) const { return D.RivalViolations(F, C, k); }
};

// The first candidate that does best under `order`, by a scan over the counts.
long BestByCounts(const DataSet& d, long f, const std::vector<long>& order) {
    long best = 1;
    for (long c = 2; c <= d.NumberOfRivals(f); ++c)
        for (const long k : order)
            if (d.RivalViolations(f, c, k) != d.RivalViolations(f, best, k)) {
                if (d.RivalViolations(f, c, k) < d.RivalViolations(f, best, k)) best = c;
                break;
            }
    return best;
}

struct Shape {
    long Constraints, Candidates, Levels, Step;
};

TEST(ViolationRanksTest, RanksCompareAsTheCountsDoAndFindTheSameBestCandidate) {
    const Shape shapes[] = {{1, 1, 3, 1},   {1, 17, 2, 1},          {9, 4, 3, 1},   {12, 250, 3, 1},
                            {15, 16, 6, 7}, {16, 15, 4, 250000000}, {17, 33, 2, 1}, {31, 48, 256, 1},
                            {64, 20, 3, 1}, {70, 18, 2, 1000}};
    std::mt19937 random(2712);
    for (const Shape& s : shapes) {
        const std::string shape = std::to_string(s.Constraints) + "x" + std::to_string(s.Candidates);
        const DataSet d = RandomCounts(random, s.Constraints, 3, s.Candidates, s.Levels, s.Step);
        ViolationRanks ranks(d);
        ASSERT_TRUE(ranks.Usable()) << shape;
        for (long f = 1; f <= d.NumberOfForms; ++f) {
            for (long a = 1; a <= s.Candidates; ++a)
                for (long b = 1; b <= s.Candidates; ++b) {
                    for (long k = 1; k <= s.Constraints; ++k) {
                        const long x = d.RivalViolations(f, a, k), y = d.RivalViolations(f, b, k);
                        ASSERT_EQ(ranks(f, a)(k) < ranks(f, b)(k), x < y) << shape << " constraint " << k;
                        ASSERT_EQ(ranks(f, a)(k) == ranks(f, b)(k), x == y) << shape << " constraint " << k;
                    }
                    if (s.Constraints > 64) continue;
                    const ComparisonRow<NarrowMask> row = ranks.NarrowRow(f, a, b);
                    const ComparisonRow<NarrowMask> expected =
                        CompareCandidates<NarrowMask>(CountsOf{d, f, a}, CountsOf{d, f, b}, s.Constraints);
                    ASSERT_EQ(row.W, expected.W) << shape << " candidates " << a << ", " << b;
                    ASSERT_EQ(row.L, expected.L) << shape << " candidates " << a << ", " << b;
                }
            // Every constraint in random orders, and the constraints on which the candidates differ.
            std::vector<long> order(static_cast<size_t>(s.Constraints));
            std::iota(order.begin(), order.end(), 1);
            for (int trial = 0; trial < 6; ++trial) {
                std::shuffle(order.begin(), order.end(), random);
                std::vector<long> differing;
                for (const long k : order)
                    for (long c = 2; c <= s.Candidates; ++c)
                        if (d.RivalViolations(f, c, k) != d.RivalViolations(f, 1, k)) {
                            differing.push_back(k);
                            break;
                        }
                for (const std::vector<long>* o : {&order, &differing})
                    ASSERT_EQ(ranks.BestUnderOrder(f, s.Candidates, *o), BestByCounts(d, f, *o))
                        << shape << " form " << f << " trial " << trial;
            }
        }
    }
}

TEST(ViolationRanksTest, UsableUpTo256DistinctCountsOnAConstraintOfOneForm) {
    for (const long distinct : {255L, 256L, 257L}) {
        TestDataSet t;
        t.Names = {"C1", "C2"};
        TestForm form;
        form.Input = "in";
        form.Winner = {"w", {0, 0}};
        // Candidate c has c % distinct violations of C2; C1 has at most two counts.
        for (long c = 1; c <= 300; ++c)
            form.Rivals.push_back({"c" + std::to_string(c), {c % 2, c % distinct}});
        t.Forms = {form, form};
        DataSet d;
        FillDataSet(d, t);
        EXPECT_EQ(ViolationRanks(d).Usable(), distinct <= 256) << distinct << " distinct counts";
    }
}

}  // namespace
}  // namespace kestov::testing
