// The GUI-free steps of the main window's start-up and exit: fitting the window to the screen,
// choosing the per-user working folder, installing the sample input file, taking the start-up
// file, the captions that name the current file, the shared HTML table tag, and deleting the
// temporary files of the current file.
#pragma once

#include <string>

#include "data/CurrentFile.h"
#include "settings/ResultFilePaths.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

struct KestovState;

struct WindowRect {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

// Cuts each dimension of the window to the screen's less 400 twips where it exceeds that, and
// centres the window on the screen.
WindowRect FitWindowToScreen(double width, double height, double screenWidth, double screenHeight);

// Chooses the per-user working folder as SafePlace (made when missing). Returns true when the user
// choices file already stands in it; false on a first run, or when the folder cannot be had, in which
// case SafePlace becomes the program folder.
bool FindSafePlace(KestovState& state);

// Installs the sample input files from the program folder into the working folder (replacing
// earlier copies; the spreadsheet sample only when the program folder ships it) and, when
// `makeCurrent`, makes the tab-delimited copy the current file. A failed step ends it silently.
void GiveUserAFileToRun(KestovState& state, bool makeCurrent);

// Start-up's choice of the current file after the settings are read: the file named on the command
// line replaces the settings' last file; on a first run the sample is installed, and it becomes the
// current file only when the command line named no file that could be taken. A file other than the
// current one starts without a current Hasse diagram.
void TakeStartUpFile(KestovState& state, bool firstRun);

// The opening tag of every HTML table in the result files.
std::string BuildHTMLTableTag();

// Clears the flags that start-up resets and builds the HTML table tag.
void ResetStartUpFlags(KestovState& state);

// Captions that name the current file.
std::string RankButtonCaption(const CurrentFile& file);               // "Rank " + name + suffix
std::string FactorialTypologyButtonCaption(const CurrentFile& file);  // "Factorial typology for " + ...
std::string MainWindowCaption(const CurrentFile& file);               // "Kestov 2.5 - " + full path
std::string EditCurrentFileCaption(const CurrentFile& file);          // "Edit the input file " + ...
std::string ReloadCaption(const CurrentFile& file);                   // "Reload " + name + suffix

}  // namespace kestov
