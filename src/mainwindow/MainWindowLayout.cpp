// The main window's layout rule.
#include "mainwindow/MainWindowLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kestov {

namespace {

// Selects the size rule in LayOutMainWindow. None leaves FontSize at 0, which tells the window to
// set no font.
enum class Font { None, Compute, Progress, Normal };

// One control at scale 1. Left and Top count from the container, or from the window when Container
// is empty. The two captions are given together or are both nullptr, because only LongCaption is
// tested before either is used.
struct Row {
    const char* Name;
    const char* Container;
    double Left, Top, Width, Height;
    Font FontKind;
    const char* LongCaption;  // nullptr: the caption is not changed
    const char* ShortCaption;
    // Compared with M, the smaller scale factor; 0 stands in rows without captions, where it is
    // not read.
    double Threshold;
};

// The design table: places in twips against the reference window, captions with their thresholds.
const Row kRows[] = {
    {"cmdRank", "", 360, 360, 3735, 1455, Font::Compute, nullptr, nullptr, 0},
    {"cmdFacType", "", 8040, 240, 2655, 1695, Font::Compute, nullptr, nullptr, 0},
    {"cmdViewResults", "", 180, 5610, 10455, 675, Font::Normal, nullptr, nullptr, 0},
    {"cmdExit", "", 180, 6410, 10455, 675, Font::Normal, nullptr, nullptr, 0},
    {"frmArguments", "", 4560, 1800, 3255, 0, Font::Normal, "Ranking Argumentation", "Arguments", 0.9},
    {"chkArguerOn", "frmArguments", 360, 320, 2295, 375, Font::Normal, "Include ranking arguments", "Include",
     0.9},
    {"chkMostInformativeBasis", "frmArguments", 360, 640, 2655, 375, Font::Normal,
     "Prefer few, bundled arguments", "Bundle", 0.9},
    {"chkDetailedArguments", "frmArguments", 360, 960, 2655, 375, Font::Normal,
     "Show details of argumentation", "Details", 0.9},
    {"chkMiniTableaux", "frmArguments", 360, 1320, 2655, 375, Font::Normal,
     "Include Illustrative Minitableaux", "Minitableaux", 0.9},
    {"chkDiagnosticTableaux", "", 4920, 3840, 2175, 375, Font::Normal, "Diagnostics if ranking fails",
     "Diagnostics", 0.85},
    {"Frame2", "", 8040, 2160, 2655, 2055, Font::Normal, "Options for crowded tableaux", "Crowded tableaux",
     0.95},
    {"optSwitchAll", "Frame2", 120, 360, 2295, 375, Font::Normal, "Switch axes for all tableaux", "All",
     0.85},
    {"optSwitchSomeAxes", "Frame2", 120, 960, 2295, 375, Font::Normal, "Switch axes where needed",
     "If needed", 0.85},
    {"optNeverSwitchAxes", "Frame2", 120, 1560, 2295, 375, Font::Normal, "Never switch axes", "Never", 0.7},
    {"Frame3", "", 360, 1920, 3735, 2515, Font::Normal, "Choose Ranking Algorithm", "Algorithm", 0.7},
    {"optConstraintDemotion", "Frame3", 120, 360, 2600, 195, Font::Normal, "Constraint Demotion", "CD", 0.9},
    {"optGLA", "Frame3", 120, 720, 2600, 195, Font::Normal, "Gradual Learning Algorithm", "GLA", 0.9},
    {"optFaithfulnessLow", "Frame3", 120, 1080, 2600, 195, Font::Normal, "Low Faithfulness CD", "LFCD", 0.9},
    {"optCDZentorOlbrin", "Frame3", 120, 1440, 2600, 195, Font::Normal, "Biased Constraint Demotion", "BCD",
     0.9},
    {"optMaximumEntropy", "Frame3", 120, 1800, 2600, 195, Font::Normal, "Maximum Entropy", "MaxEnt", 0.9},
    {"optNoisyHarmonicGrammar", "Frame3", 120, 2160, 2600, 195, Font::Normal, "Noisy Harmonic Grammar", "NHG",
     0.9},
    {"cmdIdentifyCD", "Frame3", 2640, 360, 975, 195, Font::Normal, nullptr, nullptr, 0},
    {"cmdIdentifyGLA", "Frame3", 2640, 720, 975, 195, Font::Normal, nullptr, nullptr, 0},
    {"cmdIdentifyLFCD", "Frame3", 2640, 1080, 975, 195, Font::Normal, nullptr, nullptr, 0},
    {"cmdIdentifyBCD", "Frame3", 2640, 1440, 975, 195, Font::Normal, nullptr, nullptr, 0},
    {"cmdIdentifyMaximumEntropy", "Frame3", 2640, 1800, 975, 195, Font::Normal, nullptr, nullptr, 0},
    {"cmdIdentifyNHG", "Frame3", 2640, 2160, 975, 195, Font::Normal, nullptr, nullptr, 0},
    {"Shape2", "", 120, 240, 4215, 4455, Font::None, nullptr, nullptr, 0},
    {"lblProgressWindow", "", 4560, 240, 3255, 1335, Font::Progress, nullptr, nullptr, 0},
};

}  // namespace

// Height 7905 gives (7905 - 600) / 7305 = 1, and height 4252.5 gives 0.5. Below 600 the factor
// turns negative, as nothing limits it here.
double VerticalScale(double windowHeight) { return (windowHeight - 600) / 7305; }

// At the reference height the frame becomes 2415 or 1000 twips high. The checked figure belongs to
// the click alone; LayOutMainWindow works with 1800.
double ArgumentsFrameHeightAfterClick(double windowHeight, bool checked) {
    return VerticalScale(windowHeight) * (checked ? 2415 : 1000);
}

// The name must match exactly, including case. The reference points into Controls, so it lasts
// only while this layout lives and its vector is not changed.
const ControlPlacement& MainWindowLayout::Control(std::string_view name) const {
    for (const ControlPlacement& placement : Controls)
        if (placement.Name == name) return placement;
    throw std::out_of_range("no placement for " + std::string(name));
}

// Each call starts again from the design table and not from the window's present places, so
// repeated resizing adds up no rounding errors.
MainWindowLayout LayOutMainWindow(double windowWidth, double windowHeight, CheckValue arguerOn,
                                  bool viewerVisible) {
    MainWindowLayout layout;
    layout.V = VerticalScale(windowHeight);
    layout.H = windowWidth / ReferenceWindowWidth;
    // The tighter direction governs the text. With width 10905 and height 6078.75, H is 1 and V is
    // 0.75, so M is 0.75: normal text gets 6 points and progress text 9.
    layout.M = std::min(layout.V, layout.H);
    const double M = layout.M;

    for (const Row& row : kRows) {
        ControlPlacement placement;
        placement.Name = row.Name;
        placement.Container = row.Container;
        // A control inside a frame is scaled by the same factors as the frame, so it keeps its
        // relative place. At H = 0.5 frmArguments moves from 4560 to 2280, and chkArguerOn stands
        // 180 instead of 360 from its edge.
        placement.Left = row.Left * layout.H;
        placement.Top = row.Top * layout.V;
        placement.Width = row.Width * layout.H;
        placement.Height = row.Height * layout.V;
        // The table's height of 0 for this frame is only a filler. With the grayed value it stays
        // 0 in the placement, so KeepsHeight has to be looked at before Height is applied.
        if (placement.Name == "frmArguments") {
            // The frame is taller while its dependent boxes show.
            if (arguerOn == CheckValue::Checked)
                placement.Height = 1800 * layout.V;
            else if (arguerOn == CheckValue::Unchecked)
                placement.Height = 1000 * layout.V;
            else
                placement.KeepsHeight = true;
        }
        switch (row.FontKind) {
            case Font::None:
                break;
            case Font::Compute:
                // Rounded down to whole points, unlike the other sizes: M = 0.75 gives 7, not 7.5.
                placement.FontSize = std::floor(M * 10);
                break;
            case Font::Progress:
                placement.FontSize = M * 12;
                break;
            case Font::Normal:
                placement.FontSize = M * 8;
                break;
        }
        // A factor equal to the threshold still gets the long caption. At M = 0.75 "Never switch
        // axes" (0.7) stays long, while "Constraint Demotion" (0.9) becomes "CD". Rows without
        // captions leave the field empty, meaning unchanged.
        if (row.LongCaption) placement.Caption = M >= row.Threshold ? row.LongCaption : row.ShortCaption;
        layout.Controls.push_back(std::move(placement));
    }

    // At exactly 0.85 the buttons still show, provided the viewer is hidden.
    layout.WhatIsItButtonsVisible = !(viewerVisible || M < 0.85);
    // A fixed 200 twips is taken off, not scaled: a window of 10905 by 7905 gives a viewer of
    // 10705 by 7705.
    layout.ViewerWidth = windowWidth - 200;
    layout.ViewerHeight = windowHeight - 200;
    return layout;
}

}  // namespace kestov
