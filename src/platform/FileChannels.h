// Numbered text-file channels, as Kestov's procedures use them: a free number from 1, open for
// input, output or append, read a line, write text, close one or all. Input files are decoded to
// UTF-8 (see TextEncoding.h) and may end their lines in CR LF, LF or CR; written lines end in CR LF.
// Opening a path that is already open for output fails with error 70 instead of truncating it.
// A draft channel writes beside its file and replaces it only when committed, so that a run that
// fails (a full disk) leaves the file as it was.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestov {

enum class ChannelMode { Input, Output, Append };

class FileChannels {
  public:
    FileChannels();
    ~FileChannels();
    FileChannels(const FileChannels&) = delete;
    FileChannels& operator=(const FileChannels&) = delete;

    // The lowest number from 1 that no open file uses.
    int FreeFile() const;

    // Opens `path` on channel `number`; `owner` names who writes it (a run, a learner window),
    // so that closing can spare files still being written. Errors: 52 number in use, 53 file not
    // found, 70 path already open for output, 75 access error, 76 folder not found.
    void Open(int number, const std::string& path, ChannelMode mode, const std::string& owner = "");
    void OpenForInput(int number, const std::string& path, const std::string& owner = "") {
        Open(number, path, ChannelMode::Input, owner);
    }
    void OpenForOutput(int number, const std::string& path, const std::string& owner = "") {
        Open(number, path, ChannelMode::Output, owner);
    }
    void OpenForAppend(int number, const std::string& path, const std::string& owner = "") {
        Open(number, path, ChannelMode::Append, owner);
    }

    // Opens a draft of `path` on channel `number`: the text goes into a new file beside `path`,
    // created exclusively (never through a link planted under its name), and `path` itself is left
    // alone until Commit. Closing a draft in any other way discards it. Errors as Open; 75 also when
    // `path` is a read-only file.
    void OpenDraftForOutput(int number, const std::string& path, const std::string& owner = "");
    // Ends the drafts `numbers` together: every one is written out and closed; when all of them
    // are complete each replaces its file, otherwise every one is discarded, no file is touched,
    // and the first failure is thrown. Numbers that are not open drafts are passed over.
    void Commit(const std::vector<int>& numbers);

    // Input channels.
    bool Eof(int number) const;
    std::string LineInput(int number);  // the next line without its line end; error 62 past the end
    // The next comma-separated item: text up to a comma or the line end, leading blanks skipped,
    // a double-quoted item taken without its quotes. Error 62 past the end.
    std::string InputItem(int number);

    // Output channels: text as it stands, or text and CR LF.
    void Print(int number, std::string_view text);
    void PrintLine(int number, std::string_view text = {});

    // Closes a channel; an output file whose last text cannot be written is closed all the same
    // and the failure thrown (once: the channel is gone). A draft is discarded, without failure.
    void Close(int number);
    // Closes a channel as a cleanup after a failure: nothing is thrown, a draft is discarded.
    void CloseQuietly(int number);
    // Closes every channel quietly (drafts discarded).
    void CloseAll();
    void CloseAllOwnedBy(const std::string& owner);

    bool IsOpen(int number) const;
    std::string PathOf(int number) const;
    std::string OwnerOf(int number) const;
    std::vector<int> OpenNumbers() const;

    struct Channel;  // one open file (defined in the .cpp)

  private:
    Channel& Get(int number, bool forOutput);
    const Channel& Get(int number) const;
    std::map<int, std::unique_ptr<Channel>> channels_;
};

// For tests: after `bytes` more bytes written through the file channels every write fails with
// `errnoValue`, as on a full disk (ENOSPC). StopFailingWrites ends it.
void FailWritesAfter(long long bytes, int errnoValue);
void StopFailingWrites();

// Reads a whole text file into UTF-8 lines (without line ends). Error 53 when it is missing.
std::vector<std::string> ReadTextFileLines(const std::string& path);

// File system helpers with Kestov's meaning: a folder does not count as an existing file.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
long long FileLength(const std::string& path);                           // -1 when missing
void CopyFileReplacing(const std::string& from, const std::string& to);  // errors as RunTimeError
bool DeleteFileIfPresent(const std::string& path);
// Makes a folder; error 75 when it exists already, 76 when its parent is missing.
void MakeFolder(const std::string& path);

}  // namespace kestov
