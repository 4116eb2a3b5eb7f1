// The gradual learners' run header, results section, side files and progress display, on small
// fixtures with the learned values set directly.
#include <gtest/gtest.h>

#include "learners/ConstraintOrder.h"
#include "learners/gradual/GradualReportsTestSupport.h"
#include "learners/gradual/LearnerPreparation.h"
#include "learners/gradual/LearnerProgressDisplay.h"
#include "learners/gradual/LearnerResults.h"

namespace kestov::testing::gradualreports {
namespace {

// These tests put learned values straight into a learner, call the header, results or progress
// functions, and compare the text they produce. The sorted lists, which are both results sections
// and the GLA progress display, take their order from the values, while the side files and the
// weights display keep constraint order. Result files have to be opened before a header or results
// section is printed, and the tabbed output file stays open afterwards for later rows. Full names
// and abbreviations differ throughout this list, so each expected text shows which of the two is
// used.
const std::vector<NamedConstraint> FourConstraints = {
    {"*Coda", "*C"}, {"Max(C)", "Max"}, {"Onset", "Ons"}, {"Dep(V)", "Dep-V"}};

class LearnerResultsTest : public GradualReportsTest {};

TEST_F(LearnerResultsTest, GLAHeaderReachesAllThreeFiles) {
    GradualLearner& l = MakeWithConstraints(LearnerKind::GLA, FourConstraints);
    OpenResultFilesFor(l);
    PrintAHeader(State(), l, "Gradual Learning Algorithm");
    // The draft header ends with an empty line for this learner; the one for Noisy Harmonic
    // Grammar does not.
    EXPECT_EQ(Draft(), CrLf({"Result of Applying Gradual Learning Algorithm to Coda.txt", "",
                             "1-17-2017, 2:05 p.m.", "", "Kestov 2.5, release date 1/17/2017", ""}));
    EXPECT_EQ(Quality(), CrLf({"\\ti\\ftResult of Applying Gradual Learning Algorithm to Coda.txt", "",
                               "\\cn1-17-2017, 2:05 p.m.", "", "\\cnKestov 2.5, release date 1/17/2017", "",
                               "\\hrGLA Results for Coda.txt\t1-17-2017\t\\pn"}));
    // The HTML header puts its paragraph marks at the start of the lines, so it needs no empty
    // lines between them.
    EXPECT_EQ(Html(), CrLf({"<b><big>Result of Applying Gradual Learning Algorithm to Coda.txt</big></b><p>",
                            "<p><p>1-17-2017, 2:05 p.m.", "<p><p>Kestov 2.5, release date 1/17/2017"}));
}

TEST_F(LearnerResultsTest, NoisyHGHeaderReachesQualityAndDraftOnly) {
    GradualLearner& l = MakeWithConstraints(LearnerKind::NoisyHarmonicGrammar, FourConstraints);
    OpenResultFilesFor(l);
    PrintAHeader(State(), l, "Noisy Harmonic Grammar");
    // The two layout codes before the title stand in the opposite order from the GLA header, so
    // the expected texts cannot be shared.
    EXPECT_EQ(Quality(), CrLf({"\\ft\\tiResult of Applying Noisy Harmonic Grammar to Coda.txt", "",
                               "\\cn1-17-2017, 2:05 p.m.", "", "\\cnKestov 2.5, release date 1/17/2017", "",
                               "\\hrNHG Results for Coda.txt\t1-17-2017\t\\pn"}));
    EXPECT_EQ(Draft(), CrLf({"Result of Applying Noisy Harmonic Grammar to Coda.txt", "",
                             "1-17-2017, 2:05 p.m.", "", "Kestov 2.5, release date 1/17/2017"}));
    // The HTML file is open but gets no header from this learner.
    EXPECT_EQ(Html(), "");
}

TEST_F(LearnerResultsTest, DescendingOrderByTheExchangeRule) {
    struct Case {
        std::vector<double> Values;
        std::vector<long> Order;
    };
    // The expected orders are those of an exchange sort that compares each position with all later
    // ones and swaps when the later value is larger. For 5, 5, 7 the first position swaps with the
    // third, giving 3, 2, 1, and the equal 5s stay reversed. A stable sort would give 3, 1, 2 and
    // change the printed order of ties. With 2, 2, 2 nothing is larger, so nothing moves.
    const Case cases[] = {{{5, 5, 7}, {3, 2, 1}},
                          {{2, 2, 2}, {1, 2, 3}},
                          {{100, 100, 1234.5678, -0.25}, {3, 2, 1, 4}},
                          {{-0.25, 0, 3}, {3, 2, 1}},
                          {{7}, {1}}};
    for (const Case& c : cases) {
        // The array counts from 1, as constraints do, so the order returned holds constraint
        // numbers that can be used as indices directly.
        Array1<double> values(static_cast<long>(c.Values.size()));
        GradualReportsTest::SetValues(values, c.Values);
        const Array1<long> order = DescendingValueOrder(values, static_cast<long>(c.Values.size()));
        std::vector<long> got;
        for (long i = 1; i <= order.UBound(); ++i) got.push_back(order(i));
        EXPECT_EQ(got, c.Order) << c.Values.size();
    }
}

// Constraint 3 passes over the two equal values 100 and reverses them; the longest abbreviation
// (Dep-V, 5) makes the draft field 7 wide.
TEST_F(LearnerResultsTest, GLAResultsSectionAndSideFiles) {
    GradualLearner& l = MakeWithConstraints(LearnerKind::GLA, FourConstraints);
    SetValues(l.RankingValue, {100, 100, 1234.5678, -0.25});
    OpenResultFilesFor(l);
    PrintGLAResults(State(), l, l.RankingValue, "Ranking Values");

    // Values are rounded to three decimals with a comma for thousands, so 1234.5678 becomes
    // 1,234.568. The names here are the full ones.
    EXPECT_EQ(Quality(), CrLf({"\\ks", "", "\\h1Ranking Values Found", "\\ts2", "\\scOnset\\ec\t1,234.568",
                               "\\scMax(C)\\ec\t100.000", "\\sc*Coda\\ec\t100.000", "\\scDep(V)\\ec\t-0.250",
                               "\\te\\ke"}));
    // The draft uses abbreviations. Values start after 10 columns, the field of 7 and three more
    // blanks: Ons is followed by seven blanks, Dep-V by five.
    EXPECT_EQ(Draft(), CrLf({"", "1. Ranking Values Found", "", "Ons       1,234.568", "Max       100.000",
                             "*C        100.000", "Dep-V     -0.250"}));
    // The first flag is false because this table has no heading row; the weights table below has
    // one and passes true.
    EXPECT_EQ(
        Html(),
        "<p><b>1. Ranking Values Found</b><p><p>\r\n" +
            HtmlTable(
                {{"Onset", "1,234.568"}, {"Max(C)", "100.000"}, {"*Coda", "100.000"}, {"Dep(V)", "-0.250"}},
                false, true));

    // The tabbed output file stays open for the grammar test's rows.
    ASSERT_GT(l.TabbedOutputFile, 0);
    ASSERT_TRUE(Files().IsOpen(static_cast<int>(l.TabbedOutputFile)));
    // The test closes the file itself, in place of the grammar test that would add its rows, so
    // that the contents can be read.
    Files().Close(static_cast<int>(l.TabbedOutputFile));
    // Side files keep constraint order and the unrounded value, 1234.5678 and not 1,234.568. The
    // number is written with a blank for the plus sign and no zero before the point, as in -.25.
    // An empty line ends this learner's tabbed list and separates it from rows added later.
    EXPECT_EQ(SideFile("TabbedOutput.txt"),
              CrLf({"*C\t 100 ", "Max\t 100 ", "Ons\t 1234.5678 ", "Dep-V\t-.25 ", ""}));
    EXPECT_EQ(SideFile("MostRecentRankingValues.txt"),
              CrLf({"*C\t 100 ", "Max\t 100 ", "Ons\t 1234.5678 ", "Dep-V\t-.25 "}));
    // The file name follows the learner, so a GLA run must not leave a weights file behind.
    EXPECT_FALSE(FileExists(Out("MostRecentWeights.txt")));
}

TEST_F(LearnerResultsTest, NoisyHGResultsSectionAndSideFiles) {
    GradualLearner& l = MakeWithConstraints(LearnerKind::NoisyHarmonicGrammar, FourConstraints);
    // The values need two swaps: 1000000 trades places with 2.5, then 2.5 with 0, which gives the
    // order 3, 1, 2, 4.
    SetValues(l.Weight, {2.5, 0, 1000000, -0.25});
    OpenResultFilesFor(l);
    PrintNHGResults(State(), l, l.Weight, "Weights");

    EXPECT_EQ(Quality(), CrLf({"\\ks", "", "\\h1Weights Found", "\\ts2", "Constraints\tWeights Found",
                               "\\scOnset\\ec\t1,000,000.000", "\\sc*Coda\\ec\t2.500",
                               "\\scMax(C)\\ec\t0.000", "\\scDep(V)\\ec\t-0.250", "\\te\\ke"}));
    // Here the value comes first, followed by the full name. It is padded to 10 characters plus
    // three blanks, so 2.500 is followed by eight blanks. The 13 characters of 1,000,000.000
    // exceed the field and are kept whole, which pushes Onset out of line.
    EXPECT_EQ(Draft(), CrLf({"", "1. Weights Found", "", "1,000,000.000   Onset", "2.500        *Coda",
                             "0.000        Max(C)", "-0.250       Dep(V)"}));
    EXPECT_EQ(Html(), "<p><b>1. Weights Found</b><p><p>\r\n" + HtmlTable({{"Constraints", "Weights Found"},
                                                                          {"Onset", "1,000,000.000"},
                                                                          {"*Coda", "2.500"},
                                                                          {"Max(C)", "0.000"},
                                                                          {"Dep(V)", "-0.250"}},
                                                                         true, true));
    ASSERT_GT(l.TabbedOutputFile, 0);
    Files().Close(static_cast<int>(l.TabbedOutputFile));
    // No empty line follows the last constraint here, unlike in the GLA file.
    EXPECT_EQ(SideFile("TabbedOutput.txt"),
              CrLf({"*C\t 2.5 ", "Max\t 0 ", "Ons\t 1000000 ", "Dep-V\t-.25 "}));
    EXPECT_EQ(SideFile("MostRecentWeights.txt"),
              CrLf({"*C\t 2.5 ", "Max\t 0 ", "Ons\t 1000000 ", "Dep-V\t-.25 "}));
}

// The most recent values file is closed once written, so the next run can read it back as its
// starting values and write it anew.
TEST_F(LearnerResultsTest, NextRunStartsFromTheMostRecentValues) {
    // Both learners go through the same round trip, since each has its own file name and its own
    // array behind Values().
    for (LearnerKind kind : {LearnerKind::GLA, LearnerKind::NoisyHarmonicGrammar}) {
        GradualLearner& l = MakeWithConstraints(kind, FourConstraints);
        SetValues(l.Values(), {12.5, -3, 88.125, 0.5});
        OpenResultFilesFor(l);
        if (kind == LearnerKind::GLA)
            PrintGLAResults(State(), l, l.RankingValue, "Ranking Values");
        else
            PrintNHGResults(State(), l, l.Weight, "Weights");
        for (int number : Files().OpenNumbers())
            EXPECT_NE(Files().PathOf(number), MostRecentValuesFilePath(State(), l));

        // The learned values are wiped so that the numbers checked below can come from nowhere but
        // the file.
        SetValues(l.Values(), {0, 0, 0, 0});
        State().Settings.InitialRankingMode = 4;
        ASSERT_TRUE(SetStartingValues(State(), l));
        // The values return exactly, 88.125 included, because the file holds them unrounded and in
        // constraint order.
        EXPECT_EQ(l.Values()(1), 12.5);
        EXPECT_EQ(l.Values()(2), -3);
        EXPECT_EQ(l.Values()(3), 88.125);
        EXPECT_EQ(l.Values()(4), 0.5);
        // The result files and the tabbed output file are still open; the next learner opens files
        // of the same names.
        Files().CloseAll();
    }
}

// A run cancelled during its grammar test leaves the tabbed output file open; the next run of the
// window replaces it instead of failing to open it.
TEST_F(LearnerResultsTest, LaterRunReplacesATabbedFileLeftOpen) {
    GradualLearner& l = MakeWithConstraints(LearnerKind::GLA, FourConstraints);
    SetValues(l.RankingValue, {1, 2, 3, 4});
    OpenResultFilesFor(l);
    PrintGLAResults(State(), l, l.RankingValue, "Ranking Values");
    // Reversed values make the two runs distinguishable in the files.
    SetValues(l.RankingValue, {4, 3, 2, 1});
    PrintGLAResults(State(), l, l.RankingValue, "Ranking Values");
    // No box may appear: the number left in TabbedOutputFile belongs to this window, so the file
    // is closed and opened again without a report.
    EXPECT_TRUE(T.UI.Boxes.empty());
    Files().Close(static_cast<int>(l.TabbedOutputFile));
    // Four rows, all from the second run, show that the file is overwritten and not extended.
    EXPECT_EQ(SideFile("TabbedOutput.txt"), CrLf({"*C\t 4 ", "Max\t 3 ", "Ons\t 2 ", "Dep-V\t 1 ", ""}));
    EXPECT_EQ(SideFile("MostRecentRankingValues.txt"),
              CrLf({"*C\t 4 ", "Max\t 3 ", "Ons\t 2 ", "Dep-V\t 1 "}));
}

// A side file held open by someone else is reported and skipped; the report and the other side
// file are written as usual.
TEST_F(LearnerResultsTest, SideFileThatCannotBeOpenedIsReportedAndSkipped) {
    GradualLearner& l = MakeWithConstraints(LearnerKind::NoisyHarmonicGrammar, FourConstraints);
    SetValues(l.Weight, {1, 2, 3, 4});
    OpenResultFilesFor(l);
    // The file is held under another owner's name, so it does not count as a leftover of this
    // window.
    Files().OpenForOutput(9, Out("TabbedOutput.txt"), "someone else");
    T.UI.Answer(MsgBoxResult::OK);
    PrintNHGResults(State(), l, l.Weight, "Weights");
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_NE(T.UI.Boxes[0].Text.find("I can't write the file " + Out("TabbedOutput.txt")),
              std::string::npos);
    EXPECT_EQ(T.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    // 0 means that there is no tabbed output file; code that adds rows later has to test for it
    // before writing.
    EXPECT_EQ(l.TabbedOutputFile, 0);
    // The other owner's file must stay open: skipping the side file does not permit closing what
    // blocks it.
    EXPECT_TRUE(Files().IsOpen(9));
    EXPECT_EQ(SideFile("MostRecentWeights.txt"), CrLf({"*C\t 1 ", "Max\t 2 ", "Ons\t 3 ", "Dep-V\t 4 "}));
    EXPECT_NE(Quality().find("\\scDep(V)\\ec\t4.000"), std::string::npos);
}

class LearnerResultsProgressTest : public GradualReportsTest {};

// 1,000,000 passes over 7 and the two equal 5s, which end up in constraint order again; a value
// wider than 11 characters is not cut.
TEST_F(LearnerResultsProgressTest, GLADisplayWithOnePlasticityAndNoise) {
    GradualLearner& l = MakeWithConstraints(LearnerKind::GLA, FourConstraints);
    SetValues(l.RankingValue, {5, 5, 7, 1000000});
    l.TotalLearningCycles = 400000;
    // The old line must be gone afterwards, because each report replaces the whole display.
    Window.Progress = {"left over"};
    // In both pairs the markedness value comes before the faithfulness value. The display with one
    // plasticity and one noise shows the second of each pair, 0.2 and 2.5.
    GLAReportProgress(l, 0, 2, 0.2, 2, 2.5);
    // The swaps run as follows: 7 moves to the top, then 1,000,000 replaces it and 7 goes to the
    // end, and last 7 changes places with the second 5. The two reversals cancel out, so *Coda
    // stands before Max(C) again.
    EXPECT_EQ(Window.Progress,
              (std::vector<std::string>{
                  "Completed learning cycle # 0 / 400000 ", "Plasticity is currently 0.200.",
                  "Noise is currently 2.500.", "Current ranking values:", "1,000,000.000   Dep(V)",
                  "7.000         Onset", "5.000         *Coda", "5.000         Max(C)"}));
}

// The four labels under a custom schedule are 43 characters long, so the values line up; the
// separate lines are shown even when both classes have the same plasticity.
TEST_F(LearnerResultsProgressTest, GLADisplayUnderACustomSchedule) {
    GradualLearner& l = MakeWithConstraints(LearnerKind::GLA, {{"*Coda", "*C"}});
    SetValues(l.RankingValue, {-12});
    l.TotalLearningCycles = 1000;
    l.CustomLearningScheduleInEffect = true;
    // The lines name faithfulness first although the arguments give markedness first, so noise
    // 1.25 and 2 appear as 2.000 above 1.250.
    GLAReportProgress(l, 600, 0.5, 0.5, 1.25, 2);
    EXPECT_EQ(Window.Progress,
              (std::vector<std::string>{"Completed learning cycle # 600 / 1000 ", "",
                                        "Plasticity for faithfulness is currently:  0.500",
                                        "Plasticity for markedness is currently:    0.500",
                                        "Noise for faithfulness is currently:       2.000",
                                        "Noise for markedness is currently:         1.250", "",
                                        "Current ranking values:", "-12.000       *Coda"}));
    // Entries 2 to 5 are the four labelled lines, after the cycle line and an empty one. Index 42,
    // counted from 0, is the 43rd character, the last blank before the number.
    for (size_t i = 2; i <= 5; ++i) EXPECT_EQ(Window.Progress[i].find_last_of(' '), 42u) << i;
}

TEST_F(LearnerResultsProgressTest, NoisyHGDisplayInConstraintOrder) {
    GradualLearner& l = MakeWithConstraints(LearnerKind::NoisyHarmonicGrammar, FourConstraints);
    SetValues(l.Weight, {1, 3, 2, -0.25});
    l.TotalLearningCycles = 50;
    // The common entry point chooses the display by the kind of learner. The two noise arguments
    // of 9 leave no trace in the expected lines, since the weights display does not report noise.
    LearnerReportProgress(l, 50, 0.1, 0.01, 9, 9);
    // The weights 1, 3, 2 stay in constraint order; a sorted list would begin with Max(C).
    EXPECT_EQ(Window.Progress, (std::vector<std::string>{
                                   "Completed learning cycle # 50 / 50 ", "Plasticity is currently 0.010.",
                                   "Current weights:", "1.000         *Coda", "3.000         Max(C)",
                                   "2.000         Onset", "-0.250        Dep(V)"}));
    l.CustomLearningScheduleInEffect = true;
    NoisyHarmonicGrammarReportProgress(l, 7, 0.1, 0.01);
    // Under a custom schedule the two plasticities get separate lines, 0.01 for faithfulness and
    // 0.1 for markedness. No noise lines follow, nor the empty line that the GLA display puts
    // before its values. The first five entries are enough to check this, as the list of weights
    // after them is covered above.
    EXPECT_EQ(
        std::vector<std::string>(Window.Progress.begin(), Window.Progress.begin() + 5),
        (std::vector<std::string>{"Completed learning cycle # 7 / 50 ", "",
                                  "Plasticity for faithfulness is currently:  0.010",
                                  "Plasticity for markedness is currently:    0.100", "Current weights:"}));
}

}  // namespace
}  // namespace kestov::testing::gradualreports
