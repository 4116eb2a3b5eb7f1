// The export of a two-candidate data set for a logistic regression in the statistics system R:
// one tab-separated row per observed token, with the difference of the two candidates' violation
// counts under every constraint.
#pragma once

#include <string>

namespace kestov {

struct KestovState;

// "Save as R file": re-reads the current input file and writes FileName & "ForR.txt" into the
// output folder (without ".txt" when the base name ends in "backup"), then says so. An input
// without exactly two candidates, or with a frequency that is not a whole number, stops the export
// after its message and leaves an older file as it was; so does a failed re-read, after the
// reader's own message. A file that the disk would not hold is refused before it is begun, with its
// size and the room left. File errors are handled as in the Praat export.
void SaveAsR(KestovState& state);

// The bytes of the R file of the data set now read: its header and the rows of the forms before
// the first one that does not fit a logistic regression.
double RFileBytes(KestovState& state);

// A constraint name as a column name for R: "X" when it begins with neither a letter a-z, A-Z nor
// a blank; otherwise only its letters a-z and A-Z, digits, ".", "_" and blanks, in order.
std::string MakeLegalVariableName(const std::string& name);

}  // namespace kestov
