// The Noisy HG evaluation, learning trial and update. Harmonies and noisy values are held in
// single precision, weights and plasticities in double precision.
#include "learners/gradual/NoisyHarmonicGrammarLearningCore.h"

#include <string>

#include "data/KestovState.h"
#include "learners/gradual/APrioriRankingsDuringLearning.h"
#include "learners/gradual/GaussianNoise.h"
#include "learners/gradual/GradualLearnerData.h"
#include "learners/gradual/LearningLoop.h"
#include "platform/NumberFormat.h"

namespace kestov {

long GenerateAForm(KestovState& state, GradualLearner& l, long MyFormIndex) {
    Random& random = state.Outside.TheRandom;
    const GradualLearnerControls& box = l.Controls;
    const long f = MyFormIndex;
    const long N = l.NumberOfConstraints;
    const long R = l.NumberOfRivals(f);
    if (static_cast<long>(l.NoisyWeight.size()) < N + 1) {
        l.NoisyWeight.resize(static_cast<size_t>(N) + 1);
        l.ConstraintNoise.resize(static_cast<size_t>(N) + 1);
    }
    if (static_cast<long>(l.TiedCandidate.size()) < R + 1) l.TiedCandidate.resize(static_cast<size_t>(R) + 1);
    for (long k = 1; k <= N; ++k) l.NoisyWeight[k] = l.ConstraintNoise[k] = 0;
    for (long c = 0; c <= R; ++c) l.TiedCandidate[c] = 0;
    auto noise = [&]() { return Gaussian(random, l); };

    // A value checked for sign: counted, and set to 0 when negative unless negative values are allowed.
    auto checkSign = [&](float& value) {
        l.NegativeWeightChances += 1;
        if (value < 0) {
            l.NegativeWeightCount += 1;
            if (!box.chkNegativeWeightsOK) value = 0;
        }
    };

    if (!box.chkNoiseAppliesToTableauCells) {
        for (long k = 1; k <= N; ++k) {
            if (box.chkNoiseIsAddedAfterMultiplication) {
                l.ConstraintNoise[k] = static_cast<float>(noise());
            } else {
                l.NoisyWeight[k] = static_cast<float>(noise() + l.Weight(k));
                checkSign(l.NoisyWeight[k]);
            }
        }
    }

    float B = 1000000000.0f;
    long best = 0, T = 0, E = 0;
    for (long c = 0; c <= R; ++c) {
        float H = 0;
        if (box.chkLateNoise) {
            for (long k = 1; k <= N; ++k)
                H = static_cast<float>(H + static_cast<double>(l.RivalViolations(f, c, k)) * l.Weight(k));
            H = static_cast<float>(H + noise());
        } else {
            for (long k = 1; k <= N; ++k) {
                const long v = l.RivalViolations(f, c, k);
                double cell = 0;
                if (box.chkNoiseIsAddedAfterMultiplication) {
                    // The noisy cell is stored in single precision before its sign check.
                    float noisyCell = 0;
                    if (v > 0 || box.chkNoiseForZeroCells) {
                        const double added =
                            box.chkNoiseAppliesToTableauCells ? noise() : l.ConstraintNoise[k];
                        noisyCell = static_cast<float>(static_cast<double>(v) * l.Weight(k) + added);
                    }
                    checkSign(noisyCell);
                    cell = noisyCell;
                } else if (box.chkNoiseAppliesToTableauCells) {
                    const float draw = static_cast<float>(noise());
                    l.NoisyWeight[k] = static_cast<float>(static_cast<double>(draw) + l.Weight(k));
                    if (v != 0) checkSign(l.NoisyWeight[k]);
                    cell = static_cast<double>(l.NoisyWeight[k]) * static_cast<double>(v);
                } else {
                    cell = static_cast<double>(l.NoisyWeight[k]) * static_cast<double>(v);
                }
                H = static_cast<float>(static_cast<double>(H) + cell);
            }
        }
        l.NumberOfComparisons += 1;
        l.TieWindow = 0.00001;
        const float D = static_cast<float>(static_cast<double>(B) - H);
        const float w = static_cast<float>(l.TieWindow);
        if (D > w) {
            best = c;
            B = H;
            T = 1;
            E = 0;
            for (long t = 0; t <= R; ++t) l.TiedCandidate[t] = 0;
            l.TiedCandidate[c] = 1;
        } else if (D > -w) {
            T += 1;
            E += 1;
            l.TiedCandidate[c] = 1;
        }
    }
    long result = best;
    if (T > 1) {
        const long n = static_cast<long>(SingleRandom(random) * T);
        long number = -1;
        for (long c = 0; c <= R; ++c) {
            if (!l.TiedCandidate[c]) continue;
            number += 1;
            if (number == n) {
                result = c;
                break;
            }
        }
    }
    l.NumberOfTies += E;
    return result;
}

namespace {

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
    auto plasticity = [&](long k) { return l.Faithfulness(k) ? call.PlastFaith : call.PlastMark; };
    const std::string names = l.Rival(f, winner) + "\t" + l.Rival(f, heard);

    if (!l.APrioriRankingsInEffect) {
        const bool history = fullHistory();
        std::string line = names;
        for (long k = 1; k <= N; ++k) {
            const long d = l.RivalViolations(f, winner, k) - l.RivalViolations(f, heard, k);
            if (d != 0) {
                const double step = static_cast<double>(d) * plasticity(k);
                change(k, step);
                if (history) line += "\t" + PrintForm(step) + "\t" + PrintForm(w(k));
            } else if (history) {
                line += "\t\t";
            }
        }
        if (history) state.Files().PrintLine(file, line);
        return;
    }

    for (long k = 1; k <= N; ++k) {
        const long d = l.RivalViolations(f, winner, k) - l.RivalViolations(f, heard, k);
        if (d == 0) continue;
        const double step = static_cast<double>(d) * plasticity(k);
        change(k, step);
        if (fullHistory()) {
            std::string line = names + "\t";
            for (long m = 1; m <= N; ++m)
                line += m == k ? "\t" + PrintForm(step) + "\t" + PrintForm(w(k)) : "\t\t";
            state.Files().PrintLine(file, line);
        }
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
    LearningCall call;
    RunLearningStages(state, l, call, [&](LearningCall& c) {
        ChooseDatum(state, l, c);
        c.MyLocalWinner = GenerateAForm(state, l, c.MySelectedExemplarForm);
        if (c.MyLocalWinner != c.MySelectedExemplarRival) Update(state, l, c);
    });
}

}  // namespace kestov
