// The learners' random numbers: a single-precision uniform draw in [0, 1), and normal deviates by
// Marsaglia's polar method, each window caching the second deviate of a draw for its next call.
// The draws are inline, and a run of deviates can be drawn at once: the learning loops take
// millions of them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "learners/gradual/GradualLearnerData.h"
#include "platform/NaturalLogarithm.h"
#include "platform/Random.h"

namespace kestov {

// The single-precision uniform number a number of the generator gives: its top 24 bits, scaled.
inline double SingleFromBits(std::uint64_t bits) { return static_cast<double>(bits >> 40) * 0x1.0p-24; }

// One uniform number in [0, 1) held in single precision; never 1, so Int(r * N) + 1 stays within 1..N.
// It is the generator's Next() rounded down to a multiple of 2^-24, which is the top 24 bits of the
// number Next() would scale.
inline double SingleRandom(Random& random) { return SingleFromBits(random.NextBits()); }

// The spread of the learner's deviates: 2 in the GLA window, 1 in the Noisy HG window.
inline double GaussianSpread(const GradualLearner& learner) { return learner.IsGLA() ? 2.0 : 1.0; }

// One try at the point of a polar draw from two numbers of the generator, u1 from the first; true
// when the point falls inside the unit circle and not at its centre. S is the point's squared
// distance from the centre.
inline bool PolarTry(std::uint64_t first, std::uint64_t second, double& x, double& y, double& S) {
    const double u1 = SingleFromBits(first);
    const double u2 = SingleFromBits(second);
    x = 2 * u1 - 1;
    y = 2 * u2 - 1;
    S = y * y + x * x;
    return static_cast<bool>(static_cast<int>(S > 0) & static_cast<int>(S < 1));
}

inline bool PolarTry(Random& random, double& x, double& y, double& S) {
    const std::uint64_t first = random.NextBits();
    return PolarTry(first, random.NextBits(), x, y, S);
}

// The factor that turns a polar point into two deviates of standard deviation 1.
inline double PolarFactor(double S) { return std::sqrt(-2 * NaturalLogarithm(S) / S); }

// The factors of many points at once, F[p] from S[p], each with PolarFactor's bits: two or four at a
// time in vector registers, so that the logarithms, quotients and roots of several points overlap.
// `widest` caps the numbers taken at once (1: the scalar form), for the tests that compare the forms.
void PolarFactors(const double* S, double* F, std::size_t points, std::size_t widest = 4);

// NaturalLogarithm of x[0..n - 1] into ln[0..n - 1], with its bits, as many at a time as PolarFactors.
void NaturalLogarithms(const double* x, double* ln, std::size_t n, std::size_t widest = 4);

// The deviates of polar draws p = 0, 1, ... (points xy[2p], xy[2p + 1] with factors F[p]), dealt
// out as calls of the window's Gaussian would return them: a waiting deviate first (when cacheFull),
// then the first and the second deviate of each draw, until `count` are dealt into deviate[0..count - 1].
// The cache ends with the second deviate of the last draw, waiting when it was not dealt.
void DealPolarDeviates(const double* xy, const double* F, double spread, bool& cacheFull, double& cacheValue,
                       double* deviate, std::size_t count);

// The draws a run of `count` deviates takes, the cache full or not at its start.
inline std::size_t PolarDrawsFor(std::size_t count, bool cacheFull) {
    const std::size_t fresh = count - (cacheFull && count > 0 ? 1 : 0);
    return (fresh + 1) / 2;
}

// The next `count` deviates that `count` calls of the window's Gaussian (GLA.Gaussian,
// NoisyHarmonicGrammar.Gaussian) would return, in their order, into deviate[0..count - 1]: one polar
// draw per two calls, the deviate of y first and that of x waiting in the learner's cache. The
// generator and the cache end as those calls would leave them.
void Gaussians(Random& random, GradualLearner& learner, double* deviate, std::size_t count);

// The working space of GaussiansThenUniforms: the points and factors of the polar draws of the
// trials drawn at once, kept by the learning call between its batches so they are not made anew.
struct PolarDrawSpace {
    std::vector<double> xy, S, F;
};

// The draws of `trials` trials in a row that each take `count` deviates and then one uniform number:
// the deviates of trial t into deviate[t * count ..], its number into uniform[t]; the generator and
// the cache end as those draws one by one would leave them. The polar draws of all the trials share
// one pass of factors, so that the logarithms of many trials overlap.
void GaussiansThenUniforms(Random& random, GradualLearner& learner, PolarDrawSpace& space, std::size_t count,
                           std::size_t trials, double* deviate, double* uniform);

// Runs of deviates drawn ahead of the calls that take them, as the calls of Gaussians would draw them
// one run after the other, with the logarithms of all the runs in one pass; and taken back after any
// run, for when a draw of another kind must come between that run and the next.
class GaussianRunsAhead {
  public:
    // Draws runs of counts[0], counts[1], ... counts[runs - 1] deviates.
    void Draw(Random& random, GradualLearner& learner, const std::size_t* counts, std::size_t runs);
    const double* Run(std::size_t run) const { return deviates_.data() + runStart_[run]; }
    // Leaves the generator and the learner's cache as the draws of runs 0 to `run` alone leave them.
    void KeepThrough(Random& random, GradualLearner& learner, std::size_t run);

  private:
    Random::Mark mark_{};
    std::vector<double> xy_, S_, F_, deviates_;
    // By run: where its deviates and its points start (one more entry: the ends), the numbers of the
    // generator drawn up to its end, the cache after it.
    std::vector<std::size_t> runStart_, pointStart_, wordsThrough_;
    std::vector<char> cacheFullAfter_;
    std::vector<double> cacheValueAfter_;
};

// The window's deviates and single-precision uniform numbers in the order of many calls, as
// Gaussians and SingleRandom would draw them, worked out ahead on the numbers the generator has made:
// every pair of neighbouring numbers is tried as a polar point, so that the draws after a uniform
// number (which moves the pairs on by one) are worked out with the rest. The generator is drawn from
// as those calls would draw; until Release, no one else may draw from it.
class GaussianStream {
  public:
    GaussianStream(Random& random, GradualLearner& learner) : random_(random), learner_(learner) {}
    void Gaussians(double* deviate, std::size_t count);
    double SingleRandom();
    void Release() { valid_ = false; }

  private:
    // Works out the points of the numbers the generator has ready; false when fewer than two are.
    bool Fill();
    void NextPoint(double& x, double& y, double& F);
    std::size_t PointAt(std::size_t w, std::uint64_t bits, double& x, double& y, double& F);
    void Factor(std::size_t w, std::size_t parity);
    static constexpr std::size_t Groups = (Random::StateSize + 63) / 64;
    Random& random_;
    GradualLearner& learner_;
    // The window: the generator's ready numbers, from word_[0], `words_` of them, `taken_` drawn.
    bool valid_ = false;
    const std::uint64_t* word_ = nullptr;
    std::size_t words_ = 0, taken_ = 0;
    // By number i: 2u - 1 of its uniform u; of the pair from it, S in S_[i + 1] (S_[0] takes what
    // Fill writes before the first pair); whether that point is inside the circle, bit i % 64 of
    // inside_[i / 64]; its factor in F_[i % 2][32 (i / 64) + place_[i % 2][i / 2]] (the factors of
    // the pairs inside of one parity and group side by side, as they are made together).
    double v_[Random::StateSize], S_[64 * Groups + 1], F_[2][32 * Groups];
    unsigned char place_[2][32 * Groups];
    std::uint64_t inside_[Groups];
    // Bit 2 w + parity: the factors of the points inside from numbers 64 w on of that parity are made.
    unsigned factored_ = 0;
};

}  // namespace kestov
