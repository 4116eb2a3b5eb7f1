// Diagnosis of a failed strict ranking: contradictory minimal pairs (two constraints that pairs
// differing only in them require to be ranked both ways), each shown with its derivations and
// mini-tableaux; or, when there is none, reduced tableaux of what the failed ranking left unexplained.
#pragma once

#include <string>

#include "data/KestovArray.h"
#include "data/KestovState.h"

namespace kestov {

// Searches the data set (state.Data) for contradictions and prints each into the open result files
// (state.Results), with at most four example pairs per ranking; true when one was found and printed.
bool LookForMinimalPairs(KestovState& state);

// Writes one derivation /input/ --> [winner], not *[rival] to the three open result files.
void PrintContradictoryDerivation(KestovState& state, const std::string& SymbolTag1,
                                  const std::string& SymbolTag2, const Array1<std::string>& InputForm,
                                  long LocalFormIndex, const Array1<std::string>& Winner,
                                  const Array2<std::string>& Rival, long LocalRivalIndex);

// Prints tableaux of the pairs that the constraints ranked before the failure leave unexplained and
// the unrankable remainder (the constraints of stratum NumberOfStrata) contests, over the remainder
// constraints that prefer the winner or the loser of some such pair.
void PrepareDiagnosticTableaux(KestovState& state, long NumberOfConstraints,
                               const Array1<std::string>& Abbrev, const Array1<std::string>& Constraint,
                               long NumberOfStrata, const Array1<long>& Stratum, long NumberOfForms,
                               const Array1<std::string>& InputForm, const Array1<std::string>& Winner,
                               const Array2<long>& WinnerViolations, const Array1<double>& WinnerFrequency,
                               const Array1<long>& NumberOfRivals, long MaximumNumberOfRivals,
                               const Array2<std::string>& Rival, const Array3<long>& RivalViolations,
                               const Array2<double>& RivalFrequency, long TmpFile, long DocFile,
                               long HTMFile);

}  // namespace kestov
