// The user choices file (the settings kept from one start of Kestov to the next) and the default
// settings file shipped beside the program: writing it from the live settings, reading it back and
// applying it to the main window, and restoring the shipped defaults.
#pragma once

#include <string>

namespace kestov {

struct KestovState;
class FileChannels;

// The full path of the user choices file in the working folder. When no working folder has been
// chosen yet, the per-user working folder becomes SafePlace first.
std::string UserChoicesFilePath(KestovState& state);

// Reads the user choices file and applies every setting it holds: option buttons and check boxes
// through the window (UserInterface::SetOption, which runs their click handlers), menu check marks
// and visibility without handlers, the rest into the state. A missing file is first copied from the
// program folder's seed copy. Settings whose key is missing stay as they were.
void ReadKestovIni(KestovState& state);

// Writes the user choices file from the live settings, every pair in its fixed order. A file held
// open shows its message and ends the program; a folder that cannot be written moves the working
// folder to the per-user folder when that is another one, else the settings are not saved.
void SaveUserChoices(KestovState& state);

// Writes `myLabel` as a line, then "yes" or "no" as a line.
void PrintAUserChoiceFileEntry(FileChannels& files, int fileNumber, const std::string& myLabel, bool myValue);

// "Restore default settings": asks whether to; copies the program folder's default settings file
// over the user choices file and applies it. Returns true when the settings were restored, and the
// window should then run its whole start-up again; false when the user declined or the copy failed
// (its message shown).
bool RestoreDefaultSettings(KestovState& state);

}  // namespace kestov
