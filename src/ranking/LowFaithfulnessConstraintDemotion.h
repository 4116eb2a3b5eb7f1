// Low-Faithfulness Constraint Demotion: builds the strata from the top like Recursive Constraint
// Demotion, but chooses among the constraints that prefer no loser: markedness before
// Faithfulness; among Faithfulness constraints only active ones, then the most specific, then those
// needing the fewest helpers. Writes the ranking log HowIRanked<FileName>.txt.
#pragma once

#include <string>

#include "data/KestovArray.h"

namespace kestov {

struct KestovState;

// Ranks the data set and returns the ranker result text ("True"/"False", TAB, number of strata,
// TAB and each constraint's stratum). With the a priori check mark on it reads the a priori
// rankings file first and honours the table; a failed read clears the check mark. Run-time errors
// (a read-only log) reach the caller, with the log closed.
std::string RankByLowFaithfulnessConstraintDemotion(
    KestovState& state, long NumberOfForms, const Array1<std::string>& InputForm,
    const Array1<long>& NumberOfRivals, const Array2<long>& WinnerViolations,
    const Array2<std::string>& Rival, const Array3<long>& RivalViolations, long NumberOfConstraints,
    const Array1<std::string>& Abbrev, const Array1<std::string>& ConstraintName);

// True when no constraint prefers the loser of pair (f, r): nothing can rule the rival out.
bool WinnerBoundsRival(long f, long r, const Array3<long>& RivalViolations,
                       const Array2<long>& WinnerViolations, long NumberOfConstraints);

// MoreSpecific(c, d): c differs from d, c is violated somewhere, and c's violations are nowhere
// above d's (every winner and every rival). Identical non-zero profiles are more specific each
// than the other; a never-violated constraint stands in no relation.
Array2<bool> FindSpecificityRelations(long NumberOfForms, const Array2<long>& WinnerViolations,
                                      const Array1<long>& NumberOfRivals, const Array3<long>& RivalViolations,
                                      long NumberOfConstraints);

}  // namespace kestov
