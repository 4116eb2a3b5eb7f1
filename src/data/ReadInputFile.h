// Reading the current input file into the data set: the pre-scan that sizes the arrays, the
// reader of the file's format, the winner choice and the backup copy; and saving the data set
// back in the current file's own format.
#pragma once

#include <string>

#include "data/DataSet.h"

namespace kestov {

struct CurrentFile;
struct KestovState;

// Reads state.File's current file into state.Data; True when the data are ready. A failed or
// refused read returns False after its message. InputFileDigested is cleared at the start and
// left for the caller to set after a success.
bool DigestTheInputFile(KestovState& state);

// The pre-scan: sizes every array of the data set for the current file (see
// RedimensioningFinalStep); False, after a message, when the file is missing or its arrays would
// not fit in the machine's memory.
bool RedimensionTheArrays(KestovState& state);

// Ends the program when a ".txt" or ".in" file showed no constraint or no input; otherwise adds
// the margins to the pre-scan's bounds and re-creates every array empty with them. False, after a
// message giving the file's counts and the memory they need, when the arrays would not fit in the
// machine's memory; the arrays are then left as they were.
bool RedimensioningFinalStep(KestovState& state);

// Sets the counts of forms, rivals and constraints to 0 before a reader fills the arrays.
void InitializeArrays(DataSet& data);

// Takes each form's winner out of its candidates: the first with the highest frequency, or the
// first candidate when a learner is selected; sets MoreThanOneWinner and TieForHighestFrequency.
void DeduceWinnersFromFrequencies(KestovState& state);
void DeduceWinnersFromFrequencies(DataSet& data, bool learnerSelected);

// Saves the data set in the current file's own format; for ".txt" the file is read first when
// its data are not in the arrays.
void SaveInputFile(KestovState& state);

// The path of folder & baseName & suffix as spelled on disk: the suffix is held in lower case,
// so a file whose suffix is written in capitals is found by comparing suffixes without case.
std::string InputFileOnDisk(const std::string& folder, const std::string& baseName,
                            const std::string& suffix);

}  // namespace kestov
