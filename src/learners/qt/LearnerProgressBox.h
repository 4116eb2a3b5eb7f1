// The progress box of the learner windows (pctProgressWindow): a read-only box of unwrapped lines
// in an 8-point typewriter font, so that the columns of the progress report line up.
#pragma once

class QPlainTextEdit;
class QWidget;

namespace kestov {

// Makes the box, named pctProgressWindow, in `parent`; the window places it.
QPlainTextEdit* MakeLearnerProgressBox(QWidget* parent);

}  // namespace kestov
