// Run-time error numbers and their descriptions, and the mapping from errno.
#include "platform/RunTimeError.h"

#include <cerrno>
#include <filesystem>

namespace kestov {

// Turns failures into exceptions that carry a number, a text and a path. For a failed file
// operation, ThrowFileError checks whether the parent folder exists, has ErrorNumberFromErrno
// choose the number from that and the errno, and throws with DescriptionOfError's text followed by
// the path. The constructor takes the same standard text when it is given an empty description.
RunTimeError::RunTimeError(int number, const std::string& description, const std::string& path)
    : std::runtime_error(description.empty() ? DescriptionOfError(number) : description),
      number_(number),
      path_(path) {}

std::string DescriptionOfError(int number) {
    switch (number) {
        case ErrorNumber::InvalidCall:
            return "Invalid procedure call or argument";
        case ErrorNumber::Overflow:
            return "Overflow";
        case ErrorNumber::OutOfMemory:
            return "Out of memory";
        case ErrorNumber::SubscriptOutOfRange:
            return "Subscript out of range";
        case ErrorNumber::DivisionByZero:
            return "Division by zero";
        case ErrorNumber::TypeMismatch:
            return "Type mismatch";
        case ErrorNumber::BadFileNumber:
            return "Bad file name or number";
        case ErrorNumber::FileNotFound:
            return "File not found";
        case ErrorNumber::BadFileMode:
            return "Bad file mode";
        case ErrorNumber::FileAlreadyOpen:
            return "File already open";
        case ErrorNumber::DeviceError:
            return "Device I/O error";
        case ErrorNumber::DiskFull:
            return "Disk full";
        case ErrorNumber::InputPastEndOfFile:
            return "Input past end of file";
        case ErrorNumber::PermissionDenied:
            return "Permission denied";
        case ErrorNumber::DiskNotReady:
            return "Disk not ready";
        case ErrorNumber::PathFileAccessError:
            return "Path/File access error";
        case ErrorNumber::PathNotFound:
            return "Path not found";
        // A number without a case above still gets a text, so an error thrown with an empty
        // description has something to show.
        default:
            return "Application-defined or object-defined error";
    }
}

int ErrorNumberFromErrno(int errnoValue, bool folderIsMissing) {
    switch (errnoValue) {
        case ENOENT:
            return folderIsMissing ? ErrorNumber::PathNotFound : ErrorNumber::FileNotFound;
        case ENOTDIR:
            return ErrorNumber::PathNotFound;
        // Refused access gives 75, not the 70 named PermissionDenied; 70 is kept for the two
        // "busy" values below.
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EEXIST:
            return ErrorNumber::PathFileAccessError;
        case ETXTBSY:
        case EBUSY:
            return ErrorNumber::PermissionDenied;
        case ENOSPC:
        case EDQUOT:
            return ErrorNumber::DiskFull;
        case EFBIG:
        case EIO:
            return ErrorNumber::DeviceError;
        case ENOMEM:
            return ErrorNumber::OutOfMemory;
        default:
            return ErrorNumber::PathFileAccessError;
    }
}

void ThrowFileError(int errnoValue, const std::string& path) {
    std::error_code ec;
    std::filesystem::path p(path);
    // ENOENT alone does not tell a missing file from a missing folder. For "gone/a.txt" with no
    // folder "gone" this is true and gives 76; a bare "a.txt" has no parent part and gives 53. The
    // errno came in by value, so the system calls made here cannot change it.
    bool folderIsMissing = p.has_parent_path() && !std::filesystem::is_directory(p.parent_path(), ec);
    int number = ErrorNumberFromErrno(errnoValue, folderIsMissing);
    throw RunTimeError(number, DescriptionOfError(number) + ": " + path, path);
}

}  // namespace kestov
