// The program's version and release date, and the names of the files Kestov keeps beside the
// program and in the working folder. Every report, caption and path that names them reads them here.
#pragma once

#include <string>

namespace kestov {

// The build reads the version from the line below (it names the PDF manual by it).
inline constexpr const char* KestovVersion = "2.5";
inline constexpr const char* ReleaseDate = "1/17/2017";

// "Kestov 2.5, release date 1/17/2017": the version line of the result files.
inline std::string KestovVersionLine() {
    return std::string("Kestov ") + KestovVersion + ", release date " + ReleaseDate;
}

// In the working folder.
inline constexpr const char* UserChoicesFileName = "KestovRememberUserChoices.txt";
// In the program folder.
inline constexpr const char* DefaultSettingsFileName = "DefaultSettings.ini";
inline constexpr const char* SoftwareLocationsFileName = "KestovAuxiliarySoftwareLocations.txt";
// The sample input files, shipped in the program folder and installed into the working folder.
inline constexpr const char* SampleSpreadsheetFileName = "TinyIllustrativeFile.xls";
inline constexpr const char* SampleTextFileName = "TinyIllustrativeFile.txt";

}  // namespace kestov
