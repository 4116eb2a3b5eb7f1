// The recently opened files: the list file in the working folder, the six "Open recent" items of
// the File menu, and the update that puts the current file into the list.
#pragma once

#include <string>

namespace kestov {

struct KestovState;

// The list file's name in the working folder and, as seed copy, in the program folder.
inline constexpr const char* RecentlyOpenedFilesListName = "KestovRecentlyOpenedFiles.txt";

// Loads RecentlyOpenedFile(1 .. 6) from the list file (copying the program folder's seed copy into
// the working folder first when it is missing there). Reading stops at the end of the file, at the
// first blank line or after six entries; a failure stops it silently.
void ReadTheRecentlyOpenedFilesFile(KestovState& state);

// Writes the filled entries to the list file, one path a line, then re-captions the menu items.
// A list file that cannot be written is left as it was.
void WriteRecentlyOpenedFilesFile(KestovState& state);

// Puts the current file into the list and writes it: sets `myFileName` to the current file's full
// path; a path already listed moves to the head; a new path is added after the last entry while
// there is room, else it goes to the head and the sixth entry drops out. Without a current file
// (an empty path) the list is left as it is.
void RefreshRecentlyOpenedFiles(KestovState& state, std::string& myFileName);

// Loads the entries and captions the items mnuOpenRecent1 .. mnuOpenRecent6: "&k " and entry k,
// or an empty caption for an empty entry.
void UpdateOpenRecentMenu(KestovState& state);

// The caption of item `k` (1 .. 6) for `entry`.
std::string OpenRecentCaption(int k, const std::string& entry);

// The work of mnuOpenRecent1_Click .. mnuOpenRecent6_Click: entry `k` becomes the current file
// (an empty entry takes the command line's file, or changes nothing), the captions that name the
// current file are set, and the file moves to the head of the list. The new current file has no
// current Hasse diagram.
void OpenRecentFile(KestovState& state, int k);

}  // namespace kestov
