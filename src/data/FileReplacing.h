// Writing a file whole or not at all: it is written under a temporary name beside its target and
// takes the target's place only when it is complete, so a failure part-way (a full disk, an error,
// a run given up) leaves an older target as it was. Also the quoting of a text that the exports'
// readers take between double quotes, and the test for a backup's name.
#pragma once

#include <functional>
#include <string>

namespace kestov {

class FileChannels;

// `text` between double quotes, a double quote inside it doubled, so that it does not end the
// text: as Praat's text files hold a text, and as R's tables read a quoted field.
std::string QuotedText(const std::string& text);

// True when the base name ends in "backup", in any mix of cases.
bool EndsInBackup(const std::string& fileName);

// Opens, on a free channel owned by `owner`, a new temporary file beside `target` (whose name is
// the target's followed by ".saving") and returns the channel's number. A temporary file left by
// an earlier failure is removed first; the new one is created afresh, never through a symbolic
// link planted under its name. Whatever would stop the target itself from being written (a channel
// writing it, a read-only file, a folder of that name) fails here, with the error of opening the
// target directly (70 already open, 75 read-only, 76 no such folder).
int OpenReplacement(FileChannels& files, const std::string& target, const std::string& owner = "");

// Closes the channel of a complete replacement and puts the file in the target's place.
void CommitReplacement(FileChannels& files, int number, const std::string& target);

// Closes the channel of a replacement given up and removes the temporary file; the target stays as
// it was. Never fails: a failure that brought the caller here is the one to report.
void DiscardReplacement(FileChannels& files, int number, const std::string& target);

// Writes `target` through a replacement: `write` fills the channel it is given, and the finished
// file takes the target's place only when `write` returns True. On a False or any failure the
// temporary file is removed and an older target stays as it was; errors come as OpenReplacement
// says. True when the target was replaced.
bool WriteFileReplacing(FileChannels& files, const std::string& target,
                        const std::function<bool(int)>& write);

}  // namespace kestov
