// The sorted copy of the input file: the data set a ranking's tableaux were printed from, written
// as a tab-delimited input file (FileName & "Sorted.txt" in the output folder) with the
// constraint columns in stratum order and the rivals in the order of the tableaux.
#pragma once

#include <string>

#include "data/KestovArray.h"
#include "data/KestovState.h"

namespace kestov {

// Writes the sorted copy anew from the tableau printer's working copies and the caller's inputs,
// winners, rival counts and frequencies (RivalFrequency in the working rival order). TableauStratum
// is accepted and not used: the columns already stand in stratum order. The copy is written beside
// the target and takes its place when complete, so a failed write leaves an older copy as it was.
// Run-time errors (a missing folder, a file held by another program, a full disk) pass to the
// caller; no channel is left open either way.
// The tableau printer calls it only for the ranking's own tableaux (see SortedCopyRequest).
void SaveSortedCopyOfInputFile(KestovState& state, long NumberOfConstraints,
                               const Array1<std::string>& TableauConstraintName,
                               const Array1<std::string>& TableauAbbrev, const Array1<long>& TableauStratum,
                               long NumberOfForms, const Array1<std::string>& InputForm,
                               const Array1<std::string>& Winner, const Array2<long>& TableauWinnerViolations,
                               const Array1<long>& NumberOfRivals, const Array2<std::string>& TableauRival,
                               const Array3<long>& TableauRivalViolations,
                               const Array1<double>& WinnerFrequency, const Array2<double>& RivalFrequency);

}  // namespace kestov
