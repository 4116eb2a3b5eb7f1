// Modal message boxes through QMessageBox.
#include "platform/qt/QtUserInterface.h"

#include <QMessageBox>
#include <QString>

namespace kestov {

// Translates the core's button and icon choices into a QMessageBox, runs it modally and translates
// the pressed button back into a MsgBoxResult. The core's enumerations and Qt's are matched case
// by case, so a new value needs its own case here. A result that matches no known button is
// settled by a second switch on the buttons that were offered.
MsgBoxResult ShowQtMessageBox(QWidget* parent, const std::string& text, MsgBoxButtons buttons,
                              MsgBoxIcon icon, const std::string& title) {
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromStdString(title.empty() ? std::string("Kestov") : title));
    box.setText(QString::fromStdString(text));
    // Without this, Qt may guess that text containing tags is rich text and hide the markup
    // instead of showing it.
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
        case MsgBoxIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgBoxIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgBoxIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgBoxIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgBoxIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
    }
    switch (buttons) {
        case MsgBoxButtons::OK:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgBoxButtons::OKCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MsgBoxButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MsgBoxButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    // Blocks the caller until the box closes, though a nested event loop keeps handling events
    // meanwhile.
    const int pressed = box.exec();
    switch (pressed) {
        case QMessageBox::Ok:
            return MsgBoxResult::OK;
        case QMessageBox::Cancel:
            return MsgBoxResult::Cancel;
        case QMessageBox::Yes:
            return MsgBoxResult::Yes;
        case QMessageBox::No:
            return MsgBoxResult::No;
        default:
            break;
    }
    // The box was closed without a button: the answer that backs out.
    switch (buttons) {
        case MsgBoxButtons::OK:
            return MsgBoxResult::OK;
        case MsgBoxButtons::YesNo:
            return MsgBoxResult::No;
        // Covers OKCancel and YesNoCancel, so a three-button box answers Cancel, not No.
        default:
            return MsgBoxResult::Cancel;
    }
}

}  // namespace kestov
