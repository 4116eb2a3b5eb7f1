// The learners' uniform and normal draws: the polar method with its cached second deviate, and the
// spread of each window's deviates.
#include <gtest/gtest.h>

#include <cmath>

#include "learners/gradual/GaussianNoise.h"
#include "learners/gradual/GradualLearnerData.h"
#include "platform/Random.h"

namespace kestov::testing::gradual {
namespace {

TEST(GaussianNoiseTest, SingleRandomIsSinglePrecisionAndBelowOne) {
    Random random;
    random.Seed(7);
    for (int i = 0; i < 100000; ++i) {
        const double r = SingleRandom(random);
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        ASSERT_EQ(r, static_cast<double>(static_cast<float>(r)));
        // Int(r * N) + 1 stays within 1..N even for the largest draw.
        ASSERT_LE(static_cast<long>(r * 1000) + 1, 1000);
    }
}

// The two deviates of one polar draw, computed from two uniform numbers the same generator gives.
TEST(GaussianNoiseTest, PolarMethodReturnsYThenCachedXWithoutNewDraws) {
    for (LearnerKind kind : {LearnerKind::GLA, LearnerKind::NoisyHarmonicGrammar}) {
        const double spread = kind == LearnerKind::GLA ? 2 : 1;
        Random mine, reference;
        mine.Seed(99);
        reference.Seed(99);
        double x = 0, y = 0, S = 0;
        do {
            x = 2 * SingleRandom(reference) - 1;
            y = 2 * SingleRandom(reference) - 1;
            S = x * x + y * y;
        } while (!(S > 0 && S < 1));
        const double F = std::sqrt(-2 * std::log(S) / S);
        GradualLearner learner(kind);
        EXPECT_DOUBLE_EQ(Gaussian(mine, learner), spread * y * F);
        EXPECT_TRUE(learner.GaussianCacheFull);
        EXPECT_DOUBLE_EQ(Gaussian(mine, learner), spread * x * F);
        EXPECT_FALSE(learner.GaussianCacheFull);
        // The second call drew nothing: both generators are at the same place.
        EXPECT_EQ(SingleRandom(mine), SingleRandom(reference));
    }
}

TEST(GaussianNoiseTest, CacheOutlivesARunAndIsReturnedFirst) {
    Random random;
    random.Seed(3);
    GradualLearner learner(LearnerKind::GLA);
    learner.GaussianCacheFull = true;
    learner.GaussianCacheValue = 1.25;
    EXPECT_EQ(Gaussian(random, learner), 1.25);
    EXPECT_FALSE(learner.GaussianCacheFull);
}

TEST(GaussianNoiseTest, MeanZeroAndTheWindowsStandardDeviation) {
    for (LearnerKind kind : {LearnerKind::GLA, LearnerKind::NoisyHarmonicGrammar}) {
        Random random;
        random.Seed(2024);
        GradualLearner learner(kind);
        const int n = 200000;
        double sum = 0, squares = 0;
        for (int i = 0; i < n; ++i) {
            const double g = Gaussian(random, learner);
            sum += g;
            squares += g * g;
        }
        const double mean = sum / n;
        const double sd = std::sqrt(squares / n - mean * mean);
        const double expected = kind == LearnerKind::GLA ? 2 : 1;
        EXPECT_NEAR(mean, 0, 0.02 * expected);
        EXPECT_NEAR(sd, expected, 0.01 * expected);
    }
}

}  // namespace
}  // namespace kestov::testing::gradual
