// The tab-delimited input file (".txt"): its reader, its writer, the backup copy and "Save as .txt".
// Row 1 holds the full constraint names from column 4 on, an optional row 2 their abbreviations,
// and every further row an input (column 1), a candidate (2), its frequency (3) and its violations.
#pragma once

#include <string>
#include <string_view>

#include "data/DataSet.h"
#include "data/KestovArray.h"

namespace kestov {

class FileChannels;
struct KestovState;

// Reads InputFilePath & fileName & fileSuffix into state.Data (all candidates still in Rival);
// True at the end of the file, False when the file is missing or refused (after its message).
// The arrays must be sized by the pre-scan (RedimensionTheArrays) beforehand; a row that would
// go beyond them ends the read as a failure.
bool DigestTabDelimitedTextFile(KestovState& state, const std::string& fileName,
                                const std::string& fileSuffix);

// True when the row has at least two cells and cells 1 and 2 are both non-empty (as stored).
bool SecondRowIsViolations(const Array1<std::string>& secondRow);

// True when the line is empty or holds only control characters (codes below 32, such as tabs).
bool VacuousLine(std::string_view myString);

// The cells of a line as the abbreviation test divides it: cell after cell until what is left
// of the line is empty after trimming blanks. Cells from index 1.
Array1<std::string> SecondRowCells(std::string_view line);

// True when the file at `path` has an abbreviation row, judged from its second line that is
// not blank (VacuousLine); the pre-scan and the reader both go by it.
bool TabDelimitedFileHasAbbreviationRow(FileChannels& files, const std::string& path);

// Writes the data set in the tab-delimited layout to channel `fileNumber`, which the caller has
// opened for output and closes afterwards. With WinnerIsRivalZero False each form's rows are the
// winner's and then rivals 1 .. NumberOfRivals; with True, rivals 0 .. NumberOfRivals.
void WriteTabDelimitedInputFile(FileChannels& files, int fileNumber, bool WinnerIsRivalZero,
                                const DataSet& data);

// The same for a caller's own copies of the arrays (same axes as the data set's).
void WriteTabDelimitedInputFile(FileChannels& files, int fileNumber, bool WinnerIsRivalZero,
                                long NumberOfConstraints, const Array1<std::string>& ConstraintName,
                                const Array1<std::string>& Abbrev, long NumberOfForms,
                                const Array1<std::string>& InputForm, const Array1<std::string>& Winner,
                                const Array1<double>& WinnerFrequency, const Array2<long>& WinnerViolations,
                                const Array1<long>& NumberOfRivals, const Array2<std::string>& Rival,
                                const Array2<double>& RivalFrequency, const Array3<long>& RivalViolations);

// Writes the current data set as baseName & ".txt": into the output folder when the base name
// ends in "backup" (any letter case), else into the input file's folder. The file is written
// beside its target under a temporary name and put in place only when complete. Handles its own
// failures (a file already open: message and retry; read-only: message and end; else a program
// error and end).
void SaveAsTabDelimitedTextFile(KestovState& state, const std::string& baseName);

// "Save as .txt" of the File menu: reads the current file first when its data are not in the
// arrays (a failed read writes nothing), then saves it as FileName & ".txt". True when written.
bool SaveCurrentFileAsTabDelimited(KestovState& state);

}  // namespace kestov
