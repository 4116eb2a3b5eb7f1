// The run behind "Compute factorial typology": a fresh set of result files, the input read when
// its data are not in memory, the typology of the main window's data set, and the window handed
// back with "View Results" ready.
#pragma once

namespace kestov {

struct KestovState;

// The whole command. Every way out (a completed run, a failed read, an error) closes the files it
// opened and enables the compute buttons again, with RunningFactorialTypology cleared. A file held
// open elsewhere is named and, after OK, the failed step runs again (the typology itself from fresh
// result files). The command is refused, before anything is opened, while a learner window holds
// the result files of the current file.
void ComputeFactorialTypology(KestovState& state);

}  // namespace kestov
