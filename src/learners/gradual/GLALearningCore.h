// The Gradual Learning Algorithm's learning loop for stochastic Optimality Theory: in every trial
// noisy selection points rank the constraints, a datum is taken, strict domination generates an
// output, and on a mismatch the constraints preferring the heard candidate are promoted and those
// preferring the generated one demoted (optionally with the Magri promotion factor), followed by
// the a priori adjustment when a priori rankings are in effect. Also the strict-domination
// choice of the approximate tableaux.
#pragma once

#include "learners/gradual/GradualLearnerData.h"

namespace kestov {

struct KestovState;

// Learns by the schedule on learner.RankingValue. The caller has run the preparation, set
// LearningInProgress and put the start into LearningStart; the core leaves the elapsed seconds in
// LearningTime. It ends early, at the next trial, when it finds LearningInProgress False.
void GLACore(KestovState& state, GradualLearner& learner);

// The number of constraints preferring the generated candidate (violations of MyLocalWinner minus
// those of MySelectedExemplarRival below 0) over the number preferring the heard one, plus 1.
double MagriPromotionAmount(const GradualLearner& learner, long MySelectedExemplarForm, long MyLocalWinner,
                            long MySelectedExemplarRival);

// The candidate strict domination picks for form f under the constraint order order[1..N]: a rival
// replaces the current best when it has fewer violations at the first constraint where they differ;
// among candidates with identical violations the lowest-numbered one stays.
template <typename Order>
long StrictDominationWinner(const GradualLearner& l, long f, const Order& order) {
    long best = 0;
    for (long t = 1; t <= l.NumberOfRivals(f); ++t) {
        if (t == best) continue;
        for (long n = 1; n <= l.NumberOfConstraints; ++n) {
            const long d = l.RivalViolations(f, best, order[n]) - l.RivalViolations(f, t, order[n]);
            if (d > 0) {
                best = t;
                break;
            }
            if (d < 0) break;
        }
    }
    return best;
}

}  // namespace kestov
