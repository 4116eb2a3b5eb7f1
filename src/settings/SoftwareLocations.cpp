// Reading the auxiliary software locations file.
#include "settings/SoftwareLocations.h"

#include <exception>
#include <string>

#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "platform/FileChannels.h"
#include "platform/Paths.h"
#include "platform/RunTimeError.h"
#include "platform/TextEncoding.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// The location that a key line names, or nullptr for any other line.
std::string* LocationOfKey(KestovState& state, const std::string& line) {
    // The line is lower-cased before the comparison, so the literals below must be written in
    // small letters. "  Location of Excel or other spreadsheet program:" matches once trimmed and
    // lowered.
    const std::string key = LowerCaseAscii(TrimBlanks(line));
    if (key == "location of your word processor:") return &state.WordProcessorLocation;
    if (key == "location of excel or other spreadsheet program:") return &state.SpreadsheetProgramLocation;
    if (key == "location of paint or other graphics editing program:") return &state.PaintProgramLocation;
    if (key == "location of dot.exe, part of att graphviz software:") return &state.DotLocation;
    return nullptr;
}

void ShowProgramError(KestovState& state) {
    state.UI().MsgBox("Program error.  Please notify me at " + state.SupportContact +
                          ", enclosing a copy of your input file.  Specify location 49820.",
                      MsgBoxButtons::OK, MsgBoxIcon::Critical);
}

}  // namespace

void ReadSoftwareLocations(KestovState& state) {
    FileChannels& files = state.Files();
    const std::string programFolder = ProgramFolder();
    const int f = files.FreeFile();
    try {
        files.OpenForInput(f, programFolder + SoftwareLocationsFileName);
    } catch (const RunTimeError& error) {
        // A missing folder counts the same as a missing file. Every other open error goes on to
        // the program-error message.
        if (error.Number() == ErrorNumber::FileNotFound || error.Number() == ErrorNumber::PathNotFound) {
            state.UI().MsgBox(std::string("I can't find the file") + "\n\n" + programFolder +
                                  SoftwareLocationsFileName + "." + "\n\n" +
                                  "Make sure your installation of Kestov has this file, then restart.",
                              MsgBoxButtons::OK, MsgBoxIcon::Critical);
            state.UI().EndProgram();
        }
        // The file was not opened, so there is no channel to close and all the locations stay as
        // they were.
        ShowProgramError(state);
        return;
    }
    try {
        while (!files.Eof(f)) {
            // The value is whatever line follows the key, even one that looks like a key itself. A
            // blank value line empties the location.
            if (std::string* location = LocationOfKey(state, files.LineInput(f)))
                *location = TrimBlanks(files.LineInput(f));
        }
    } catch (const std::exception&) {
        // Locations already assigned are kept, and control goes on to close the file.
        ShowProgramError(state);
    }
    // The values are already stored by now, so a failure to close is swallowed and does not
    // disturb the start-up.
    try {
        if (files.IsOpen(f)) files.Close(f);
    } catch (const std::exception&) {
    }
}

}  // namespace kestov
