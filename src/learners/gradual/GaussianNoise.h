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
// number (which moves the pairs on by one) are worked out with the rest. The generator and the
// learner's cache are left after every call as those calls would leave them; until Release, no one
// else may draw from the generator.
class GaussianStream {
  public:
    GaussianStream(Random& random, GradualLearner& learner) : random_(random), learner_(learner) {}
    // The next `count` deviates: where they lie side by side in the deviates worked out ahead, there;
    // else copied into `room`, which has room for `count`. Good until the next call.
    const double* Gaussians(std::size_t count, double* room) {
        // Mostly they are in the list as worked out so far, a deviate waiting in the cache among them.
        if (valid_ && placed_ && count > 0 && (!learner_.GaussianCacheFull || cacheInList_) &&
            pairs_[parity_] > (next_ + count - 1) / 2) {
            const double* at = deviate_[parity_] + next_;
            DrawnThrough(next_ + count);
            return at;
        }
        return GaussiansFurther(count, room);
    }
    double SingleRandom();
    void Release() { valid_ = false; }

  private:
    // Works out the points of the numbers the generator has ready; false when fewer than two are.
    bool Fill();
    // Works out the deviates of the pairs inside the circle from the numbers of group w (64 of
    // them) of one parity, appended to that parity's list.
    void Deal(std::size_t parity, std::size_t w);
    // Whether pair m of the current parity's list is worked out, working out more groups if need be.
    bool PairReady(std::size_t m);
    // Places the cursor at the first pair from the next number on, after a uniform number or Fill.
    void Position();
    // Gaussians where the list must be worked out further, or does not hold them.
    const double* GaussiansFurther(std::size_t count, double* room);
    // The learner's cache and the generator as the draws up to deviate d of the current list leave them.
    void DrawnThrough(std::size_t d) {
        const std::size_t m = (d - 1) / 2;
        const std::size_t taken = std::size_t{start_[parity_][m]} + 2;
        random_.Skip(taken - taken_);
        taken_ = taken;
        next_ = d;
        // The cache holds the second deviate of the last draw, also once it has been dealt.
        cacheInList_ = (d & 1) != 0;
        learner_.GaussianCacheFull = cacheInList_;
        learner_.GaussianCacheValue = deviate_[parity_][2 * m + 1];
    }
    // The deviates one by one, across windows: where the list runs out, and at a window's end.
    const double* OneByOne(std::size_t count, double* room);
    // The two deviates of the next point inside the circle, y's first; true when they are the
    // list's, which then has the cursor after them.
    bool NextPair(double& first, double& second);
    static constexpr std::size_t Groups = (Random::StateSize + 63) / 64;
    static constexpr std::size_t MostPairs = (64 * Groups + 1) / 2;
    Random& random_;
    GradualLearner& learner_;
    // The window: the generator's ready numbers, from word_[0], `words_` of them, `taken_` drawn.
    bool valid_ = false;
    const std::uint64_t* word_ = nullptr;
    std::size_t words_ = 0, taken_ = 0;
    // By number i: 2u - 1 of its uniform u; of the pair from it, S in S_[i + 1] (S_[0] takes what
    // Fill writes before the first pair); whether that point is inside the circle, bit i % 64 of
    // inside_[i / 64].
    double v_[Random::StateSize], S_[64 * Groups + 1];
    std::uint64_t inside_[Groups];
    // By parity of the numbers pairs start from: the pairs inside, in order, that the groups before
    // dealt_[parity] hold: pair m from number start_[parity][m], its deviates (y's, then x's) at
    // deviate_[parity][2 m] and [2 m + 1].
    std::size_t dealt_[2] = {}, pairs_[2] = {};
    unsigned short start_[2][MostPairs];
    double deviate_[2][2 * MostPairs];
    // The cursor: the list of the parity of taken_, its next deviate (odd: the second of a pair,
    // which then waits in the learner's cache); found again by Position when not `placed_`.
    std::size_t parity_ = 0, next_ = 0;
    bool placed_ = false;
    // Whether the learner's cache, when full, holds deviate_[parity_][next_].
    bool cacheInList_ = false;
};

}  // namespace kestov
