// The Qt side of the user interface services: modal message boxes with Kestov's buttons and icons.
#pragma once

#include <string>

#include "platform/UserInterface.h"

class QWidget;

namespace kestov {

// Shows a modal QMessageBox with the text, buttons and icon, and returns the button pressed.
// A box without a title is titled "Kestov"; Esc or the close box answers Cancel or No where the box has one.
MsgBoxResult ShowQtMessageBox(QWidget* parent, const std::string& text, MsgBoxButtons buttons,
                              MsgBoxIcon icon, const std::string& title);

}  // namespace kestov
