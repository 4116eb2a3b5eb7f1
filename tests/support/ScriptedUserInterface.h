// A UserInterface for tests: message boxes are answered from a queue of scripted answers and
// recorded with their text, buttons, icon and title; a box with no answer left fails the test.
// EndProgram and the Exit command throw ProgramEnded, which tests assert.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/UserInterface.h"

namespace kestov::testing {

struct RecordedBox {
    std::string Text;
    MsgBoxButtons Buttons;
    MsgBoxIcon Icon;
    std::string Title;
};

class ScriptedUserInterface : public UserInterface {
  public:
    // Queues the answer to the next message box.
    void Answer(MsgBoxResult result) { answers_.push_back(result); }
    // Answers every box with OK (or the first button) instead of failing on an unscripted box.
    void AnswerAllWithDefault(bool on = true) { answerAll_ = on; }

    MsgBoxResult MsgBox(const std::string& text, MsgBoxButtons buttons, MsgBoxIcon icon,
                        const std::string& title) override;
    void DoEvents() override;
    [[noreturn]] void EndProgram() override;
    void ShowProgress(const std::string& text, LabelAlignment alignment, int fontSize) override;
    void EnableComputeButtons(bool enabled) override;
    void HighlightViewResults(bool makeDefaultButton) override;
    void SetMenuChecked(const std::string& menuItemName, bool checked) override;
    void SetMenuVisible(const std::string& menuItemName, bool visible) override;
    void SetOption(const std::string& controlName, bool value) override;  // records "SetOption name true"
    void SetCaption(const std::string& controlName,
                    const std::string& caption) override;  // "SetCaption name caption"
    void EditCurrentFile() override;
    [[noreturn]] void RunExitCommand() override;

    std::vector<RecordedBox> Boxes;
    std::vector<std::string> ProgressTexts;
    std::vector<std::string> Events;  // "EnableComputeButtons true", "EditCurrentFile", ...
    bool ComputeButtonsEnabled = true;
    int DoEventsCalls = 0;
    std::function<void()> OnDoEvents;  // a hook that can inject a click

  private:
    std::deque<MsgBoxResult> answers_;
    bool answerAll_ = false;
};

}  // namespace kestov::testing
