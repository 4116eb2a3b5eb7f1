// Everything the GUI-free core asks of the user and of the main window's controls. The Qt main
// window implements it; tests use a scripted fake that answers message boxes from a queue.
#pragma once

#include <string>

namespace kestov {

enum class MsgBoxButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgBoxIcon { None, Exclamation, Critical, Information, Question };
enum class MsgBoxResult { OK, Cancel, Yes, No };
enum class LabelAlignment { Left, Center };

// Thrown by a test fake's EndProgram: the core asked to end the program.
struct ProgramEnded {
    int ExitCode = 0;
};

class UserInterface {
  public:
    virtual ~UserInterface() = default;

    // A modal message box; returns the button pressed.
    virtual MsgBoxResult MsgBox(const std::string& text, MsgBoxButtons buttons = MsgBoxButtons::OK,
                                MsgBoxIcon icon = MsgBoxIcon::None, const std::string& title = "") = 0;

    // Lets pending events of the windows run.
    virtual void DoEvents() = 0;

    // Ends the program at once: files are closed and the process exits. Never returns.
    [[noreturn]] virtual void EndProgram() = 0;

    // The main window's progress label (lblProgressWindow).
    virtual void ShowProgress(const std::string& text, LabelAlignment alignment = LabelAlignment::Center,
                              int fontSize = 10) = 0;

    // Enables or disables "Compute ranking" (cmdRank) and "Compute factorial typology" (cmdFacType).
    virtual void EnableComputeButtons(bool enabled) = 0;

    // Makes "View Results" 10 pt bold with the focus, and, when asked, the default button.
    virtual void HighlightViewResults(bool makeDefaultButton) = 0;

    // Mirrors a change the core made to a menu item's check mark or visibility (runs no handler).
    virtual void SetMenuChecked(const std::string& menuItemName, bool checked) = 0;
    virtual void SetMenuVisible(const std::string& menuItemName, bool visible) = 0;

    // Sets an option button (value true selects it) or a check box of the main window from code,
    // after the core has put the new value into the state: the window runs the control's click
    // handler as a user's click would (the user choices file applies its settings so).
    virtual void SetOption(const std::string& controlName, bool value) {
        (void)controlName;
        (void)value;
    }

    // Sets the caption of a main-window control or menu item from code ("cmdRank", "mnuReload").
    virtual void SetCaption(const std::string& controlName, const std::string& caption) {
        (void)controlName;
        (void)caption;
    }

    // The main window's commands the core reaches: "Edit current file" (mnuEditCurrentFile_Click)
    // and the Exit command (cmdExit_Click), which saves the settings and ends the program.
    virtual void EditCurrentFile() = 0;
    [[noreturn]] virtual void RunExitCommand() = 0;
};

}  // namespace kestov
