// Every file of a folder (hidden ones included) with its bytes, to show that an action left a
// folder exactly as it was, or the three result files as they were; and the three result files
// written as an earlier run left them.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "data/CurrentFile.h"
#include "support/TestState.h"

namespace kestov::testing {

inline std::map<std::string, std::string> FolderSnapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = ReadBytes(entry.path().string());
    return files;
}

// The three result files of `file` and any draft of theirs left in its output folder.
inline std::map<std::string, std::string> ResultFilesSnapshot(const CurrentFile& file) {
    std::map<std::string, std::string> results;
    for (const auto& [name, bytes] : FolderSnapshot(file.OutputFolder)) {
        const bool draft = name.size() > 6 && name.substr(name.size() - 6) == ".draft";
        if (draft || name == file.FileName + "DraftOutput.txt" ||
            name == file.FileName + "QualityOutput.txt" || name == "ResultsFor" + file.FileName + ".htm")
            results[name] = bytes;
    }
    return results;
}

// Writes recognisable earlier results into the output folder of `file` (made when missing) and
// returns them as ResultFilesSnapshot shows them when nothing else is there.
inline std::map<std::string, std::string> WriteEarlierResults(const CurrentFile& file) {
    const std::map<std::string, std::string> earlier = {
        {file.FileName + "DraftOutput.txt", "earlier draft\r\n"},
        {file.FileName + "QualityOutput.txt", "earlier quality\r\n"},
        {"ResultsFor" + file.FileName + ".htm", "<body>earlier</BODY>\r\n"}};
    std::filesystem::create_directories(file.OutputFolder);
    for (const auto& [name, bytes] : earlier) WriteBytes(file.OutputFolder + name, bytes);
    return earlier;
}

}  // namespace kestov::testing
