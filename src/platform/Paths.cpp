// Per-user and program folders.
#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace kestov {

// Finds folders from environment variables, the running executable's place and, failing those, the
// working directory. ExecutableFolder feeds ProgramFolder, and the folder functions end in
// WithTrailingSeparator, so a file name can be appended directly. It leaves an empty name empty,
// since adding "/" would turn it into the root.
std::string WithTrailingSeparator(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

std::string PerUserWorkingFolder() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        base = fs::current_path().string();
    }
    std::string folder = WithTrailingSeparator(base) + "kestov";
    std::error_code ec;
    // With ec passed, a failure does not throw, and the path is returned either way.
    fs::create_directories(folder, ec);
    return WithTrailingSeparator(folder);
}

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return WithTrailingSeparator(fs::current_path().string());
    return WithTrailingSeparator(exe.parent_path().string());
}

std::string ProgramFolder() {
    if (const char* overridden = std::getenv("KESTOV_RESOURCES"); overridden && *overridden)
        return WithTrailingSeparator(overridden);
    std::error_code ec;
    fs::path beside = fs::path(ExecutableFolder()) / "resources";
    if (fs::is_directory(beside, ec)) return WithTrailingSeparator(beside.string());
    fs::path installed = fs::path(ExecutableFolder()) / ".." / "share" / "kestov";
    // Resolves the "..", so /usr/bin/../share/kestov becomes /usr/share/kestov, also when the
    // folder does not exist.
    return WithTrailingSeparator(fs::weakly_canonical(installed, ec).string());
}

std::string AbsolutePathForProgram(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find("://") != std::string::npos) return path;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // The "./" keeps a leading dash from coming first: "-a.xls" becomes "./-a.xls".
    return ec ? "./" + path : absolute.string();
}

}  // namespace kestov
