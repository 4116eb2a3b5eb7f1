// Uniform and normal draws of the gradual learners.
#include "learners/gradual/GaussianNoise.h"

#include <cmath>

#include "learners/gradual/GradualLearnerData.h"
#include "platform/Random.h"

namespace kestov {

double SingleRandom(Random& random) {
    // 24 random bits: every value is exact in single precision, and the largest is below 1.
    return std::floor(random.Next() * 16777216.0) / 16777216.0;
}

double Gaussian(Random& random, GradualLearner& learner) {
    const double spread = learner.IsGLA() ? 2.0 : 1.0;
    if (learner.GaussianCacheFull) {
        learner.GaussianCacheFull = false;
        return learner.GaussianCacheValue;
    }
    double x = 0, y = 0, S = 0;
    do {
        const double u1 = SingleRandom(random);
        const double u2 = SingleRandom(random);
        x = 2 * u1 - 1;
        y = 2 * u2 - 1;
        S = y * y + x * x;
    } while (!(S > 0 && S < 1));
    const double F = std::sqrt(-2 * std::log(S) / S);
    learner.GaussianCacheValue = spread * x * F;
    learner.GaussianCacheFull = true;
    return spread * y * F;
}

}  // namespace kestov
