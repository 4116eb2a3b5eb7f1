// From learned ranking values to probabilities: the fixed table of 481 rows that gives, for a
// difference of ranking values, the probability that the higher constraint outranks the lower one
// under evaluation noise of standard deviation 2; the section "Ranking Value to Ranking Probability
// Conversion" with the Hasse source file of the learned grammar; and the section "Active Constraints".
#pragma once

#include <string>

#include "data/KestovArray.h"

namespace kestov {

struct KestovState;
struct GradualLearner;

inline constexpr long RankingProbabilityRows = 481;

// Fills DifferenceLowerBound and RankingProbabilityText, rows 1 to 481; the same values every time.
void LookUpProbabilities(GradualLearner& learner);

// The row of a difference d: the last row whose bound is not above d; row 1 below 0, row 481 from 13.23 on.
// The table must have been filled.
long RankingProbabilityRow(const GradualLearner& learner, double d);

// The probability text of that row ("0.5", "0.949", ">.999999").
std::string RankingProbabilityTextFor(const GradualLearner& learner, double d);

// The pairwise section in the three result files, the Hasse source file of the learned grammar
// (OutputFolder & FileName & "Hasse.txt"), and its drawing. SlotFiller(1..N): every constraint
// once, in descending order of RankingValue.
void PrintPairwiseRankingProbabilities(KestovState& state, GradualLearner& learner,
                                       const Array1<long>& SlotFiller);

// The section "Active Constraints": every constraint in slot order with "Active" or "Inactive".
void PrintActiveConstraints(KestovState& state, GradualLearner& learner, const Array1<long>& SlotFiller,
                            const Array1<bool>& Active);

// "Active  " (padded to the length of "Inactive") or "Inactive".
std::string ActiveLabel(bool MyBoolean);

}  // namespace kestov
