// An audit of a window as the user sees it: every visible control that shows text shows it whole,
// and every control lies inside the window's client area (below its menu bar) and inside the frame
// it stands in. Each fault found is told in one line naming the control and the sizes involved.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace kestov::testing {

// The faults of `window` at its present size (the window is shown and its events processed first):
// - command buttons: the caption and the style's margins fit the button (a wrapping button: the
//   wrapped caption fits its caption room); check boxes and option buttons: their size hint fits;
// - labels: one-line text fits the width, word-wrapped text its height, and no control stacked above
//   the label covers its text;
// - frames: the title fits; text boxes: the text fits; text panes: every line fits the width;
// - menu bars: every visible item is on the bar, none hidden behind the overflow button;
// - every control inside its parent, and the window's own controls inside the client area;
// - no two visible controls of one frame overlap in what they draw: a check box or option button
//   by its box and caption, a label by its text, any other control by its whole rectangle (a
//   plain box drawn around other controls is no control).
std::vector<std::string> TextFitFaults(QWidget* window);

// The faults of `window` as it opens on the present screen: it lies inside the screen's available
// area, and every visible text is drawn no smaller than the desktop's own font.
std::vector<std::string> OpeningFaults(QWidget* window);

// The faults as one text, a line each, for a failure message.
std::string Lines(const std::vector<std::string>& faults);

}  // namespace kestov::testing
