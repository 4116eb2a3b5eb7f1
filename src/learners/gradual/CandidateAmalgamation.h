// Candidates of one input with identical violations: the report of every such pair in the result
// files with the user's choice (merge, go on, or leave the program), and the merging of each group
// into one virtual candidate. GLA window only; candidate 0 is the winner.
#pragma once

#include <string>

#include "data/KestovArray.h"

namespace kestov {

struct KestovState;

// Reports every pair of candidates of a form whose violations agree on constraints 1..NumberOfConstraints
// and asks whether to merge them. True: duplicates found and the user chose to merge; False: none
// found, or the user chose not to merge. Cancel ends the program at once.
bool HuntForDuplicateViolations(KestovState& state, long NumberOfForms, const Array1<std::string>& InputForm,
                                const Array1<long>& NumberOfRivals, const Array2<std::string>& Rival,
                                const Array3<long>& MyRivalViolations, long NumberOfConstraints, long DocFile,
                                long TmpFile, long HTMFile);

// Merges every group of identical candidates of every form into a virtual candidate at the place
// of its first member: names joined by " & ", frequencies summed. Lowers NumberOfRivals.
void AmalgamateCandidates(long NumberOfForms, long MaximumNumberOfRivals, Array1<long>& NumberOfRivals,
                          Array2<std::string>& Rivals, Array3<long>& RivalViolations,
                          Array2<double>& Frequency, long NumberOfConstraints);

}  // namespace kestov
