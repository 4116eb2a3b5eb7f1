// The auxiliary software locations file: where the word processor, the spreadsheet program, the
// graphics viewer and dot are, read once at start-up from the program folder.
#pragma once

namespace kestov {

struct KestovState;

// Reads the locations file into WordProcessorLocation, SpreadsheetProgramLocation,
// PaintProgramLocation and DotLocation: each key line (trimmed, any letter case) is followed by its
// value line, taken trimmed and whole; the last of a repeated key counts; other lines are ignored.
// A missing file shows its message and ends the program; any other failure shows the program-error
// message and keeps the locations read so far.
void ReadSoftwareLocations(KestovState& state);

}  // namespace kestov
