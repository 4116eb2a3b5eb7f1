// The ranking log shared by the strict rankers, and the ranker result text.
#include "ranking/RankingLog.h"

#include "data/KestovState.h"

namespace kestov {

// Builds the running log a strict ranker keeps while it sorts constraints into strata, and the
// tab-separated text it hands back. A ranker opens the log first, passes the returned file number
// to the heading, results and closing functions, and closes the file itself. Strata arrive in an
// array indexed from 1, where 0 means not yet ranked. Three constraints in strata 1, 2 and 1 give
// True, 2, 1, 2, 1 with tabs between.
std::string RankerResultText(bool rankingFound, long numberOfStrata, const Array1<long>& Stratum,
                             long numberOfConstraints) {
    std::string text = rankingFound ? "True" : "False";
    text += '\t';
    text += std::to_string(numberOfStrata);
    for (long k = 1; k <= numberOfConstraints; ++k) {
        text += '\t';
        text += std::to_string(Stratum(k));
    }
    return text;
}

std::string RankingLogPath(const KestovState& state) {
    // Nothing is inserted between folder and name, so OutputFolder must already end in its
    // separator.
    return state.File.OutputFolder + "HowIRanked" + state.File.FileName + ".txt";
}

int OpenRankingLog(KestovState& state, const std::string& titleLine) {
    // The folder has to exist before the open below can create a file in it.
    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    FileChannels& files = state.Files();
    int logFile = files.FreeFile();
    files.OpenForOutput(logFile, RankingLogPath(state), "ranking log");
    files.PrintLine(logFile, titleLine);
    files.PrintLine(logFile);
    files.PrintLine(logFile,
                    "Input file:  " + state.File.InputFilePath + state.File.FileName + state.File.FileSuffix);
    files.PrintLine(logFile);
    return logFile;
}

void PrintStratumHeading(FileChannels& files, int logFile, long s) {
    files.PrintLine(logFile);
    files.PrintLine(logFile, "******Now doing Stratum #" + std::to_string(s) + "******");
    files.PrintLine(logFile);
}

void PrintResultsOfRankingSoFar(KestovState& state, long CurrentStratum, const Array1<long>& Stratum,
                                int ShowMe, const Array1<bool>& Faithfulness) {
    FileChannels& files = state.Files();
    const DataSet& data = state.Data;
    // The continuation lines line up under the first abbreviation of a one-digit stratum.
    const std::string continuation(31, ' ');

    files.PrintLine(ShowMe);
    files.PrintLine(ShowMe, "Results so far:");
    files.PrintLine(ShowMe);
    for (long n = 1; n <= CurrentStratum; ++n) {
        // Both labels are 20 characters wide. With the 10 of "  Stratum " and one digit that makes
        // the 31 blanks of the continuation, so a change to either label must keep these widths in
        // step.
        const std::string label = n < CurrentStratum ? " (already ranked):  " : " (newly ranked):    ";
        bool first = true;
        for (long k = 1; k <= data.NumberOfConstraints; ++k) {
            if (Stratum(k) != n) continue;
            if (first)
                files.PrintLine(ShowMe, "  Stratum " + std::to_string(n) + label + data.Abbrev(k));
            else
                files.PrintLine(ShowMe, continuation + data.Abbrev(k));
            first = false;
        }
    }

    files.PrintLine(ShowMe);
    for (bool faithfulness : {false, true}) {
        files.PrintLine(ShowMe, faithfulness ? "  Faithfulness constraints still unranked:"
                                             : "  Markedness constraints still unranked:");
        bool none = true;
        for (long k = 1; k <= data.NumberOfConstraints; ++k) {
            // Skips constraints that already have a stratum, then those belonging to the other of
            // the two sections.
            if (Stratum(k) != 0 || Faithfulness(k) != faithfulness) continue;
            files.PrintLine(ShowMe, "    " + data.Abbrev(k));
            none = false;
        }
        if (none) files.PrintLine(ShowMe, "    (none)");
    }
}

void PrintRankingLogClosing(FileChannels& files, int logFile, const std::string& closingLine) {
    files.PrintLine(logFile);
    // The log stays open, so a ranker can still add lines, as a failed ranking does.
    files.PrintLine(logFile, closingLine);
}

}  // namespace kestov
