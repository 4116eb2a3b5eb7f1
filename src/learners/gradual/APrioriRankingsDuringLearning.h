// Keeping the a priori rankings during learning: every pair the a priori rankings table orders
// keeps its dominating constraint at least APrioriMargin above the dominated one, by raising the
// dominating constraint or lowering the dominated one. Works on the learner's RankingValue (GLA)
// or Weight (Noisy HG), and writes an "Apriori" row to the full history file for every change.
#pragma once

namespace kestov {

struct KestovState;
struct GradualLearner;

// Raises dominating constraints until every a priori pair is the margin apart (0.0001 tolerance).
void AdjustAPrioriRankings_Up(KestovState& state, GradualLearner& learner);

// Lowers dominated constraints until every a priori pair is the margin apart.
void AdjustAPrioriRankings_Down(KestovState& state, GradualLearner& learner);

// True when the full history file of this run is open and its menu item bears its check mark.
bool FullHistoryWanted(KestovState& state, const GradualLearner& learner);

}  // namespace kestov
