// The run behind "Compute factorial typology": a fresh set of result files, the input read when
// its data are not in memory, the typology written into the three files, and the main window left
// ready for "View Results".
#pragma once

namespace kestov {

struct KestovState;

// The file-channel owner of a typology run's result files.
inline constexpr const char* TypologyRunOwner = "FactorialTypology";

// The whole run. The compute buttons are disabled while it prepares and computes, and enabled again
// at every way out; a failed read, or a run-time error on the way (after its message), closes the
// files the run opened and leaves ResultsProduced as it was.
void RunFactorialTypology(KestovState& state);

}  // namespace kestov
