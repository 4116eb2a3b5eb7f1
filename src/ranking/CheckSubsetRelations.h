// The harmonic bounding check of a strict ranking run, and the stringency relations side file
// StringencyRelationsAmongContraintsFor<FileName>.txt.
#pragma once

#include <string>

namespace kestov {

struct KestovState;

// Reports, in the draft and HTML output files, every rival that no constraint penalises more than
// its winner (it ties with the winner or harmonically bounds it), and returns True when there was
// one; then the report ends with "Therefore, a grammar with just these constraints won't work.".
// Always writes and closes the stringency relations file. Run-time errors reach the caller.
bool CheckSubsetRelations(KestovState& state);

// OutputFolder & "StringencyRelationsAmongContraintsFor" & FileName & ".txt".
std::string StringencyRelationsFilePath(const KestovState& state);

}  // namespace kestov
