// The factorial typology's sections of the three result files: the run header, the summary of the
// output patterns with the list of winners, and the complete listing of the patterns with a
// grammar, optional tableaux and optional ranking arguments for each.
#pragma once

#include <string>

#include "data/KestovArray.h"

namespace kestov {

struct KestovState;
struct Typology;

// Title, date and version, source file, running header, the constraints table, the a priori
// rankings in force (or "All rankings were considered.") and, when the listing follows, its note.
void PrintFactorialTypologyHeader(KestovState& state, const Typology& typology);

// The number of possible grammars and of patterns, the patterns in blocks of four with the input
// file's winners marked (unless the data have more than one winner per input), and the list of
// winners: for each candidate whether some pattern chooses it.
void PrintSummaryOfOutputPatterns(KestovState& state, const Typology& typology);

// Every pattern with its outputs and its grammar (ranked anew), with tableaux and, when "Include
// ranking arguments" is checked, ranking arguments when "Include tableaux in results" is checked.
// A pattern that cannot be ranked ends the program after the program-error message (#87102).
void ListOutputPatternsWithRankings(KestovState& state, const Typology& typology);

// The sentence on the number of grammars: "With N constraints, the number of logically possible
// grammars is N!." (too large to compute when N! overflows).
std::string NumberOfGrammarsText(long NumberOfConstraints);

// Shared by the typology's writers: a line to a result file whose number is above 0, and a table
// printed as PrintTable prints it, with the names in the HTML output file's copy escaped.
void TypologyLine(KestovState& state, long FileNumber, const std::string& text = "");
void PrintTableEscapingHTML(KestovState& state, long DocFile, long TmpFile, long HTMFile,
                            Array2<std::string>& Table, bool BoldFirstRow, bool BoldFirstColumn, bool Center);

}  // namespace kestov
