// The Noisy HG evaluation, learning trial and update. Harmonies and noisy values are held in
// single precision, weights and plasticities in double precision.
#include "learners/gradual/NoisyHarmonicGrammarLearningCore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "data/KestovState.h"
#include "learners/gradual/APrioriRankingsDuringLearning.h"
#include "learners/gradual/EvaluationTables.h"
#include "learners/gradual/GaussianNoise.h"
#include "learners/gradual/GradualLearnerData.h"
#include "learners/gradual/LearningLoop.h"
#include "platform/NumberFormat.h"
#include "platform/Simd.h"

namespace kestov {

NoisyEvaluation::NoisyEvaluation(const GradualLearner& l, const EvaluationTables& tables) : tables_(tables) {
    const auto N = static_cast<size_t>(l.NumberOfConstraints);
    size_t widest = 1;
    for (long f = 0; f <= l.NumberOfForms; ++f)
        widest = std::max(widest, static_cast<size_t>(tables.Candidates(f)));
    harmony_.resize((widest + 3) / 4 * 4);
    noisyWeight_.resize(N + 1);
    constraintNoise_.resize(N + 1);
    deviate_.resize(N + widest * N + widest);
    tied_.resize(widest);
}

namespace {

#if KESTOV_SSE2
// The harmonies of candidates c to c + 2 * Pairs - 1 of form f under the noisy weights weight[1..N],
// each held in a register through all the constraints and rounded to single precision after every
// addition, as one at a time; the additions of the pairs do not wait for each other.
template <int Pairs>
void HarmonyBlock(const EvaluationTables& tables, long f, long N, const float* weight, long c, float* H) {
    __m128d h[Pairs];
    for (int i = 0; i < Pairs; ++i) h[i] = _mm_setzero_pd();
    for (long k = 1; k <= N; ++k) {
        const __m128d w = _mm_set1_pd(static_cast<double>(weight[k]));
        const double* v = tables.Violations(f, k) + c;
        for (int i = 0; i < Pairs; ++i)
            h[i] = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_add_pd(h[i], _mm_mul_pd(w, _mm_loadu_pd(v + 2 * i)))));
    }
    for (int i = 0; i < Pairs; ++i)
        _mm_storel_pi(reinterpret_cast<__m64*>(H + c + 2 * i), _mm_cvtpd_ps(h[i]));
}

// The harmonies of candidates c to c + 4 * Blocks - 1 of form f summed in single precision, four to
// a vector register (EvaluationTables::SingleSums: the same sums as in double precision rounded after
// every addition, without the conversions between the additions).
template <int Blocks>
void SingleHarmonyBlock(const EvaluationTables& tables, long f, long N, const float* weight, long c,
                        float* H) {
    __m128 h[Blocks];
    for (int i = 0; i < Blocks; ++i) h[i] = _mm_setzero_ps();
    for (long k = 1; k <= N; ++k) {
        const __m128 w = _mm_set1_ps(weight[k]);
        const float* v = tables.SingleViolations(f, k) + c;
        for (int i = 0; i < Blocks; ++i) h[i] = _mm_add_ps(h[i], _mm_mul_ps(w, _mm_loadu_ps(v + 4 * i)));
    }
    for (int i = 0; i < Blocks; ++i) _mm_storeu_ps(H + c + 4 * i, h[i]);
}
#endif

// The harmonies of all candidates of form f, and of its padding up to SingleWidth(f), summed in single
// precision, constraint by constraint in each candidate.
void SingleHarmonies(const EvaluationTables& tables, long f, long N, const float* weight, float* H) {
    const long width = tables.SingleWidth(f);
    long c = 0;
#if KESTOV_SSE2
    for (; c + 16 <= width; c += 16) SingleHarmonyBlock<4>(tables, f, N, weight, c, H);
    if (width - c == 12) SingleHarmonyBlock<3>(tables, f, N, weight, c, H);
    if (width - c == 8) SingleHarmonyBlock<2>(tables, f, N, weight, c, H);
    if (width - c == 4) SingleHarmonyBlock<1>(tables, f, N, weight, c, H);
    c = width;
#endif
    for (; c < width; ++c) {
        float h = 0;
        for (long k = 1; k <= N; ++k) h = h + weight[k] * tables.SingleViolations(f, k)[c];
        H[c] = h;
    }
}

// Whether every weight w[1..N] is a number of magnitude up to 2^100 (what SingleSums asks).
bool ModestWeights(const float* w, long N) {
    bool modest = true;
    for (long k = 1; k <= N; ++k) modest = modest & (std::fabs(w[k]) <= 0x1p100f);
    return modest;
}

// The noisy weights noisy[1..N] of a form of up to four candidates (SingleWidth 4) with SingleSums,
// from the deviates and the weights, each set to 0 when below 0 unless negative weights are allowed,
// and the falls below 0 added to `negatives`; and the candidates' harmonies under them as
// SingleHarmonies sums them, into H[0..3], when every noisy weight is modest (the return value).
[[gnu::always_inline]] inline bool FourHarmonies(const EvaluationTables& tables, long f, long N,
                                                 const double* deviate, const double* weight, bool negativeOK,
                                                 float* noisy, float* H, long& negatives) {
    const float* v = tables.SingleViolations(f, 1);
#if KESTOV_SSE2
    // All in vector registers, the checks by masks: the counts of falls in the lanes of `falls`
    // (each fall subtracts a mask of all ones), the weights that are not modest in `large`.
    __m128 h = _mm_setzero_ps(), large = _mm_setzero_ps();
    __m128i falls = _mm_setzero_si128();
    const __m128 zero = _mm_setzero_ps(), limit = _mm_set1_ps(0x1p100f);
    const __m128 setBack = negativeOK ? zero : _mm_castsi128_ps(_mm_set1_epi32(-1));
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    // The noisy weights in the lanes of `value` checked for sign and size (lanes without a
    // constraint hold 0, which neither falls nor is large).
    auto check = [&](__m128 value) {
        const __m128 negative = _mm_cmplt_ps(value, zero);
        falls = _mm_sub_epi32(falls, _mm_castps_si128(negative));
        const __m128 w = _mm_andnot_ps(_mm_and_ps(negative, setBack), value);
        large = _mm_or_ps(large, _mm_cmpnle_ps(_mm_and_ps(w, magnitude), limit));
        return w;
    };
    // Four constraints a step: their noisy weights side by side in one register, each then taken
    // into the harmonies in constraint order; the rest one by one.
    long k = 1;
    for (; k + 3 <= N; k += 4, v += 16) {
        const __m128 low = _mm_cvtpd_ps(_mm_add_pd(_mm_loadu_pd(deviate + k - 1), _mm_loadu_pd(weight + k)));
        const __m128 high =
            _mm_cvtpd_ps(_mm_add_pd(_mm_loadu_pd(deviate + k + 1), _mm_loadu_pd(weight + k + 2)));
        const __m128 w = check(_mm_movelh_ps(low, high));
        _mm_storeu_ps(noisy + k, w);
        h = _mm_add_ps(h, _mm_mul_ps(_mm_shuffle_ps(w, w, 0x00), _mm_loadu_ps(v)));
        h = _mm_add_ps(h, _mm_mul_ps(_mm_shuffle_ps(w, w, 0x55), _mm_loadu_ps(v + 4)));
        h = _mm_add_ps(h, _mm_mul_ps(_mm_shuffle_ps(w, w, 0xAA), _mm_loadu_ps(v + 8)));
        h = _mm_add_ps(h, _mm_mul_ps(_mm_shuffle_ps(w, w, 0xFF), _mm_loadu_ps(v + 12)));
    }
    for (; k <= N; ++k, v += 4) {
        const __m128 w =
            check(_mm_cvtsd_ss(zero, _mm_add_sd(_mm_load_sd(deviate + k - 1), _mm_load_sd(weight + k))));
        _mm_store_ss(noisy + k, w);
        h = _mm_add_ps(h, _mm_mul_ps(_mm_shuffle_ps(w, w, 0), _mm_loadu_ps(v)));
    }
    falls = _mm_add_epi32(falls, _mm_shuffle_epi32(falls, _MM_SHUFFLE(1, 0, 3, 2)));
    falls = _mm_add_epi32(falls, _mm_shuffle_epi32(falls, _MM_SHUFFLE(2, 3, 0, 1)));
    negatives += _mm_cvtsi128_si32(falls);
    if (_mm_movemask_ps(large) != 0) return false;
    _mm_storeu_ps(H, h);
#else
    bool modest = true;
    long falls = 0;
    float h[4] = {};
    for (long k = 1; k <= N; ++k, v += 4) {
        const float value = static_cast<float>(deviate[k - 1] + weight[k]);
        const bool negative = value < 0;
        falls += negative;
        const float w = Select(negative && !negativeOK, 0.0f, value);
        noisy[k] = w;
        modest = modest & (std::fabs(w) <= 0x1p100f);
        for (int c = 0; c < 4; ++c) h[c] = h[c] + w * v[c];
    }
    negatives += falls;
    if (!modest) return false;
    for (int c = 0; c < 4; ++c) H[c] = h[c];
#endif
    return true;
}

// The winner when one candidate's harmony is below every other's by more than twice the tie window,
// and below 10^8: then the comparison in candidate order makes it the best and finds none tied with
// it (a difference of singles over 2 window, rounded, stays over the window). Else -1, and the
// comparison is made. A NaN harmony never leaves a clear winner.
[[gnu::always_inline]] inline long ClearWinner(const float* H, long nc, float window) {
#if KESTOV_SSE2
    // Up to four candidates in one register (the harmonies have room for four): the lanes beyond
    // nc take no part. The lane of the least harmony is the only one within 2 window of it, or
    // there is no clear winner.
    if (nc <= 4) {
        const __m128 h = _mm_loadu_ps(H);
        const int lanes = (1 << nc) - 1;
        if ((_mm_movemask_ps(_mm_cmpunord_ps(h, h)) & lanes) != 0) return -1;
        const __m128 taken = _mm_castsi128_ps(
            _mm_cmpgt_epi32(_mm_set1_epi32(static_cast<int>(nc)), _mm_setr_epi32(0, 1, 2, 3)));
        __m128 least = _mm_or_ps(_mm_and_ps(taken, h),
                                 _mm_andnot_ps(taken, _mm_set1_ps(std::numeric_limits<float>::infinity())));
        least = _mm_min_ps(least, _mm_shuffle_ps(least, least, _MM_SHUFFLE(2, 3, 0, 1)));
        least = _mm_min_ps(least, _mm_shuffle_ps(least, least, _MM_SHUFFLE(1, 0, 3, 2)));
        const int close =
            _mm_movemask_ps(_mm_cmpngt_ps(_mm_sub_ps(h, least), _mm_set1_ps(2 * window))) & lanes;
        return close != 0 && (close & (close - 1)) == 0 && _mm_cvtss_f32(least) < 1.0e8f
                   ? std::countr_zero(static_cast<unsigned>(close))
                   : -1;
    }
#endif
    float least = H[0];
    for (long c = 1; c < nc; ++c) least = H[c] < least ? H[c] : least;
    long close = 0, winner = 0;
    for (long c = 0; c < nc; ++c) {
        close += static_cast<long>(!(H[c] - least > 2 * window));
        winner = H[c] == least ? c : winner;
    }
    return close == 1 && least < 1.0e8f ? winner : -1;
}

}  // namespace

long NoisyEvaluation::GenerateAForm(KestovState& state, GradualLearner& l, long MyFormIndex) {
    Random& random = state.Outside.TheRandom;
    Gaussians(random, l, deviate_.data(), DeviatesOf(l, MyFormIndex));
    const long best = Evaluate(l, MyFormIndex, deviate_.data());
    return Tied() ? TiedCandidate(SingleRandom(random)) : best;
}

std::size_t NoisyEvaluation::DeviatesOf(const GradualLearner& l, long f) const {
    const GradualLearnerControls& box = l.Controls;
    const auto N = static_cast<std::size_t>(l.NumberOfConstraints);
    const auto nc = static_cast<std::size_t>(tables_.Candidates(f));
    const bool byCell = box.chkNoiseAppliesToTableauCells, after = box.chkNoiseIsAddedAfterMultiplication;
    std::size_t draws = byCell ? 0 : N;
    if (box.chkLateNoise)
        draws += nc;
    else if (after && byCell)
        draws += box.chkNoiseForZeroCells ? nc * N : static_cast<std::size_t>(tables_.PositiveCells(f));
    else if (byCell)
        draws += nc * N;
    return draws;
}

long NoisyEvaluation::TiedCandidate(double uniform) const {
    return tied_[static_cast<size_t>(uniform * static_cast<double>(tiedCount_))];
}

// Every candidate's harmony first, constraint by constraint over all candidates where no draw comes
// between two cells, then the comparison in candidate order. The deviates of an evaluation are taken
// in the order of the cells that take them: per constraint first, then late noise or the cells'.
long NoisyEvaluation::Evaluate(GradualLearner& l, long MyFormIndex, const double* deviate) {
    const GradualLearnerControls& box = l.Controls;
    const long f = MyFormIndex;
    const long N = l.NumberOfConstraints;
    const long nc = tables_.Candidates(f);
    const bool byCell = box.chkNoiseAppliesToTableauCells, after = box.chkNoiseIsAddedAfterMultiplication;
    const bool zeroCells = box.chkNoiseForZeroCells, negativeOK = box.chkNegativeWeightsOK;
    float* H = harmony_.data();
    long chances = 0, negatives = 0;
    bool harmoniesMade = false;
    // A value checked for sign: counted, and set to 0 when negative unless negative values are
    // allowed; by selection, as noisy values near 0 fall on either side at random.
    auto checkSign = [&](float& value) {
        chances += 1;
        const bool negative = value < 0;
        negatives += negative;
        value = Select(negative && !negativeOK, 0.0f, value);
    };

    // Noise per constraint (not per cell): one deviate for each constraint, added to its weight
    // now, or kept to be added after the multiplication by the violations.
    if (!byCell && after) {
        for (long k = 1; k <= N; ++k) constraintNoise_[k] = static_cast<float>(deviate[k - 1]);
    } else if (!byCell && !box.chkLateNoise && tables_.SingleSums(f) && tables_.SingleWidth(f) == 4) {
        // Up to four candidates in one vector register: each noisy weight, checked for sign, goes
        // straight into the harmonies of SingleHarmonies, without a trip through memory. Should a
        // weight be too large for single-precision sums, the harmonies are made anew below.
        harmoniesMade = FourHarmonies(tables_, f, N, deviate, &l.Weight(0), negativeOK, noisyWeight_.data(),
                                      H, negatives);
        chances += N;
    } else if (!byCell) {
        // Each constraint's noisy weight, checked for sign; in a loop of its own, which the compiler
        // can take several constraints at a time.
        const double* weight = &l.Weight(0);
        float* noisy = noisyWeight_.data();
        long falls = 0;
        for (long k = 1; k <= N; ++k) {
            const float value = static_cast<float>(deviate[k - 1] + weight[k]);
            const bool negative = value < 0;
            falls += negative;
            noisy[k] = Select(negative && !negativeOK, 0.0f, value);
        }
        chances += N;
        negatives += falls;
    }
    if (!byCell) deviate += N;

    for (long c = 0; c < nc && !harmoniesMade; ++c) H[c] = 0;
    if (harmoniesMade) {
        // Made with the noisy weights above.
    } else if (box.chkLateNoise) {
        for (long k = 1; k <= N; ++k) {
            const double w = l.Weight(k);
            const double* v = tables_.Violations(f, k);
            for (long c = 0; c < nc; ++c) H[c] = static_cast<float>(H[c] + v[c] * w);
        }
        for (long c = 0; c < nc; ++c) H[c] = static_cast<float>(H[c] + deviate[c]);
    } else if (after && byCell) {
        for (long c = 0; c < nc; ++c) {
            for (long k = 1; k <= N; ++k) {
                const double v = tables_.Violations(f, k)[c];
                // The noisy cell is stored in single precision before its sign check.
                float cell = 0;
                if (v > 0 || zeroCells) cell = static_cast<float>(v * l.Weight(k) + *deviate++);
                checkSign(cell);
                H[c] = static_cast<float>(static_cast<double>(H[c]) + static_cast<double>(cell));
            }
        }
    } else if (after) {
        for (long k = 1; k <= N; ++k) {
            const double w = l.Weight(k), added = constraintNoise_[k];
            const double* v = tables_.Violations(f, k);
            for (long c = 0; c < nc; ++c) {
                float cell = 0;
                if (v[c] > 0 || zeroCells) cell = static_cast<float>(v[c] * w + added);
                negatives += cell < 0;
                if (cell < 0 && !negativeOK) cell = 0;
                H[c] = static_cast<float>(static_cast<double>(H[c]) + static_cast<double>(cell));
            }
        }
        chances += nc * N;
    } else if (byCell) {
        // The deviate of cell (c, k) is number c * N + k - 1. The cells of one candidate are added in
        // constraint order; a few candidates are taken one after the other, many constraint by
        // constraint, whose cells are independent of each other.
        const double* weight = &l.Weight(0);
        auto cell = [&](long c, long k, double v) {
            float noisyWeight = static_cast<float>(
                static_cast<double>(static_cast<float>(deviate[c * N + k - 1])) + weight[k]);
            // Checked for sign only in a cell with violations.
            const bool check = v != 0, negative = noisyWeight < 0;
            chances += check;
            negatives += check & negative;
            noisyWeight = Select(check & negative & !negativeOK, 0.0f, noisyWeight);
            H[c] = static_cast<float>(static_cast<double>(H[c]) + static_cast<double>(noisyWeight) * v);
        };
        if (nc <= 16) {
            for (long c = 0; c < nc; ++c)
                for (long k = 1; k <= N; ++k) cell(c, k, tables_.Violations(f, k)[c]);
        } else {
            for (long k = 1; k <= N; ++k) {
                const double* v = tables_.Violations(f, k);
                for (long c = 0; c < nc; ++c) cell(c, k, v[c]);
            }
        }
    } else if (tables_.SingleSums(f) && ModestWeights(noisyWeight_.data(), N)) {
        SingleHarmonies(tables_, f, N, noisyWeight_.data(), H);
    } else {
        // Many candidates constraint by constraint, whose cells are independent of each other; a few
        // in blocks of four and two (two to a vector register), then one by one.
        long c = 0;
        if (nc > 16) {
            for (long k = 1; k <= N; ++k) {
                const double w = noisyWeight_[k];
                const double* v = tables_.Violations(f, k);
                for (long d = 0; d < nc; ++d) H[d] = static_cast<float>(static_cast<double>(H[d]) + w * v[d]);
            }
            c = nc;
        }
#if KESTOV_SSE2
        const float* weight = noisyWeight_.data();
        for (; c + 3 < nc; c += 4) HarmonyBlock<2>(tables_, f, N, weight, c, H);
        for (; c + 1 < nc; c += 2) HarmonyBlock<1>(tables_, f, N, weight, c, H);
#endif
        for (; c < nc; ++c)
            for (long k = 1; k <= N; ++k)
                H[c] = static_cast<float>(static_cast<double>(H[c]) +
                                          static_cast<double>(noisyWeight_[k]) * tables_.Violations(f, k)[c]);
    }
    l.NegativeWeightChances += chances;
    l.NegativeWeightCount += negatives;
    return Choose(l, nc);
}

bool NoisyEvaluation::FourAtOnce(const GradualLearner& l, long MyFormIndex) const {
    const GradualLearnerControls& box = l.Controls;
    return !box.chkNoiseAppliesToTableauCells && !box.chkNoiseIsAddedAfterMultiplication &&
           !box.chkLateNoise && tables_.SingleSums(MyFormIndex) && tables_.SingleWidth(MyFormIndex) == 4;
}

long NoisyEvaluation::EvaluateFour(GradualLearner& l, long MyFormIndex, const double* deviate) {
    const long N = l.NumberOfConstraints;
    long negatives = 0;
    // Should a weight be too large for single-precision sums, the whole evaluation is made anew,
    // counters and all.
    if (!FourHarmonies(tables_, MyFormIndex, N, deviate, &l.Weight(0), l.Controls.chkNegativeWeightsOK,
                       noisyWeight_.data(), harmony_.data(), negatives))
        return Evaluate(l, MyFormIndex, deviate);
    l.NegativeWeightChances += N;
    l.NegativeWeightCount += negatives;
    return Choose(l, tables_.Candidates(MyFormIndex));
}

// The comparison: ties are judged against the candidate that last became best, so the tied
// candidates are the best one and those after it, in candidate order. The difference of two
// singles is taken in single precision, which is the difference in double precision rounded to
// single.
[[gnu::always_inline]] inline long NoisyEvaluation::Choose(GradualLearner& l, long nc) {
    const float* H = harmony_.data();
    l.NumberOfComparisons += nc;
    l.TieWindow = 0.00001;
    const float window = static_cast<float>(l.TieWindow);
    float B = 1000000000.0f;
    long best = 0, T = 0, E = 0;
    const long clear = nc <= 16 ? ClearWinner(H, nc, window) : -1;
    if (clear >= 0) {
        best = clear;
        T = 1;
    } else if (nc <= 16) {
        // By selection, not branches: among a few candidates which one is best comes out at random.
        // A candidate that is neither better nor tied is written past the tied ones, where nothing
        // reads it.
        // The choices are made by masks: a compiler turns several choices on one condition into a
        // branch.
        for (long c = 0; c < nc; ++c) {
            const float D = B - H[c];
            const bool better = D > window;
            const long tied = static_cast<long>(!better & (D > -window));
            const long keep = static_cast<long>(better) - 1;  // all ones unless better
            tied_[static_cast<size_t>(T & keep)] = c;
            B = Select(better, H[c], B);
            best = (best & keep) | (c & ~keep);
            T = ((T + tied) & keep) | (1 & ~keep);
            E = (E + tied) & keep;
        }
    } else {
        // Among many, the best is found early and seldom beaten: the branches are foreseen.
        for (long c = 0; c < nc; ++c) {
            const float D = B - H[c];
            if (D > window) {
                best = c;
                B = H[c];
                T = 1;
                E = 0;
                tied_[0] = c;
            } else if (D > -window) {
                tied_[static_cast<size_t>(T)] = c;
                T += 1;
                E += 1;
            }
        }
    }
    l.NumberOfTies += E;
    tiedCount_ = T;
    return best;
}

namespace {

// The plain update when no full history is written and no a priori rankings are in effect: every
// constraint's new weight is worked out and kept or not by selection, not by branches on the
// differences' signs, which are random. With the generated candidate the heard one, every difference
// is 0 and nothing changes or is counted, so a trial runs it without asking whether it erred.
void PlainUpdate(GradualLearner& l, const LearningCall& call, const EvaluationTables& tables) {
    const long f = call.MySelectedExemplarForm, N = l.NumberOfConstraints;
    const auto [generated, heard] = tables.Compare(f, call.MyLocalWinner, call.MySelectedExemplarRival);
    const double* plasticity = call.Plasticity.data();
    double* w = &l.Weight(0);
    const bool negativeOK = l.Controls.chkNegativeWeightsOK;
    long chances = 0, negatives = 0;
    // The difference of two violation counts is exact as a Double.
    long k = 1;
#if KESTOV_SSE2
    const __m128d zero = _mm_setzero_pd();
    const __m128d clampable = _mm_castsi128_pd(_mm_set1_epi64x(negativeOK ? 0 : -1));
    for (; k + 1 <= N; k += 2) {
        const __m128d d = _mm_sub_pd(_mm_loadu_pd(generated + k), _mm_loadu_pd(heard + k));
        const __m128d weight = _mm_loadu_pd(w + k);
        const __m128d moved = _mm_add_pd(weight, _mm_mul_pd(d, _mm_loadu_pd(plasticity + k)));
        const __m128d changed = _mm_cmpneq_pd(d, zero),
                      negative = _mm_and_pd(changed, _mm_cmplt_pd(moved, zero));
        const int changes = _mm_movemask_pd(changed), falls = _mm_movemask_pd(negative);
        chances += (changes & 1) + (changes >> 1);
        negatives += (falls & 1) + (falls >> 1);
        const __m128d kept = _mm_andnot_pd(_mm_and_pd(negative, clampable), moved);  // 0 where set back
        _mm_storeu_pd(w + k, _mm_or_pd(_mm_and_pd(changed, kept), _mm_andnot_pd(changed, weight)));
    }
#endif
    for (; k <= N; ++k) {
        const double d = generated[k] - heard[k];
        const double moved = w[k] + d * plasticity[k];
        const bool changed = d != 0, negative = moved < 0;
        chances += changed;
        negatives += changed & negative;
        w[k] = Select(changed, Select(negative & !negativeOK, 0.0, moved), w[k]);
    }
    l.NegativeWeightChances += chances;
    l.NegativeWeightCount += negatives;
}

void Update(KestovState& state, GradualLearner& l, LearningCall& call) {
    const long f = call.MySelectedExemplarForm;
    const long winner = call.MyLocalWinner, heard = call.MySelectedExemplarRival;
    const long N = l.NumberOfConstraints;
    Array1<double>& w = l.Weight;
    const int file = static_cast<int>(l.FullHistoryFile);
    auto fullHistory = [&]() { return call.FullHistory && FullHistoryWanted(state, l); };
    auto change = [&](long k, double step) {
        w(k) += step;
        l.NegativeWeightChances += 1;
        if (w(k) < 0) {
            l.NegativeWeightCount += 1;
            if (!l.Controls.chkNegativeWeightsOK) w(k) = 0;
        }
    };
    auto plasticity = [&](long k) { return call.Plasticity[static_cast<size_t>(k)]; };

    if (!l.APrioriRankingsInEffect) {
        const bool history = fullHistory();
        FullHistoryRow row(l, f, winner, heard);
        for (long k = 1; k <= N; ++k) {
            const long d = l.RivalViolations(f, winner, k) - l.RivalViolations(f, heard, k);
            if (d != 0) {
                const double step = static_cast<double>(d) * plasticity(k);
                change(k, step);
                if (history) row.Changed(PrintForm(step), w(k));
            } else if (history) {
                row.Unchanged();
            }
        }
        if (history) state.Files().PrintLine(file, row.Text());
        return;
    }

    for (long k = 1; k <= N; ++k) {
        const long d = l.RivalViolations(f, winner, k) - l.RivalViolations(f, heard, k);
        if (d == 0) continue;
        const double step = static_cast<double>(d) * plasticity(k);
        change(k, step);
        if (fullHistory())
            state.Files().PrintLine(file, FullHistoryRowOfOneChange(l, f, winner, heard, k, step, w(k)));
        if (d > 0)
            AdjustAPrioriRankings_Up(state, l);
        else
            AdjustAPrioriRankings_Down(state, l);
    }
}

}  // namespace

void NoisyHarmonicGrammarCore(KestovState& state, GradualLearner& learner) {
    GradualLearner& l = learner;
    l.NegativeWeightCount = 0;
    l.NegativeWeightChances = 0;
    l.NumberOfTies = 0;
    l.NumberOfComparisons = 0;
    const EvaluationTables tables(l);
    NoisyEvaluation evaluation(l, tables);
    LearningCall call;
    RunLearningStages(state, l, call, [&](LearningCall& c) {
        ChooseDatum(state, l, c);
        c.MyLocalWinner = evaluation.GenerateAForm(state, l, c.MySelectedExemplarForm);
        if (!l.APrioriRankingsInEffect && !c.FullHistory)
            PlainUpdate(l, c, tables);
        else if (c.MyLocalWinner != c.MySelectedExemplarRival)
            Update(state, l, c);
    });
}

}  // namespace kestov
