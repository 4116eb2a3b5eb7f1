// The ranking arguments of a successful strict ranking (or of one factorial typology pattern),
// found by Fusional Reduction over elementary ranking conditions (ERCs): the unit's state, its
// entry point, the initial ERC set and the section header that also opens the Hasse source file.
// The search is in FusionalReduction.h, the final listing and mini-tableaux in
// FinalRankingArguments.h, the Hasse source file in HasseSourceFile.h.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/DataSet.h"
#include "data/KestovArray.h"

namespace kestov {

struct KestovState;

// One letter per constraint, in constraint order: "W" the winner does better on it, "L" the rival
// does better, "e" both alike. The letters are compared exactly, case included.
using Erc = std::string;

// The state of the ranking arguments, rebuilt by every run of FindRankingArguments (only
// SearchNodeCounter carries over from one run to the next: it only paces the progress text).
struct FredUnit {
    // Copies taken at the start of a run; all printing goes to these file numbers.
    long NumberOfConstraints = 0;
    Array1<std::string> Abbrev;
    long TmpFile = 0, DocFile = 0, HTMFile = 0;

    bool ShowDetails = false;   // "Show details of argumentation"
    bool SkeletalBasis = true;  // False: the Most Informative Basis is sought

    std::vector<Erc> ErcSet;                 // the initial ERC set, in order of first appearance
    std::vector<std::string> ErcReason;      // where each ERC of ErcSet comes from
    std::vector<std::string> ErcReasonHTML;  // the same with the names escaped for the HTML output file
    std::vector<Erc> Basis;                  // the ERCs the search retained, in the order it found them
    bool RankingFailed = false;
    long SearchNodeCounter = 0;

    // The details of one run are bounded: once the search's details have reached DetailLimit
    // characters they stop (DetailsCut) with a line saying so, and the basis is found without them.
    // The printing helpers below keep the count.
    long long DetailLimit = 2'000'000;
    long long DetailCharacters = 0;
    bool DetailsCut = false;
    // Without details, the node-by-node search is tried first for this many nodes (-1: no bound);
    // a search that needs more stops (NodesRanOut) and the basis is found the quicker way.
    long long NodesAllowed = -1;
    bool NodesRanOut = false;
    std::unordered_set<std::string> ExploredErcSets;  // keys of the child sets already searched

    // The Hasse source file was opened by this run's header (on state.HasseFile) and not yet closed.
    bool HasseFileOpen = false;
};

// The unit state the program's runs share.
FredUnit& ProgramFredUnit();

// Writes the ranking arguments section into the three result files (those numbered above 0) and,
// unless a factorial typology is running (state.RunningFactorialTypology), the Hasse source file,
// its drawing and the Hasse section. Reads "Show details of argumentation", "Use Most Informative
// Basis", "Include illustrative minitableaux" and the a priori switch with its table. `Stratum` is
// the ranking, used by the mini-tableaux; `RunningFactorialTypology` and `PatternNumber` are passed
// on to them. Leaves the result files open; run-time errors pass to the caller.
void FindRankingArguments(KestovState& state, const DataSet& data, const Array1<long>& Stratum,
                          bool RunningFactorialTypology, long PatternNumber, long TmpFile, long DocFile,
                          long HTMFile);
void FindRankingArguments(KestovState& state, FredUnit& unit, const DataSet& data,
                          const Array1<long>& Stratum, bool RunningFactorialTypology, long PatternNumber,
                          long TmpFile, long DocFile, long HTMFile);

// Fills unit.ErcSet and unit.ErcReason from the a priori rankings (when the a priori switch is on)
// and the winner-rival pairs. False, after its warning paragraph, when a rival harmonically bounds
// or ties its winner, or when no pair gives a ranking argument; True when the set is ready.
bool BuildOriginalErcSet(KestovState& state, FredUnit& unit, const DataSet& data);

// 1 W but no L, 2 L but no W, 3 both, 4 neither.
long ClassifyErc(const Erc& erc);

// The ERC with every "e" written "E", as the quality output file's detail lines show it.
std::string ConvertErcForDocFile(const Erc& erc);

// The section header; outside a factorial typology it opens the Hasse source file on
// state.HasseFile and writes its first line (OpenHasseSourceFile: the earlier file stays until the
// new one is complete). A Hasse source file held open elsewhere is reported and tried again after
// OK; any other failure ends the header quietly (no Hasse diagram then).
void PrintFRedHeader(KestovState& state, FredUnit& unit);

// The Hasse source file of the current file: OutputFolder & FileName & "Hasse.txt".
std::string HasseSourcePath(const KestovState& state);

// Printing helpers of the unit: every one skips a result file whose number is 0 or less.
namespace fred {
enum ToFiles : int { T = 1, Q = 2, H = 4, TQH = 7, TH = 5 };
// A paragraph to the files named; `htmlText`, when given, is what the HTML output file gets
// (the same text with the names from the input file escaped).
void Paragraph(KestovState& state, FredUnit& unit, int files, const std::string& text,
               const std::optional<std::string>& htmlText = std::nullopt);
void DraftLine(KestovState& state, FredUnit& unit, const std::string& text = "");
void QualityLine(KestovState& state, FredUnit& unit, const std::string& text = "");
// A one-column HTML table with one ERC per row.
void HTMLErcColumn(KestovState& state, FredUnit& unit, const std::vector<Erc>& ercs);
}  // namespace fred

}  // namespace kestov
