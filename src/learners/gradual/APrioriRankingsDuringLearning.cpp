// The a priori adjustments of the learned values.
#include "learners/gradual/APrioriRankingsDuringLearning.h"

#include <string>

#include "data/KestovState.h"
#include "learners/LearnerFormatting.h"
#include "learners/gradual/GradualLearnerData.h"
#include "platform/NumberFormat.h"

namespace kestov {

bool FullHistoryWanted(KestovState& state, const GradualLearner& learner) {
    return learner.Controls.mnuFullHistory && learner.FullHistoryFile > 0 &&
           state.Files().IsOpen(static_cast<int>(learner.FullHistoryFile));
}

namespace {

// "Apriori", the pair, the empty cell under "Adj. Num", then the change and the new value under
// the adjusted constraint and two empty cells under every other one.
void WriteAPrioriRow(KestovState& state, GradualLearner& l, long i, long j, long adjusted,
                     const std::string& change, const std::string& value) {
    std::string line = "Apriori\t" + l.Abbrev(i) + " >> " + l.Abbrev(j) + "\t";
    for (long k = 1; k <= l.NumberOfConstraints; ++k)
        line += k == adjusted ? "\t" + change + "\t" + value : "\t\t";
    state.Files().PrintLine(static_cast<int>(l.FullHistoryFile), line);
}

// The table may be smaller than the constraint set (no a priori rankings read); such cells are False.
bool Dominates(const Array2<bool>& table, long i, long j) {
    return i <= table.UBound(1) && j <= table.UBound(2) && table(i, j);
}

}  // namespace

void AdjustAPrioriRankings_Up(KestovState& state, GradualLearner& learner) {
    Array1<double>& v = learner.Values();
    const Array2<bool>& table = state.Data.APrioriRankingsTable;
    const double m = learner.APrioriMargin;
    const long N = learner.NumberOfConstraints;
    bool changed = true;
    while (changed) {
        changed = false;
        for (long i = 1; i <= N; ++i) {
            for (long j = 1; j <= N; ++j) {
                if (!Dominates(table, i, j)) continue;
                const double d = v(i) - v(j);
                if (d < m - 0.0001) {
                    v(i) = v(j) + m;
                    if (FullHistoryWanted(state, learner))
                        WriteAPrioriRow(state, learner, i, j, i, PrintForm(m - d), PrintForm(v(i)));
                    changed = true;
                }
            }
        }
    }
}

void AdjustAPrioriRankings_Down(KestovState& state, GradualLearner& learner) {
    Array1<double>& v = learner.Values();
    const Array2<bool>& table = state.Data.APrioriRankingsTable;
    const double m = learner.APrioriMargin;
    const long N = learner.NumberOfConstraints;
    bool changed = true;
    while (changed) {
        changed = false;
        for (long i = 1; i <= N; ++i) {
            for (long j = 1; j <= N; ++j) {
                if (!Dominates(table, i, j)) continue;
                const double d = v(i) - v(j);
                // A lowering that would not lower the value (v(i) - m not representable below v(j))
                // counts as no change, so the passes always come to an end.
                if (d < m && v(i) - m < v(j)) {
                    v(j) = v(i) - m;
                    if (FullHistoryWanted(state, learner))
                        WriteAPrioriRow(state, learner, i, j, j, ThreeDecPlaces(d - m), ThreeDecPlaces(v(j)));
                    changed = true;
                }
            }
        }
    }
}

}  // namespace kestov
