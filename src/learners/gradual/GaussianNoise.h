// The learners' random numbers: a single-precision uniform draw in [0, 1), and normal deviates by
// Marsaglia's polar method, each window caching the second deviate of a draw for its next call.
#pragma once

namespace kestov {

class Random;
struct GradualLearner;

// One uniform number in [0, 1) held in single precision; never 1, so Int(r * N) + 1 stays within 1..N.
double SingleRandom(Random& random);

// One normal deviate of mean 0: standard deviation 2 in the GLA window (GLA.Gaussian), 1 in the
// Noisy HG window (NoisyHarmonicGrammar.Gaussian). Uses and refills the learner's cached deviate.
double Gaussian(Random& random, GradualLearner& learner);

}  // namespace kestov
