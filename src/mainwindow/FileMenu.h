// The File and Edit menus' commands around the current input file that need no window: editing it
// in an outside program (with the spreadsheet program as fallback) and reading it again afterwards.
#pragma once

namespace kestov {

struct KestovState;

// "Edit the input file": opens the current file with its associated program and then shows the
// Reload item. A missing file, or a failed start, is reported; a ".in" file cannot be edited here,
// and its message ends the program. When no program is associated with the file, the spreadsheet
// program is tried instead.
void EditCurrentInputFile(KestovState& state);

// Opens the current file in the spreadsheet program (by its location, else with the associated
// program) and shows the Reload item.
void EditTheInputFileWithSpreadsheet(KestovState& state);

// "Reload": closes every file of ended runs (the result files a learner window holds for its run,
// and those of a run under way, are spared), reads the current input file again and clears
// ResultsProduced; a Hasse diagram on disk is an old one from then on. (The window first returns to
// its main screen.)
void ReloadCurrentInputFile(KestovState& state);

// "Save as .txt file": writes the current data set as a tab-delimited file beside the input file.
// A tab-delimited file cannot hold the a priori rankings of a ".in" file: they are written beside it
// as the a priori rankings file (unless one exists already, which is kept), and a message says which.
void SaveCurrentInputFileAsTxt(KestovState& state);

}  // namespace kestov
