// The main window's controls at work: Compute ranking to "I'm done." and its three result files,
// viewing them, the algorithm options and what they show and hide, the argumentation frame, the
// "What is it?" boxes, the layout on resize, the keyboard's default button and the option menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "help/Manuals.h"
#include "help/qt/frmAboutKestov.h"
#include "mainwindow/AlgorithmChoice.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/qt/Form1TestSupport.h"
#include "platform/FileChannels.h"
#include "ranking/APrioriRankings.h"
#include "results/qt/frmHTMLOptions.h"
#include "results/qt/frmPrinting.h"

namespace kestov {
namespace {

using testing::Form1Fixture;

// A window started on a copy of a two-form input file whose ranking succeeds.
struct RankingFixture {
    // F receives the quoted path before the file is there; the body then copies the file and calls
    // Form_Load, in that order, so the window finds its input when it loads. Working on a copy
    // also keeps the output folder, which is made beside the input, out of the fixtures.
    RankingFixture() : Input(Data.Path() + "TwoForms.txt"), F("\"" + Data.Path() + "TwoForms.txt\"") {
        std::filesystem::copy_file(std::string(KESTOV_FIXTURES) + "/mainwindow/TwoForms.txt", Input);
        F.Window->Form_Load();
    }
    // Builds the path of a result in the folder made beside the input:
    // Output("ResultsForTwoForms.htm") is the temporary folder followed by
    // "FilesForTwoForms/ResultsForTwoForms.htm". Data.Path() has to end in a separator, as nothing
    // is put between the two.
    std::string Output(const std::string& name) const { return Data.Path() + "FilesForTwoForms/" + name; }
    // Declared first because members are initialized in this order and both Input and F use its
    // path. They are destroyed in reverse, so the window is gone before the folder object is.
    testing::TemporaryFolder Data;
    std::string Input;
    Form1Fixture F;
};

TEST(Form1Rank, ComputeRankingIsDoneAndWritesTheThreeResultFiles) {
    RankingFixture r;
    Form1& w = *r.F.Window;
    // Confirms that the window took up the copied file. Had it fallen back on another input, the
    // checks of the output files would fail with a less telling message.
    ASSERT_EQ(w.cmdRank->text(), "Rank TwoForms.txt");
    w.chkArguerOn->setChecked(false);  // no ranking arguments: no Hasse diagram to wait for
    w.cmdRank->click();
    EXPECT_EQ(w.lblProgressWindow->text(), "I'm done.");
    EXPECT_TRUE(FileExists(r.Output("TwoFormsDraftOutput.txt")));
    EXPECT_TRUE(FileExists(r.Output("TwoFormsQualityOutput.txt")));
    EXPECT_TRUE(FileExists(r.Output("ResultsForTwoForms.htm")));
    // That a file exists does not show that a ranking was written to it, so its text is searched.
    // No algorithm is clicked here: the window is built with Maximum Entropy marked, yet
    // constraint demotion is expected by the time of this run.
    EXPECT_NE(testing::ReadBytes(r.Output("TwoFormsDraftOutput.txt")).find("Recursive Constraint Demotion"),
              std::string::npos);
    EXPECT_TRUE(w.cmdRank->isEnabled());
    EXPECT_TRUE(w.cmdFacType->isEnabled());
    // A finished ranking moves the default-button role to View Results and makes its caption bold
    // at 10 points, scaled by Points().
    EXPECT_EQ(w.DefaultButton(), w.cmdViewResults);
    EXPECT_TRUE(w.cmdViewResults->font().bold());
    EXPECT_DOUBLE_EQ(w.cmdViewResults->font().pointSizeF(), w.Points(10));
    EXPECT_TRUE(r.F.State().ResultsProduced);
    EXPECT_FALSE(r.F.State().RunInProgress);
    // Each file number used during the run must have been closed again, or a later run or viewer
    // would meet files still open.
    EXPECT_TRUE(r.F.State().Files().OpenNumbers().empty());
    EXPECT_TRUE(r.F.Script.Boxes.empty());
    EXPECT_TRUE(w.mnuReload->isVisible());
    EXPECT_EQ(w.mnuReload->text(), "Reload TwoForms.txt");
}

TEST(Form1FacType, ComputeFactorialTypologyIsDone) {
    RankingFixture r;
    Form1& w = *r.F.Window;
    ASSERT_EQ(w.cmdFacType->text(), "Factorial typology for TwoForms.txt");
    w.cmdFacType->click();
    EXPECT_EQ(w.lblProgressWindow->text(), "I'm done.");
    EXPECT_TRUE(FileExists(r.Output("TwoFormsDraftOutput.txt")));
    EXPECT_TRUE(FileExists(r.Output("ResultsForTwoForms.htm")));
    EXPECT_TRUE(w.cmdRank->isEnabled());
    EXPECT_TRUE(w.cmdFacType->isEnabled());
    // The bold caption and the default role are separate: a typology run gives View Results the
    // first but not the second, where a ranking gives it both.
    EXPECT_TRUE(w.cmdViewResults->font().bold());
    EXPECT_EQ(w.DefaultButton(), w.cmdRank);  // a typology run does not take the default-button role
    EXPECT_TRUE(r.F.State().ResultsProduced);
    EXPECT_FALSE(r.F.State().RunInProgress);
    EXPECT_TRUE(r.F.State().Files().OpenNumbers().empty());
    EXPECT_TRUE(r.F.Script.Boxes.empty());
}

TEST(Form1Rank, ReturnPressesTheDefaultButton) {
    RankingFixture r;
    Form1& w = *r.F.Window;
    w.chkArguerOn->setChecked(false);
    // The key press is sent straight to the window, so the focus plays no part. sendEvent returns
    // after the event is handled, which means the ranking is finished by the next line, and it
    // does not take ownership, so the same event can be sent again.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    EXPECT_EQ(w.lblProgressWindow->text(), "I'm done.");
    // View Results is now the default button: Return shows the results inside the window.
    r.F.State().ViewerChoice = "InternalViewer";
    QApplication::sendEvent(&w, &enter);
    // isHidden() tells whether the widget itself has been hidden, so the check works even if the
    // window is not on screen.
    EXPECT_FALSE(w.txtViewOutput->isHidden());
}

TEST(Form1View, TheInternalViewerAndTheWayBack) {
    RankingFixture r;
    Form1& w = *r.F.Window;
    w.chkArguerOn->setChecked(false);
    // The handler is called directly, to have results ready for the viewer without going through
    // the button.
    w.cmdRank_Click();
    w.mnuViewHere->trigger();
    EXPECT_EQ(r.F.State().ViewerChoice, "InternalViewer");
    EXPECT_FALSE(w.txtViewOutput->isHidden());
    EXPECT_NE(w.txtViewOutput->toPlainText().indexOf("Recursive Constraint Demotion"), -1);
    EXPECT_TRUE(w.mnuReturnToMainMenu->isVisible());
    // The list type is spelled out because the members are pointers to different widget classes,
    // from which the compiler could not deduce one element type.
    for (QWidget* hidden : std::initializer_list<QWidget*>{w.frmArguments, w.Frame2, w.Frame3, w.cmdRank,
                                                           w.cmdFacType, w.chkDiagnosticTableaux})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(w.cmdViewResults->isHidden());
    EXPECT_FALSE(w.cmdExit->isHidden());
    // The ranking had left this button bold at 10 points. Opening the viewer takes the emphasis
    // away again: 8 points, not bold.
    EXPECT_DOUBLE_EQ(w.cmdViewResults->font().pointSizeF(), w.Points(8));
    EXPECT_FALSE(w.cmdViewResults->font().bold());

    w.mnuReturnToMainMenu->trigger();
    EXPECT_TRUE(w.txtViewOutput->isHidden());
    EXPECT_FALSE(w.mnuReturnToMainMenu->isVisible());
    // The size is kept in whole pixels, so converting it back to twips may not give the exact
    // figure. At 96 dots per inch a pixel is 1440 / 96 = 15 twips, which is the tolerance used
    // here.
    EXPECT_NEAR(w.WindowWidthTwips(), ReferenceWindowWidth, 15);
    EXPECT_NEAR(w.WindowHeightTwips(), ReferenceWindowHeight, 15);
    for (QWidget* shown :
         std::initializer_list<QWidget*>{w.frmArguments, w.Frame2, w.Frame3, w.cmdRank, w.cmdFacType,
                                         w.chkDiagnosticTableaux, w.cmdIdentifyCD})
        EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
}

TEST(Form1View, ShowHowRankingWasDoneShowsTheLog) {
    RankingFixture r;
    Form1& w = *r.F.Window;
    w.chkArguerOn->setChecked(false);
    w.cmdRank_Click();
    // The log is written by the ranking, so its absence would make the viewer checks below
    // meaningless; the test stops here in that case.
    ASSERT_TRUE(FileExists(r.Output("HowIRankedTwoForms.txt")));
    w.mnuShowHowRankingWasDone->trigger();
    EXPECT_FALSE(w.txtViewOutput->isHidden());
    EXPECT_EQ(w.txtViewOutput->toPlainText().toStdString().empty(), false);
}

TEST(Form1View, WebPageAndWordProcessorGetThePathAsOneArgument) {
    RankingFixture r;
    Form1& w = *r.F.Window;
    w.chkArguerOn->setChecked(false);
    w.cmdRank_Click();
    w.mnuViewAsWebPage->trigger();
    ASSERT_FALSE(r.F.Launch.Starts.empty());
    EXPECT_EQ(r.F.Launch.Starts.back().Program, "xdg-open");
    // Comparing the whole vector requires the path to be one single element, neither split at a
    // space nor accompanied by further arguments.
    EXPECT_EQ(r.F.Launch.Starts.back().Arguments,
              std::vector<std::string>{r.Output("ResultsForTwoForms.htm")});
    const std::string writer = r.Data.Path() + "writer";
    testing::WriteBytes(writer, "");
    r.F.State().WordProcessorLocation = writer;
    w.mnuViewCuston->trigger();
    // The earlier start of the web page is still in the record, so back() is used to look at the
    // latest one.
    EXPECT_EQ(r.F.Launch.Starts.back().Program, writer);
    EXPECT_EQ(r.F.Launch.Starts.back().Arguments,
              std::vector<std::string>{r.Output("TwoFormsDraftOutput.txt")});
    EXPECT_EQ(r.F.State().ViewerChoice, "User specified");
}

// Each algorithm option: the state's live value, the BCD menu item, and the re-reading of the input.
TEST(Form1Algorithm, EachOptionShowsAndHidesWhatItShould) {
    Form1Fixture f;
    f.Window->Form_Load();
    Form1& w = *f.Window;
    struct Step {
        QRadioButton* option;
        AlgorithmOption expected;
        // Whether the BCD item is expected to show after this step, which for some options depends
        // on the step before it.
        bool specificBCDVisible;
    } steps[] = {
        {w.optCDZentorOlbrin, AlgorithmOption::CDZentorOlbrin, true},
        {w.optMaximumEntropy, AlgorithmOption::MaximumEntropy, true},  // Maximum Entropy leaves it as it is
        {w.optConstraintDemotion, AlgorithmOption::ConstraintDemotion, false},
        {w.optCDZentorOlbrin, AlgorithmOption::CDZentorOlbrin, true},
        {w.optFaithfulnessLow, AlgorithmOption::FaithfulnessLow, false},
        {w.optCDZentorOlbrin, AlgorithmOption::CDZentorOlbrin, true},
        {w.optNoisyHarmonicGrammar, AlgorithmOption::NoisyHarmonicGrammar, true},
        {w.optGLA, AlgorithmOption::GLA, false},
    };
    // The order of the steps matters, as each starts from what the last one left. Biased
    // Constraint Demotion shows the item; Maximum Entropy and Noisy Harmonic Grammar leave it
    // showing. It is chosen again before Low Faithfulness, so that this option has something to
    // hide and does not pass merely because the item was hidden already.
    for (const Step& step : steps) {
        step.option->click();
        EXPECT_EQ(SelectedAlgorithm(f.State().Options), step.expected)
            << step.option->objectName().toStdString();
        EXPECT_EQ(w.mnuSpecificBCD->isVisible(), step.specificBCDVisible)
            << step.option->objectName().toStdString();
    }
    // Between a strict ranker and a learner the winners change: the input is read again.
    w.optConstraintDemotion->click();
    // Set by hand to stand for an input already read. Going from Constraint Demotion to Low
    // Faithfulness must keep it, both being strict rankers; going on to Maximum Entropy must clear
    // it.
    f.State().File.InputFileDigested = true;
    w.optFaithfulnessLow->click();
    EXPECT_TRUE(f.State().File.InputFileDigested);
    w.optMaximumEntropy->click();
    EXPECT_FALSE(f.State().File.InputFileDigested);
}

TEST(Form1Algorithm, SettingsFromCodeRunTheHandlersMenuMarksDoNot) {
    Form1Fixture f;
    Form1& w = *f.Window;
    f.State().Options.optCDZentorOlbrin = true;
    // The state is written first and the control is then brought into line with it. The menu item
    // that appears below shows that the option's handler ran, and the Maximum Entropy setting,
    // which the test never clears itself, must be off as well.
    w.SetOption("optCDZentorOlbrin", true);
    EXPECT_TRUE(w.optCDZentorOlbrin->isChecked());
    EXPECT_TRUE(w.mnuSpecificBCD->isVisible());
    EXPECT_FALSE(f.State().Options.optMaximumEntropy);
    f.State().Options.chkArguerOn = false;
    w.SetOption("chkArguerOn", false);
    EXPECT_TRUE(w.chkMiniTableaux->isHidden());
    // A check mark from the core: the mark and the state change, the handler does not run.
    w.SetMenuChecked("mnuIncludeRankingInFTResults", true);
    // Both marks are set so that clearing the rankings mark next has something it could wrongly
    // take along. Choosing the item by hand would clear the tableaux mark too.
    w.SetMenuChecked("mnuIncludeTableaux", true);
    w.SetMenuChecked("mnuIncludeRankingInFTResults", false);
    EXPECT_TRUE(w.mnuIncludeTableaux->isChecked());  // the rankings item's handler would have cleared it
    EXPECT_FALSE(f.State().Options.mnuIncludeRankingInFTResults);
    w.SetCaption("cmdRank", "Rank X.txt");
    EXPECT_EQ(w.cmdRank->text(), "Rank X.txt");
    // The window's own name is accepted beside those of its controls, and then the caption goes to
    // the title bar.
    w.SetCaption("Form1", "Kestov 2.5 - /x/X.txt");
    EXPECT_EQ(w.windowTitle(), "Kestov 2.5 - /x/X.txt");
}

TEST(Form1Arguments, TheFrameFollowsIncludeRankingArguments) {
    Form1Fixture f;
    f.Window->Form_Load();
    Form1& w = *f.Window;
    const TwipScale scale = w.Scale();
    w.chkArguerOn->click();  // off
    EXPECT_FALSE(f.State().Options.chkArguerOn);
    for (QCheckBox* box : {w.chkDetailedArguments, w.chkMiniTableaux, w.chkMostInformativeBasis})
        EXPECT_TRUE(box->isHidden());
    // A click sets the height by its own rule, worked out from the present window height and the
    // new mark. The layout's rule comes in at the next resize, so the two are checked apart, the
    // latter against 1800 twips at the end.
    EXPECT_EQ(w.frmArguments->height(),
              scale.PixelsY(ArgumentsFrameHeightAfterClick(w.WindowHeightTwips(), false)));
    w.chkArguerOn->click();  // on
    for (QCheckBox* box : {w.chkDetailedArguments, w.chkMiniTableaux, w.chkMostInformativeBasis})
        EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(w.frmArguments->height(),
              scale.PixelsY(ArgumentsFrameHeightAfterClick(w.WindowHeightTwips(), true)));
    // The next resize gives the layout rule's height for a checked box.
    w.SetWindowSizeTwips(ReferenceWindowWidth, ReferenceWindowHeight);
    EXPECT_EQ(w.frmArguments->height(), scale.PixelsY(1800));
}

TEST(Form1WhatIsIt, EachButtonExplainsAndYesOpensTheReference) {
    Form1Fixture f;
    f.Window->Form_Load();
    Form1& w = *f.Window;
    struct Button {
        QPushButton* button;
        AlgorithmOption option;
    } buttons[] = {
        {w.cmdIdentifyCD, AlgorithmOption::ConstraintDemotion},
        {w.cmdIdentifyGLA, AlgorithmOption::GLA},
        {w.cmdIdentifyLFCD, AlgorithmOption::FaithfulnessLow},
        {w.cmdIdentifyBCD, AlgorithmOption::CDZentorOlbrin},
        {w.cmdIdentifyMaximumEntropy, AlgorithmOption::MaximumEntropy},
        {w.cmdIdentifyNHG, AlgorithmOption::NoisyHarmonicGrammar},
    };
    // Each button is pressed twice. The first answer is No, so the box must appear with its
    // explanation and nothing may start; the second is Yes, so the one start recorded must come
    // from that answer. Clearing both records at the top keeps the buttons from counting each
    // other's boxes and starts.
    for (const Button& b : buttons) {
        f.Script.Boxes.clear();
        f.Launch.Starts.clear();
        f.Script.Answers.push_back(MsgBoxResult::No);
        b.button->click();
        ASSERT_EQ(f.Script.Boxes.size(), 1u);
        EXPECT_EQ(f.Script.Boxes[0].Text, AlgorithmExplanation(b.option));
        EXPECT_EQ(f.Script.Boxes[0].Icon, MsgBoxIcon::Information);
        EXPECT_EQ(f.Script.Boxes[0].Buttons, MsgBoxButtons::YesNo);
        EXPECT_TRUE(f.Launch.Starts.empty());
        f.Script.Answers.push_back(MsgBoxResult::Yes);
        b.button->click();
        ASSERT_EQ(f.Launch.Starts.size(), 1u);
        EXPECT_EQ(f.Launch.Starts[0].Program, "xdg-open");
        EXPECT_EQ(f.Launch.Starts[0].Arguments,
                  std::vector<std::string>{AlgorithmReferenceAddress(b.option)});
    }
}

TEST(Form1Layout, TheWindowFollowsTheRuleOnResize) {
    Form1Fixture f;
    f.Window->Form_Load();
    Form1& w = *f.Window;
    const TwipScale s = w.Scale();
    w.SetWindowSizeTwips(ReferenceWindowWidth, ReferenceWindowHeight);
    // Position and size are converted from twips one by one, as the layout is expected to do. At
    // 15 twips to the pixel, 360, 360, 3735 and 1455 come to 24, 24, 249 and 97 pixels.
    EXPECT_EQ(w.cmdRank->geometry(), QRect(s.PixelsX(360), s.PixelsY(360), s.PixelsX(3735), s.PixelsY(1455)));
    EXPECT_EQ(w.optGLA->parentWidget(), w.Frame3);
    // The option is a child of Frame3, so its position is measured from the frame's corner and not
    // from the window's.
    EXPECT_EQ(w.optGLA->geometry().topLeft(), QPoint(s.PixelsX(120), s.PixelsY(720)));
    EXPECT_EQ(w.Frame3->title(), "Choose Ranking Algorithm");
    EXPECT_EQ(w.optFaithfulnessLow->text(), "Low Faithfulness CD");
    EXPECT_DOUBLE_EQ(w.lblProgressWindow->font().pointSizeF(), w.Points(12));
    EXPECT_FALSE(w.cmdIdentifyCD->isHidden());

    // A small window: short captions, no "What is it?" buttons.
    w.HighlightViewResults(true);
    // Just the width shrinks while the height stays at its reference value, so a narrow window is
    // enough to bring the short captions.
    w.SetWindowSizeTwips(0.8 * ReferenceWindowWidth, ReferenceWindowHeight);
    EXPECT_EQ(w.optConstraintDemotion->text(), "CD");
    EXPECT_EQ(w.chkDiagnosticTableaux->text(), "Diagnostics");
    EXPECT_EQ(w.Frame2->title(), "Crowded tableaux");
    EXPECT_TRUE(w.cmdIdentifyCD->isHidden());
    EXPECT_EQ(w.DefaultButton(), w.cmdRank);  // every resize gives the role back to Compute ranking
    // A tiny window is laid out without complaint.
    w.SetWindowSizeTwips(30, 30);
    EXPECT_TRUE(f.Script.Boxes.empty());
}

// The fixed label keeps its place where the window holds it, and stays in sight where it does not.
TEST(Form1Layout, TheFixedLabelKeepsItsPlaceAndStaysInSight) {
    Form1Fixture f;
    f.Window->Form_Load();
    Form1& w = *f.Window;
    const TwipScale s = w.Scale();
    w.SetWindowSizeTwips(StoredWindowWidth, StoredWindowHeight);
    // At this size the label stands at its fixed place. It runs from 240 to 240 + 10455 = 10695
    // twips, and once the window is narrower than that it has to give way.
    EXPECT_EQ(w.Label2->geometry(), QRect(s.PixelsX(240), s.PixelsY(5520), s.PixelsX(10455), s.PixelsY(495)));
    // Narrower than the label: it ends at the window's right edge.
    w.SetWindowSizeTwips(0.65 * ReferenceWindowWidth, StoredWindowHeight);
    EXPECT_EQ(w.Label2->x(), s.PixelsX(240));
    // QRect::right() is the last pixel inside the rectangle, left + width - 1, so 1 is added to
    // get the edge that is compared with the window's width. The left edge has not moved, which
    // means the label became narrower.
    EXPECT_EQ(w.Label2->geometry().right() + 1, w.width());
    // Shorter: View Results moves up, and the label's line stands just above it.
    w.SetWindowSizeTwips(StoredWindowWidth, 0.8 * StoredWindowHeight);
    // What must fit above the button is one line of text, so the font's height is used here and
    // not the label's own height.
    EXPECT_EQ(w.Label2->y() + w.Label2->fontMetrics().height(), w.cmdViewResults->y());
}

TEST(Form1Menus, FactorialTypologyItemsMoveTogether) {
    Form1Fixture f;
    Form1& w = *f.Window;
    // Tableaux need the rankings, so choosing them marks both items. Turning the tableaux off
    // again leaves the rankings on.
    w.mnuIncludeTableaux->trigger();
    EXPECT_TRUE(w.mnuIncludeTableaux->isChecked());
    EXPECT_TRUE(w.mnuIncludeRankingInFTResults->isChecked());
    w.mnuIncludeTableaux->trigger();
    EXPECT_TRUE(w.mnuIncludeRankingInFTResults->isChecked());
    // The tableaux are turned on once more so that turning off the rankings has a mark to take
    // with it; both must end up off, in the state as well.
    w.mnuIncludeTableaux->trigger();
    w.mnuIncludeRankingInFTResults->trigger();
    EXPECT_FALSE(w.mnuIncludeRankingInFTResults->isChecked());
    EXPECT_FALSE(w.mnuIncludeTableaux->isChecked());
    EXPECT_FALSE(f.State().Options.mnuIncludeTableaux);
    // The separator follows whichever file item was set last.
    w.mnuFTSumFile->trigger();
    // The compact file is turned on and off again after the summary file was turned on. The
    // summary's view item therefore stays and the other one goes, while the separator follows the
    // last change and is hidden although one view item remains below it.
    w.mnuCompactFTFile->trigger();
    w.mnuCompactFTFile->trigger();
    EXPECT_TRUE(w.mnuViewCompactFactorialTypologySummaryFile->isVisible());
    EXPECT_FALSE(w.mnuViewCompactFileCollapsingNeutralizedOutputs->isVisible());
    EXPECT_FALSE(w.mnuSepFacType->isVisible());
}

TEST(Form1Menus, SmallCapsSetsAndClearsTheTags) {
    Form1Fixture f;
    Form1& w = *f.Window;
    w.mnuSmallCaps->trigger();
    // The literal holds a single backslash followed by the letters. The two tags are set as a pair
    // and emptied as a pair.
    EXPECT_EQ(f.State().SmallCapsTag1, "\\cs");
    EXPECT_EQ(f.State().SmallCapsTag2, "\\ce");
    w.mnuSmallCaps->trigger();
    EXPECT_EQ(f.State().SmallCapsTag1, "");
    EXPECT_EQ(f.State().SmallCapsTag2, "");
}

// "Use strata obtained in ranking to construct a priori ranking file": each choice turns the check
// mark over, and the setting with it; a newly chosen input file starts with it off.
TEST(Form1Menus, StrataForAPrioriRankingsTurnOverWithTheirCheckMark) {
    Form1Fixture f;
    Form1& w = *f.Window;
    QAction* item = w.mnuSaveAPrioriRankings;
    ASSERT_TRUE(item->isCheckable());
    // Three choices leave the setting on, so that the call after the loop has something to turn
    // off.
    for (bool expected : {true, false, true}) {
        item->trigger();
        EXPECT_EQ(expected, item->isChecked());
        EXPECT_EQ(expected, f.State().UseStrataForAPrioriRankingFile);
    }
    // This call is given just the state, not the menu item, yet the mark must follow: the setting
    // and its check mark may not drift apart when the change comes from code.
    ForgetStrataForAPrioriRankingFile(f.State());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(f.State().UseStrataForAPrioriRankingFile);
}

TEST(Form1Menus, APrioriRankingsNeedTheirFile) {
    RankingFixture r;
    Form1& w = *r.F.Window;
    r.F.Script.Answers.push_back(MsgBoxResult::OK);
    // The file does not exist yet, so the choice must be refused with an explanation and the check
    // mark left off, although choosing a checkable item would by itself turn it on.
    w.mnuConstrainAlgorithmsByAPrioriRankings->trigger();
    ASSERT_EQ(r.F.Script.Boxes.size(), 1u);
    EXPECT_EQ(r.F.Script.Boxes[0].Text,
              "I can't use a priori rankings until you make a file that specifies them.  You can do this by "
              "selecting "
              "\"Make a file for a priori rankings\" from the \"A priori rankings\" menu.");
    EXPECT_FALSE(w.mnuConstrainAlgorithmsByAPrioriRankings->isChecked());
    // The output folder has to be there before the file can be written into it, since writing a
    // file does not create its folder.
    CreateAFolderForOutputFiles(r.F.State().File, w, "help");
    // A single header line is enough here: the setting can then be turned on. The contents are not
    // put to use, as no ranking is run.
    testing::WriteBytes(APrioriRankingsFilePath(r.F.State()), "\tNoCoda\tMax\r\n");
    w.mnuConstrainAlgorithmsByAPrioriRankings->trigger();
    EXPECT_TRUE(w.mnuConstrainAlgorithmsByAPrioriRankings->isChecked());
    EXPECT_TRUE(r.F.State().Options.mnuConstrainAlgorithmsByAPrioriRankings);
    EXPECT_EQ(w.lblProgressWindow->text(), "A priori rankings in effect");
    w.mnuConstrainAlgorithmsByAPrioriRankings->trigger();
    EXPECT_FALSE(w.mnuConstrainAlgorithmsByAPrioriRankings->isChecked());
    // The record was never cleared, so a count of one means that turning the setting on and off
    // with the file in place raised no further box.
    EXPECT_EQ(r.F.Script.Boxes.size(), 1u);
}

TEST(Form1Menus, OpenRecentMakesTheEntryCurrent) {
    Form1Fixture f;
    std::filesystem::create_directories(f.WorkingFolder());
    // The list has to be in the working folder before Form_Load, which fills the menu from it.
    testing::WriteBytes(f.WorkingFolder() + "/KestovRecentlyOpenedFiles.txt", "/a/One.txt\r\n/b/Two.txt\r\n");
    f.Window->Form_Load();
    Form1& w = *f.Window;
    // The entries are numbered from 1, so the index matches the digit in the caption; the & makes
    // that digit the accelerator. The list has two paths, which leaves the third entry without a
    // caption.
    EXPECT_EQ(w.mnuOpenRecentItem[2]->text(), "&2 /b/Two.txt");
    EXPECT_EQ(w.mnuOpenRecentItem[3]->text(), "");
    w.mnuOpenRecentItem[2]->trigger();
    EXPECT_EQ(f.State().File.FullPath(), "/b/Two.txt");
    EXPECT_EQ(w.cmdRank->text(), "Rank Two.txt");
    EXPECT_EQ(w.windowTitle(), "Kestov 2.5 - /b/Two.txt");
    // Choosing an entry moves it to the head of the list, so the file that was second is now
    // first.
    EXPECT_EQ(w.mnuOpenRecentItem[1]->text(), "&1 /b/Two.txt");
}

TEST(Form1Menus, RestoreDefaultSettingsAppliesThemToTheControlsAndStartsAgain) {
    Form1Fixture f;
    f.Window->Form_Load();
    Form1& w = *f.Window;
    // Two settings are moved away from their defaults first, so that both the refusal and the
    // restoring can be seen.
    w.optGLA->click();
    w.chkDiagnosticTableaux->click();
    EXPECT_FALSE(f.State().Options.chkDiagnosticTableaux);
    f.Script.Answers.push_back(MsgBoxResult::No);
    w.mnuRestoreDefaultSettings->trigger();
    EXPECT_TRUE(w.optGLA->isChecked());  // declined: nothing changes
    f.Script.Answers.push_back(MsgBoxResult::Yes);
    w.mnuRestoreDefaultSettings->trigger();
    EXPECT_EQ(f.Script.Boxes.back().Text, "Are you sure you want to restore default settings?");
    // The defaults select Constraint Demotion, which is not the option marked when the window is
    // built. Controls and state are both checked, as restoring has to change them together.
    EXPECT_TRUE(w.optConstraintDemotion->isChecked());
    EXPECT_TRUE(f.State().Options.optConstraintDemotion);
    EXPECT_FALSE(f.State().Options.optGLA);
    EXPECT_TRUE(w.chkDiagnosticTableaux->isChecked());
    EXPECT_TRUE(f.State().Options.chkDiagnosticTableaux);
    EXPECT_EQ(w.cmdRank->text(), "Rank TinyIllustrativeFile.txt");
}

TEST(Form1Menus, TheItemsOfTheOtherWindowsOpenThem) {
    Form1Fixture f;
    f.Window->Form_Load();
    Form1& w = *f.Window;
    w.mnuAboutKestov->trigger();
    // The pointer is checked before it is used, so a window that failed to open ends the test and
    // does not crash it.
    ASSERT_NE(frmAboutKestov::Instance(), nullptr);
    EXPECT_TRUE(frmAboutKestov::Instance()->isVisible());
    w.mnuHTMLOptions->trigger();
    ASSERT_NE(frmHTMLOptions::Instance(), nullptr);
    EXPECT_TRUE(frmHTMLOptions::Instance()->isVisible());
    w.mnuDraftPrint->trigger();
    ASSERT_NE(frmPrinting::Instance(), nullptr);
    EXPECT_TRUE(frmPrinting::Instance()->isVisible());
    // The PDF manual goes to the program the desktop associates with it.
    testing::WriteBytes(PDFManualPath(), "%PDF");
    w.mnuOpenHelpAsPDF->trigger();
    ASSERT_FALSE(f.Launch.Starts.empty());
    EXPECT_EQ(f.Launch.Starts.back().Program, "xdg-open");
    EXPECT_EQ(f.Launch.Starts.back().Arguments, std::vector<std::string>{PDFManualPath()});
    // These windows are reached through their Instance() functions and not through the fixture, so
    // they are closed here to keep them from staying open after the test. The casts give the list
    // a single element type.
    for (QWidget* window :
         {static_cast<QWidget*>(frmAboutKestov::Instance()),
          static_cast<QWidget*>(frmHTMLOptions::Instance()), static_cast<QWidget*>(frmPrinting::Instance())})
        window->close();
}

TEST(Form1Menus, TheHasseItemGivesTheButtonsBackButNotDuringARun) {
    Form1Fixture f;
    f.Window->Form_Load();
    Form1& w = *f.Window;
    f.Script.AnswerAll = true;  // whatever the Hasse menu has to say about a missing picture
    // The buttons are disabled by hand, as they would be during a run. The same menu item is then
    // chosen twice with RunInProgress as the sole difference: while it is true the buttons stay
    // disabled, and once it is false they come back.
    w.EnableComputeButtons(false);
    f.State().RunInProgress = true;
    w.mnuViewHasseDiagramII->trigger();
    EXPECT_FALSE(w.cmdRank->isEnabled());
    f.State().RunInProgress = false;
    w.mnuViewHasseDiagramII->trigger();
    EXPECT_TRUE(w.cmdRank->isEnabled());
    EXPECT_TRUE(w.cmdFacType->isEnabled());
}

TEST(Form1View, ViewResultsDuringARunLeavesTheButtonsAndTheRunsFilesAlone) {
    RankingFixture r;
    Form1& w = *r.F.Window;
    w.chkArguerOn->setChecked(false);
    // A complete ranking comes first, so that there are results to view while the pretended run is
    // under way.
    w.cmdRank_Click();
    r.F.State().ViewerChoice = "InternalViewer";
    // A run under way (yielding to the event loop) with its draft output file open for writing.
    w.EnableComputeButtons(false);
    r.F.State().RunInProgress = true;
    // Opened through the state's own file table, as the files of a run are, so that code closing
    // leftover files would find it there.
    r.F.State().Files().OpenForOutput(7, r.Data.Path() + "being written.txt", "Rank");
    w.cmdViewResults->click();
    EXPECT_FALSE(w.txtViewOutput->isHidden());
    EXPECT_FALSE(w.cmdRank->isEnabled());
    // Viewing must not close file 7 now, since the run would still be writing to it.
    EXPECT_TRUE(r.F.State().Files().IsOpen(7));
    r.F.State().RunInProgress = false;
    // The viewer is left before View Results is pressed again, so that the second press opens it
    // afresh with the run over.
    w.mnuReturnToMainMenu->trigger();
    w.cmdViewResults->click();
    EXPECT_TRUE(w.cmdRank->isEnabled());
    EXPECT_FALSE(r.F.State().Files().IsOpen(7));  // the run has ended: its leftover file is closed
}

}  // namespace
}  // namespace kestov
