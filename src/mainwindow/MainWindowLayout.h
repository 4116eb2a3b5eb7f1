// The main window's layout rule: where each control of the ranking area stands, how large its font
// is and which caption it shows, as a pure function of the window's outer size in twips. The Qt
// window applies the result on every resize; tests check it against a table of sizes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Twips.h"  // the window applies the layout through these conversions

namespace kestov {

// The size the rule is stated against (scale factors 1), and the size the window is stored with.
constexpr double ReferenceWindowWidth = 10905;
constexpr double ReferenceWindowHeight = 7905;
constexpr double StoredWindowWidth = 10785;
constexpr double StoredWindowHeight = 8055;

// The value of a check box: set, clear, or the third (grayed) value that changes nothing.
enum class CheckValue { Unchecked, Checked, Grayed };

struct ControlPlacement {
    std::string Name;
    std::string
        Container;  // the frame the control stands in (its place is relative to it); empty: the window
    double Left = 0, Top = 0, Width = 0, Height = 0;  // twips
    bool KeepsHeight = false;                         // true: the rule leaves the height as it is
    double FontSize = 0;                              // points; 0: the rule sets no font
    std::string Caption;                              // empty: the rule leaves the caption as it is
};

struct MainWindowLayout {
    double V = 1, H = 1, M = 1;  // vertical, horizontal and smaller scale factor
    std::vector<ControlPlacement> Controls;
    bool WhatIsItButtonsVisible = true;
    double ViewerWidth = 0, ViewerHeight = 0;  // the internal viewer's size (its place is not changed)

    // The placement of the named control; throws std::out_of_range for a name the rule does not place.
    const ControlPlacement& Control(std::string_view name) const;
};

// Lays out the window for its outer size: tops and heights scale with V = (height - 600) / 7305,
// lefts and widths with H = width / 10905, fonts with M = min(V, H); short captions below each
// control's threshold; the "What is it?" buttons hidden below M = 0.85 or while the viewer shows.
MainWindowLayout LayOutMainWindow(double windowWidth, double windowHeight, CheckValue arguerOn,
                                  bool viewerVisible);

// The vertical scale factor for a window height.
double VerticalScale(double windowHeight);

// The height of the ranking-argumentation frame after a click on "Include ranking arguments":
// V x 2415 when checked (down to the diagnostics box below it), V x 1000 when not.
double ArgumentsFrameHeightAfterClick(double windowHeight, bool checked);

}  // namespace kestov
