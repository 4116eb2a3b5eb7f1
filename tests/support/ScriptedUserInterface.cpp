// The scripted test fake of UserInterface.
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace kestov::testing {

// Plays the user for code under test. MsgBox takes the oldest queued answer, while the other calls
// record themselves in the public lists and counters, so a test can check afterwards what was
// asked for and in what order. EndProgram and RunExitCommand record their event and then leave by
// throwing ProgramEnded, so the caller's code after them does not run.
MsgBoxResult ScriptedUserInterface::MsgBox(const std::string& text, MsgBoxButtons buttons, MsgBoxIcon icon,
                                           const std::string& title) {
    Boxes.push_back({text, buttons, icon, title});
    if (!answers_.empty()) {
        MsgBoxResult answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so an answer must still be
    // returned: Yes for the two Yes/No kinds, OK for the rest.
    if (!answerAll_) ADD_FAILURE() << "Unexpected message box: " << text;
    switch (buttons) {
        case MsgBoxButtons::YesNo:
        case MsgBoxButtons::YesNoCancel:
            return MsgBoxResult::Yes;
        default:
            return MsgBoxResult::OK;
    }
}

void ScriptedUserInterface::DoEvents() {
    ++DoEventsCalls;
    // An empty std::function throws when called, hence the test. The count is raised first, so the
    // hook already sees this call in DoEventsCalls.
    if (OnDoEvents) OnDoEvents();
}

void ScriptedUserInterface::EndProgram() {
    Events.push_back("EndProgram");
    throw ProgramEnded{};
}

void ScriptedUserInterface::ShowProgress(const std::string& text, LabelAlignment, int) {
    ProgressTexts.push_back(text);
}

void ScriptedUserInterface::EnableComputeButtons(bool enabled) {
    ComputeButtonsEnabled = enabled;
    Events.push_back(std::string("EnableComputeButtons ") + (enabled ? "true" : "false"));
}

void ScriptedUserInterface::HighlightViewResults(bool makeDefaultButton) {
    Events.push_back(std::string("HighlightViewResults ") + (makeDefaultButton ? "default" : "focus"));
}

void ScriptedUserInterface::SetMenuChecked(const std::string& name, bool checked) {
    Events.push_back("SetMenuChecked " + name + (checked ? " true" : " false"));
}

void ScriptedUserInterface::SetMenuVisible(const std::string& name, bool visible) {
    Events.push_back("SetMenuVisible " + name + (visible ? " true" : " false"));
}

void ScriptedUserInterface::SetOption(const std::string& name, bool value) {
    Events.push_back("SetOption " + name + (value ? " true" : " false"));
}

void ScriptedUserInterface::SetCaption(const std::string& name, const std::string& caption) {
    Events.push_back("SetCaption " + name + " " + caption);
}

void ScriptedUserInterface::EditCurrentFile() { Events.push_back("EditCurrentFile"); }

void ScriptedUserInterface::RunExitCommand() {
    Events.push_back("RunExitCommand");
    throw ProgramEnded{};
}

}  // namespace kestov::testing
