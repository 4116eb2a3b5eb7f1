// Mini-tableaux: a three-row tableau (heading, winner, one rival) over only the constraints on
// which the two candidates differ, in the caller's stratum order, with the rival's fatal violation
// marked and, in the quality output file, the cells after the decisive column shaded. The failure
// diagnosis prints one for every minimal pair it finds.
#pragma once

#include <string>

#include "data/KestovArray.h"
#include "data/KestovState.h"

namespace kestov {

// Writes the mini-tableau of form FormIndex and its rival RivalIndex to the three result files
// (unconditionally). Columns: the constraints whose counts differ for the two candidates, by
// stratum 1..NumberOfStrata and by number within a stratum; a constraint with a stratum outside
// that range is never shown. The HTML form is a 3 by 3 grid holding the first two such columns.
void PrintMiniTableau(KestovState& state, long NumberOfConstraints, const Array1<std::string>& Abbrev,
                      long FormIndex, long RivalIndex, long NumberOfStrata, const Array1<long>& Stratum,
                      const Array1<std::string>& InputForm, const Array1<std::string>& Winner,
                      const Array2<long>& WinnerViolations, const Array2<std::string>& Rival,
                      const Array3<long>& RivalViolations, long TmpFile, long DocFile, long HTMFile);

// Called after each violation cell of a candidate row: writes "\sh" to the quality output file
// while the row lies after the decisive column, and starts that shading once ConstraintIndex is
// the decisive constraint.
void ShadeMiniTableauCell(KestovState& state, long ConstraintIndex, long DocFile, long DecisiveConstraint);

}  // namespace kestov
