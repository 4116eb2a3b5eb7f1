// The GLA learning trial and its updates.
#include "learners/gradual/GLALearningCore.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/KestovState.h"
#include "learners/gradual/APrioriRankingsDuringLearning.h"
#include "learners/gradual/EvaluationTables.h"
#include "learners/gradual/GaussianNoise.h"
#include "learners/gradual/LearningLoop.h"
#include "platform/NumberFormat.h"
#include "platform/Simd.h"

namespace kestov {

double MagriPromotionAmount(const GradualLearner& l, long MySelectedExemplarForm, long MyLocalWinner,
                            long MySelectedExemplarRival) {
    long preferGenerated = 0, preferHeard = 0;
    for (long k = 1; k <= l.NumberOfConstraints; ++k) {
        const long d = l.RivalViolations(MySelectedExemplarForm, MyLocalWinner, k) -
                       l.RivalViolations(MySelectedExemplarForm, MySelectedExemplarRival, k);
        preferGenerated += d < 0;
        preferHeard += d > 0;
    }
    return static_cast<double>(preferGenerated) / static_cast<double>(preferHeard + 1);
}

namespace {

// The plain update when no full history is written and no a priori rankings are in effect: every
// constraint's new value is worked out and kept or not by selection, not by branches on the
// differences' signs, which are random. With the generated candidate the heard one, every
// difference is 0 and nothing changes, so a trial of up to 32 constraints runs it without asking
// whether it erred: the next trial's draws then need not wait for the answer.
void PlainUpdate(GradualLearner& l, LearningCall& call, const EvaluationTables& tables) {
    const long f = call.MySelectedExemplarForm, N = l.NumberOfConstraints;
    const auto [generated, heard] = tables.Compare(f, call.MyLocalWinner, call.MySelectedExemplarRival);
    const double* plasticity = call.Plasticity.data();
    double* v = &l.RankingValue(0);
    const bool magri = l.Controls.mnuMagri;
    if (magri)
        call.MagriAmount =
            static_cast<float>(MagriPromotionAmount(l, f, call.MyLocalWinner, call.MySelectedExemplarRival));
    const double factor = call.MagriAmount;
    // The difference of two violation counts is exact as a Double; a demotion subtracts p, and
    // adding -p is the same operation.
    long k = 1;
#if KESTOV_SSE2
    const __m128d zero = _mm_setzero_pd(), sign = _mm_set1_pd(-0.0), factor2 = _mm_set1_pd(factor);
    for (; k + 1 <= N; k += 2) {
        const __m128d d = _mm_sub_pd(_mm_loadu_pd(generated + k), _mm_loadu_pd(heard + k));
        const __m128d p = _mm_loadu_pd(plasticity + k);
        const __m128d a = magri ? _mm_mul_pd(p, factor2) : p;
        const __m128d promoted = _mm_cmpgt_pd(d, zero), changed = _mm_cmpneq_pd(d, zero);
        const __m128d step = _mm_or_pd(_mm_and_pd(promoted, a), _mm_andnot_pd(promoted, _mm_xor_pd(p, sign)));
        const __m128d value = _mm_loadu_pd(v + k);
        _mm_storeu_pd(v + k,
                      _mm_or_pd(_mm_and_pd(changed, _mm_add_pd(value, step)), _mm_andnot_pd(changed, value)));
    }
#endif
    for (; k <= N; ++k) {
        const double d = generated[k] - heard[k], p = plasticity[k];
        const double step = Select(d > 0, magri ? p * factor : p, -p);
        v[k] = Select(d != 0, v[k] + step, v[k]);
    }
}

void Update(KestovState& state, GradualLearner& l, LearningCall& call) {
    const long f = call.MySelectedExemplarForm;
    const long winner = call.MyLocalWinner, heard = call.MySelectedExemplarRival;
    Array1<double>& v = l.RankingValue;
    const long N = l.NumberOfConstraints;
    const bool fullHistory = call.FullHistory && FullHistoryWanted(state, l);
    const int file = static_cast<int>(l.FullHistoryFile);
    const bool magri = l.Controls.mnuMagri;
    if (magri) call.MagriAmount = static_cast<float>(MagriPromotionAmount(l, f, winner, heard));
    auto plasticity = [&](long k) { return call.Plasticity[static_cast<size_t>(k)]; };
    auto promotion = [&](long k) {
        return magri ? plasticity(k) * static_cast<double>(call.MagriAmount) : plasticity(k);
    };

    if (!l.APrioriRankingsInEffect) {
        FullHistoryRow row(l, f, winner, heard);
        for (long k = 1; k <= N; ++k) {
            const long d = l.RivalViolations(f, winner, k) - l.RivalViolations(f, heard, k);
            if (d > 0) {
                const double a = promotion(k);
                v(k) += a;
                if (fullHistory) row.Changed(PrintForm(a), v(k));
            } else if (d < 0) {
                const double p = plasticity(k);
                v(k) -= p;
                if (fullHistory) row.Changed(DemotionText(p), v(k));
            } else if (fullHistory) {
                row.Unchanged();
            }
        }
        if (fullHistory) state.Files().PrintLine(file, row.Text());
        return;
    }

    // One row per change, then the adjustment, so later constraints start from adjusted values.
    auto writeRow = [&](long changed, double change) {
        if (!(call.FullHistory && FullHistoryWanted(state, l))) return;
        state.Files().PrintLine(file,
                                FullHistoryRowOfOneChange(l, f, winner, heard, changed, change, v(changed)));
    };
    for (long k = 1; k <= N; ++k) {
        const long d = l.RivalViolations(f, winner, k) - l.RivalViolations(f, heard, k);
        if (d > 0) {
            const double a = promotion(k);
            v(k) += a;
            writeRow(k, a);
            AdjustAPrioriRankings_Up(state, l);
        } else if (d < 0) {
            const double p = plasticity(k);
            v(k) -= p;
            writeRow(k, -p);
            AdjustAPrioriRankings_Down(state, l);
        }
    }
}

}  // namespace

void GLACore(KestovState& state, GradualLearner& learner) {
    GradualLearner& l = learner;
    Random& random = state.Outside.TheRandom;
    const long N = l.NumberOfConstraints;
    EvaluationTables tables(l);
    // Drawing the datum by the sampling intervals, the trials up to the next report draw their
    // noise and their datum numbers at once (up to 256 of them), in the order the trials would.
    constexpr long MostAtOnce = 256;
    std::vector<double> deviates, uniforms;
    PolarDrawSpace polarDraws;
    long drawn = 0, taken = 0;
    LearningCall call;
    RunLearningStages(state, l, call, [&](LearningCall& c) {
        double* point = c.SelectionPoint.data();
        const double* deviate = point + 1;
        if (c.ExactProportions) {
            Gaussians(random, l, point + 1, static_cast<size_t>(N));
        } else {
            if (taken == drawn) {
                drawn = std::min(c.TrialsBeforePause, MostAtOnce);
                taken = 0;
                deviates.resize(static_cast<size_t>(drawn * N));
                uniforms.resize(static_cast<size_t>(drawn));
                GaussiansThenUniforms(random, l, polarDraws, static_cast<size_t>(N),
                                      static_cast<size_t>(drawn), deviates.data(), uniforms.data());
            }
            deviate = deviates.data() + taken * N;
        }
        const double* noise = c.Noise.data();
        const double* value = &l.RankingValue(0);
        for (long k = 1; k <= N; ++k) point[k] = value[k] + deviate[k - 1] * noise[k] / 2;
        if (c.ExactProportions)
            ChooseDatum(state, l, c);
        else
            TakeDrawnDatum(l, c, uniforms[static_cast<size_t>(taken++)]);
        c.MyLocalWinner = tables.StrictDominationWinnerOfPoints(c.MySelectedExemplarForm, point);
        // Beyond 32 constraints the update costs more than a branch the processor may mispredict.
        if (!l.APrioriRankingsInEffect && !c.FullHistory) {
            if (N <= 32 || c.MyLocalWinner != c.MySelectedExemplarRival) PlainUpdate(l, c, tables);
        } else if (c.MyLocalWinner != c.MySelectedExemplarRival)
            Update(state, l, c);
    });
}

}  // namespace kestov
