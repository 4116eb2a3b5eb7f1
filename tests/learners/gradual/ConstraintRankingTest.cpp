// The constraint order of selection points: the exchange sort's order, for points that all differ,
// equal points (in any number and place), 0 and -0, NaN and infinities, and any number of points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "learners/gradual/ConstraintRanking.h"
#include "learners/gradual/ExchangeSortOrder.h"

namespace kestov::testing::gradual {
namespace {

std::vector<long> Ranked(const std::vector<double>& point) {
    std::vector<long> order(point.size(), -1);
    order[0] = 0;
    RankConstraints(static_cast<long>(point.size()) - 1, point.data(), order.data());
    return order;
}

TEST(ConstraintRankingTest, EqualPointsKeepTheExchangeSortsOrder) {
    // 5, 5, 7: the 7 moves in front and reverses the two fives.
    EXPECT_EQ(Ranked({0, 5, 5, 7}), (std::vector<long>{0, 3, 2, 1}));
    EXPECT_EQ(Ranked({0, 2, 2, 2}), (std::vector<long>{0, 1, 2, 3}));
    EXPECT_EQ(Ranked({0, 0.0, -0.0}), (std::vector<long>{0, 1, 2}));  // 0 and -0 are equal
    EXPECT_EQ(Ranked({0, -0.0, 0.0}), (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(Ranked({0, 3}), (std::vector<long>{0, 1}));
    EXPECT_EQ(Ranked({0}), (std::vector<long>{0}));
}

TEST(ConstraintRankingTest, PointsThatDifferOnlyInTheirLastBitsAreStillOrdered) {
    const double a = 100.0;
    const double b = std::nextafter(a, 200.0), c = std::nextafter(b, 200.0);
    EXPECT_EQ(Ranked({0, a, c, b}), ExchangeOrder({0, a, c, b}));
    EXPECT_EQ(Ranked({0, a, c, b}), (std::vector<long>{0, 2, 3, 1}));
    const double tiny = std::numeric_limits<double>::denorm_min();
    EXPECT_EQ(Ranked({0, tiny, 0.0, -tiny, 2 * tiny}), ExchangeOrder({0, tiny, 0.0, -tiny, 2 * tiny}));
}

TEST(ConstraintRankingTest, NaNAndInfinitiesAreOrderedAsTheExchangeSortOrdersThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    for (const std::vector<double>& point :
         {std::vector<double>{0, 1, nan, 3, 2}, {0, nan, nan}, {0, inf, 1, -inf, 2}, {0, 4, inf, inf, -inf}})
        EXPECT_EQ(Ranked(point), ExchangeOrder(point));
}

// Noisy points, points from a handful of values (many equal), and both mixed, for every number of
// constraints up to 70 (past the networked limit).
TEST(ConstraintRankingTest, RandomPointsGiveTheExchangeSortsOrder) {
    std::mt19937_64 random(5);
    std::normal_distribution<double> noise(100, 2);
    std::uniform_int_distribution<int> few(0, 3);
    for (long N = 1; N <= 70; ++N) {
        for (int trial = 0; trial < 60; ++trial) {
            std::vector<double> point(static_cast<size_t>(N) + 1, 0.0);
            for (long k = 1; k <= N; ++k) {
                switch (trial % 3) {
                    case 0:
                        point[static_cast<size_t>(k)] = noise(random);
                        break;
                    case 1:
                        point[static_cast<size_t>(k)] = few(random);
                        break;
                    default:
                        point[static_cast<size_t>(k)] = few(random) == 0 ? 7.0 : noise(random);
                        break;
                }
            }
            ASSERT_EQ(Ranked(point), ExchangeOrder(point)) << "N " << N << ", trial " << trial;
        }
    }
}

// More than 32 constraints, on both sides of 64: noisy points with, in turn, a NaN, equal points,
// infinities, 0 and -0, and points one step apart in their last bit, at random places.
TEST(ConstraintRankingTest, ManyConstraintsGiveTheExchangeSortsOrderWithTiesAndNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    std::mt19937_64 random(9);
    std::normal_distribution<double> noise(100, 2);
    for (long N : {33L, 34L, 47L, 50L, 63L, 64L, 65L, 100L, 129L}) {
        std::uniform_int_distribution<size_t> place(1, static_cast<size_t>(N));
        for (int trial = 0; trial < 120; ++trial) {
            std::vector<double> point(static_cast<size_t>(N) + 1, 0.0);
            for (long k = 1; k <= N; ++k) point[static_cast<size_t>(k)] = noise(random);
            const size_t a = place(random), b = place(random);
            switch (trial % 6) {
                case 0:  // all apart
                    break;
                case 1:
                    point[a] = nan;
                    break;
                case 2:
                    point[a] = point[b];
                    point[place(random)] = point[b];
                    break;
                case 3:
                    point[a] = inf;
                    point[b] = trial % 12 == 3 ? inf : -inf;
                    break;
                case 4:
                    point[a] = 0.0;
                    point[b] = -0.0;
                    break;
                default:
                    point[a] = std::nextafter(point[b], 200.0);
                    break;
            }
            ASSERT_EQ(Ranked(point), ExchangeOrder(point)) << "N " << N << ", trial " << trial;
        }
    }
}

}  // namespace
}  // namespace kestov::testing::gradual
