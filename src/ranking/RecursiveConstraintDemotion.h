// Recursive Constraint Demotion: the strict ranker that builds the strata from the top, putting
// into each stratum every unranked constraint that prefers no loser of a still unexplained
// winner-rival pair (and is not dominated a priori by a constraint yet to be ranked).
#pragma once

#include <string>

#include "data/KestovArray.h"

namespace kestov {

struct KestovState;

// Ranks the constraints of the given data set, writes the ranking log HowIRanked<FileName>.txt,
// and returns the ranker result text ("True"/"False", TAB, number of strata, TAB and the stratum
// of each constraint). With the a priori menu check mark on it reads the a priori rankings file
// first and honours state.Data.APrioriRankingsTable; a failed read clears the check mark. A
// read-only log ends the program after its message; any other run-time error shows the program
// error message, closes the log and returns the empty text.
std::string RankByConstraintDemotion(KestovState& state, long NumberOfForms,
                                     const Array1<std::string>& InputForm, const Array1<long>& NumberOfRivals,
                                     const Array2<long>& WinnerViolations, const Array2<std::string>& Rival,
                                     const Array3<long>& RivalViolations, long NumberOfConstraints,
                                     const Array1<std::string>& Abbrev,
                                     const Array1<std::string>& ConstraintName);

}  // namespace kestov
