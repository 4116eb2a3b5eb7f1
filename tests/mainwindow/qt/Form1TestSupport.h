// Helpers for the main window's tests: one QApplication per test process, a per-user folder and a
// program folder of the test's own (a copy of the shipped resources), message boxes answered from
// a script, an end of the program that throws ProgramEnded, and a launcher that starts nothing.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/qt/Form1.h"
#include "platform/Launcher.h"
#include "support/QtTestApplication.h"
#include "support/ScriptedUserInterface.h"
#include "support/SettingsFilesTestSupport.h"
#include "support/TestState.h"

namespace kestov::testing {

inline QApplication& Form1TestApplication() { return TestApplication(); }

// Records every program start; the started programs end at once with exit code 0.
class Form1TestLauncher : public Launcher {
  public:
    struct Started {
        std::string Program;
        std::vector<std::string> Arguments;
    };
    StartResult Start(const std::string& program, const std::vector<std::string>& arguments) override {
        Starts.push_back({program, arguments});
        return {static_cast<ProcessHandle>(Starts.size()), 0};
    }
    std::optional<ProcessEnd> Poll(ProcessHandle) override { return ProcessEnd{}; }
    void Release(ProcessHandle) override {}
    std::vector<Started> Starts;
};

// Answers the window's message boxes from a queue; a box with no answer left fails the test.
struct Form1ScriptedBoxes {
    MsgBoxResult operator()(const std::string& text, MsgBoxButtons buttons, MsgBoxIcon icon,
                            const std::string& title) {
        Boxes.push_back({text, buttons, icon, title});
        if (!Answers.empty()) {
            MsgBoxResult answer = Answers.front();
            Answers.pop_front();
            return answer;
        }
        if (!AnswerAll) ADD_FAILURE() << "Unexpected message box: " << text;
        return buttons == MsgBoxButtons::YesNo || buttons == MsgBoxButtons::YesNoCancel ? MsgBoxResult::Yes
                                                                                        : MsgBoxResult::OK;
    }
    std::deque<MsgBoxResult> Answers;
    std::vector<RecordedBox> Boxes;
    bool AnswerAll = false;
};

// A main window on folders of the test's own. The program folder holds a copy of the shipped
// resources; the per-user working folder is "<temp>/home/kestov".
struct Form1Fixture {
    explicit Form1Fixture(const std::string& commandLine = "")
        : Program(Temp.Path() + "program/"),
          Home(Temp.Path() + "home"),
          ProgramVariable("KESTOV_RESOURCES", Program),
          HomeVariable("XDG_DATA_HOME", Home),
          Installed(Launch) {
        TestApplication();
        std::filesystem::copy(KESTOV_RESOURCES, Program, std::filesystem::copy_options::recursive);
        Window = std::make_unique<Form1>(commandLine);
        Window->SetMessageBoxFunction(
            [this](const std::string& text, MsgBoxButtons buttons, MsgBoxIcon icon,
                   const std::string& title) { return Script(text, buttons, icon, title); });
        Window->SetEndFunction([](int code) { throw ProgramEnded{code}; });
    }

    std::string WorkingFolder() const { return Home + "/kestov"; }
    KestovState& State() { return Window->State(); }

    TemporaryFolder Temp;
    std::string Program, Home;
    ScopedEnvironment ProgramVariable, HomeVariable;
    Form1TestLauncher Launch;
    ScopedProgramLauncher Installed;
    Form1ScriptedBoxes Script;
    std::unique_ptr<Form1> Window;
};

}  // namespace kestov::testing
