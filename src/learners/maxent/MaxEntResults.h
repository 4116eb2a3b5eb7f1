// What the maximum entropy learner shows and writes: the progress box during learning, the first
// results (weights, candidates with their observed and predicted shares, probability of the data),
// the weights in sorted order with the tabbed output file and the most recent weights file, and
// the tableaux.
#pragma once

#include <string>

#include "data/KestovArray.h"
#include "learners/maxent/MaxEntSession.h"

namespace kestov {

struct KestovState;

// Redraws the progress box: the cycle, the log probability, the slope and the current weights.
void MaxEntReportProgress(const MaxEntSession& s, MaxEntControls& controls, long CycleIndex,
                          double ObjectiveFunction, double MySlope);

// The sections "Constraints and weights" and "Inputs, candidates, ...", and the paragraph with the
// probability of the data. Stores the final probabilities in PredictedRivalProportions and leaves
// the final exp(-H) in ExponentiatedScores.
void QuickiePrintout(KestovState& state, MaxEntSession& s, const MaxEntControls& controls);

// The constraints by descending weight (ConstraintOrder) in the three result files, then the
// tabbed output file and the most recent weights file, both left open (TabbedOutputFile,
// MostRecentWeightsFile). A side file that cannot be written is reported and skipped.
void PrintMaxentResults(KestovState& state, MaxEntSession& s, const MaxEntControls& controls,
                        const Array1<double>& RankingValue, const std::string& ThingFound);

// ConstraintOrder: the constraint numbers in descending order of `values` by the exchange rule
// (equal values are never exchanged with each other).
void SortConstraintsByValue(const Array1<double>& values, long NumberOfConstraints,
                            Array1<long>& ConstraintOrder);

// The section "Tableaux": one table per form, constraints by descending weight.
void PrintTableaux(KestovState& state, const MaxEntSession& s, const MaxEntControls& controls);

}  // namespace kestov
