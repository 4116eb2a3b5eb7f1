// A KestovState for core tests: scripted user interface, real file channels, a fixed clock and a
// seeded generator, and a fresh temporary folder that is removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/KestovState.h"
#include "support/ScriptedUserInterface.h"

namespace kestov::testing {

class FixedClock : public Clock {
  public:
    DateTime Now() const override { return When; }
    double Timer() const override { return Seconds; }
    double MonotonicSeconds() const override { return Monotonic; }
    DateTime When{2017, 1, 17, 14, 5, 9};
    double Seconds = 50000;
    double Monotonic = 1000;
};

class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestov-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // The folder with a trailing "/".
    std::string Path() const { return path_ + "/"; }

  private:
    std::string path_;
};

// Makes `folder` the working directory of the process while the object lives.
class ScopedWorkingDirectory {
  public:
    explicit ScopedWorkingDirectory(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingDirectory() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }

  private:
    std::filesystem::path previous_;
};

struct TestState {
    TestState() : State(Platform{UI, Files, TheClock, TheRandom}) {
        TheRandom.Seed(12345);
        // Settings files go to the test's own folder, never to the user's working folder.
        State.SafePlace = Folder.Path() + "safe";
        std::filesystem::create_directories(State.SafePlace);
    }
    ScriptedUserInterface UI;
    FileChannels Files;
    FixedClock TheClock;
    Random TheRandom;
    TemporaryFolder Folder;
    KestovState State;

    // Makes `name` in the temporary folder the current file.
    void UseFile(const std::string& name) {
        LetWindowsDictateTheFile(State.File, Folder.Path() + name, "", UI);
    }
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace kestov::testing
