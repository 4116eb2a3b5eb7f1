// Helpers for the tests of the settings, software locations and recent files: a program folder and
// a per-user folder of the test's own (through the environment, restored afterwards), and the
// test state's working folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/TestState.h"

namespace kestov::testing {

// Sets an environment variable for the lifetime of the object.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
    std::optional<std::string> previous_;
};

// A test state whose working folder (SafePlace) is "<temp>/work", whose program folder is
// "<temp>/program/" and whose per-user folder lies under "<temp>/home".
struct SettingsFilesFixture {
    SettingsFilesFixture()
        : ProgramFolderPath(T.Folder.Path() + "program/"),
          WorkingFolder(T.Folder.Path() + "work"),
          Program("KESTOV_RESOURCES", ProgramFolderPath),
          Home("XDG_DATA_HOME", T.Folder.Path() + "home") {
        std::filesystem::create_directories(ProgramFolderPath);
        std::filesystem::create_directories(WorkingFolder);
        T.State.SafePlace = WorkingFolder;
    }

    std::string Working(const std::string& name) const { return WorkingFolder + "/" + name; }
    std::string InProgramFolder(const std::string& name) const { return ProgramFolderPath + name; }

    TestState T;
    std::string ProgramFolderPath;
    std::string WorkingFolder;
    ScopedEnvironment Program;
    ScopedEnvironment Home;
};

}  // namespace kestov::testing
