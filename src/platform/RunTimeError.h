// The run-time error that Kestov's error handlers key on: a number with a fixed meaning
// (53 file not found, 70 file already open, 75 path or file access error, 76 path not found, ...)
// and a description for the "Program error" messages.
#pragma once

#include <stdexcept>
#include <string>

namespace kestov {

namespace ErrorNumber {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int BadFileNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int DeviceError = 57;
constexpr int DiskFull = 61;
constexpr int InputPastEndOfFile = 62;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
}  // namespace ErrorNumber

class RunTimeError : public std::runtime_error {
  public:
    RunTimeError(int number, const std::string& description, const std::string& path = "");
    int Number() const { return number_; }
    std::string Description() const { return what(); }
    // The file the failed operation was on, when a file operation failed.
    const std::string& Path() const { return path_; }

  private:
    int number_;
    std::string path_;
};

// The standard description of a run-time error number ("File not found", ...).
std::string DescriptionOfError(int number);

// Maps an errno of a failed file operation to Kestov's error number, in one place:
// ENOENT gives 53 for a file and 76 when the folder is missing, EACCES/EROFS/EISDIR/EEXIST give 75,
// ENOSPC and EDQUOT give 61.
int ErrorNumberFromErrno(int errnoValue, bool folderIsMissing);

// Throws the RunTimeError for a failed operation on `path`.
[[noreturn]] void ThrowFileError(int errnoValue, const std::string& path);

}  // namespace kestov
