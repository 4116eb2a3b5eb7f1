// Runs of normal deviates drawn at once.
#include "learners/gradual/GaussianNoise.h"

#include <algorithm>
#include <vector>

#include "learners/gradual/NaturalLogarithm.h"
#include "platform/Simd.h"

namespace kestov {

void PolarFactors(const double* S, double* F, std::size_t points) {
    for (std::size_t p = 0; p < points; ++p) F[p] = NaturalLogarithm(S[p]);
    std::size_t p = 0;
#if KESTOV_SSE2
    const __m128d minusTwo = _mm_set1_pd(-2);
    for (; p + 1 < points; p += 2) {
        const __m128d q = _mm_div_pd(_mm_mul_pd(minusTwo, _mm_loadu_pd(F + p)), _mm_loadu_pd(S + p));
        _mm_storeu_pd(F + p, _mm_sqrt_pd(q));
    }
#endif
    for (; p < points; ++p) F[p] = std::sqrt(-2 * F[p] / S[p]);
}

void DealPolarDeviates(const double* xy, const double* F, double spread, bool& cacheFull, double& cacheValue,
                       double* deviate, std::size_t count) {
    std::size_t i = 0;
    if (count > 0 && cacheFull) {
        cacheFull = false;
        deviate[i++] = cacheValue;
    }
    for (std::size_t p = 0; i < count; ++p) {
        deviate[i++] = spread * xy[2 * p + 1] * F[p];
        // The cache holds the second deviate of the last draw, also once it has been dealt.
        cacheValue = spread * xy[2 * p] * F[p];
        if (i < count)
            deviate[i++] = cacheValue;
        else
            cacheFull = true;
    }
}

namespace {

// Tries at polar points until `draws` fall inside the circle: the point of each in xy (x, then y) and
// its S. A try is worked out in registers and stored, and one outside the circle is overwritten by
// the next, so that the one in five that fall outside cost no mispredicted branch. The numbers the
// generator has ready are read two at a time into vector lanes; a try across a renewal of its state
// draws one by one.
void PolarPoints(Random& random, double* xy, double* S, std::size_t draws) {
    std::size_t p = 0;
    while (p < draws) {
        std::size_t ready = 0, used = 0;
        const std::uint64_t* bits = random.Ready(ready);
#if KESTOV_SSE2
        // The top 24 bits of a number, as a Double: set into the mantissa of 2^52, less 2^52.
        const __m128i exponent = _mm_set1_epi64x(0x4330000000000000LL);
        const __m128d twoTo52 = _mm_set1_pd(0x1.0p52), scale = _mm_set1_pd(0x1.0p-24), one = _mm_set1_pd(1);
        for (; p < draws && used + 2 <= ready; used += 2) {
            const __m128i top =
                _mm_srli_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bits + used)), 40);
            const __m128d u =
                _mm_mul_pd(_mm_sub_pd(_mm_castsi128_pd(_mm_or_si128(top, exponent)), twoTo52), scale);
            const __m128d point = _mm_sub_pd(_mm_add_pd(u, u), one);  // x = 2 u1 - 1, y = 2 u2 - 1
            const __m128d square = _mm_mul_pd(point, point);
            const double s = _mm_cvtsd_f64(_mm_add_sd(_mm_unpackhi_pd(square, square), square));  // y^2 + x^2
            _mm_storeu_pd(xy + 2 * p, point);
            S[p] = s;
            p += static_cast<std::size_t>(s > 0) & static_cast<std::size_t>(s < 1);
        }
#else
        for (; p < draws && used + 2 <= ready; used += 2) {
            double x = 0, y = 0, s = 0;
            const bool inside = PolarTry(bits[used], bits[used + 1], x, y, s);
            xy[2 * p] = x;
            xy[2 * p + 1] = y;
            S[p] = s;
            p += static_cast<std::size_t>(inside);
        }
#endif
        random.Skip(used);
        if (p < draws && ready - used < 2) {
            double x = 0, y = 0, s = 0;
            const bool inside = PolarTry(random, x, y, s);
            xy[2 * p] = x;
            xy[2 * p + 1] = y;
            S[p] = s;
            p += inside;
        }
    }
}

}  // namespace

void Gaussians(Random& random, GradualLearner& learner, double* deviate, std::size_t count) {
    const double spread = GaussianSpread(learner);
    // The points of a batch of polar draws first, then their factors: the uniform numbers are drawn
    // in their order, and the independent logarithms and roots overlap in the processor.
    constexpr std::size_t Batch = 64;
    double xy[2 * Batch], S[Batch], F[Batch];
    while (count > 0) {
        const std::size_t draws = std::min(Batch, PolarDrawsFor(count, learner.GaussianCacheFull));
        PolarPoints(random, xy, S, draws);
        PolarFactors(S, F, draws);
        const std::size_t dealt = std::min(count, 2 * draws + (learner.GaussianCacheFull ? 1 : 0));
        DealPolarDeviates(xy, F, spread, learner.GaussianCacheFull, learner.GaussianCacheValue, deviate,
                          dealt);
        deviate += dealt;
        count -= dealt;
    }
}

void GaussiansThenUniforms(Random& random, GradualLearner& learner, PolarDrawSpace& space, std::size_t count,
                           std::size_t trials, double* deviate, double* uniform) {
    std::vector<double>& xy = space.xy;
    std::vector<double>& S = space.S;
    std::vector<double>& F = space.F;
    const std::size_t most = (count / 2 + 1) * trials;
    if (S.size() < most) {
        xy.resize(2 * most);
        S.resize(most);
        F.resize(most);
    }
    std::size_t points = 0;
    bool full = learner.GaussianCacheFull;
    for (std::size_t t = 0; t < trials; ++t) {
        const std::size_t draws = PolarDrawsFor(count, full);
        PolarPoints(random, xy.data() + 2 * points, S.data() + points, draws);
        points += draws;
        uniform[t] = SingleRandom(random);
        if (count > 0) full = (count - (full ? 1 : 0)) % 2 == 1;
    }
    PolarFactors(S.data(), F.data(), points);
    const double spread = GaussianSpread(learner);
    points = 0;
    for (std::size_t t = 0; t < trials; ++t) {
        const std::size_t draws = PolarDrawsFor(count, learner.GaussianCacheFull);
        DealPolarDeviates(xy.data() + 2 * points, F.data() + points, spread, learner.GaussianCacheFull,
                          learner.GaussianCacheValue, deviate + t * count, count);
        points += draws;
    }
}

}  // namespace kestov
