// Writing the Hasse source file from the ranking arguments.
#include "arguments/HasseSourceFile.h"

#include <filesystem>
#include <system_error>

#include "arguments/FusionalReduction.h"
#include "arguments/HasseDrawing.h"
#include "data/KestovState.h"
#include "platform/FileChannels.h"
#include "platform/RunTimeError.h"

namespace kestov {

Array2<long> BuildDominationMatrix(const std::vector<Erc>& Basis, long NumberOfConstraints) {
    const long n = NumberOfConstraints;
    Array2<long> matrix(n, n);
    auto letterAt = [](const Erc& erc, long k) {
        return static_cast<size_t>(k - 1) < erc.size() ? erc[static_cast<size_t>(k - 1)] : ' ';
    };
    for (const Erc& erc : Basis) {
        if (CountWs(erc) == 1) {
            long w = 1;
            while (letterAt(erc, w) != 'W') ++w;
            for (long l = 1; l <= n; ++l)
                if (letterAt(erc, l) == 'L') matrix(w, l) = SolidEdge;
        } else {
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

// Where a run writes the Hasse source file until it is complete.
std::string HasseSourceDraftPath(const KestovState& state) { return HasseSourcePath(state) + ".saving"; }

// Closes the channel of the Hasse source file, if this run has it open.
void CloseHasseChannel(KestovState& state, FredUnit& unit) {
    if (!unit.HasseFileOpen) return;
    unit.HasseFileOpen = false;
    FileChannels& files = state.Files();
    const int number = static_cast<int>(state.HasseFile);
    if (files.IsOpen(number) && files.PathOf(number) == HasseSourceDraftPath(state)) files.Close(number);
}

// The complete source file takes the place of the earlier one.
void CommitHasseSourceFile(KestovState& state, FredUnit& unit) {
    CloseHasseChannel(state, unit);
    std::error_code ec;
    std::filesystem::rename(HasseSourceDraftPath(state), HasseSourcePath(state), ec);
    if (ec) ThrowFileError(ec.value(), HasseSourcePath(state));
}

}  // namespace

void OpenHasseSourceFile(KestovState& state, FredUnit& unit) {
    DiscardHasseSourceFile(state, unit);
    FileChannels& files = state.Files();
    const std::string target = HasseSourcePath(state);
    if (FileExists(target) || FolderExists(target)) {
        const int probe = files.FreeFile();
        files.OpenForAppend(probe, target);
        files.Close(probe);
    }
    const int number = files.FreeFile();
    files.OpenForOutput(number, HasseSourceDraftPath(state), HasseFileOwner);
    state.HasseFile = number;
    unit.HasseFileOpen = true;
    files.PrintLine(number, "digraph G {");
}

void DiscardHasseSourceFile(KestovState& state, FredUnit& unit) {
    if (!unit.HasseFileOpen) return;
    try {
        CloseHasseChannel(state, unit);
    } catch (const RunTimeError&) {
        // The draft goes all the same; a failure that brought the run here is the one to report.
    }
    DeleteFileIfPresent(HasseSourceDraftPath(state));
}

void MakeHasseDiagramFromErcs(KestovState& state, FredUnit& unit) {
    const long n = unit.NumberOfConstraints;
    const Array2<long> matrix = BuildDominationMatrix(unit.Basis, n);
    if (state.RunningFactorialTypology) return;
    // The header could not open the source file: there is nothing to complete or draw.
    if (!unit.HasseFileOpen) return;

    FileChannels& files = state.Files();
    const int hasse = static_cast<int>(state.HasseFile);
    for (long k = 1; k <= n; ++k) files.PrintLine(hasse, HasseNodeLine(k, unit.Abbrev(k)));
    for (long i = 1; i <= n; ++i)
        for (long j = 1; j <= n; ++j)
            if (matrix(i, j) != NoEdge)
                files.PrintLine(hasse, HasseEdgeLine(i, j, matrix(i, j) == SolidEdge));
    files.PrintLine(hasse, "}");
    CommitHasseSourceFile(state, unit);

    RunATTDot(state);
    InsertHasseDiagramIntoOutputFile(state, unit.DocFile, unit.HTMFile);
}

}  // namespace kestov
