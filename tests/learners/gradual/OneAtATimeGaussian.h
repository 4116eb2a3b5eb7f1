// The window's Gaussian one deviate at a time, as the references that the learners' runs of
// deviates drawn at once must match.
#pragma once

#include "learners/gradual/GaussianNoise.h"

namespace kestov::testing::gradual {

// The point of one polar draw: tries until one falls inside the circle.
inline void PolarPoint(Random& random, double& x, double& y, double& S) {
    while (!PolarTry(random, x, y, S)) {
    }
}

// One polar draw: the deviate returned first; `second` gets the one that waits in the cache.
inline double PolarDraw(Random& random, double spread, double& second) {
    double x = 0, y = 0, S = 0;
    PolarPoint(random, x, y, S);
    const double F = PolarFactor(S);
    second = spread * x * F;
    return spread * y * F;
}

// One normal deviate of mean 0: standard deviation 2 in the GLA window (GLA.Gaussian), 1 in the
// Noisy HG window (NoisyHarmonicGrammar.Gaussian). Uses and refills the learner's cached deviate.
inline double Gaussian(Random& random, GradualLearner& learner) {
    if (learner.GaussianCacheFull) {
        learner.GaussianCacheFull = false;
        return learner.GaussianCacheValue;
    }
    const double first = PolarDraw(random, GaussianSpread(learner), learner.GaussianCacheValue);
    learner.GaussianCacheFull = true;
    return first;
}

}  // namespace kestov::testing::gradual
