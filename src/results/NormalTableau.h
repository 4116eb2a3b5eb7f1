// The normal tableau (constraints across, candidates down) and the cell services that every
// tableau writer shares: violation and fatal-violation texts, the HTML cell classes and the
// pointing finger that marks the winner in each kind of result file.
#pragma once

#include <string>

#include "data/DataSet.h"
#include "data/KestovArray.h"
#include "data/KestovState.h"
#include "results/PrintTableaux.h"

namespace kestov {

class UserInterface;

// Writes the tableau of form `form` to the three result files: the draft output file with column
// rules (broken bar within a stratum, "|" at a stratum border), the quality output file as a
// tab-separated table with mark-up codes, the HTML output file as a table with cell classes.
// Reads InputForm, Winner and NumberOfRivals from `data`, everything else from the working copy.
void PrintOneTableau(KestovState& state, long form, const DataSet& data, const TableauWorkingCopy& t,
                     long DocFile, long TmpFile, long HTMFile);

// The cell text of a count: 1 to 9 asterisks for one-digit counts (empty for 0), else the digits.
std::string FormatViolations(long N);

// The cell text of a rival's fatal count: the digits and FatalMark for 10 or more, else
// WinnerCount + 1 asterisks, FatalMark and the remaining asterisks.
std::string FormatFatalViolations(long N, long WinnerCount, const std::string& FatalMark);

// HTML class of the winner's cell in `column`: "cl4", "cl8", "cl9" or "cl10" by stratum border to
// the right and shading (column > DecisiveColumn).
std::string WinnerCellClass(long column, long NumberOfConstraints, long DecisiveColumn,
                            const Array1<long>& TableauStratum);

// HTML class of a rival's cell in `column`, shaded when its fatal violation came before.
std::string RivalCellClass(long column, long NumberOfConstraints, bool FatalFound,
                           const Array1<long>& TableauStratum);

// The winner mark for a kind of result file, named in any case: "\wsF\we" for the quality output
// file, ">" for the draft output file and text files, "&#9758; &nbsp;" for the HTML output file.
// Any other description shows a programming-error message and gives the empty string.
std::string PointingFinger(UserInterface& ui, const std::string& supportContact,
                           const std::string& FileDescription);
std::string PointingFinger(KestovState& state, const std::string& FileDescription);

// The count in digits without blanks.
std::string CountDigits(long count);

// The draft cell of a count in a column `width` characters wide: blanks up to the half width less
// the digits, the digits, the rest of the width; `width` blanks for 0. A count wider than half the
// column pushes the cell to the right.
std::string CentredCountCell(long count, long width);

// The draft cell of a rival's fatal count: as CentredCountCell with FatalMark after the digits and
// one blank fewer at the end.
std::string FatalCountCell(long count, long width, const std::string& FatalMark);

// A transcription as the draft output file and the normal tableau's HTML show it: phonetic
// characters as plain text when the phonetic font is in use.
std::string PlainTranscription(const KestovState& state, const std::string& text);

}  // namespace kestov
