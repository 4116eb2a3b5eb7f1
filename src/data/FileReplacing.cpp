// Files replaced whole through a temporary file beside them; quoted texts; backup names.
#include "data/FileReplacing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const std::string temporary = TemporaryPathOf(target);
    std::error_code ec;
    if (std::filesystem::is_symlink(temporary, ec) || std::filesystem::is_regular_file(temporary, ec))
        std::filesystem::remove(temporary, ec);  // a link itself goes, never what it points to

    // Created here and now, so the channel below writes a file of this program's own.
    const int created = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (created < 0) ThrowFileError(errno, temporary);
    struct stat made {};
    fstat(created, &made);
    const int number = files.FreeFile();
    try {
        files.OpenForOutput(number, temporary, owner);
        struct stat opened {};
        if (lstat(temporary.c_str(), &opened) != 0 || opened.st_ino != made.st_ino ||
            opened.st_dev != made.st_dev)
            ThrowFileError(EACCES, temporary);  // the name was taken over between the two openings
    } catch (...) {
        ::close(created);
        DiscardReplacement(files, number, target);
        throw;
    }
    ::close(created);
    return number;
}

void CommitReplacement(FileChannels& files, int number, const std::string& target) {
    const std::string temporary = TemporaryPathOf(target);
    if (files.IsOpen(number) && files.PathOf(number) == temporary) files.Close(number);
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) ThrowFileError(ec.value(), target);
}

void DiscardReplacement(FileChannels& files, int number, const std::string& target) {
    const std::string temporary = TemporaryPathOf(target);
    try {
        if (files.IsOpen(number) && files.PathOf(number) == temporary) files.Close(number);
    } catch (const RunTimeError&) {
        // The temporary file goes all the same.
    }
    DeleteFileIfPresent(temporary);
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
