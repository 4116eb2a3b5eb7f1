// Files replaced whole through a temporary file beside them; quoted texts; backup names.
#include "data/FileReplacing.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/FileChannels.h"
#include "platform/RunTimeError.h"
#include "platform/TextEncoding.h"

namespace kestov {

namespace {

std::string TemporaryPathOf(const std::string& target) { return target + ".saving"; }

}  // namespace

// A double quote inside a text (the primary stress of X-SAMPA transcriptions, for one) is doubled.
std::string QuotedText(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

bool EndsInBackup(const std::string& fileName) {
    std::string last = CharRight(fileName, 6);
    std::transform(last.begin(), last.end(), last.begin(), [](unsigned char c) { return std::tolower(c); });
    return last == "backup";
}

int OpenReplacement(FileChannels& files, const std::string& target, const std::string& owner) {
    // Whatever would stop the target from being written directly stops the replacement too, with
    // the same error number.
    if (FileExists(target) || FolderExists(target)) {
        const int probe = files.FreeFile();
        files.OpenForAppend(probe, target);
        files.Close(probe);
    }
    // A temporary file of the name an earlier version used, left by a failure: a link itself
    // goes, never what it points to.
    const std::string temporary = TemporaryPathOf(target);
    std::error_code ec;
    if (std::filesystem::is_symlink(temporary, ec) || std::filesystem::is_regular_file(temporary, ec))
        std::filesystem::remove(temporary, ec);
    // The channel's draft is this program's own, created exclusively, so that two programs
    // replacing one file at once never write into each other's temporary file.
    const int number = files.FreeFile();
    files.OpenDraftForOutput(number, target, owner);
    return number;
}

void CommitReplacement(FileChannels& files, int number, const std::string&) { files.Commit({number}); }

void DiscardReplacement(FileChannels& files, int number, const std::string&) {
    if (files.IsOpen(number)) files.CloseQuietly(number);
}

bool WriteFileReplacing(FileChannels& files, const std::string& target,
                        const std::function<bool(int)>& write) {
    const int number = OpenReplacement(files, target);
    try {
        if (!write(number)) {
            DiscardReplacement(files, number, target);
            return false;
        }
        CommitReplacement(files, number, target);
    } catch (...) {
        DiscardReplacement(files, number, target);
        throw;
    }
    return true;
}

}  // namespace kestov
