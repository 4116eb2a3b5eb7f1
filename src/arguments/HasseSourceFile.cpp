// Writing the Hasse source file from the ranking arguments.
#include "arguments/HasseSourceFile.h"

#include "arguments/FusionalReduction.h"
#include "arguments/HasseDrawing.h"
#include "data/FileReplacing.h"
#include "data/KestovState.h"
#include "platform/FileChannels.h"
#include "platform/RunTimeError.h"

namespace kestov {

// Turns ranking arguments into a graph and writes it as text for GraphViz dot. The state's channel
// number and the unit's open flag are shared by the open, close and discard functions, and the
// flag decides whether there is a file to finish. A run opens the file first, then adds nodes and
// edges from the matrix built here, then closes it. Drawing and insertion into the output files
// follow the close.
Array2<long> BuildDominationMatrix(const std::vector<Erc>& Basis, long NumberOfConstraints) {
    const long n = NumberOfConstraints;
    Array2<long> matrix(n, n);
    // Constraint numbers start at 1 and string positions at 0. Past the end of a short ERC this
    // gives a blank, which counts as neither "W" nor "L".
    auto letterAt = [](const Erc& erc, long k) {
        return static_cast<size_t>(k - 1) < erc.size() ? erc[static_cast<size_t>(k - 1)] : ' ';
    };
    for (const Erc& erc : Basis) {
        if (CountWs(erc) == 1) {
            // The search below has no upper bound, so it relies on CountWs having found a "W".
            long w = 1;
            while (letterAt(erc, w) != 'W') ++w;
            for (long l = 1; l <= n; ++l)
                if (letterAt(erc, l) == 'L') matrix(w, l) = SolidEdge;
        } else {
            // For example, "WWL" gives "or" edges 1 to 3 and 2 to 3, but a cell already solid is
            // left alone. An ERC without a "W" adds nothing.
            for (long w = 1; w <= n; ++w) {
                if (letterAt(erc, w) != 'W') continue;
                for (long l = 1; l <= n; ++l)
                    if (letterAt(erc, l) == 'L' && matrix(w, l) == NoEdge) matrix(w, l) = OrEdge;
            }
        }
    }
    return matrix;
}

std::string DotQuoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string HasseNodeLine(long k, const std::string& label) {
    return "   " + std::to_string(k) + " [label=" + DotQuoted(label) + ",fontsize = 14]";
}

std::string HasseEdgeLine(long i, long j, bool solid) {
    return "   " + std::to_string(i) + " -> " + std::to_string(j) +
           (solid ? " [fontsize = 11]" : " [fontsize = 11,style=dotted,label=\"or\"]");
}

namespace {

constexpr const char* HasseFileOwner = "Fred";

}  // namespace

void OpenHasseSourceFile(KestovState& state, FredUnit& unit) {
    // A file still open from before is dropped first, because its channel number is about to be
    // overwritten.
    DiscardHasseSourceFile(state, unit);
    const int number = OpenReplacement(state.Files(), HasseSourcePath(state), HasseFileOwner);
    state.HasseFile = number;
    // Set only after the opening has succeeded; otherwise the later steps would print to a channel
    // that is not open.
    unit.HasseFileOpen = true;
    state.Files().PrintLine(number, "digraph G {");
}

void DiscardHasseSourceFile(KestovState& state, FredUnit& unit) {
    if (!unit.HasseFileOpen) return;
    unit.HasseFileOpen = false;
    DiscardReplacement(state.Files(), static_cast<int>(state.HasseFile), HasseSourcePath(state));
}

void CloseHasseSourceFile(KestovState& state, FredUnit& unit) {
    if (!unit.HasseFileOpen) return;
    unit.HasseFileOpen = false;
    CommitReplacement(state.Files(), static_cast<int>(state.HasseFile), HasseSourcePath(state));
}

void MakeHasseDiagramFromErcs(KestovState& state, FredUnit& unit) {
    const long n = unit.NumberOfConstraints;
    const Array2<long> matrix = BuildDominationMatrix(unit.Basis, n);
    if (state.RunningFactorialTypology) return;
    // The header could not open the source file: there is nothing to complete or draw.
    if (!unit.HasseFileOpen) return;

    FileChannels& files = state.Files();
    const int hasse = static_cast<int>(state.HasseFile);
    // Constraints without edges get a node too, so they still appear in the graph.
    for (long k = 1; k <= n; ++k) files.PrintLine(hasse, HasseNodeLine(k, unit.Abbrev(k)));
    for (long i = 1; i <= n; ++i)
        for (long j = 1; j <= n; ++j)
            if (matrix(i, j) != NoEdge)
                files.PrintLine(hasse, HasseEdgeLine(i, j, matrix(i, j) == SolidEdge));
    files.PrintLine(hasse, "}");
    // This must come before the drawing, since the new text reaches the path dot reads only here.
    CloseHasseSourceFile(state, unit);

    RunATTDot(state);
    InsertHasseDiagramIntoOutputFile(state, unit.DocFile, unit.HTMFile);
}

}  // namespace kestov
