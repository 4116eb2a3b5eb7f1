// The result files' names and paths, and the deletion of the current file's temporary files.
#include "settings/ResultFilePaths.h"

#include <exception>

#include "platform/FileChannels.h"

namespace kestov {

// Builds the result files' names from FileName and their paths by putting OutputFolder in front,
// and deletes three files named after FileName. No separator is added, so OutputFolder must end
// with one: "out/" and "demo" give "out/demoDraftOutput.txt" and "out/ResultsFordemo.htm".
std::string DraftOutputName(const CurrentFile& file) { return file.FileName + "DraftOutput.txt"; }
std::string QualityOutputName(const CurrentFile& file) { return file.FileName + "QualityOutput.txt"; }
std::string HTMLOutputName(const CurrentFile& file) { return "ResultsFor" + file.FileName + ".htm"; }

std::string DraftOutputPath(const CurrentFile& file) { return file.OutputFolder + DraftOutputName(file); }
std::string QualityOutputPath(const CurrentFile& file) { return file.OutputFolder + QualityOutputName(file); }
std::string HTMLOutputPath(const CurrentFile& file) { return file.OutputFolder + HTMLOutputName(file); }
std::string RankingLogPath(const CurrentFile& file) {
    return file.OutputFolder + "HowIRanked" + file.FileName + ".txt";
}
std::string FullHistoryPath(const CurrentFile& file) {
    return file.OutputFolder + file.FileName + "FullHistory.xls";
}

void DeleteTmpFiles(const CurrentFile& file) {
    if (file.InputFilePath.empty()) return;  // no current file: nothing of its own to delete
    try {
        for (const char* ending : {"DraftOutput.txt", "Hasse.txt", ".sav"}) {
            const std::string path = file.OutputFolder + file.FileName + ending;
            // A file that does not exist is passed over, but one that cannot be deleted ends the
            // loop: if "Hasse.txt" fails, the ".sav" file stays.
            if (FileExists(path) && !DeleteFileIfPresent(path)) return;
        }
    } catch (const std::exception&) {
    }
}

}  // namespace kestov
