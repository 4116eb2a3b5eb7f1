// The Gradual Learning Algorithm's learning loop for stochastic Optimality Theory: in every trial
// noisy selection points rank the constraints, a datum is taken, strict domination generates an
// output, and on a mismatch the constraints preferring the heard candidate are promoted and those
// preferring the generated one demoted (optionally with the Magri promotion factor), followed by
// the a priori adjustment when a priori rankings are in effect. Also the ranking by selection
// points and the strict-domination choice that the grammar test shares.
#pragma once

#include <utility>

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

// Puts selectionPoint[1..N] in descending order by the exchange sort, carrying order[1..N] along;
// equal points are never exchanged. order[1] is then the highest-ranked constraint.
template <typename Points, typename Order>
void SortSelectionPoints(long N, Points& selectionPoint, Order& order) {
    for (long i = 2; i <= N; ++i) {
        for (long m = 1; m <= i - 1; ++m) {
            if (selectionPoint[m] < selectionPoint[i]) {
                std::swap(selectionPoint[i], selectionPoint[m]);
                std::swap(order[i], order[m]);
            }
        }
    }
}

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
