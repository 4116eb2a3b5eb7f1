// Where Kestov's own folders are on Linux: the per-user working folder and the program folder
// that holds the shipped resources.
#pragma once

#include <string>

namespace kestov {

// $XDG_DATA_HOME/kestov (default ~/.local/share/kestov) with a trailing "/"; made when missing.
std::string PerUserWorkingFolder();

// The folder of the shipped resources, with a trailing "/": <executable's folder>/resources in the
// build tree, else <prefix>/share/kestov. $KESTOV_RESOURCES overrides both (tests use it).
std::string ProgramFolder();

// The folder of the running executable, with a trailing "/".
std::string ExecutableFolder();

// `folder` with a trailing "/" added when it has none.
std::string WithTrailingSeparator(const std::string& folder);

// `path` as it is handed to another program: made absolute against the working directory, so that a
// relative path beginning with "-" (from the command line or the settings file) is never taken for
// an option. An empty or absolute path, and a web address ("scheme://..."), stay as they are.
std::string AbsolutePathForProgram(const std::string& path);

}  // namespace kestov
