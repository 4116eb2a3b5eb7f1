// The main window's layout rule over a table of window sizes: places, fonts, captions and the
// "What is it?" buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "mainwindow/MainWindowLayout.h"

namespace kestov {
namespace {

// The design table at the reference size: every control exactly at its values.
TEST(LayOutMainWindow, ReferenceSizeGivesTheDesignTable) {
    const MainWindowLayout layout = LayOutMainWindow(10905, 7905, CheckValue::Checked, false);
    // The factors follow from the size: V is (height - 600) / 7305, here 7305 / 7305, and H is
    // width / 10905. M is the smaller of the two, so all three are 1.
    EXPECT_DOUBLE_EQ(layout.V, 1);
    EXPECT_DOUBLE_EQ(layout.H, 1);
    EXPECT_DOUBLE_EQ(layout.M, 1);
    // Places are relative to the container: chkArguerOn has Left 360 inside frmArguments, which
    // itself starts at 4560. An empty caption or a font of 0 is an expected value too, not a field
    // left out of the comparison.
    struct Expected {
        const char* name;
        double left, top, width, height, font;
        const char* caption;
    } table[] = {
        {"cmdRank", 360, 360, 3735, 1455, 10, ""},
        {"cmdFacType", 8040, 240, 2655, 1695, 10, ""},
        {"cmdViewResults", 180, 5610, 10455, 675, 8, ""},
        {"cmdExit", 180, 6410, 10455, 675, 8, ""},
        {"frmArguments", 4560, 1800, 3255, 1800, 8, "Ranking Argumentation"},
        {"chkArguerOn", 360, 320, 2295, 375, 8, "Include ranking arguments"},
        {"chkMostInformativeBasis", 360, 640, 2655, 375, 8, "Prefer few, bundled arguments"},
        {"chkDetailedArguments", 360, 960, 2655, 375, 8, "Show details of argumentation"},
        {"chkMiniTableaux", 360, 1320, 2655, 375, 8, "Include Illustrative Minitableaux"},
        {"chkDiagnosticTableaux", 4920, 3840, 2175, 375, 8, "Diagnostics if ranking fails"},
        {"Frame2", 8040, 2160, 2655, 2055, 8, "Options for crowded tableaux"},
        {"optSwitchAll", 120, 360, 2295, 375, 8, "Switch axes for all tableaux"},
        {"optSwitchSomeAxes", 120, 960, 2295, 375, 8, "Switch axes where needed"},
        {"optNeverSwitchAxes", 120, 1560, 2295, 375, 8, "Never switch axes"},
        {"Frame3", 360, 1920, 3735, 2515, 8, "Choose Ranking Algorithm"},
        {"optConstraintDemotion", 120, 360, 2600, 195, 8, "Constraint Demotion"},
        {"optGLA", 120, 720, 2600, 195, 8, "Gradual Learning Algorithm"},
        {"optFaithfulnessLow", 120, 1080, 2600, 195, 8, "Low Faithfulness CD"},
        {"optCDZentorOlbrin", 120, 1440, 2600, 195, 8, "Biased Constraint Demotion"},
        {"optMaximumEntropy", 120, 1800, 2600, 195, 8, "Maximum Entropy"},
        {"optNoisyHarmonicGrammar", 120, 2160, 2600, 195, 8, "Noisy Harmonic Grammar"},
        {"cmdIdentifyCD", 2640, 360, 975, 195, 8, ""},
        {"cmdIdentifyNHG", 2640, 2160, 975, 195, 8, ""},
        {"Shape2", 120, 240, 4215, 4455, 0, ""},
        {"lblProgressWindow", 4560, 240, 3255, 1335, 12, ""},
    };
    // Each message carries the control's name, since one loop checks the whole table and a bare
    // number would not tell which row failed.
    for (const Expected& e : table) {
        const ControlPlacement& p = layout.Control(e.name);
        EXPECT_DOUBLE_EQ(p.Left, e.left) << e.name;
        EXPECT_DOUBLE_EQ(p.Top, e.top) << e.name;
        EXPECT_DOUBLE_EQ(p.Width, e.width) << e.name;
        EXPECT_DOUBLE_EQ(p.Height, e.height) << e.name;
        EXPECT_DOUBLE_EQ(p.FontSize, e.font) << e.name;
        EXPECT_EQ(p.Caption, e.caption) << e.name;
    }
    // At this size both conditions for the buttons hold: M is 1, above their threshold, and the
    // viewer is not open.
    EXPECT_TRUE(layout.WhatIsItButtonsVisible);
    // The container is what gives the relative places their meaning; with another parent the same
    // numbers would put the control elsewhere.
    EXPECT_EQ(layout.Control("chkArguerOn").Container, "frmArguments");
    EXPECT_EQ(layout.Control("cmdIdentifyBCD").Container, "Frame3");
    // The viewer is 200 smaller than the window in both directions: 10905 - 200 = 10705 here, and
    // 7905 - 200 = 7705 for the height.
    EXPECT_DOUBLE_EQ(layout.ViewerWidth, 10705);
    EXPECT_DOUBLE_EQ(layout.ViewerHeight, 7705);
    EXPECT_THROW(layout.Control("Label2"), std::out_of_range);  // the fixed label is not moved
}

TEST(LayOutMainWindow, StoredSizeScalesByTheSmallerFactor) {
    const MainWindowLayout layout = LayOutMainWindow(10785, 8055, CheckValue::Checked, false);
    // (8055 - 600) / 7305 = 7455 / 7305, about 1.0205: the window is slightly taller than the
    // reference.
    EXPECT_NEAR(layout.V, 1.0205, 0.0001);
    // 10785 / 10905 is about 0.9890, so the width is the tighter side and gives M.
    EXPECT_NEAR(layout.H, 0.9890, 0.0001);
    EXPECT_DOUBLE_EQ(layout.M, layout.H);
    EXPECT_EQ(layout.Control("Frame3").Caption, "Choose Ranking Algorithm");
    EXPECT_EQ(layout.Control("Frame2").Caption, "Options for crowded tableaux");
    EXPECT_DOUBLE_EQ(layout.Control("cmdRank").FontSize, 9);              // the whole part of M x 10
    // 8 x 0.9890 is about 7.91 and is kept as it is, whereas cmdRank above drops from 9.89 to 9.
    EXPECT_NEAR(layout.Control("cmdExit").FontSize, 8 * layout.H, 1e-9);  // fractional sizes stay
    // Horizontal places scale with H and vertical ones with V, not both with M: Left becomes about
    // 7951.5, while Top on the next line grows to about 244.9.
    EXPECT_NEAR(layout.Control("cmdFacType").Left, 8040 * layout.H, 1e-9);
    EXPECT_NEAR(layout.Control("cmdFacType").Top, 240 * layout.V, 1e-9);
}

// Captions by the smaller scale factor: one row per band between the thresholds.
TEST(LayOutMainWindow, CaptionsShortenBelowTheirThresholds) {
    // Reading down the rows shows what changes in each step: Frame2 shortens first, then the
    // algorithm and argument captions, then the diagnostics and two of the axis captions together
    // with the loss of the buttons, and last Frame3 and "Never".
    struct Band {
        // The scale factor to reach. The values lie inside the bands, away from the thresholds, so
        // rounding can't move a row into its neighbour.
        double m;
        const char *frame2, *frame3, *cd, *nhg, *arguments, *include, *bundle, *details, *mini, *diagnostics,
            *all, *some, *never;
        bool whatIsIt;
    } bands[] = {
        {0.96, "Options for crowded tableaux", "Choose Ranking Algorithm", "Constraint Demotion",
         "Noisy Harmonic Grammar", "Ranking Argumentation", "Include ranking arguments",
         "Prefer few, bundled arguments", "Show details of argumentation",
         "Include Illustrative Minitableaux", "Diagnostics if ranking fails", "Switch axes for all tableaux",
         "Switch axes where needed", "Never switch axes", true},
        {0.93, "Crowded tableaux", "Choose Ranking Algorithm", "Constraint Demotion",
         "Noisy Harmonic Grammar", "Ranking Argumentation", "Include ranking arguments",
         "Prefer few, bundled arguments", "Show details of argumentation",
         "Include Illustrative Minitableaux", "Diagnostics if ranking fails", "Switch axes for all tableaux",
         "Switch axes where needed", "Never switch axes", true},
        {0.87, "Crowded tableaux", "Choose Ranking Algorithm", "CD", "NHG", "Arguments", "Include", "Bundle",
         "Details", "Minitableaux", "Diagnostics if ranking fails", "Switch axes for all tableaux",
         "Switch axes where needed", "Never switch axes", true},
        {0.8, "Crowded tableaux", "Choose Ranking Algorithm", "CD", "NHG", "Arguments", "Include", "Bundle",
         "Details", "Minitableaux", "Diagnostics", "All", "If needed", "Never switch axes", false},
        {0.65, "Crowded tableaux", "Algorithm", "CD", "NHG", "Arguments", "Include", "Bundle", "Details",
         "Minitableaux", "Diagnostics", "All", "If needed", "Never", false},
    };
    // A height of 20000 gives V of about 2.66, well above every m in the table, so M equals H. For
    // m = 0.8 the width is 8724.
    for (const Band& b : bands) {
        // The width sets M; the height is ample.
        const MainWindowLayout layout = LayOutMainWindow(b.m * 10905, 20000, CheckValue::Checked, false);
        // Guards the premise of the row: if M came out differently, the caption checks below would
        // say nothing about this band, so the test stops.
        ASSERT_NEAR(layout.M, b.m, 1e-9);
        EXPECT_EQ(layout.Control("Frame2").Caption, b.frame2) << b.m;
        EXPECT_EQ(layout.Control("Frame3").Caption, b.frame3) << b.m;
        EXPECT_EQ(layout.Control("optConstraintDemotion").Caption, b.cd) << b.m;
        EXPECT_EQ(layout.Control("optNoisyHarmonicGrammar").Caption, b.nhg) << b.m;
        EXPECT_EQ(layout.Control("frmArguments").Caption, b.arguments) << b.m;
        EXPECT_EQ(layout.Control("chkArguerOn").Caption, b.include) << b.m;
        EXPECT_EQ(layout.Control("chkMostInformativeBasis").Caption, b.bundle) << b.m;
        EXPECT_EQ(layout.Control("chkDetailedArguments").Caption, b.details) << b.m;
        EXPECT_EQ(layout.Control("chkMiniTableaux").Caption, b.mini) << b.m;
        EXPECT_EQ(layout.Control("chkDiagnosticTableaux").Caption, b.diagnostics) << b.m;
        EXPECT_EQ(layout.Control("optSwitchAll").Caption, b.all) << b.m;
        EXPECT_EQ(layout.Control("optSwitchSomeAxes").Caption, b.some) << b.m;
        EXPECT_EQ(layout.Control("optNeverSwitchAxes").Caption, b.never) << b.m;
        EXPECT_EQ(layout.WhatIsItButtonsVisible, b.whatIsIt) << b.m;
    }
    // The other short algorithm captions.
    const MainWindowLayout small = LayOutMainWindow(0.87 * 10905, 20000, CheckValue::Checked, false);
    EXPECT_EQ(small.Control("optGLA").Caption, "GLA");
    EXPECT_EQ(small.Control("optFaithfulnessLow").Caption, "LFCD");
    EXPECT_EQ(small.Control("optCDZentorOlbrin").Caption, "BCD");
    EXPECT_EQ(small.Control("optMaximumEntropy").Caption, "MaxEnt");
}

TEST(LayOutMainWindow, ThresholdItselfKeepsTheLongCaption) {
    // 9269.25 / 10905 is 0.85, the point where the diagnostics caption shortens and the buttons
    // vanish. The comparison must be a strict "less than", so that the value itself still counts
    // as large enough.
    const MainWindowLayout layout = LayOutMainWindow(9269.25, 20000, CheckValue::Checked, false);
    EXPECT_EQ(layout.Control("chkDiagnosticTableaux").Caption, "Diagnostics if ranking fails");
    EXPECT_TRUE(layout.WhatIsItButtonsVisible);
}

TEST(LayOutMainWindow, TheViewerHidesTheWhatIsItButtons) {
    // The size is the reference size, at which the buttons are otherwise shown, so the open viewer
    // is the sole cause of their absence.
    EXPECT_FALSE(LayOutMainWindow(10905, 7905, CheckValue::Checked, true).WhatIsItButtonsVisible);
}

TEST(LayOutMainWindow, ArgumentsFrameFollowsItsCheckBox) {
    // Solves V = (height - 600) / 7305 for 1.5, giving 11557.5. The width stays at the reference,
    // so H is 1 and a height scaled by the wrong factor would be noticed.
    const double height = 600 + 7305 * 1.5;  // V = 1.5
    // Checked gives 1800 x 1.5 = 2700, room for the four boxes in the frame; unchecked gives 1000
    // x 1.5 = 1500.
    EXPECT_DOUBLE_EQ(
        LayOutMainWindow(10905, height, CheckValue::Checked, false).Control("frmArguments").Height,
        1800 * 1.5);
    EXPECT_DOUBLE_EQ(
        LayOutMainWindow(10905, height, CheckValue::Unchecked, false).Control("frmArguments").Height,
        1000 * 1.5);
    // The grayed state has no height of its own: KeepsHeight tells the window to leave the frame
    // as tall as it is.
    EXPECT_TRUE(
        LayOutMainWindow(10905, height, CheckValue::Grayed, false).Control("frmArguments").KeepsHeight);
    EXPECT_FALSE(
        LayOutMainWindow(10905, height, CheckValue::Checked, false).Control("frmArguments").KeepsHeight);
    // A click on the box makes the checked frame reach down to the diagnostics box.
    EXPECT_DOUBLE_EQ(ArgumentsFrameHeightAfterClick(height, true), 2415 * 1.5);
    // Unchecking by a click gives the same 1500 as the layout rule, so the two agree here. For a
    // checked box they differ: 2415 x 1.5 = 3622.5 against 2700.
    EXPECT_DOUBLE_EQ(ArgumentsFrameHeightAfterClick(height, false), 1000 * 1.5);
}

TEST(LayOutMainWindow, AMinimizedWindowGivesSizesTheWindowSkips) {
    // With no height V is -600 / 7305, about -0.082, which makes sizes negative: cmdRank comes to
    // about -120 and the viewer height to -200. The layout passes these on rather than clamping
    // them, so the window has to skip them.
    const MainWindowLayout layout = LayOutMainWindow(0, 0, CheckValue::Checked, false);
    EXPECT_LT(layout.Control("cmdRank").Height, 0);
    // M takes the negative V, which is below the 0.85 that the buttons need.
    EXPECT_FALSE(layout.WhatIsItButtonsVisible);
    EXPECT_LT(layout.ViewerHeight, 0);
}

}  // namespace
}  // namespace kestov
