// The Hasse source file: the ranking arguments as a graph for GraphViz dot, one node per
// constraint and an arrow from each dominating constraint to each constraint it must dominate
// (solid), or dotted and labelled "or" when it is one of several of which one must dominate.
#pragma once

#include <string>
#include <vector>

#include "arguments/Fred.h"
#include "data/KestovArray.h"

namespace kestov {

// Cell (i, j) of the domination matrix: no edge, an "or" edge, a solid edge.
enum HasseEdge : long { NoEdge = 0, OrEdge = 1, SolidEdge = 2 };

// The domination matrix (0 .. n by 0 .. n) of a basis: a one-"W" ERC makes solid edges from its
// "W" to every "L"; any other ERC makes "or" edges from each "W" to each "L" where there is none
// yet. A solid edge wins over an "or" edge whatever the order of the ERCs.
Array2<long> BuildDominationMatrix(const std::vector<Erc>& Basis, long NumberOfConstraints);

// `text` as a dot string: inside double quotes, with backslashes and double quotes escaped, so a
// name holding either cannot break the file. A name without them comes out unchanged.
std::string DotQuoted(const std::string& text);

// The node line of constraint k: three blanks, k, " [label=", the quoted label, ",fontsize = 14]".
std::string HasseNodeLine(long k, const std::string& label);

// The edge line i -> j: solid " [fontsize = 11]", or dotted with the label "or".
std::string HasseEdgeLine(long i, long j, bool solid);

// Builds the matrix from unit.Basis; outside a factorial typology writes the node lines, the edge
// lines and "}" to the Hasse source file that the header opened, closes it (only now does it
// replace the earlier source file), has dot draw it and inserts the Hasse section into the quality
// and HTML output files. When the header could not open the source file, nothing is written or drawn.
void MakeHasseDiagramFromErcs(KestovState& state, FredUnit& unit);

// Opens the Hasse source file for this run on state.HasseFile and writes its first line. The file
// is written beside the earlier one, which it replaces only when it is complete; a source file that
// could not be replaced (held open for output on another channel, read-only, a folder) fails here,
// with the error of opening it directly.
void OpenHasseSourceFile(KestovState& state, FredUnit& unit);

// Closes the Hasse source file that this run has open; only now does it replace the earlier one.
// A run whose ERC set gives no graph closes it holding only its first line, so that no earlier
// data's graph passes for this run's.
void CloseHasseSourceFile(KestovState& state, FredUnit& unit);

// Closes the Hasse source file when this run has it open and throws away what the run wrote: the
// earlier source file, if any, stays as it was.
void DiscardHasseSourceFile(KestovState& state, FredUnit& unit);

}  // namespace kestov
