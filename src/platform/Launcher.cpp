// Starting outside programs with an argument list through posix_spawnp, polling them, and the
// replaceable process-wide launcher.
#include "platform/Launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/Clock.h"

// Runs outside programs as child processes and collects their exit statuses. A start yields a
// process id as the handle, which then goes to Poll until the program ends, to End to kill it, or
// to Release to let it run on. Released ids wait in a list that later Start and Release calls
// sweep, so no background thread is needed. StartProgram and WaitForProgram work through the
// Launcher interface, so they behave alike with an installed replacement.
extern char** environ;

namespace kestov {

namespace {

Launcher* installedLauncher = nullptr;

ProcessEnd EndFromStatus(int status) {
    ProcessEnd end;
    if (WIFEXITED(status)) {
        end.ExitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.Signal = WTERMSIG(status);
    }
    return end;
}

}  // namespace

StartResult PosixLauncher::Start(const std::string& program, const std::vector<std::string>& arguments) {
    ReapReleased();
    std::vector<std::string> strings;
    strings.reserve(arguments.size() + 1);
    strings.push_back(program);
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into `strings`, which must stay alive and unchanged until the spawn has
    // returned.
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // The started program gets no copy of Kestov's open files (result files being written).
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    StartResult result;
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        result.Errno = rc;
        return result;
    }
    result.Handle = pid;
    return result;
}

std::optional<ProcessEnd> PosixLauncher::Poll(ProcessHandle handle) {
    // Handle 0 or below must not reach waitpid, which would take it as a whole group of children;
    // it counts as ended with exit code 0.
    if (handle <= 0) return ProcessEnd{};
    int status = 0;
    pid_t rc = 0;
    do {
        rc = waitpid(static_cast<pid_t>(handle), &status, WNOHANG);
    } while (rc < 0 && errno == EINTR);
    if (rc == 0) return std::nullopt;
    if (rc < 0) return ProcessEnd{};  // not our child any more: count it as ended
    return EndFromStatus(status);
}

void PosixLauncher::Release(ProcessHandle handle) {
    if (handle > 0) released_.push_back(handle);
    ReapReleased();
}

void PosixLauncher::End(ProcessHandle handle) {
    if (handle <= 0) return;
    const pid_t pid = static_cast<pid_t>(handle);
    int status = 0;
    // A program that has ended is only reaped: until then its number cannot pass to another one.
    if (waitpid(pid, &status, WNOHANG) != 0) return;
    kill(pid, SIGKILL);
    // Blocks until the killed child is reaped, retrying when a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Asks about each released id without blocking; a result of 0 means still running and keeps the id
// for the next sweep.
void PosixLauncher::ReapReleased() {
    released_.erase(std::remove_if(released_.begin(), released_.end(),
                                   [](long pid) {
                                       int status = 0;
                                       pid_t rc = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
                                       return rc != 0;  // ended and reaped, or not ours
                                   }),
                    released_.end());
}

Launcher& ProgramLauncher() {
    // One instance serves all calls, so its list of released programs outlasts each caller.
    static PosixLauncher posix;
    return installedLauncher ? *installedLauncher : posix;
}

void SetProgramLauncher(Launcher* launcher) { installedLauncher = launcher; }

// Nested objects must be destroyed in reverse order, since each puts back the pointer it found.
ScopedProgramLauncher::ScopedProgramLauncher(Launcher& launcher) : previous_(installedLauncher) {
    installedLauncher = &launcher;
}

ScopedProgramLauncher::~ScopedProgramLauncher() { installedLauncher = previous_; }

bool StartProgram(const std::string& location, const std::vector<std::string>& arguments) {
    Launcher& launcher = ProgramLauncher();
    StartResult start = launcher.Start(location, arguments);
    if (!start.Started()) return false;
    launcher.Release(start.Handle);
    return true;
}

std::optional<ProcessEnd> WaitForProgram(Launcher& launcher, ProcessHandle handle, const Clock& clock,
                                         double seconds, const std::function<void()>& yield,
                                         bool keepHandle) {
    constexpr double SecondsPerDay = 86400;
    // Rounding can put the start up to half a second ahead of the clock, hence the one-second
    // margin in the midnight test below: 100.6 gives 101, and 100.6 is not below 100.
    const double start = std::round(clock.Timer());
    for (;;) {
        // With a start of 86390, a reading of 5 becomes 86405, which is 15 seconds elapsed.
        double now = clock.Timer();
        // The clock counts seconds since midnight; a wait across midnight goes on counting.
        if (now < start - 1) now += SecondsPerDay;
        if (now - start > seconds) {
            if (!keepHandle) launcher.Release(handle);
            return std::nullopt;
        }
        if (yield) yield();
        if (std::optional<ProcessEnd> end = launcher.Poll(handle)) return end;
    }
}

}  // namespace kestov
