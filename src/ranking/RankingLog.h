// What the three strict rankers share: the preference of a constraint in a winner-rival pair, the
// ranker result text, and the ranking log HowIRanked<FileName>.txt with its frame (title, input
// file line, stratum headings, the "Results so far:" block and the closing lines).
#pragma once

#include <string>

#include "data/KestovArray.h"

namespace kestov {

struct KestovState;
class FileChannels;

// The preference of one constraint in one winner-rival pair, from the two violation counts.
inline bool PrefersWinner(long winnerViolations, long rivalViolations) {
    return winnerViolations < rivalViolations;
}
inline bool PrefersLoser(long winnerViolations, long rivalViolations) {
    return rivalViolations < winnerViolations;
}

// The ranker result text: "True" or "False", TAB, the number of strata, then TAB and the stratum of
// each constraint 1..numberOfConstraints (decimal digits, no blanks, no trailing TAB).
std::string RankerResultText(bool rankingFound, long numberOfStrata, const Array1<long>& Stratum,
                             long numberOfConstraints);

// The log's path: OutputFolder & "HowIRanked" & FileName & ".txt".
std::string RankingLogPath(const KestovState& state);

// Makes the output folder, opens the ranking log for output on a free file number (replacing an
// earlier log) and writes `titleLine`, a blank line, "Input file:  " with the input file's full
// path, and a blank line. Returns the log's file number. A failed open throws its RunTimeError.
int OpenRankingLog(KestovState& state, const std::string& titleLine);

// Writes a blank line, "******Now doing Stratum #" s "******" and a blank line.
void PrintStratumHeading(FileChannels& files, int logFile, long s);

// Writes the "Results so far:" block: the strata 1..CurrentStratum - 1 as already ranked, stratum
// CurrentStratum as newly ranked, then the markedness and Faithfulness constraints still unranked
// (Stratum 0). Constraints are listed by the data set's Abbrev and counted by its
// NumberOfConstraints; `Faithfulness` is the calling ranker's own flags.
void PrintResultsOfRankingSoFar(KestovState& state, long CurrentStratum, const Array1<long>& Stratum,
                                int ShowMe, const Array1<bool>& Faithfulness);

// Writes a blank line and `closingLine`, the first closing line of the log.
void PrintRankingLogClosing(FileChannels& files, int logFile, const std::string& closingLine);

// The closing line of every successful strict ranking.
inline constexpr const char* SuccessfulRankingLine = "Ranking is complete and yields successful grammar.";

}  // namespace kestov
