// The maximum entropy window's work apart from its widgets: taking over the data set and the result
// files, reading the boxes, the number format of its reports, the run header, the Run/Cancel press
// with its ending, and the closing of the window's files.
#pragma once

#include <string>

#include "data/KestovArray.h"
#include "learners/maxent/MaxEntSession.h"

namespace kestov {

struct KestovState;

// The hand-over: copies the data set (candidates 1 to NumberOfRivals(f); slot 0 stays free for the
// winner) and the three result-file numbers into the window's session.
void CopyDataSetIntoWindow(MaxEntSession& s, const DataSet& handedOver, long TmpFile, long DocFile,
                           long HTMFile);

// A report number: with a whole number 0 to 10 in the decimals box, that many decimals with
// thousands separators; with any other number, and with a blank box (its label promises "blank =
// full report"), the full-precision digits. The box is read at every call.
std::string NDecimalPlaces(const MaxEntControls& controls, double ALong);

// Reads the number of cycles into the shared setting NumberOfCycles and the two weight limits;
// False, after its message naming the box, when a limit box is blank or does not hold a number, or
// when the minimum is greater than the maximum (the limits are then left as they were).
bool ObtainValuesFromInterface(KestovState& state, MaxEntSession& s, const MaxEntControls& controls);

// The number of cycles (or samples) the box gives: its number rounded to a whole number, 0 for a
// text that does not begin with one, and held within the range of a Long.
long WholeNumberFromBox(const std::string& text);

// The run header in the three result files.
void PrintAHeader(KestovState& state, const MaxEntSession& s, const std::string& MyAlgorithmName);

// Re-dimensions the working arrays of a run, all zero.
void ReDimWorkingArrays(MaxEntSession& s);

// Opens a fresh set of result files for a later run in the same window (draft with SectionCounter
// 0, quality, HTML with its head) under the window's name.
void ReopenResultFiles(KestovState& state, MaxEntSession& s);

// Closes every open file of the program except those another learner window still writes.
void CloseMaxEntFiles(KestovState& state);

enum class MaxEntRunOutcome {
    NothingDone,      // the limits or the data refused the run: its message, nothing else
    CancelRequested,  // the press was a Cancel of the learning in progress
    Completed,        // results written, files closed, control handed back: the window unloads
    Cancelled,        // learning stopped by a Cancel: files closed, the window stays open
    Failed            // a run-time error stopped the run: its message, files closed, window open
};

// The Run button (cmdRun_Click) apart from the unloading that follows a completed run. A press during
// learning is its Cancel, whatever the boxes hold; otherwise the limits and the data are checked
// before anything else happens.
MaxEntRunOutcome MaxEntRunPress(KestovState& state, MaxEntSession& s, MaxEntControls& controls);

// The Exit button's hand-back (cmdExit_Click): the compute buttons are enabled again.
void MaxEntExit(KestovState& state);

}  // namespace kestov
