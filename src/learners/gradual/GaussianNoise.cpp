// Runs of normal deviates drawn at once.
#include "learners/gradual/GaussianNoise.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "platform/NaturalLogarithm.h"
#include "platform/Simd.h"

namespace kestov {

namespace {

#if KESTOV_SSE2
// NaturalLogarithm of two numbers at once: lane by lane the operations of the scalar form, in its
// order, so the same bits. The wide form is chosen where the top 20 bits of the mantissa lie in
// WideFrom..WideTo, compared as 32-bit numbers (the high half of each lane is 0 on both sides).
inline __m128d NaturalLogarithm2(__m128d x) {
    using namespace logarithm;
    const __m128i bits = _mm_castpd_si128(x);
    const __m128i mantissaHigh = _mm_and_si128(_mm_srli_epi64(bits, 32), _mm_set1_epi64x(0x000FFFFF));
    const __m128i halved =
        _mm_and_si128(_mm_add_epi64(mantissaHigh, _mm_set1_epi64x(0x95F64)), _mm_set1_epi64x(0x100000));
    const __m128i k = _mm_add_epi64(_mm_sub_epi64(_mm_srli_epi64(bits, 52), _mm_set1_epi64x(1023)),
                                    _mm_srli_epi64(halved, 20));
    const __m128i high = _mm_or_si128(mantissaHigh, _mm_xor_si128(halved, _mm_set1_epi64x(0x3FF00000)));
    const __m128d m = _mm_castsi128_pd(
        _mm_or_si128(_mm_slli_epi64(high, 32), _mm_and_si128(bits, _mm_set1_epi64x(0xFFFFFFFFLL))));
    const __m128d f = _mm_sub_pd(m, _mm_set1_pd(1.0));
    const __m128d s = _mm_div_pd(f, _mm_add_pd(_mm_set1_pd(2.0), f));
    const __m128d dk = _mm_cvtepi32_pd(_mm_shuffle_epi32(k, _MM_SHUFFLE(3, 1, 2, 0)));
    const __m128d z = _mm_mul_pd(s, s), w = _mm_mul_pd(z, z);
    const auto c = [](double value) { return _mm_set1_pd(value); };
    const __m128d odd = _mm_mul_pd(
        z, _mm_add_pd(
               c(Lg1),
               _mm_mul_pd(w, _mm_add_pd(c(Lg3), _mm_mul_pd(w, _mm_add_pd(c(Lg5), _mm_mul_pd(w, c(Lg7))))))));
    const __m128d even =
        _mm_mul_pd(w, _mm_add_pd(c(Lg2), _mm_mul_pd(w, _mm_add_pd(c(Lg4), _mm_mul_pd(w, c(Lg6))))));
    const __m128d R = _mm_add_pd(odd, even);
    const __m128d hfsq = _mm_mul_pd(_mm_mul_pd(c(0.5), f), f);
    const __m128d kHigh = _mm_mul_pd(dk, c(Ln2High)), kLow = _mm_mul_pd(dk, c(Ln2Low));
    const __m128d wideForm = _mm_sub_pd(
        kHigh, _mm_sub_pd(_mm_sub_pd(hfsq, _mm_add_pd(_mm_mul_pd(s, _mm_add_pd(hfsq, R)), kLow)), f));
    const __m128d narrowForm =
        _mm_sub_pd(kHigh, _mm_sub_pd(_mm_sub_pd(_mm_mul_pd(s, _mm_sub_pd(f, R)), kLow), f));
    const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(_mm_set1_epi64x(WideFrom), mantissaHigh),
                                         _mm_cmpgt_epi32(mantissaHigh, _mm_set1_epi64x(WideTo)));
    const __m128d narrow = _mm_castsi128_pd(_mm_shuffle_epi32(outside, _MM_SHUFFLE(2, 2, 0, 0)));
    return _mm_or_pd(_mm_and_pd(narrow, narrowForm), _mm_andnot_pd(narrow, wideForm));
}

// The factor of PolarFactor for two points at once.
inline __m128d PolarFactor2(__m128d S) {
    return _mm_sqrt_pd(_mm_div_pd(_mm_mul_pd(_mm_set1_pd(-2), NaturalLogarithm2(S)), S));
}
#endif

#if KESTOV_AVX2
// The same four at a time, compiled for processors with AVX2 and taken only on them.
KESTOV_FOR_AVX2 inline __m256d NaturalLogarithm4(__m256d x) {
    using namespace logarithm;
    const __m256i bits = _mm256_castpd_si256(x);
    const __m256i mantissaHigh =
        _mm256_and_si256(_mm256_srli_epi64(bits, 32), _mm256_set1_epi64x(0x000FFFFF));
    const __m256i halved = _mm256_and_si256(_mm256_add_epi64(mantissaHigh, _mm256_set1_epi64x(0x95F64)),
                                            _mm256_set1_epi64x(0x100000));
    const __m256i k =
        _mm256_add_epi64(_mm256_sub_epi64(_mm256_srli_epi64(bits, 52), _mm256_set1_epi64x(1023)),
                         _mm256_srli_epi64(halved, 20));
    const __m256i high =
        _mm256_or_si256(mantissaHigh, _mm256_xor_si256(halved, _mm256_set1_epi64x(0x3FF00000)));
    const __m256d m = _mm256_castsi256_pd(_mm256_or_si256(
        _mm256_slli_epi64(high, 32), _mm256_and_si256(bits, _mm256_set1_epi64x(0xFFFFFFFFLL))));
    const __m256d f = _mm256_sub_pd(m, _mm256_set1_pd(1.0));
    const __m256d s = _mm256_div_pd(f, _mm256_add_pd(_mm256_set1_pd(2.0), f));
    const __m256i lowHalves = _mm256_permutevar8x32_epi32(k, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
    const __m256d dk = _mm256_cvtepi32_pd(_mm256_castsi256_si128(lowHalves));
    const __m256d z = _mm256_mul_pd(s, s), w = _mm256_mul_pd(z, z);
    const __m256d odd = _mm256_mul_pd(
        z,
        _mm256_add_pd(
            _mm256_set1_pd(Lg1),
            _mm256_mul_pd(
                w, _mm256_add_pd(_mm256_set1_pd(Lg3),
                                 _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(Lg5),
                                                                _mm256_mul_pd(w, _mm256_set1_pd(Lg7))))))));
    const __m256d even = _mm256_mul_pd(
        w, _mm256_add_pd(
               _mm256_set1_pd(Lg2),
               _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(Lg4), _mm256_mul_pd(w, _mm256_set1_pd(Lg6))))));
    const __m256d R = _mm256_add_pd(odd, even);
    const __m256d hfsq = _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(0.5), f), f);
    const __m256d kHigh = _mm256_mul_pd(dk, _mm256_set1_pd(Ln2High)),
                  kLow = _mm256_mul_pd(dk, _mm256_set1_pd(Ln2Low));
    const __m256d wideForm = _mm256_sub_pd(
        kHigh,
        _mm256_sub_pd(_mm256_sub_pd(hfsq, _mm256_add_pd(_mm256_mul_pd(s, _mm256_add_pd(hfsq, R)), kLow)), f));
    const __m256d narrowForm =
        _mm256_sub_pd(kHigh, _mm256_sub_pd(_mm256_sub_pd(_mm256_mul_pd(s, _mm256_sub_pd(f, R)), kLow), f));
    const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi64(_mm256_set1_epi64x(WideFrom), mantissaHigh),
                                            _mm256_cmpgt_epi64(mantissaHigh, _mm256_set1_epi64x(WideTo)));
    return _mm256_blendv_pd(wideForm, narrowForm, _mm256_castsi256_pd(outside));
}

// The logarithms of x[0..n - 1] four at a time, or the polar factors of them (Factor); returns the
// numbers done, a multiple of 4.
template <bool Factor>
KESTOV_FOR_AVX2 std::size_t FourAtATime(const double* x, double* out, std::size_t n) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d v = _mm256_loadu_pd(x + i);
        __m256d r = NaturalLogarithm4(v);
        if constexpr (Factor) r = _mm256_sqrt_pd(_mm256_div_pd(_mm256_mul_pd(_mm256_set1_pd(-2), r), v));
        _mm256_storeu_pd(out + i, r);
    }
    return i;
}

bool HasAVX2() { return __builtin_cpu_supports("avx2"); }

// Fill's points four numbers at a time: 2u - 1 of number i into v[i], and the S of the pairs from
// numbers i - 1 to i + 2 (x^2 + y^2, as Fill's two at a time) into S[i - 1 ..]; `previous` holds the
// square of number i - 1 and takes that of the last number done. Returns the numbers done, a
// multiple of 4.
KESTOV_FOR_AVX2 std::size_t FourPoints(const std::uint64_t* word, std::size_t words, double* v, double* S,
                                       double& previous) {
    const __m256i exponent = _mm256_set1_epi64x(0x4330000000000000LL);
    const __m256d twoTo52 = _mm256_set1_pd(0x1.0p52), scale = _mm256_set1_pd(0x1.0p-24),
                  one = _mm256_set1_pd(1);
    __m256d before = _mm256_set1_pd(previous);  // the squares of numbers i - 4 to i - 1
    std::size_t i = 0;
    for (; i + 4 <= words; i += 4) {
        const __m256i top =
            _mm256_srli_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(word + i)), 40);
        const __m256d u =
            _mm256_mul_pd(_mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(top, exponent)), twoTo52), scale);
        const __m256d point = _mm256_sub_pd(_mm256_add_pd(u, u), one);
        _mm256_storeu_pd(v + i, point);
        const __m256d square = _mm256_mul_pd(point, point);
        // The squares of numbers i - 1 to i + 2.
        const __m256d earlier = _mm256_shuffle_pd(_mm256_permute2f128_pd(before, square, 0x21), square, 5);
        _mm256_storeu_pd(S + i - 1, _mm256_add_pd(earlier, square));
        before = square;
    }
    previous = _mm256_cvtsd_f64(_mm256_permute4x64_pd(before, 3));
    return i;
}

// Whether the points of S[0..63] are inside the circle, bit by bit, four at a time.
KESTOV_FOR_AVX2 std::uint64_t InsideBits(const double* S) {
    const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1);
    std::uint64_t bits = 0;
    for (std::size_t b = 0; b < 64; b += 4) {
        const __m256d s = _mm256_loadu_pd(S + b);
        const int in = _mm256_movemask_pd(
            _mm256_and_pd(_mm256_cmp_pd(s, zero, _CMP_GT_OQ), _mm256_cmp_pd(s, one, _CMP_LT_OQ)));
        bits |= static_cast<std::uint64_t>(in) << b;
    }
    return bits;
}
#endif

// The logarithms of x[0..n - 1], or their polar factors (Factor), as many at a time as `widest` and
// the processor allow.
template <bool Factor>
void LogarithmsOrFactors(const double* x, double* out, std::size_t n, std::size_t widest) {
    static_cast<void>(widest);  // without the vector paths, every form is the scalar one
    std::size_t i = 0;
#if KESTOV_AVX2
    if (widest >= 4 && HasAVX2()) i = FourAtATime<Factor>(x, out, n);
#endif
#if KESTOV_SSE2
    if (widest >= 2)
        for (; i + 2 <= n; i += 2) {
            const __m128d v = _mm_loadu_pd(x + i);
            _mm_storeu_pd(out + i, Factor ? PolarFactor2(v) : NaturalLogarithm2(v));
        }
#endif
    for (; i < n; ++i) out[i] = Factor ? PolarFactor(x[i]) : NaturalLogarithm(x[i]);
}

}  // namespace

void PolarFactors(const double* S, double* F, std::size_t points, std::size_t widest) {
    LogarithmsOrFactors<true>(S, F, points, widest);
}

void NaturalLogarithms(const double* x, double* ln, std::size_t n, std::size_t widest) {
    LogarithmsOrFactors<false>(x, ln, n, widest);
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
// draws one by one. Returns the numbers of the generator drawn.
std::size_t PolarPoints(Random& random, double* xy, double* S, std::size_t draws) {
    std::size_t p = 0, words = 0;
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
        words += used;
        if (p < draws && ready - used < 2) {
            double x = 0, y = 0, s = 0;
            const bool inside = PolarTry(random, x, y, s);
            xy[2 * p] = x;
            xy[2 * p + 1] = y;
            S[p] = s;
            p += inside;
            words += 2;
        }
    }
    return words;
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

void GaussianRunsAhead::Draw(Random& random, GradualLearner& learner, const std::size_t* counts,
                             std::size_t runs) {
    mark_ = random.MarkHere();
    runStart_.assign(runs + 1, 0);
    pointStart_.assign(runs + 1, 0);
    bool full = learner.GaussianCacheFull;
    for (std::size_t r = 0; r < runs; ++r) {
        runStart_[r + 1] = runStart_[r] + counts[r];
        pointStart_[r + 1] = pointStart_[r] + PolarDrawsFor(counts[r], full);
        if (counts[r] > 0) full = (counts[r] - (full ? 1 : 0)) % 2 == 1;
    }
    const std::size_t points = pointStart_[runs];
    if (S_.size() < points) {
        xy_.resize(2 * points);
        S_.resize(points);
        F_.resize(points);
    }
    deviates_.resize(runStart_[runs]);
    cacheFullAfter_.resize(runs);
    cacheValueAfter_.resize(runs);
    wordsThrough_.resize(runs);
    for (std::size_t r = 0; r < runs; ++r) {
        const std::size_t from = pointStart_[r];
        wordsThrough_[r] =
            (r > 0 ? wordsThrough_[r - 1] : 0) +
            PolarPoints(random, xy_.data() + 2 * from, S_.data() + from, pointStart_[r + 1] - from);
    }
    PolarFactors(S_.data(), F_.data(), points);
    const double spread = GaussianSpread(learner);
    for (std::size_t r = 0; r < runs; ++r) {
        DealPolarDeviates(xy_.data() + 2 * pointStart_[r], F_.data() + pointStart_[r], spread,
                          learner.GaussianCacheFull, learner.GaussianCacheValue,
                          deviates_.data() + runStart_[r], counts[r]);
        cacheFullAfter_[r] = learner.GaussianCacheFull;
        cacheValueAfter_[r] = learner.GaussianCacheValue;
    }
}

void GaussianRunsAhead::KeepThrough(Random& random, GradualLearner& learner, std::size_t run) {
    if (run + 1 < cacheFullAfter_.size()) random.Back(mark_, wordsThrough_[run]);
    learner.GaussianCacheFull = cacheFullAfter_[run];
    learner.GaussianCacheValue = cacheValueAfter_[run];
}

bool GaussianStream::Fill() {
    word_ = random_.Ready(words_);
    taken_ = 0;
    valid_ = words_ >= 2;
    if (!valid_) return false;
    // Every pair of neighbouring numbers tried as a point: the pair from number i, x from it and y
    // from the next. The squares are kept in registers: each step makes the S of the pair before its
    // numbers and of the pair from its first; four numbers a step where the processor allows, then
    // two, then one.
    double* S = S_ + 1;
    double previous = 0;  // the square of number i - 1
    std::size_t i = 0;
#if KESTOV_AVX2
    const bool avx2 = HasAVX2();
    if (avx2) i = FourPoints(word_, words_, v_, S, previous);
#endif
#if KESTOV_SSE2
    const __m128i exponent = _mm_set1_epi64x(0x4330000000000000LL);
    const __m128d twoTo52 = _mm_set1_pd(0x1.0p52), scale = _mm_set1_pd(0x1.0p-24), one = _mm_set1_pd(1);
    __m128d before = _mm_set1_pd(previous);  // the squares of numbers i - 2 and i - 1
    for (; i + 2 <= words_; i += 2) {
        const __m128i top = _mm_srli_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(word_ + i)), 40);
        const __m128d u =
            _mm_mul_pd(_mm_sub_pd(_mm_castsi128_pd(_mm_or_si128(top, exponent)), twoTo52), scale);
        const __m128d v = _mm_sub_pd(_mm_add_pd(u, u), one);
        _mm_storeu_pd(v_ + i, v);
        const __m128d square = _mm_mul_pd(v, v);
        // The pairs from numbers i - 1 and i: x^2 + y^2 (the same sum as y^2 + x^2).
        _mm_storeu_pd(S + i - 1, _mm_add_pd(_mm_shuffle_pd(before, square, 1), square));
        before = square;
    }
    previous = _mm_cvtsd_f64(_mm_unpackhi_pd(before, before));
#endif
    for (; i < words_; ++i) {
        v_[i] = 2 * SingleFromBits(word_[i]) - 1;
        const double square = v_[i] * v_[i];
        if (i > 0) S[i - 1] = square + previous;  // y^2 + x^2
        previous = square;
    }
    for (i = words_ - 1; i < 64 * Groups; ++i) S[i] = 1;  // no pair: outside
    dealt_[0] = dealt_[1] = pairs_[0] = pairs_[1] = 0;
    parity_ = next_ = 0;
    placed_ = true;
    cacheInList_ = false;
    for (std::size_t w = 0; w < Groups; ++w) {
        const double* group = S + 64 * w;
        std::uint64_t bits = 0;
        std::size_t b = 0;
#if KESTOV_AVX2
        if (avx2) {
            bits = InsideBits(group);
            b = 64;
        }
#endif
#if KESTOV_SSE2
        const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd(1);
        for (; b < 64; b += 2) {
            const __m128d s = _mm_loadu_pd(group + b);
            const int in = _mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(s, zero), _mm_cmplt_pd(s, one)));
            bits |= static_cast<std::uint64_t>(in) << b;
        }
#endif
        for (; b < 64; ++b)
            bits |=
                static_cast<std::uint64_t>(static_cast<int>(group[b] > 0) & static_cast<int>(group[b] < 1))
                << b;
        inside_[w] = bits;
    }
    return true;
}

// Only the pairs inside the circle are factored, side by side in the order of their numbers (the one
// in five outside would cost a logarithm, a quotient and a root for nothing); the deviates of a
// parity's pairs then lie in the order the draws take them.
void GaussianStream::Deal(std::size_t parity, std::size_t w) {
    double S[32], F[32];
    unsigned short from[32];
    // Every pair of the parity is written at the next place, which moves on only past a pair inside.
    std::size_t n = 0;
    const std::uint64_t inside = inside_[w] >> parity;  // bit 2 j: pair j of the parity
    const std::size_t first = 64 * w + parity;
    for (std::size_t j = 0; j < 32; ++j) {
        from[n] = static_cast<unsigned short>(first + 2 * j);
        S[n] = S_[first + 2 * j + 1];
        n += static_cast<std::size_t>((inside >> (2 * j)) & 1);
    }
    dealt_[parity] = w + 1;
    if (n == 0) return;
    // Up to a whole vector: S = 0.5, whose factor is a number (never read).
    const std::size_t points = (n + 3) / 4 * 4;
    for (std::size_t j = n; j < points; ++j) S[j] = 0.5;
    PolarFactors(S, F, points);
    const double spread = GaussianSpread(learner_);
    std::size_t m = pairs_[parity];
#if KESTOV_SSE2
    // x and y side by side, each times the spread and then the factor, stored y's first.
    const __m128d spreads = _mm_set1_pd(spread);
    for (std::size_t j = 0; j < n; ++j, ++m) {
        start_[parity][m] = from[j];
        const __m128d d = _mm_mul_pd(_mm_mul_pd(spreads, _mm_loadu_pd(v_ + from[j])), _mm_set1_pd(F[j]));
        _mm_storeu_pd(deviate_[parity] + 2 * m, _mm_shuffle_pd(d, d, 1));
    }
#else
    for (std::size_t j = 0; j < n; ++j, ++m) {
        const std::size_t p = from[j];
        start_[parity][m] = from[j];
        deviate_[parity][2 * m] = spread * v_[p + 1] * F[j];
        deviate_[parity][2 * m + 1] = spread * v_[p] * F[j];
    }
#endif
    pairs_[parity] = m;
}

bool GaussianStream::PairReady(std::size_t m) {
    while (pairs_[parity_] <= m && dealt_[parity_] < Groups) Deal(parity_, dealt_[parity_]);
    return pairs_[parity_] > m;
}

void GaussianStream::Position() {
    parity_ = taken_ & 1;
    // Every pair of a list that ends before the group of the next number lies behind it: the list
    // starts again at that group.
    if (const std::size_t group = taken_ / 64; dealt_[parity_] <= group && group < Groups) {
        pairs_[parity_] = 0;
        Deal(parity_, group);
    }
    const unsigned short* first = start_[parity_];
    next_ = 2 * static_cast<std::size_t>(std::lower_bound(first, first + pairs_[parity_], taken_) - first);
    placed_ = true;
}

// The next point inside the circle, as a polar draw tries pairs of numbers until one falls inside:
// the first pair inside from the next number or every second one after it. A pair across a renewal
// of the generator's state is tried one number at a time.
bool GaussianStream::NextPair(double& first, double& second) {
    for (;;) {
        if (!valid_ && !Fill()) {
            double x = 0, y = 0, S = 0;
            if (PolarTry(random_, x, y, S)) {
                const double F = PolarFactor(S), spread = GaussianSpread(learner_);
                first = spread * y * F;
                second = spread * x * F;
                return false;
            }
            continue;
        }
        if (!placed_) Position();
        const std::size_t m = next_ / 2;
        if (PairReady(m)) {
            first = deviate_[parity_][2 * m];
            second = deviate_[parity_][2 * m + 1];
            DrawnThrough(2 * m + 2);
            return true;
        }
        // Every pair of this parity left in the window tried, all outside.
        const std::size_t tried = 2 * ((words_ - taken_) / 2);
        random_.Skip(tried);
        taken_ += tried;
        valid_ = false;
    }
}

const double* GaussianStream::OneByOne(std::size_t count, double* room) {
    std::size_t i = 0;
    if (learner_.GaussianCacheFull) {
        learner_.GaussianCacheFull = false;
        room[i++] = learner_.GaussianCacheValue;
        if (cacheInList_) next_ += 1;
        cacheInList_ = false;
    }
    while (i < count) {
        double first = 0, second = 0;
        const bool fromList = NextPair(first, second);
        room[i++] = first;
        learner_.GaussianCacheValue = second;
        if (i < count) {
            room[i++] = second;
        } else {
            learner_.GaussianCacheFull = true;
            // The second deviate of a pair from the list waits there as well.
            if (fromList) next_ -= 1;
            cacheInList_ = fromList;
        }
    }
    return room;
}

const double* GaussianStream::GaussiansFurther(std::size_t count, double* room) {
    if (count == 0) return room;
    if (!valid_ && !Fill()) return OneByOne(count, room);
    if (!placed_) Position();
    // A cache filled before the list (at a uniform number, or before the window) is dealt from
    // `room`, and the deviates of the list after it.
    const bool outside = learner_.GaussianCacheFull && !cacheInList_;
    const std::size_t fromList = count - (outside ? 1 : 0);
    if (fromList > 0 && !PairReady((next_ + fromList - 1) / 2)) return OneByOne(count, room);
    const double* at = deviate_[parity_] + next_;
    if (outside) {
        learner_.GaussianCacheFull = false;
        room[0] = learner_.GaussianCacheValue;
        std::copy(at, at + fromList, room + 1);
    }
    if (fromList > 0) DrawnThrough(next_ + fromList);
    return outside ? room : at;
}

double GaussianStream::SingleRandom() {
    // The generator's next number is the window's next, unless the window is used up. The pairs
    // after it start from the other parity, and a deviate waiting in the cache is no longer the
    // list's next.
    if (valid_ && taken_ < words_)
        taken_ += 1;
    else
        valid_ = false;
    placed_ = false;
    cacheInList_ = false;
    return kestov::SingleRandom(random_);
}

}  // namespace kestov
