// The tableau with switched axes: candidates across (winner first), constraints down in stratum
// order, for forms with many constraints and few short candidates.
#pragma once

#include "data/DataSet.h"
#include "data/KestovState.h"
#include "results/PrintTableaux.h"

namespace kestov {

// Writes the tableau of form `form` with the axes switched: fixed-width text in the draft output
// file (a rule line at each stratum border), a tab-separated table in the quality output file
// ("\hd" before a row that continues the stratum above), and an HTML table written when complete.
// Reads InputForm, Winner and NumberOfRivals from `data`, everything else from the working copy.
void PrintOneTableauWithAxesSwitched(KestovState& state, long form, const DataSet& data,
                                     const TableauWorkingCopy& t, long DocFile, long TmpFile, long HTMFile);

}  // namespace kestov
