// The GLA learning trial and its updates.
#include "learners/gradual/GLALearningCore.h"

#include <string>

#include "data/KestovState.h"
#include "learners/gradual/APrioriRankingsDuringLearning.h"
#include "learners/gradual/GaussianNoise.h"
#include "learners/gradual/LearningLoop.h"
#include "platform/NumberFormat.h"

namespace kestov {

double MagriPromotionAmount(const GradualLearner& l, long MySelectedExemplarForm, long MyLocalWinner,
                            long MySelectedExemplarRival) {
    long preferGenerated = 0, preferHeard = 0;
    for (long k = 1; k <= l.NumberOfConstraints; ++k) {
        const long d = l.RivalViolations(MySelectedExemplarForm, MyLocalWinner, k) -
                       l.RivalViolations(MySelectedExemplarForm, MySelectedExemplarRival, k);
        if (d < 0) preferGenerated += 1;
        if (d > 0) preferHeard += 1;
    }
    return static_cast<double>(preferGenerated) / static_cast<double>(preferHeard + 1);
}

namespace {

void Update(KestovState& state, GradualLearner& l, LearningCall& call) {
    const long f = call.MySelectedExemplarForm;
    const long winner = call.MyLocalWinner, heard = call.MySelectedExemplarRival;
    Array1<double>& v = l.RankingValue;
    const long N = l.NumberOfConstraints;
    const bool fullHistory = call.FullHistory && FullHistoryWanted(state, l);
    const int file = static_cast<int>(l.FullHistoryFile);
    const bool magri = l.Controls.mnuMagri;
    if (magri) call.MagriAmount = static_cast<float>(MagriPromotionAmount(l, f, winner, heard));
    auto plasticity = [&](long k) { return l.Faithfulness(k) ? call.PlastFaith : call.PlastMark; };
    auto promotion = [&](long k) {
        return magri ? plasticity(k) * static_cast<double>(call.MagriAmount) : plasticity(k);
    };
    const std::string names = l.Rival(f, winner) + "\t" + l.Rival(f, heard);

    if (!l.APrioriRankingsInEffect) {
        std::string line = names;
        for (long k = 1; k <= N; ++k) {
            const long d = l.RivalViolations(f, winner, k) - l.RivalViolations(f, heard, k);
            if (d > 0) {
                const double a = promotion(k);
                v(k) += a;
                if (fullHistory) line += "\t" + PrintForm(a) + "\t" + PrintForm(v(k));
            } else if (d < 0) {
                const double p = plasticity(k);
                v(k) -= p;
                if (fullHistory) line += "\t" + DemotionText(p) + "\t" + PrintForm(v(k));
            } else if (fullHistory) {
                line += "\t\t";
            }
        }
        if (fullHistory) state.Files().PrintLine(file, line);
        return;
    }

    // One row per change, then the adjustment, so later constraints start from adjusted values.
    auto writeRow = [&](long changed, double change) {
        if (!(call.FullHistory && FullHistoryWanted(state, l))) return;
        std::string line = names + "\t";
        for (long m = 1; m <= N; ++m)
            line += m == changed ? "\t" + PrintForm(change) + "\t" + PrintForm(v(m)) : "\t\t";
        state.Files().PrintLine(file, line);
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
    LearningCall call;
    RunLearningStages(state, l, call, [&](LearningCall& c) {
        for (long k = 1; k <= N; ++k) c.Order[k] = k;
        for (long k = 1; k <= N; ++k) {
            const double noise = l.Faithfulness(k) ? c.NoiseFaith : c.NoiseMark;
            c.SelectionPoint[k] = l.RankingValue(k) + Gaussian(random, l) * noise / 2;
        }
        SortSelectionPoints(N, c.SelectionPoint, c.Order);
        ChooseDatum(state, l, c);
        c.MyLocalWinner = StrictDominationWinner(l, c.MySelectedExemplarForm, c.Order);
        if (c.MyLocalWinner != c.MySelectedExemplarRival) Update(state, l, c);
    });
}

}  // namespace kestov
