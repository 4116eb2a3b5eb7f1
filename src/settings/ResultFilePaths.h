// Where the results of the current file go: the names and full paths of the three result files,
// the ranking log and the GLA's full history in the current file's output folder, and the deletion
// of the current file's temporary files.
#pragma once

#include <string>

#include "data/CurrentFile.h"

namespace kestov {

// The names (without folder) of the draft, quality and HTML output files of `file`.
std::string DraftOutputName(const CurrentFile& file);    // FileName + "DraftOutput.txt"
std::string QualityOutputName(const CurrentFile& file);  // FileName + "QualityOutput.txt"
std::string HTMLOutputName(const CurrentFile& file);     // "ResultsFor" + FileName + ".htm"

// The same files, and the ranking log and full history, in the current file's output folder.
std::string DraftOutputPath(const CurrentFile& file);
std::string QualityOutputPath(const CurrentFile& file);
std::string HTMLOutputPath(const CurrentFile& file);
std::string RankingLogPath(const CurrentFile& file);   // "HowIRanked" + FileName + ".txt"
std::string FullHistoryPath(const CurrentFile& file);  // FileName + "FullHistory.xls"

// Deletes the draft output file, the Hasse source file and the ".sav" file of the current file from
// its output folder, in that order; a failure stops it silently.
void DeleteTmpFiles(const CurrentFile& file);

}  // namespace kestov
