// Starting outside programs (xdg-open, the word processor, the spreadsheet program, the graphics
// viewer, dot) with an argument list, never through a shell, so a path with blanks, quotes or shell
// characters reaches the program as one argument. The launcher is replaceable: tests install a fake.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestov {

class Clock;

// A started program, as the launcher knows it; 0 is no program.
using ProcessHandle = long;

// How a program ended: its exit code, or the signal that killed it.
struct ProcessEnd {
    int ExitCode = 0;  // meaningful when Signal is 0
    int Signal = 0;    // the terminating signal, 0 when the program exited normally
};

// What a start gave: a handle, or the errno of the failed start (ENOENT: no such program).
struct StartResult {
    ProcessHandle Handle = 0;
    int Errno = 0;
    bool Started() const { return Handle != 0; }
};

class Launcher {
  public:
    virtual ~Launcher() = default;

    // Starts `program` (looked up on PATH when it holds no "/") with `arguments` after the program
    // name as its argument list, without waiting for it.
    virtual StartResult Start(const std::string& program, const std::vector<std::string>& arguments) = 0;

    // Asks, without waiting, whether the program has ended: nothing while it still runs.
    // An ended program's handle is released by this call.
    virtual std::optional<ProcessEnd> Poll(ProcessHandle handle) = 0;

    // Gives up the handle of a program that may still be running; it is left running.
    virtual void Release(ProcessHandle handle) = 0;

    // Ends a program that may still be running, and gives up its handle. A launcher that cannot
    // end programs only gives up the handle.
    virtual void End(ProcessHandle handle) { Release(handle); }
};

// The launcher that starts real programs with posix_spawnp. Programs released while still running
// are reaped later, so they leave no zombie processes behind.
class PosixLauncher : public Launcher {
  public:
    StartResult Start(const std::string& program, const std::vector<std::string>& arguments) override;
    std::optional<ProcessEnd> Poll(ProcessHandle handle) override;
    void Release(ProcessHandle handle) override;
    void End(ProcessHandle handle) override;

  private:
    void ReapReleased();
    std::vector<long> released_;
};

// The process-wide launcher: the PosixLauncher unless a test installed another.
Launcher& ProgramLauncher();

// Installs `launcher` as the process-wide launcher (nullptr restores the PosixLauncher).
void SetProgramLauncher(Launcher* launcher);

// Installs a launcher for the lifetime of the object and restores the previous one afterwards.
class ScopedProgramLauncher {
  public:
    explicit ScopedProgramLauncher(Launcher& launcher);
    ~ScopedProgramLauncher();
    ScopedProgramLauncher(const ScopedProgramLauncher&) = delete;
    ScopedProgramLauncher& operator=(const ScopedProgramLauncher&) = delete;

  private:
    Launcher* previous_;
};

// Starts the program at `location` with `arguments` as its argument list, without waiting for it;
// false when it could not be started. KestovState holds one, so tests can replace it.
using ProgramStarter =
    std::function<bool(const std::string& location, const std::vector<std::string>& arguments)>;

// The real ProgramStarter: starts the program through ProgramLauncher() on the files `arguments`,
// each made absolute (AbsolutePathForProgram), and leaves it running.
bool StartProgram(const std::string& location, const std::vector<std::string>& arguments);

// Waits for a started program by polling: each pass yields once (`yield`, the event loop) and asks
// without waiting whether it has ended. Stops when it has ended, or when more than `seconds` have
// passed on `clock` since the start time (the clock's seconds rounded to a whole second); a program
// still running then is released and left running, unless `keepHandle` asks to keep its handle for
// a further wait. Returns how it ended, or nothing on time-out.
std::optional<ProcessEnd> WaitForProgram(Launcher& launcher, ProcessHandle handle, const Clock& clock,
                                         double seconds, const std::function<void()>& yield,
                                         bool keepHandle = false);

}  // namespace kestov
