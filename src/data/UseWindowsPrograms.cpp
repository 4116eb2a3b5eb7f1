// Opening files and web addresses with their associated programs through xdg-open.
#include "data/UseWindowsPrograms.h"

#include <cerrno>
#include <exception>

#include "data/KestovState.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/RunTimeError.h"

namespace kestov {

namespace {

constexpr const char* OpenerProgram = "xdg-open";
constexpr double SecondsToWaitForTheOpener = 20;

// xdg-open's exit codes: 1 bad arguments, 2 file not found, 3 a required tool is missing,
// 4 the action failed.
long ResultForOpenerExit(const ProcessEnd& end) {
    if (end.Signal != 0) return 128 + end.Signal;
    switch (end.ExitCode) {
        case 0:
            return OpenResult::Opened;
        case 2:
            return OpenResult::FileNotFound;
        case 3:
        case 4:
            return OpenResult::NoProgram;
        default:
            return end.ExitCode;
    }
}

}  // namespace

long OpenWithWindowsProgram(KestovState& state, const std::string& path) {
    Launcher& launcher = ProgramLauncher();
    StartResult start = launcher.Start(OpenerProgram, {AbsolutePathForProgram(path)});
    if (!start.Started()) {
        // Without xdg-open nothing can open the file.
        return start.Errno == ENOENT || start.Errno == EACCES ? OpenResult::NoProgram : start.Errno;
    }
    std::optional<ProcessEnd> end =
        WaitForProgram(launcher, start.Handle, state.Outside.TheClock, SecondsToWaitForTheOpener,
                       [&state] { state.UI().DoEvents(); });
    // An opener still running after the wait has started the program: it is left running.
    if (!end) return OpenResult::Opened;
    return ResultForOpenerExit(*end);
}

void OpenWebPage(KestovState& state, const std::string& address) {
    try {
        OpenWithWindowsProgram(state, address);
    } catch (const std::exception&) {
        state.UI().MsgBox("Sorry, attempt to download from the Web failed.", MsgBoxButtons::OK,
                          MsgBoxIcon::Exclamation);
    }
}

}  // namespace kestov
