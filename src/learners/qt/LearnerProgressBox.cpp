// The learner windows' progress box.
#include "learners/qt/LearnerProgressBox.h"

#include <QFont>
#include <QPlainTextEdit>

#include "platform/qt/WindowPlacement.h"

namespace kestov {

QPlainTextEdit* MakeLearnerProgressBox(QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName("pctProgressWindow");
    box->setReadOnly(true);
    // Long lines scroll sideways instead of breaking the columns.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont courier("Courier New");
    courier.setPointSizeF(DesktopPoints(8.25));
    // If Courier New is not installed, the hint makes Qt look for another fixed-width font, which
    // keeps the columns aligned.
    courier.setStyleHint(QFont::Monospace);
    box->setFont(courier);
    return box;
}

}  // namespace kestov
