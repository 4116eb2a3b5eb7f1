// Numbered file channels over POSIX files, with Kestov's run-time error numbers.
#include "platform/FileChannels.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/RunTimeError.h"
#include "platform/TextEncoding.h"

namespace fs = std::filesystem;

namespace kestov {

// Keeps a table of open files by channel number. An input file is read and decoded whole when it
// is opened, and the reading calls then move a position through that text. Output collects in a
// buffer that goes to the system when it reaches a limit or the channel ends, so a full disk may
// show only in a later Print, in Close or in Commit; the first errno stays with the channel. A
// draft is an output channel whose file lies beside the real one: only Commit renames it into
// place, and Close deletes it.
struct FileChannels::Channel {
    std::string path;
    std::string key;  // normalised path, to find a path that is open twice
    std::string owner;
    ChannelMode mode = ChannelMode::Input;
    int fd = -1;            // output: the open file
    std::string pending;    // output: text not yet handed to the system
    int failure = 0;        // output: errno of the first failed write, 0 while none failed
    std::string draftPath;  // a draft: the file written instead of `path`
    std::string text;       // input: the decoded file
    // Byte offset in `text` of the next character to read; equal to text.size() once all is read.
    size_t position = 0;
};

namespace {

// Print compares with this after appending, so `pending` can exceed it by the length of one text
// before it is written out.
constexpr size_t PendingLimit = 64 * 1024;

// The test's full disk: bytes that may still be written (negative: no limit) and the failure.
long long writeBudget = -1;
int writeFailure = ENOSPC;

// Hands `size` bytes to the system; false with errno set when they cannot all be written.
bool WriteFully(int fd, const char* data, size_t size) {
    while (size > 0) {
        // The budget cuts a write short, as a disk filling up does. With 10 bytes left and 25 to
        // write, the first pass writes 10 and lowers the budget to 0; the second finds nothing
        // allowed and fails with 15 bytes unwritten.
        size_t allowed = size;
        if (writeBudget >= 0 && static_cast<unsigned long long>(writeBudget) < allowed)
            allowed = static_cast<size_t>(writeBudget);
        if (allowed == 0) {
            errno = writeFailure;
            return false;
        }
        const ssize_t written = ::write(fd, data, allowed);
        if (written < 0) {
            // A signal that arrived before anything was written is no failure; the same bytes are
            // offered again.
            if (errno == EINTR) continue;
            return false;
        }
        if (writeBudget >= 0) writeBudget -= written;
        // The system may take fewer bytes than it was offered, so the loop goes on with the rest.
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The number of this process in a draft's name, so that two programs never share a draft.
std::string DraftPathFor(const std::string& path) {
    // The draft lies in the folder of its file, so that Commit can rename it without crossing to
    // another file system. For "dir/a.txt" and process 123 this gives "dir/.a.txt.123.draft".
    const fs::path p(path);
    return (p.parent_path() / ("." + p.filename().string() + "." + std::to_string(::getpid()) + ".draft"))
        .string();
}

// Removes the drafts of `path` that programs no longer running left behind (a program killed in a
// run): a draft is named after its program's process number, and no process of that number is there.
void RemoveDraftsOfEndedPrograms(const std::string& path) {
    const fs::path p(path);
    const std::string prefix = "." + p.filename().string() + ".";
    const std::string suffix = ".draft";
    std::error_code ec;
    fs::directory_iterator entries(p.parent_path().empty() ? fs::path(".") : p.parent_path(), ec);
    // Clearing old drafts is a side task: a folder that cannot be listed is left alone, and the
    // open that follows reports its own error.
    if (ec) return;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // Only names longer than prefix and suffix together can hold a number. For "a.txt" the
        // prefix ".a.txt." has 7 characters and the suffix 6, so ".a.txt.123.draft" with its 16
        // leaves the 3 digits "123".
        if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        // Nine digits at most keep std::stol from overflowing and the number within a 32-bit
        // pid_t.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH means it
        // is gone; EPERM means that it runs under another user, and its draft must stay.
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) ::unlink(entry.path().c_str());
    }
}

int OpenExclusively(const std::string& path) {
    // With O_EXCL the call fails with EEXIST when the name is taken, even by a symbolic link, so
    // the descriptor is always that of a newly made file.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

std::string NormalisedPath(const std::string& path) {
    std::error_code ec;
    // Resolves links and dots in the part of the path that exists and accepts a file not yet
    // created, so "a.txt" and "./a.txt" get the same key. If that fails, the path as given serves
    // as the key.
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return path;
    return p.string();
}

std::string ReadAllBytes(const std::string& path) {
    std::error_code ec;
    // On Linux a directory can be opened for reading and fails only at the first read, so it is
    // refused beforehand.
    if (fs::is_directory(path, ec))
        throw RunTimeError(ErrorNumber::PathFileAccessError, "Path/File access error: " + path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // The stream is not bound to set errno; when it is still 0 the file is reported as
        // missing.
        int saved = errno;
        ThrowFileError(saved == 0 ? ENOENT : saved, path);
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace

// Constructor and destructor are defined here because the map's unique_ptr needs the complete
// Channel type to delete it.
FileChannels::FileChannels() = default;
FileChannels::~FileChannels() { CloseAll(); }

int FileChannels::FreeFile() const {
    // With 1, 2 and 4 open this gives 3. The number is not reserved: until something is opened on
    // it, the next call returns it again.
    int number = 1;
    while (channels_.count(number)) ++number;
    return number;
}

void FileChannels::Open(int number, const std::string& path, ChannelMode mode, const std::string& owner) {
    if (number <= 0 || channels_.count(number))
        throw RunTimeError(ErrorNumber::BadFileNumber, "Bad file name or number");
    std::string key = NormalisedPath(path);
    // Any number of input channels may share a path; as soon as one of the two writes, the second
    // open is refused. This must come before ::open, which would already have truncated the file
    // with O_TRUNC.
    for (const auto& [n, channel] : channels_) {
        bool clash =
            channel->key == key && (channel->mode != ChannelMode::Input || mode != ChannelMode::Input);
        if (clash)
            throw RunTimeError(ErrorNumber::PermissionDenied,
                               "Permission denied: " + path + " is already open");
    }
    auto channel = std::make_unique<Channel>();
    channel->path = path;
    channel->key = key;
    channel->owner = owner;
    channel->mode = mode;
    if (mode == ChannelMode::Input) {
        channel->text = DecodeFileBytes(ReadAllBytes(path));
    } else {
        std::error_code ec;
        if (fs::is_directory(path, ec))
            throw RunTimeError(ErrorNumber::PathFileAccessError, "Path/File access error: " + path);
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == ChannelMode::Append ? O_APPEND : O_TRUNC);
        channel->fd = ::open(path.c_str(), flags, 0666);
        if (channel->fd < 0) ThrowFileError(errno, path);
    }
    // The channel enters the table only after everything has succeeded, so an error thrown above
    // leaves the number free.
    channels_[number] = std::move(channel);
}

void FileChannels::OpenDraftForOutput(int number, const std::string& path, const std::string& owner) {
    if (number <= 0 || channels_.count(number))
        throw RunTimeError(ErrorNumber::BadFileNumber, "Bad file name or number");
    const std::string key = NormalisedPath(path);
    // Stricter than Open: a channel that only reads the path also blocks the draft. The key is
    // that of the final file, not of the draft, so a later Open of the same path clashes with it
    // too.
    for (const auto& [n, channel] : channels_)
        if (channel->key == key)
            throw RunTimeError(ErrorNumber::PermissionDenied,
                               "Permission denied: " + path + " is already open");
    std::error_code ec;
    if (fs::is_directory(path, ec))
        throw RunTimeError(ErrorNumber::PathFileAccessError, "Path/File access error: " + path);
    // A file the user has made read-only is not replaced behind their back.
    struct stat info {};
    // Renaming over a file needs write permission on the folder only, so the system itself would
    // let Commit replace a read-only file. A path that does not exist fails lstat and passes.
    if (::lstat(path.c_str(), &info) == 0 && ::access(path.c_str(), W_OK) != 0) ThrowFileError(EACCES, path);
    auto channel = std::make_unique<Channel>();
    channel->path = path;
    channel->key = key;
    channel->owner = owner;
    channel->mode = ChannelMode::Output;
    channel->draftPath = DraftPathFor(path);
    RemoveDraftsOfEndedPrograms(path);
    channel->fd = OpenExclusively(channel->draftPath);
    if (channel->fd < 0 && errno == EEXIST) {
        // Left by an earlier program of this number that ended without closing it (this one
        // holds no channel on it): it is nobody's draft now. Removing a planted link removes
        // only the link.
        ::unlink(channel->draftPath.c_str());
        channel->fd = OpenExclusively(channel->draftPath);
    }
    if (channel->fd < 0) ThrowFileError(errno, path);
    channels_[number] = std::move(channel);
}

namespace {

// Writes out what is pending; false (errno in `failure`) when the file cannot take it.
bool FlushPending(FileChannels::Channel& channel) {
    // After a first failure nothing more is written, so the file never gets later text behind a
    // gap. The buffer is emptied in either case, and `failure` keeps the first errno.
    if (channel.failure == 0 && !channel.pending.empty()) {
        if (!WriteFully(channel.fd, channel.pending.data(), channel.pending.size())) channel.failure = errno;
    }
    channel.pending.clear();
    return channel.failure == 0;
}

// Writes out and closes the system's file; false (errno in `failure`) when some text is lost.
bool FinishOutput(FileChannels::Channel& channel) {
    bool complete = FlushPending(channel);
    // The order of the conditions matters: close runs even after a failed write, so that the
    // descriptor is released, but its errno is recorded only when no earlier failure is there to
    // keep.
    if (channel.fd >= 0 && ::close(channel.fd) != 0 && complete) {
        channel.failure = errno;
        complete = false;
    }
    channel.fd = -1;
    return complete;
}

void DiscardDraft(FileChannels::Channel& channel) {
    // After FinishOutput the descriptor is -1, so a draft that is already closed is only unlinked
    // and not closed twice.
    if (channel.fd >= 0) ::close(channel.fd);
    channel.fd = -1;
    channel.pending.clear();
    ::unlink(channel.draftPath.c_str());
}

}  // namespace

void FileChannels::Commit(const std::vector<int>& numbers) {
    // The drafts leave the table before anything can fail, so their numbers are free again even
    // when this throws. A number listed twice is found only the first time.
    std::vector<std::unique_ptr<Channel>> drafts;
    for (int number : numbers) {
        auto it = channels_.find(number);
        if (it == channels_.end() || it->second->draftPath.empty()) continue;
        drafts.push_back(std::move(it->second));
        channels_.erase(it);
    }
    const Channel* failed = nullptr;
    // FinishOutput comes first in the condition, so each draft is written out and closed even
    // after one has failed. No rename starts before all are complete, because a full disk shows up
    // at this stage.
    for (auto& draft : drafts)
        if (!FinishOutput(*draft) && failed == nullptr) failed = draft.get();
    if (failed != nullptr) {
        const int failure = failed->failure;
        const std::string path = failed->path;
        for (auto& draft : drafts) DiscardDraft(*draft);
        ThrowFileError(failure, path);
    }
    for (size_t i = 0; i < drafts.size(); ++i) {
        // On POSIX a rename replaces the target in one step: whoever opens the path gets either
        // the old file or the complete new one.
        if (::rename(drafts[i]->draftPath.c_str(), drafts[i]->path.c_str()) != 0) {
            const int failure = errno;
            // Drafts before index i already bear their final names, so only those from i on are
            // left to remove.
            for (size_t j = i; j < drafts.size(); ++j) DiscardDraft(*drafts[j]);
            ThrowFileError(failure, drafts[i]->path);
        }
    }
}

FileChannels::Channel& FileChannels::Get(int number, bool forOutput) {
    auto it = channels_.find(number);
    if (it == channels_.end()) throw RunTimeError(ErrorNumber::BadFileNumber, "Bad file name or number");
    bool isOutput = it->second->mode != ChannelMode::Input;
    if (isOutput != forOutput) throw RunTimeError(ErrorNumber::BadFileMode, "Bad file mode");
    return *it->second;
}

const FileChannels::Channel& FileChannels::Get(int number) const {
    auto it = channels_.find(number);
    if (it == channels_.end()) throw RunTimeError(ErrorNumber::BadFileNumber, "Bad file name or number");
    return *it->second;
}

bool FileChannels::Eof(int number) const {
    const Channel& channel = Get(number);
    if (channel.mode != ChannelMode::Input) return true;
    return channel.position >= channel.text.size();
}

std::string FileChannels::LineInput(int number) {
    Channel& channel = Get(number, false);
    const std::string& text = channel.text;
    if (channel.position >= text.size())
        throw RunTimeError(ErrorNumber::InputPastEndOfFile, "Input past end of file");
    // Traced on "a\r\nb": the line end is found at 1, the line is "a", and the CR LF pair moves
    // the position to 3. The next call returns "b" and stops at 4, the end. A line end that closes
    // the text thus yields no extra empty line.
    size_t end = text.find_first_of("\r\n", channel.position);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(channel.position, end - channel.position);
    channel.position = end;
    if (channel.position < text.size()) {
        if (text[channel.position] == '\r' && channel.position + 1 < text.size() &&
            text[channel.position + 1] == '\n')
            channel.position += 2;
        else
            channel.position += 1;
    }
    return line;
}

std::string FileChannels::InputItem(int number) {
    Channel& channel = Get(number, false);
    const std::string& text = channel.text;
    // A reference, so each step below moves the channel itself. Traced on ' "x,y" ,z': the blank
    // is skipped, the item x,y is taken between the quotes at 1 and 5, the blank after it is
    // passed over, and the comma at 7 is consumed; the next call starts at z.
    size_t& pos = channel.position;
    if (pos >= text.size()) throw RunTimeError(ErrorNumber::InputPastEndOfFile, "Input past end of file");
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    std::string item;
    if (pos < text.size() && text[pos] == '"') {
        size_t close = text.find('"', pos + 1);
        if (close == std::string::npos) close = text.size();
        item = text.substr(pos + 1, close - pos - 1);
        pos = close < text.size() ? close + 1 : close;
        while (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n') ++pos;
    } else {
        size_t end = text.find_first_of(",\r\n", pos);
        if (end == std::string::npos) end = text.size();
        item = text.substr(pos, end - pos);
        pos = end;
    }
    // Consume the delimiter: a comma, or one line end.
    if (pos < text.size()) {
        if (text[pos] == ',') {
            ++pos;
        } else if (text[pos] == '\r') {
            ++pos;
            if (pos < text.size() && text[pos] == '\n') ++pos;
        } else if (text[pos] == '\n') {
            ++pos;
        }
    }
    return item;
}

void FileChannels::Print(int number, std::string_view text) {
    Channel& channel = Get(number, true);
    // Once a write has failed, later text is dropped and every further Print throws the same
    // failure again.
    if (channel.failure == 0) channel.pending.append(text);
    if (channel.pending.size() >= PendingLimit) FlushPending(channel);
    if (channel.failure != 0) ThrowFileError(channel.failure, channel.path);
}

void FileChannels::PrintLine(int number, std::string_view text) {
    Print(number, text);
    Print(number, "\r\n");
}

void FileChannels::Close(int number) {
    auto it = channels_.find(number);
    if (it == channels_.end()) return;
    // Taken out of the table first, so the number is free even when finishing the file throws.
    std::unique_ptr<Channel> channel = std::move(it->second);
    channels_.erase(it);
    if (channel->mode == ChannelMode::Input) return;
    if (!channel->draftPath.empty()) {
        DiscardDraft(*channel);
        return;
    }
    if (!FinishOutput(*channel)) ThrowFileError(channel->failure, channel->path);
}

void FileChannels::CloseQuietly(int number) {
    try {
        Close(number);
    } catch (const RunTimeError&) {
        // A cleanup after a failure: the first failure is the one reported.
    }
}

void FileChannels::CloseAll() {
    // OpenNumbers returns a copy, so closing may erase entries of the table while this loop runs.
    for (int number : OpenNumbers()) CloseQuietly(number);
}

void FileChannels::CloseAllOwnedBy(const std::string& owner) {
    for (int number : OpenNumbers())
        if (OwnerOf(number) == owner) Close(number);
}

void FailWritesAfter(long long bytes, int errnoValue) {
    // A negative budget means no limit, so a negative request becomes 0. The budget is shared by
    // all channels and counts bytes as they reach the system, not as they are printed into a
    // buffer.
    writeBudget = bytes < 0 ? 0 : bytes;
    writeFailure = errnoValue;
}

void StopFailingWrites() { writeBudget = -1; }

bool FileChannels::IsOpen(int number) const { return channels_.count(number) != 0; }
std::string FileChannels::PathOf(int number) const { return Get(number).path; }
std::string FileChannels::OwnerOf(int number) const { return Get(number).owner; }

std::vector<int> FileChannels::OpenNumbers() const {
    std::vector<int> numbers;
    for (const auto& [number, channel] : channels_) numbers.push_back(number);
    return numbers;
}

std::vector<std::string> ReadTextFileLines(const std::string& path) {
    std::string text = DecodeFileBytes(ReadAllBytes(path));
    std::vector<std::string> lines;
    size_t pos = 0;
    // "a\n\nb" gives "a", "" and "b"; a line end that closes the text adds no empty line.
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size())
            pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
    }
    return lines;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec) && !fs::is_directory(path, ec);
}

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

long long FileLength(const std::string& path) {
    std::error_code ec;
    if (!FileExists(path)) return -1;
    auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

void CopyFileReplacing(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!FileExists(from)) throw RunTimeError(ErrorNumber::FileNotFound, "File not found: " + from);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) ThrowFileError(ec.value(), to);
}

bool DeleteFileIfPresent(const std::string& path) {
    std::error_code ec;
    if (!FileExists(path)) return false;
    return fs::remove(path, ec);
}

void MakeFolder(const std::string& path) {
    std::error_code ec;
    std::string trimmed = path;
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
    if (fs::exists(trimmed, ec))
        throw RunTimeError(ErrorNumber::PathFileAccessError, "Path/File access error: " + path);
    // Makes one level only, so a missing parent is an error and not created along the way.
    fs::create_directory(trimmed, ec);
    if (ec) ThrowFileError(ec.value(), trimmed);
}

}  // namespace kestov
