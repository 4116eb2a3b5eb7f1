// The necessity check after a successful strict ranking: for each constraint, whether the data
// still have a ranking without it (its violations set to 0), and whether all the unnecessary ones
// can go together; written as the section "Status of Proposed Constraints:  Necessary or Unnecessary".
#pragma once

#include "data/KestovArray.h"
#include "data/KestovState.h"

namespace kestov {

// Tests every constraint of the data set, writes the section to the open result files
// (state.Results) and sets state.Data.Faithfulness from the constraint names. A priori rankings
// are honoured when the ranking that preceded honoured them (StrictRankingUsesAPrioriRankings).
void FindUnnecessaryConstraints(KestovState& state, const Array1<std::string>& ConstraintName,
                                const Array1<std::string>& Abbrev, const Array2<long>& WinnerViolations,
                                const Array1<long>& NumberOfRivals, const Array3<long>& RivalViolations);

// Recursive Constraint Demotion reduced to its verdict on the given counts (constraints and rival
// bound from state.Data): true when every constraint can be placed. It does not see ties.
bool FastRCD(const KestovState& state, long NumberOfForms, const Array1<long>& NumberOfRivals,
             const Array2<long>& TestWinnerViolations, const Array3<long>& TestRivalViolations);

// The same, honouring state.Data.APrioriRankingsTable: a constraint waits while a constraint
// that dominates it a priori is unplaced.
bool FastRCDWithAPrioriRankings(const KestovState& state, long NumberOfForms,
                                const Array1<long>& NumberOfRivals, const Array2<long>& TestWinnerViolations,
                                const Array3<long>& TestRivalViolations);

}  // namespace kestov
