// The learners' uniform and normal draws: the polar method with its cached second deviate, runs of
// deviates drawn at once, and the spread of each window's deviates.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "learners/gradual/GaussianNoise.h"
#include "learners/gradual/GradualLearnerData.h"
#include "learners/gradual/OneAtATimeGaussian.h"
#include "platform/Random.h"

namespace kestov::testing::gradual {
namespace {

TEST(GaussianNoiseTest, SingleRandomIsSinglePrecisionAndBelowOne) {
    Random random, next;
    random.Seed(7);
    next.Seed(7);
    for (int i = 0; i < 100000; ++i) {
        const double r = SingleRandom(random);
        // The generator's Next() rounded down to a multiple of 2^-24.
        ASSERT_EQ(r, std::floor(next.Next() * 16777216.0) / 16777216.0);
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

// A run of deviates drawn at once is the run the calls one by one give, and leaves the generator and
// the cache as they leave them: for every length up to past a renewal of the generator's state and
// a batch of draws, from a full cache and an empty one, in both windows.
TEST(GaussianNoiseTest, ARunDrawnAtOnceIsTheCallsOneByOne) {
    for (LearnerKind kind : {LearnerKind::GLA, LearnerKind::NoisyHarmonicGrammar}) {
        for (bool full : {false, true}) {
            Random mine, reference;
            mine.Seed(41);
            reference.Seed(41);
            GradualLearner a(kind), b(kind);
            a.GaussianCacheFull = b.GaussianCacheFull = full;
            a.GaussianCacheValue = b.GaussianCacheValue = 0.75;
            std::vector<double> run(400);
            for (size_t count = 0; count <= 400; count += count < 20 ? 1 : 37) {
                Gaussians(mine, a, run.data(), count);
                for (size_t i = 0; i < count; ++i)
                    ASSERT_EQ(run[i], Gaussian(reference, b)) << count << ", " << i;
                ASSERT_EQ(a.GaussianCacheFull, b.GaussianCacheFull) << count;
                ASSERT_EQ(a.GaussianCacheValue, b.GaussianCacheValue) << count;
                ASSERT_EQ(mine.NextBits(), reference.NextBits()) << count;
            }
        }
    }
}

// The draws of trials that each take a run of deviates and then a uniform number, at once.
TEST(GaussianNoiseTest, TrialsDrawnAtOnceAreTheDrawsOneByOne) {
    for (size_t count : {1, 4, 9, 20}) {
        Random mine, reference;
        mine.Seed(77);
        reference.Seed(77);
        GradualLearner a(LearnerKind::GLA), b(LearnerKind::GLA);
        const size_t trials = 150;
        std::vector<double> deviates(trials * count), uniforms(trials);
        PolarDrawSpace space;
        GaussiansThenUniforms(mine, a, space, count, trials, deviates.data(), uniforms.data());
        for (size_t t = 0; t < trials; ++t) {
            for (size_t i = 0; i < count; ++i) ASSERT_EQ(deviates[t * count + i], Gaussian(reference, b));
            ASSERT_EQ(uniforms[t], SingleRandom(reference));
        }
        EXPECT_EQ(a.GaussianCacheFull, b.GaussianCacheFull);
        EXPECT_EQ(a.GaussianCacheValue, b.GaussianCacheValue);
        EXPECT_EQ(mine.NextBits(), reference.NextBits());
    }
}

// Deviates and uniform numbers from numbers read ahead are the calls one by one: runs of every length
// (none, one, odd, even, longer than a window), uniform numbers between them (one or several in a
// row), and the generator, once released, where the calls leave it, also for draws of its own.
TEST(GaussianNoiseTest, AStreamReadAheadIsTheCallsOneByOne) {
    for (LearnerKind kind : {LearnerKind::GLA, LearnerKind::NoisyHarmonicGrammar}) {
        Random mine, reference, pattern;
        mine.Seed(1234);
        reference.Seed(1234);
        pattern.Seed(5);
        GradualLearner a(kind), b(kind);
        std::vector<double> run(700);
        for (int round = 0; round < 40; ++round) {
            {
                GaussianStream stream(mine, a);
                for (int call = 0; call < 200; ++call) {
                    const std::uint64_t choice = pattern.NextBits();
                    if (choice % 3 == 0) {
                        for (std::uint64_t u = 0; u <= choice / 3 % 3; ++u)
                            ASSERT_EQ(stream.SingleRandom(), SingleRandom(reference))
                                << round << ", " << call;
                        continue;
                    }
                    const std::size_t count = choice % 50 == 1 ? 300 + choice / 50 % 400 : choice / 3 % 12;
                    const double* got = stream.Gaussians(count, run.data());
                    for (std::size_t i = 0; i < count; ++i)
                        ASSERT_EQ(got[i], Gaussian(reference, b)) << round << ", " << call << ", " << i;
                    ASSERT_EQ(a.GaussianCacheFull, b.GaussianCacheFull);
                    ASSERT_EQ(a.GaussianCacheValue, b.GaussianCacheValue);
                }
            }
            ASSERT_EQ(mine.NextBits(), reference.NextBits()) << round;
        }
    }
}

}  // namespace
}  // namespace kestov::testing::gradual
