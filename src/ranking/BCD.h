// Biased Constraint Demotion: builds the strata from the top, installing markedness constraints
// that prefer no loser first (Faithfulness Delay), and otherwise the smallest set of active
// Faithfulness constraints that frees the most markedness constraints. A variant bars Faithfulness
// constraints while a more specific one is still unranked. Writes the ranking log.
#pragma once

#include <string>

#include "data/KestovArray.h"

namespace kestov {

struct KestovState;

// Ranks the data set and returns the ranker result text. A priori rankings are never used: with
// their check mark on, the user is asked whether to go on without them (No ends the program).
// With mnuSpecificBCD on, the specific-Faithfulness variant runs. A tie between Faithfulness
// subsets shows a caution box after the log is closed. Run-time errors reach the caller, with
// the log closed.
std::string RankByBiasedConstraintDemotion(KestovState& state, long NumberOfForms,
                                           const Array1<long>& NumberOfRivals,
                                           const Array2<long>& WinnerViolations,
                                           const Array3<long>& RivalViolations, long NumberOfConstraints,
                                           const Array1<std::string>& Abbrev,
                                           const Array1<std::string>& ConstraintName);

// The specificity relation the variant uses (the same rule as Low-Faithfulness Constraint Demotion).
Array2<bool> FindSpecificityRelationsForBCD(long NumberOfForms, const Array2<long>& WinnerViolations,
                                            const Array1<long>& NumberOfRivals,
                                            const Array3<long>& RivalViolations, long NumberOfConstraints);

}  // namespace kestov
