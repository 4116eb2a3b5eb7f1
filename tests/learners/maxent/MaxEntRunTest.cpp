// The run driver and the reports: a completed run's result files and side files byte for byte,
// the boxes and the number format, Cancel and a later run, Exit, and the closing of files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "learners/LearnerRefusals.h"
#include "learners/maxent/MaxEntLearning.h"
#include "learners/maxent/MaxEntResults.h"
#include "learners/maxent/MaxEntRun.h"
#include "learners/maxent/MaxEntTestSupport.h"
#include "support/FolderSnapshot.h"
#include "support/FullDisk.h"

namespace kestov::testing {
namespace {

// Two forms; "Onset" is violated 12 times by an unseen candidate and 3 times by a seen one, and
// "NoLong" only by an unseen candidate, so it keeps the upper limit.
DataSet Syllables() {
    // The last list gives the abbreviations, which the progress report prints after the weights.
    // Observed violations count frequency times violations: "*Coda" has 3 + 2 = 5, "Onset" has 2 x
    // 3 = 6. The unseen "pata" adds nothing to these sums, yet its 1 + 12 + 1 = 14 violations are
    // the largest total of a candidate and so set the slowing factor.
    return MakeDataSet(
        {"*Coda", "Max", "Dep", "Onset", "NoLong"},
        {{"/pat/", {{"pat", 3, {1, 0, 0, 0, 0}}, {"pa", 1, {0, 1, 0, 0, 0}}, {"pata", 0, {0, 0, 1, 12, 1}}}},
         {"/at/", {{"ta", 2, {0, 0, 1, 0, 0}}, {"at", 2, {1, 0, 0, 3, 0}}}}},
        {"*C", "M", "D", "O", "NL"});
}

// Matches a whole event text, argument included, so "EnableComputeButtons false" would not pass
// for "EnableComputeButtons true". Neither the place of the event nor how often it occurs is
// checked.
bool Contains(const std::vector<std::string>& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

TEST(MaxEntRun, CompletedRunWritesEveryFileByteForByte) {
    MaxEntFixture fx(Syllables());
    fx.T.State.SmallCapsTag1 = "\\cs";
    fx.T.State.SmallCapsTag2 = "\\ce";
    // The box holds the cycle count as text. With 250 cycles the run reports at cycles 100 and 200
    // and then ends between two reports, which is why the last report below names 200.
    fx.Controls.Precision = "250";
    EXPECT_EQ(MaxEntRunOutcome::Completed, MaxEntRunPress(fx.T.State, fx.Session, fx.Controls));

    // A refused press leaves three file numbers open; a completed one must leave none, side files
    // included.
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
    ExpectGolden("Syllables.DraftOutput.txt", fx.Draft());
    ExpectGolden("Syllables.QualityOutput.txt", fx.Quality());
    ExpectGolden("Syllables.htm", fx.Html());
    // The HTML file is closed like every run's: "</BODY>" once, as its last line.
    EXPECT_EQ(fx.Html().size() - 9, fx.Html().rfind("</BODY>\r\n"));
    // Equal positions from the first and the last search mean that the text occurs exactly once.
    EXPECT_EQ(fx.Html().find("</BODY>"), fx.Html().rfind("</BODY>"));
    ExpectGolden("Syllables.TabbedOutput.txt", fx.Output("SampleTabbedOutput.txt"));
    ExpectGolden("Syllables.MostRecentWeights.txt", fx.Output("SampleMostRecentWeights.txt"));

    // The hand-back to the main window.
    EXPECT_EQ(std::vector<std::string>{"I'm done."}, fx.T.UI.ProgressTexts);
    EXPECT_TRUE(Contains(fx.T.UI.Events, "EnableComputeButtons true"));
    EXPECT_TRUE(fx.T.State.ResultsProduced);
    EXPECT_FALSE(fx.Session.LearningInProgress);
    // From here on a further press has to open the result files again, because this run has closed
    // them.
    EXPECT_FALSE(fx.Session.FirstRunInWindow);
    EXPECT_EQ((std::vector<std::string>{"Cancel", "&Run Maxent"}), fx.Controls.RunCaptions);
    EXPECT_EQ(250, fx.T.State.Settings.NumberOfCycles);
    // The last progress report is the one of cycle 200.
    ASSERT_FALSE(fx.Controls.Progress.empty());
    EXPECT_EQ("Completed learning cycle # 200 ", fx.Controls.Progress[0]);
    // The settings were saved at the press.
    EXPECT_TRUE(std::filesystem::exists(fx.T.State.SafePlace + "/KestovRememberUserChoices.txt"));
}

TEST(MaxEntRun, ProgressReportLayout) {
    MaxEntFixture fx(Syllables());
    // The weights can be set by index only after the working arrays have been sized for the five
    // constraints.
    ReDimWorkingArrays(fx.Session);
    fx.Session.Weight(1) = 1234.5678;
    fx.Session.Weight(2) = 0;
    fx.Session.Weight(3) = 2.5;
    fx.Session.Weight(4) = 12345678.9;
    fx.Session.Weight(5) = 50;
    // The cycle number, log probability and slope are passed in, so no learning takes place.
    // Numbers are right-aligned in 11 characters and followed by three spaces and the
    // abbreviation. 12,345,678.900 needs 14 characters and is printed whole, pushing its
    // abbreviation to the right. Empty lines fill the report up to 17 entries.
    MaxEntReportProgress(fx.Session, fx.Controls, 300, -4.56789, 0.0001);
    EXPECT_EQ((std::vector<std::string>{
                  "Completed learning cycle # 300 ", "", "Log probability of data:  -4.568", "",
                  "Slope of gradient:  0.000", "", "Current weights:", "  1,234.568   *C", "      0.000   M",
                  "      2.500   D", "12,345,678.900   O", "     50.000   NL", "", "", "", "", ""}),
              fx.Controls.Progress);
}

TEST(MaxEntRun, NDecimalPlacesFollowsTheBox) {
    // A whole number from 0 to 10 in the box gives that many decimals, with commas between
    // thousands. "2.5", "-1", "11" and blank boxes give the plain form instead: no commas, no zero
    // before the point, and up to 15 digits for 1/3. A rounded value keeps its sign, so -0.04 at
    // one decimal is "-0.0".
    FakeMaxEntControls controls;
    struct Case {
        const char* Box;
        double Value;
        const char* Text;
    } cases[] = {
        {"3", 1234.56789, "1,234.568"},
        {"0", 1234.56789, "1,235"},
        {"10", 0.5, "0.5000000000"},
        {"2.5", 0.25, ".25"},
        {"-1", 1234.5, "1234.5"},
        {"11", 1.0 / 3, ".333333333333333"},
        {"", 0.25, ".25"},
        {"  ", -2, "-2"},
        {"abc", 0.25, "0"},
        {"1", -0.04, "-0.0"},
        {"2", 1e20, "100,000,000,000,000,000,000.00"},
        {"3", HUGE_VAL, "1.#INF"},  // a score too large for a double
    };
    for (const Case& c : cases) {
        controls.DecimalPlaces = c.Box;
        EXPECT_EQ(c.Text, NDecimalPlaces(controls, c.Value)) << "box \"" << c.Box << "\"";
    }
}

TEST(MaxEntRun, SortedOrderByTheExchangeRule) {
    Array1<double> values(3);
    // The order array is passed in without a size and is filled by the sort with constraint
    // numbers, the one with the largest value first.
    Array1<long> order;
    // The result is as if the 7 in third place were exchanged with the 5 in first place, giving 3,
    // 2, 1, after which the equal values stay put. A stable sort would give 3, 1, 2, so replacing
    // the method would change the order of tied constraints.
    values(1) = 5, values(2) = 5, values(3) = 7;
    SortConstraintsByValue(values, 3, order);
    EXPECT_EQ((std::vector<long>{3, 2, 1}), (std::vector<long>{order(1), order(2), order(3)}));
    // Equal values are not exchanged, so a complete tie keeps the order of the input.
    values(1) = 2, values(2) = 2, values(3) = 2;
    SortConstraintsByValue(values, 3, order);
    EXPECT_EQ((std::vector<long>{1, 2, 3}), (std::vector<long>{order(1), order(2), order(3)}));
}

// Limits that cannot hold weights are refused before the run, with a message naming the box.
TEST(MaxEntRun, BadLimitsAreRefusedWithAMessageNamingTheBox) {
    // A blank box gets the "Please specify" message, not the one about a valid number. The whole
    // text must be a number: "5,0" and "1o" are refused although they begin with a digit. The
    // comparison of the two limits quotes both values, negative ones too.
    struct Case {
        const char* Minimum;
        const char* Maximum;
        const char* Message;
    } cases[] = {
        {" ", "50", "Please specify a minimum weight.  A typically-used value is zero."},
        {"0", "", "Please specify a maximum weight.  A typically-used value is 50."},
        {"abc", "50", "Please enter a valid number in the box labeled \"Minimum\""},
        {"0", "xyz", "Please enter a valid number in the box labeled \"Maximum\""},
        {"0", "5,0", "Please enter a valid number in the box labeled \"Maximum\""},
        {"1o", "50", "Please enter a valid number in the box labeled \"Minimum\""},
        {"5", "1",
         "Sorry, the minimum weight (5) is greater than the maximum weight (1).  Please correct the box "
         "labeled \"Minimum\" or the box labeled \"Maximum\""},
        {"-1", "-2",
         "Sorry, the minimum weight (-1) is greater than the maximum weight (-2).  Please correct the box "
         "labeled \"Minimum\" or the box labeled \"Maximum\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        MaxEntFixture fx(Syllables());
        fx.Controls.WeightMinimum = c.Minimum;
        fx.Controls.WeightMaximum = c.Maximum;
        // The reply is set before the press because the message box comes up inside it.
        fx.T.UI.Answer(MsgBoxResult::OK);
        EXPECT_EQ(MaxEntRunOutcome::NothingDone, MaxEntRunPress(fx.T.State, fx.Session, fx.Controls));
        ASSERT_EQ(1u, fx.T.UI.Boxes.size());
        EXPECT_EQ(c.Message, fx.T.UI.Boxes[0].Text);
        EXPECT_EQ(MsgBoxIcon::Exclamation, fx.T.UI.Boxes[0].Icon);
        // The refusal comes before the run changes its state: the button never turns to "Cancel",
        // the first-run mark stays, the three files remain open for the next press, and not even
        // the header is in the draft.
        EXPECT_TRUE(fx.Controls.RunCaptions.empty());
        EXPECT_TRUE(fx.Session.FirstRunInWindow);
        EXPECT_EQ(3u, fx.T.Files.OpenNumbers().size());
        EXPECT_EQ("", fx.Draft());
    }
}

// Spaces around a number, a missing leading zero and an exponent are accepted. Equal limits are
// accepted too; only a minimum above the maximum is refused.
TEST(MaxEntRun, UsableLimitsAreTaken) {
    struct Case {
        const char* Minimum;
        const char* Maximum;
        double Low, High;
    } cases[] = {{"0", "50", 0, 50}, {" -2 ", "3.5", -2, 3.5}, {"1", "1", 1, 1}, {".5", "1e2", 0.5, 100}};
    for (const Case& c : cases) {
        MaxEntFixture fx(Syllables());
        fx.Controls.WeightMinimum = c.Minimum;
        fx.Controls.WeightMaximum = c.Maximum;
        EXPECT_TRUE(ObtainValuesFromInterface(fx.T.State, fx.Session, fx.Controls)) << c.Minimum;
        EXPECT_EQ(c.Low, fx.Session.WeightMinimum);
        EXPECT_EQ(c.High, fx.Session.WeightMaximum);
    }
}

// A Cancel press is a Cancel whatever the boxes hold: no message, and learning stops at its next
// yield.
TEST(MaxEntRun, CancelIsTakenWhateverTheBoxesHold) {
    // These are limits that a press starting a run would refuse. They are put in the boxes during
    // learning, after the first press has read usable ones.
    struct Case {
        const char* Minimum;
        const char* Maximum;
    } cases[] = {{"", "50"}, {"0", " "}, {"abc", "50"}, {"5", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Minimum) + "|" + c.Maximum);
        MaxEntFixture fx(Syllables());
        fx.Controls.Precision = "300";
        // The same button function is called again from inside the running press, at the yield.
        // This inner call finds learning in progress, asks for the cancel and returns; the outer
        // call returns Cancelled once the learning loop has stopped.
        fx.T.UI.OnDoEvents = [&] {
            fx.Controls.WeightMinimum = c.Minimum;
            fx.Controls.WeightMaximum = c.Maximum;
            EXPECT_EQ(MaxEntRunOutcome::CancelRequested, MaxEntRunPress(fx.T.State, fx.Session, fx.Controls));
        };
        EXPECT_EQ(MaxEntRunOutcome::Cancelled, MaxEntRunPress(fx.T.State, fx.Session, fx.Controls));
        // The yield after cycle 100 is the only one. Had the cancel been missed, the 300 cycles
        // would have yielded again at cycle 200.
        EXPECT_EQ(1, fx.T.UI.DoEventsCalls);
        EXPECT_TRUE(fx.T.UI.Boxes.empty());
        EXPECT_EQ(std::vector<std::string>{"Learning Cancelled."}, fx.Controls.Progress);
        EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
    }
}

// Data whose frequencies add up to zero give nothing to learn from: the run is refused with its
// message, and the program, the window and its result files stay.
TEST(MaxEntRun, ZeroTotalFrequencyIsRefusedAndTheProgramGoesOn) {
    MaxEntFixture fx(MakeDataSet({"A"}, {{"/a/", {{"a", 0, {0}}, {"b", 0, {1}}}}}));
    fx.T.UI.Answer(MsgBoxResult::OK);
    EXPECT_EQ(MaxEntRunOutcome::NothingDone, MaxEntRunPress(fx.T.State, fx.Session, fx.Controls));
    ASSERT_EQ(1u, fx.T.UI.Boxes.size());
    EXPECT_EQ(
        "Sorry, but the total frequency of forms in your data is zero, making learning impossible.  Please "
        "correct your input file before running the learner again.",
        fx.T.UI.Boxes[0].Text);
    EXPECT_EQ(MsgBoxIcon::Exclamation, fx.T.UI.Boxes[0].Icon);
    EXPECT_FALSE(Contains(fx.T.UI.Events, "EndProgram"));
    EXPECT_TRUE(fx.Controls.RunCaptions.empty());
    EXPECT_FALSE(fx.Session.LearningInProgress);
    EXPECT_TRUE(fx.Session.FirstRunInWindow);
    // The files stay open and the first-run mark stays set, so a press after the data are
    // corrected can still use them.
    EXPECT_EQ(3u, fx.T.Files.OpenNumbers().size());
    EXPECT_EQ("", fx.Draft());
}

// Frequencies whose total, or whose products with the violations, go beyond what a number holds
// would give proportions of 0 and weights of 0: the run is refused with its message.
TEST(MaxEntRun, FrequenciesWhoseSumsOverflowAreRefusedAndTheProgramGoesOn) {
    // The largest double is about 1.8e308. In the first case the total, 2e308, is beyond it; in
    // the second a frequency is already infinite. In the third the total of 2e300 fits, but 1e300
    // times the 1000000000 violations of "b" is 1e309 and does not.
    const std::vector<std::vector<double>> cases = {
        {1e308, 1e308}, {std::numeric_limits<double>::infinity(), 1}, {1e300, 1e300}};
    for (const std::vector<double>& q : cases) {
        SCOPED_TRACE(q[0]);
        MaxEntFixture fx(MakeDataSet({"A"}, {{"/a/", {{"a", q[0], {0}}, {"b", q[1], {1000000000}}}}}));
        fx.T.UI.Answer(MsgBoxResult::OK);
        EXPECT_EQ(MaxEntRunOutcome::NothingDone, MaxEntRunPress(fx.T.State, fx.Session, fx.Controls));
        ASSERT_EQ(1u, fx.T.UI.Boxes.size());
        EXPECT_EQ(FrequencyOverflowMessage, fx.T.UI.Boxes[0].Text);
        EXPECT_FALSE(Contains(fx.T.UI.Events, "EndProgram"));
        EXPECT_FALSE(fx.Session.LearningInProgress);
        EXPECT_EQ("", fx.Draft());
    }
}

TEST(MaxEntRun, RunCancelRunWritesCompleteFilesOfTheSecondRun) {
    MaxEntFixture fx(Syllables());
    fx.Controls.Precision = "250";
    // The press at the first yield, after cycle 100, acts as Cancel because learning is still in
    // progress.
    fx.T.UI.OnDoEvents = [&] {
        EXPECT_EQ(MaxEntRunOutcome::CancelRequested, MaxEntRunPress(fx.T.State, fx.Session, fx.Controls));
    };
    EXPECT_EQ(MaxEntRunOutcome::Cancelled, MaxEntRunPress(fx.T.State, fx.Session, fx.Controls));
    EXPECT_EQ(1, fx.T.UI.DoEventsCalls);
    EXPECT_EQ(std::vector<std::string>{"Learning Cancelled."}, fx.Controls.Progress);
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
    EXPECT_TRUE(fx.T.UI.ProgressTexts.empty());
    EXPECT_FALSE(fx.T.State.ResultsProduced);
    // The cancelled run leaves its header and nothing of the results.
    const std::string cancelledDraft = fx.Draft();
    EXPECT_NE(std::string::npos, cancelledDraft.find("Result of Applying Maximum Entropy to Sample.txt"));
    EXPECT_EQ(std::string::npos, cancelledDraft.find("Constraints and weights"));
    // The side file belongs to the results, so a cancelled run must not create it.
    EXPECT_FALSE(std::filesystem::exists(fx.T.State.File.OutputFolder + "SampleTabbedOutput.txt"));
    // The 9 characters are the seven of "</BODY>" and the two of the line end: a cancelled run
    // also finishes its HTML file.
    EXPECT_EQ(fx.Html().size() - 9, fx.Html().rfind("</BODY>\r\n"));

    // Without this the second run would be cancelled at its own cycle 100.
    fx.T.UI.OnDoEvents = nullptr;
    EXPECT_EQ(MaxEntRunOutcome::Completed, MaxEntRunPress(fx.T.State, fx.Session, fx.Controls));
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
    // The second run's files are those of a first, uninterrupted run.
    MaxEntFixture fresh(Syllables());
    // The cycle count must equal that of the run compared with, as the weights depend on it.
    fresh.Controls.Precision = "250";
    EXPECT_EQ(MaxEntRunOutcome::Completed, MaxEntRunPress(fresh.T.State, fresh.Session, fresh.Controls));
    // Equal files show that the second run replaces the cancelled run's header instead of adding
    // to it, and that learning starts afresh, not from the weights reached at the cancel.
    EXPECT_EQ(fresh.Draft(), fx.Draft());
    EXPECT_EQ(fresh.Quality(), fx.Quality());
    EXPECT_EQ(fresh.Html(), fx.Html());
}

TEST(MaxEntRun, ExitBeforeAnyRunLeavesTheEarlierResultsAsTheyWere) {
    MaxEntFixture fx(Syllables());
    const auto earlier = WriteEarlierResults(fx.T.State.File);
    MaxEntExit(fx.T.State);
    CloseMaxEntFiles(fx.T.State);
    EXPECT_TRUE(Contains(fx.T.UI.Events, "EnableComputeButtons true"));
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
    // Compared after the closing, so that anything written while files are closed would show as
    // well.
    EXPECT_EQ(earlier, ResultFilesSnapshot(fx.T.State.File));
}

TEST(MaxEntRun, ClosingSparesTheFilesOfAnotherLearnerWindow) {
    MaxEntFixture fx(Syllables());
    const int gla = fx.T.Files.FreeFile();
    // The third argument marks the file as belonging to another learner. The file opened below
    // without it is closed, and so are the ones the fixture had open.
    fx.T.Files.OpenForOutput(gla, fx.T.Folder.Path() + "gla.txt", "GLA");
    const int other = fx.T.Files.FreeFile();
    fx.T.Files.OpenForOutput(other, fx.T.Folder.Path() + "other.txt");
    CloseMaxEntFiles(fx.T.State);
    EXPECT_EQ(std::vector<int>{gla}, fx.T.Files.OpenNumbers());
}

TEST(MaxEntRun, SideFileThatCannotBeWrittenIsReportedAndTheRunCompletes) {
    MaxEntFixture fx(Syllables());
    // A folder with the name of the side file makes opening that file for writing fail.
    std::filesystem::create_directories(fx.T.State.File.OutputFolder + "SampleTabbedOutput.txt");
    fx.T.UI.Answer(MsgBoxResult::OK);
    EXPECT_EQ(MaxEntRunOutcome::Completed, MaxEntRunPress(fx.T.State, fx.Session, fx.Controls));
    ASSERT_EQ(1u, fx.T.UI.Boxes.size());
    EXPECT_EQ(0u, fx.T.UI.Boxes[0].Text.find("I can't write the file " + fx.T.State.File.OutputFolder +
                                             "SampleTabbedOutput.txt"));
    EXPECT_NE(std::string::npos, fx.Draft().find("Tableaux"));
    // One side file's failure does not keep the next from being written: it has five lines, and
    // the data have five constraints.
    EXPECT_EQ(5u, ReadTextFileLines(fx.T.State.File.OutputFolder + "SampleMostRecentWeights.txt").size());
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
}

TEST(MaxEntRun, ReopeningFailureEndsTheRunWithItsMessageAndFilesClosed) {
    MaxEntFixture fx(Syllables());
    // The cleared mark makes the press open the result files again, which is the step that is to
    // fail.
    fx.Session.FirstRunInWindow = false;  // as after a cancelled run
    CloseMaxEntFiles(fx.T.State);
    // The draft output file cannot be created: its name is taken by a folder.
    std::filesystem::remove(fx.T.State.File.OutputFolder + "SampleDraftOutput.txt");
    std::filesystem::create_directories(fx.T.State.File.OutputFolder + "SampleDraftOutput.txt");
    fx.T.UI.Answer(MsgBoxResult::OK);
    EXPECT_EQ(MaxEntRunOutcome::Failed, MaxEntRunPress(fx.T.State, fx.Session, fx.Controls));
    ASSERT_EQ(1u, fx.T.UI.Boxes.size());
    EXPECT_EQ(0u, fx.T.UI.Boxes[0].Text.find("Program error, which the software calls "));
    EXPECT_FALSE(fx.Session.LearningInProgress);
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
    // The caption must return on the failure path too, or the button would go on offering "Cancel"
    // with no run in progress.
    EXPECT_EQ("&Run Maxent", fx.Controls.RunCaptions.back());
}

TEST(MaxEntRun, NumberOfCyclesFromTheBox) {
    EXPECT_EQ(250, WholeNumberFromBox("250"));
    EXPECT_EQ(2, WholeNumberFromBox("2.5"));  // half to even
    // Unlike the limit boxes, this one accepts text after the number: 3.7 is read and rounded to
    // 4.
    EXPECT_EQ(4, WholeNumberFromBox("3.7 cycles"));
    // Text with no leading number counts as 0 cycles. Like a negative count, this leaves the start
    // weights unchanged.
    EXPECT_EQ(0, WholeNumberFromBox("many"));
    EXPECT_EQ(-3, WholeNumberFromBox("-3"));
    // Values too large are held at the largest signed 32-bit number.
    EXPECT_EQ(2147483647, WholeNumberFromBox("1e30"));
}

}  // namespace
}  // namespace kestov::testing
