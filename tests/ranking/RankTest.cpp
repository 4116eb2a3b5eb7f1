// The ranking run: the whole road from the button to the closed result files, checked against
// golden files, and every way out of the run (refusals, a failed read, a declined question,
// errors) leaving the files closed and the compute buttons enabled.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "platform/RunTimeError.h"
#include "ranking/LearnerWindows.h"
#include "ranking/Rank.h"
#include "ranking/RankingLog.h"
#include "ranking/RankingTestData.h"
#include "results/ResultFiles.h"
#include "support/FolderSnapshot.h"
#include "support/FullDisk.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// KESTOV_TEST_SOURCE_DIR is a string literal set by the build. The path ends in a slash so that
// file names can be appended directly.
const std::string GoldenFolder = std::string(KESTOV_TEST_SOURCE_DIR) + "/ranking/golden/";

// Gives each test a fresh state whose files live in a temporary folder, with an interface that
// records events and boxes and answers from a script. Data reaches Rank in two ways: a golden
// input file is copied in and read by the run, or FillDataSet fills memory and InputFileDigested
// is set so that no file is read. After Rank a test compares the result files, the recorded
// interface and the state, then calls one of the two Expect helpers for the ending it counts on.
// Answers must be queued before Rank.
class RankTest : public ::testing::Test {
  protected:
    RankTest() {
        // Path() ends in a slash, on which the paths built below rely; SafePlace gets the folder
        // without it.
        std::string folder = t.Folder.Path();
        folder.pop_back();
        t.State.SafePlace = folder;
        t.State.HTMLTableTag = "<table border=1>";
    }

    // Copies a golden input file into the temporary folder and makes it current.
    void UseGoldenInput(const std::string& name) {
        std::filesystem::copy_file(GoldenFolder + name, t.Folder.Path() + name);
        t.UseFile(name);
    }

    std::string Output(const std::string& name) { return ReadBytes(t.State.File.OutputFolder + name); }
    // The draft and quality files put the input's name in front ("CodasDraftOutput.txt"), the HTML
    // file puts it behind a prefix ("ResultsForCodas.htm").
    std::string Draft() { return Output(t.State.File.FileName + "DraftOutput.txt"); }
    std::string Quality() { return Output(t.State.File.FileName + "QualityOutput.txt"); }
    std::string HTML() { return Output("ResultsFor" + t.State.File.FileName + ".htm"); }

    // Finds the event at any position; where the order matters, tests look at the front or back of
    // Events instead.
    bool HasEvent(const std::string& event) {
        return std::find(t.UI.Events.begin(), t.UI.Events.end(), event) != t.UI.Events.end();
    }

    // The three result files are closed, the HTML file with its closing line, and the buttons usable.
    void ExpectRunEndedCleanly() {
        EXPECT_TRUE(t.Files.OpenNumbers().empty());
        EXPECT_TRUE(t.UI.ComputeButtonsEnabled);
        EXPECT_FALSE(t.State.RunInProgress);
        std::string html = HTML();
        // "</BODY>\r\n" is 9 characters long. A shorter file has to stop the helper here, because
        // size() - 9 is unsigned and would wrap round to a huge position.
        ASSERT_GE(html.size(), 9u);
        EXPECT_EQ(html.substr(html.size() - 9), "</BODY>\r\n");
    }

    // A run that gives up closes its files and writes no results: the output folder holds none
    // (these tests have no earlier results), and no draft is left behind.
    void ExpectRunGaveUp() {
        EXPECT_TRUE(t.Files.OpenNumbers().empty());
        EXPECT_TRUE(t.UI.ComputeButtonsEnabled);
        EXPECT_FALSE(t.State.RunInProgress);
        EXPECT_TRUE(ResultFilesSnapshot(t.State.File).empty());
    }

    TestState t;
};

// With KESTOV_UPDATE_GOLDEN set, the golden file is overwritten before the comparison, which then
// passes. Such a run accepts whatever was produced, so the changed golden files have to be read
// through before they are kept.
void ExpectGolden(const std::string& actual, const std::string& goldenName) {
    const std::string path = GoldenFolder + goldenName;
    if (std::getenv("KESTOV_UPDATE_GOLDEN")) WriteBytes(path, actual);
    EXPECT_EQ(actual, ReadBytes(path)) << "golden file " << goldenName;
}

// A full disk, at the start of the run or part-way through its report (the Hasse diagram's
// source, the report), ends the run with its message; the program goes on, the earlier results are
// as they were, and the next run on a disk with room writes its results in full.
TEST_F(RankTest, AFullDiskEndsTheRunWithItsMessageAndKeepsTheEarlierResults) {
    UseGoldenInput("Codas.txt");
    // With no room at all the run stops at the start; with 1000 or 4000 it gets part of the way
    // through its output.
    for (long long room : {0LL, 1000LL, 4000LL}) {
        SCOPED_TRACE(room);
        // The snapshot is taken while there is still room, and renewed for each amount, so that
        // each round has its own earlier results to compare with.
        const auto earlier = WriteEarlierResults(t.State.File);
        t.UI.Boxes.clear();
        t.UI.AnswerAllWithDefault();
        {
            // The limit lasts as long as this object. The block ends right after the run, so that
            // the checks and the next round work on a disk with room.
            FullDisk full(room);
            EXPECT_NO_THROW(Rank(t.State));
        }
        // Default answers are switched off again, so the last run below gets no automatic reply to
        // a box.
        t.UI.AnswerAllWithDefault(false);
        ASSERT_FALSE(t.UI.Boxes.empty());
        const std::string message = t.UI.Boxes.back().Text;
        EXPECT_TRUE(message.find("Disk full") != std::string::npos ||
                    message.find("the disk is full") != std::string::npos)
            << message;
        // Equal snapshots mean that no result file was emptied, shortened or added, even where the
        // run had begun to write.
        EXPECT_EQ(earlier, ResultFilesSnapshot(t.State.File));
        EXPECT_TRUE(t.Files.OpenNumbers().empty());
        EXPECT_TRUE(t.UI.ComputeButtonsEnabled);
        EXPECT_FALSE(t.State.RunInProgress);
    }
    // The same state is used again after three broken runs, which shows that none of them left
    // anything behind that blocks or spoils a later one.
    Rank(t.State);
    ExpectRunEndedCleanly();
    ExpectGolden(Draft(), "CodasDraftOutput.txt");
}

// The reference case for a good run: the three reports match their golden files and no box comes
// up. The state is checked too, with constraints 1 and 3 in stratum 1 and constraint 2 in stratum
// 2.
TEST_F(RankTest, SuccessfulRankingWritesTheWholeReport) {
    UseGoldenInput("Codas.txt");
    Rank(t.State);
    ExpectGolden(Draft(), "CodasDraftOutput.txt");
    ExpectGolden(Quality(), "CodasQualityOutput.txt");
    ExpectGolden(HTML(), "ResultsForCodas.htm");
    ExpectRunEndedCleanly();
    EXPECT_TRUE(t.UI.Boxes.empty());
    EXPECT_EQ(t.State.AlgorithmName, "Recursive Constraint Demotion");
    EXPECT_TRUE(t.State.ConvergenceFlag);
    EXPECT_EQ(t.State.NumberOfStrata, 2);
    EXPECT_EQ(t.State.Stratum(1), 1);
    EXPECT_EQ(t.State.Stratum(2), 2);
    EXPECT_EQ(t.State.Stratum(3), 1);
    EXPECT_TRUE(t.State.ResultsProduced);
    EXPECT_TRUE(t.State.File.InputFileDigested);
    EXPECT_EQ(t.UI.ProgressTexts.back(), "I'm done.");
    EXPECT_TRUE(HasEvent("HighlightViewResults default"));
    EXPECT_TRUE(HasEvent("SetCaption cmdRank Rank Codas.txt"));
    EXPECT_TRUE(HasEvent("SetCaption mnuReload Reload Codas.txt"));
    EXPECT_TRUE(HasEvent("SetMenuVisible mnuReload true"));
    // Disabling the buttons has to be the first thing the run does to the interface, or the user
    // could start a second run in between.
    EXPECT_EQ(t.UI.Events.front(), "EnableComputeButtons false");
    EXPECT_TRUE(std::filesystem::exists(RankingLogPath(t.State)));
}

// A ranking that fails is still a finished run: the files are written in full and closed as after
// a success, and only ConvergenceFlag and the text of the reports tell the difference.
TEST_F(RankTest, FailedRankingWritesTheFailureNotes) {
    UseGoldenInput("Contradiction.txt");
    Rank(t.State);
    ExpectGolden(Draft(), "ContradictionDraftOutput.txt");
    ExpectGolden(Quality(), "ContradictionQualityOutput.txt");
    ExpectGolden(HTML(), "ResultsForContradiction.htm");
    ExpectRunEndedCleanly();
    EXPECT_FALSE(t.State.ConvergenceFlag);
    EXPECT_EQ(t.State.NumberOfStrata, 2);
}

TEST_F(RankTest, FailedRankingWithDiagnosticsRunsTheDiagnosis) {
    UseGoldenInput("Contradiction.txt");
    t.State.Options.chkDiagnosticTableaux = true;
    Rank(t.State);
    ExpectRunEndedCleanly();
    const std::string draft = Draft();
    // The report offers diagnostic tableaux as a hint; with the option on, the hint would be
    // pointless and must be gone.
    EXPECT_EQ(draft.find("To obtain diagnostic tableaux"), std::string::npos);
    // The diagnosis follows the "Result" section.
    const size_t result = draft.find("1. Result");
    // The search below starts at this position, so a missing "Result" heading has to stop the test
    // here.
    ASSERT_NE(result, std::string::npos);
    EXPECT_NE(draft.find("2. ", result), std::string::npos);
}

// The characters <, > and & have to be escaped in the HTML table, in names and abbreviations
// alike, or a browser would take <C> for a tag. The plain text draft must show them unchanged.
TEST_F(RankTest, StrataTableEscapesMarkupInConstraintNamesForHTML) {
    t.UseFile("Tiny.txt");
    FillDataSet(t.State.Data,
                {{"*<C>", "Max&Dep"}, {"<C>", "M&D"}, {{"ta", {"ta", {0, 0}}, {{"tat", {1, 1}}}}}});
    // Marks the data in memory as already read. Without it Rank would try to read Tiny.txt, which
    // is not there.
    t.State.File.InputFileDigested = true;
    Rank(t.State);
    const std::string html = HTML();
    EXPECT_NE(html.find("\r\n*&lt;C&gt;\r\n</td>\r\n<td>\r\n&lt;C&gt;\r\n"), std::string::npos);
    EXPECT_NE(html.find("\r\nMax&amp;Dep\r\n</td>\r\n<td>\r\nM&amp;D\r\n"), std::string::npos);
    EXPECT_NE(Draft().find("      *<C>                                      <C>\r\n"), std::string::npos);
}

// The draft pads constraint names to 36 characters and adds 6 spaces before the abbreviation. The
// name of 36 fills the column exactly and the one of 40 runs over it; neither may be cut or lose
// the gap.
TEST_F(RankTest, StrataListTakesNamesOfAnyLengthAndTheQualityTableInSmallCaps) {
    // Strata 1, 2, 1: the first and third constraints share the top stratum.
    const std::string exactly36(36, 'N');
    const std::string longer(40, 'D');
    TestDataSet data = CodaDeletion();
    // Only the names are replaced, so the abbreviation column still shows NoCoda, Max and Dep.
    data.Names = {exactly36, "Max(C)", longer};
    t.UseFile("Long.txt");
    FillDataSet(t.State.Data, data);
    t.State.File.InputFileDigested = true;
    t.State.SmallCapsTag1 = "\\sc";
    t.State.SmallCapsTag2 = "\\sc0";
    Rank(t.State);
    ExpectRunEndedCleanly();
    // Max(C) has 6 characters and gets 30 spaces to reach 36, then the 6 of the gap. The
    // 40-character name gets the gap alone.
    EXPECT_NE(
        Draft().find("   Stratum #1\r\n      " + exactly36 + "      NoCoda\r\n      " + longer +
                     "      Dep\r\n   Stratum #2\r\n      Max(C)" + std::string(30, ' ') + "      Max\r\n"),
        std::string::npos);
    // Each name and each abbreviation is wrapped in its own pair of tags. The second constraint of
    // stratum 1 starts with a bare tab, because the stratum is named on its first line only.
    EXPECT_NE(Quality().find("Stratum\tConstraint Name\tAbbreviation\r\nStratum #1\t\\sc" + exactly36 +
                             "\\sc0\t\\scNoCoda\\sc0\r\n\t\\sc" + longer +
                             "\\sc0\t\\scDep\\sc0\r\nStratum #2\t\\scMax(C)\\sc0\t\\scMax\\sc0\r\n"),
              std::string::npos);
    const std::string html = HTML();
    // The HTML table keeps the place of the repeated stratum label with a non-breaking space, so
    // the cell is not empty.
    EXPECT_NE(html.find("<td>\r\n&nbsp\r\n</td>\r\n<td>\r\n" + longer + "\r\n</td>"), std::string::npos);
}

// The first run sets InputFileDigested, and the second then works from memory. Equal drafts also
// show that the first run left the data as it found it, as far as the report depends on it.
TEST_F(RankTest, SecondRunUsesTheDataInMemoryAndRewritesTheFiles) {
    UseGoldenInput("Codas.txt");
    Rank(t.State);
    const std::string first = Draft();
    std::filesystem::remove(t.Folder.Path() + "Codas.txt");  // the second run must not read it again
    Rank(t.State);
    EXPECT_EQ(Draft(), first);
    ExpectRunEndedCleanly();
}

// [da] has the violations of the winner [ta], 1 and 0, so no ranking can tell them apart. The
// report names the tie and stops before the "Result" section and the tableaux, yet the run itself
// ends normally with closed files.
TEST_F(RankTest, RivalTiedWithItsWinnerEndsTheReportAfterTheBoundingCheck) {
    t.UseFile("Tied.txt");
    FillDataSet(t.State.Data, {{"A", "B"}, {}, {{"ta", {"ta", {1, 0}}, {{"da", {1, 0}}, {"tat", {1, 1}}}}}});
    t.State.File.InputFileDigested = true;
    Rank(t.State);
    ExpectRunEndedCleanly();
    const std::string draft = Draft();
    EXPECT_NE(draft.find("Results of Applying Recursive Constraint Demotion to Tied.txt"), std::string::npos);
    EXPECT_NE(draft.find("has exactly the same violations as winning candidate [ta]."), std::string::npos);
    EXPECT_EQ(draft.find("Result\r\n"), std::string::npos);
    EXPECT_EQ(draft.find("Tableaux"), std::string::npos);
    EXPECT_EQ(t.UI.ProgressTexts.back(), "I'm done.");
}

// Nothing has been read, so InputFileDigested must stay false; otherwise the next click would rank
// data that was never loaded.
TEST_F(RankTest, FailedReadClosesTheFilesAndEnablesTheButtons) {
    t.UseFile("Missing.txt");
    t.UI.AnswerAllWithDefault();
    Rank(t.State);
    ExpectRunGaveUp();
    EXPECT_FALSE(t.State.File.InputFileDigested);
    EXPECT_FALSE(t.State.ResultsProduced);
    EXPECT_EQ(Draft(), "");
}

// The question comes before the ranker starts, so a No leaves no ranking log as well as no
// results. The flag is set on the data directly, since no file is read here.
TEST_F(RankTest, NoToTheMultipleWinnerQuestionClosesTheFiles) {
    t.UseFile("Many.txt");
    FillDataSet(t.State.Data, CodaDeletion());
    t.State.Data.MoreThanOneWinner = true;
    t.State.File.InputFileDigested = true;
    t.UI.Answer(MsgBoxResult::No);
    Rank(t.State);
    ASSERT_EQ(t.UI.Boxes.size(), 1u);
    EXPECT_EQ(t.UI.Boxes[0].Buttons, MsgBoxButtons::YesNo);
    EXPECT_EQ(t.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(t.UI.Boxes[0].Title, "");
    EXPECT_EQ(
        t.UI.Boxes[0].Text,
        "Caution:  you've selected a ranking algorithm that can't deal with multiple winners, but your input "
        "file contains some.  \n\nIf you continue, I will choose the highest-frequency candidate for each of "
        "your inputs to serve as the sole \"winning candidate\" for purposes of learning, and ignore the "
        "positive input frequencies of all other candidates.\n\nYou may find it more effective to chose the "
        "Gradual Learning Algorithm or Maxent (on the \"Choose Ranking Algorithm\" menu), which can deal "
        "with multiple winners.\n\nClick Yes to continue with ranking, No to return to the main Kestov "
        "screen.");
    ExpectRunGaveUp();
    EXPECT_EQ(Draft(), "");
    EXPECT_EQ(Quality(), "");
    EXPECT_FALSE(t.State.ResultsProduced);
    EXPECT_FALSE(std::filesystem::exists(RankingLogPath(t.State)));
}

// A tie for the highest frequency changes the question in two places: a second paragraph mentions
// it, and the candidate chosen becomes the "first-listed" one. After Yes, the same warning goes
// into the report.
TEST_F(RankTest, MultipleWinnerQuestionAndCautionaryNote) {
    t.UseFile("Many.txt");
    FillDataSet(t.State.Data, CodaDeletion());
    t.State.Data.MoreThanOneWinner = true;
    t.State.Data.TieForHighestFrequency = true;
    t.State.File.InputFileDigested = true;
    t.UI.Answer(MsgBoxResult::Yes);
    Rank(t.State);
    ASSERT_EQ(t.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        t.UI.Boxes[0].Text,
        "Caution:  you've selected a ranking algorithm that can't deal with multiple winners, but your input "
        "file contains some.  \n\nMoreover, for at least one of your input forms, there are multiple "
        "candidates "
        "that are tied for highest frequency.\n\nIf you continue, I will choose the first-listed "
        "highest-frequency candidate for each of your inputs to serve as the sole \"winning candidate\" for "
        "purposes of learning, and ignore the positive input frequencies of all other candidates.\n\nYou may "
        "find it more effective to chose the Gradual Learning Algorithm or Maxent (on the \"Choose Ranking "
        "Algorithm\" menu), which can deal with multiple winners.\n\nClick Yes to continue with ranking, No "
        "to "
        "return to the main Kestov screen.");
    // The note takes section number 1, so the sections after it move up by one in such a report.
    EXPECT_NE(
        Draft().find(
            "1. Cautionary Note\r\n\r\nThe Recursive Constraint Demotion algorithm assumes that for "
            "each input, \r\nthere is only one winning candidate.  However, your input file included "
            "\r\nmultiple winners. \r\nFor purposes of ranking, Kestov adopted the highest frequency "
            "candidate as \r\nthe single \"winner\".\r\n\r\nMoreover, in at least one case, two "
            "candidate were tied for the highest \r\nfrequency. Kestov selected the first of these as "
            "the winner for purposes \r\nof computation.\r\n\r\nUnless this is actually what you want "
            "to have happen, you may find it \r\nbetter to use the Gradual Learning Algorithm or MaxEnt "
            "instead.\r\n\r\n"),
        std::string::npos);
    ExpectRunEndedCleanly();
}

TEST_F(RankTest, RankerProgramErrorIsNotReportedAsAFailedRanking) {
    // The ranker's program error is provoked by an inconsistent data set: a rival count beyond the
    // violation arrays. Diagnostics are on, so a run that took the error for a failed ranking would
    // go on to diagnose it.
#ifndef KESTOV_CHECKED_ARRAYS
    GTEST_SKIP() << "the error is provoked by a checked array index";
#endif
    t.UseFile("Broken.txt");
    FillDataSet(t.State.Data, CodaDeletion());
    // Set after FillDataSet, so that the arrays keep the size of the real data while the count
    // claims 40 rivals. The ranker then runs past their end, and the checked index turns that into
    // an error.
    t.State.Data.NumberOfRivals(1) = 40;
    t.State.File.InputFileDigested = true;
    t.State.Options.chkDiagnosticTableaux = true;
    t.UI.Answer(MsgBoxResult::OK);
    Rank(t.State);
    ASSERT_EQ(t.UI.Boxes.size(), 1u);
    // This number marks the error as one that the ranker reported itself; the next test has a
    // ranker that leaves it to the run's handler.
    EXPECT_NE(t.UI.Boxes[0].Text.find("error number 72078"), std::string::npos);
    ExpectRunGaveUp();
    EXPECT_EQ(Draft(), "");  // no header, no "no ranking" result, no diagnosis
    EXPECT_FALSE(t.State.ResultsProduced);
    // The closing message would tell the user that the run had finished, so it must be missing
    // from all progress texts.
    EXPECT_TRUE(std::find(t.UI.ProgressTexts.begin(), t.UI.ProgressTexts.end(), "I'm done.") ==
                t.UI.ProgressTexts.end());
}

// The same broken data as before, ranked by Biased Constraint Demotion. Here the error travels up
// to the handler of the run, which shows the general program error text with a critical icon and
// still closes the files.
TEST_F(RankTest, ErrorInARankerWithoutAHandlerShowsTheProgramErrorAndEndsCleanly) {
#ifndef KESTOV_CHECKED_ARRAYS
    GTEST_SKIP() << "the error is provoked by a checked array index";
#endif
    t.UseFile("Broken.txt");
    FillDataSet(t.State.Data, CodaDeletion());
    t.State.Data.NumberOfRivals(1) = 40;
    t.State.File.InputFileDigested = true;
    // The options are separate flags, so the default one has to be cleared when another is chosen.
    t.State.Options.optConstraintDemotion = false;
    t.State.Options.optCDZentorOlbrin = true;
    t.UI.Answer(MsgBoxResult::OK);
    Rank(t.State);
    ASSERT_EQ(t.UI.Boxes.size(), 1u);
    EXPECT_EQ(t.UI.Boxes[0].Icon, MsgBoxIcon::Critical);
    // rfind with start position 0 can match at the very beginning only, so this tests how the text
    // starts.
    EXPECT_EQ(t.UI.Boxes[0].Text.rfind("Program error, which the software calls ", 0), 0u);
    EXPECT_NE(t.UI.Boxes[0].Text.find(".  Please contact me at " + t.State.SupportContact +
                                      ", including a copy of your input file, and the error code 15092."),
              std::string::npos);
    ExpectRunGaveUp();
}

// Without a priori rankings this data gives strata 1, 2, 1. Putting NoCoda above Dep moves Dep out
// of the top stratum, and the result is three strata: NoCoda, Dep, Max.
TEST_F(RankTest, APrioriRankingsInForceArePrintedAndStrataCanBeSavedAsAPrioriRankings) {
    t.UseFile("Tiny.txt");
    FillDataSet(t.State.Data, CodaDeletion());
    t.State.File.InputFileDigested = true;
    std::filesystem::create_directories(t.State.File.OutputFolder);
    // The single 1 stands in the row of NoCoda under Dep. The run reads this file as a constraint
    // on the ranking and later writes its strata to the same path.
    WriteBytes(t.State.File.OutputFolder + "TinyAPriori.txt",
               FileLines({"\tNoCoda\tMax\tDep", "NoCoda\t\t\t1", "Max\t\t\t", "Dep\t\t\t"}));
    t.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    t.State.UseStrataForAPrioriRankingFile = true;
    Rank(t.State);
    ExpectRunEndedCleanly();
    EXPECT_EQ(t.State.NumberOfStrata, 3);
    EXPECT_NE(Draft().find("A Priori Rankings"), std::string::npos);
    // The strata NoCoda >> Dep >> Max, written back as a priori rankings.
    EXPECT_EQ(ReadBytes(t.State.File.OutputFolder + "TinyAPriori.txt"),
              FileLines({"\tNoCoda\tMax\tDep", "NoCoda\t\t1\t1", "Max\t\t\t", "Dep\t\t1\t"}));
}

TEST_F(RankTest, InputFolderMovedAwayIsReportedAndTheButtonsComeBack) {
    // UseFile only names the file, so neither it nor its folder exists.
    t.UseFile("Gone/Tiny.txt");  // a folder that does not exist: no result file can be opened there
    t.UI.Answer(MsgBoxResult::OK);
    Rank(t.State);
    ASSERT_EQ(t.UI.Boxes.size(), 1u);
    EXPECT_EQ(t.UI.Boxes[0].Text,
              "Error.  I conjecture that you have moved your input file to a different directory.  Try "
              "clicking the "
              "Work With Different File button to relocate your input file.");
    EXPECT_EQ(t.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_TRUE(t.Files.OpenNumbers().empty());
    EXPECT_TRUE(t.UI.ComputeButtonsEnabled);
    EXPECT_FALSE(t.State.RunInProgress);
}

// Both the algorithm option and the menu option are needed: the first selects Biased Constraint
// Demotion, the second adds the line about specific Faithfulness constraints below the title.
TEST_F(RankTest, HeaderOfTheSpecificFaithfulnessVariantOfBiasedConstraintDemotion) {
    t.UseFile("Tiny.txt");
    FillDataSet(t.State.Data, CodaDeletion());
    t.State.File.InputFileDigested = true;
    t.State.Options.optConstraintDemotion = false;
    t.State.Options.optCDZentorOlbrin = true;
    t.State.Options.mnuSpecificBCD = true;
    t.UI.AnswerAllWithDefault();
    Rank(t.State);
    // Checks the start of the draft exactly, blank lines included. The time in it can be written
    // out because the state gets its clock from the test.
    EXPECT_EQ(Draft().rfind("Results of Applying Biased Constraint Demotion to Tiny.txt\r\n\r\n"
                            "Version of BCD:  specific Faithfulness constraints get priority.\r\n\r\n\r\n"
                            "1-17-2017, 2:05 p.m.\r\n",
                            0),
              0u);
    ExpectRunEndedCleanly();
}

// The limit is 1000, so 1001 is the smallest number that has to be refused. The run must say so
// and give up before writing results.
TEST_F(RankTest, MoreThanAThousandConstraintsGiveAClearMessage) {
    t.UseFile("Huge.txt");
    TestDataSet huge;
    TestForm form{"x", {"x", {}}, {{"y", {}}}};
    // Each constraint prefers the winner, 0 to 1, so the data would be trivial to rank and the
    // number of constraints is the one thing wrong with it.
    for (int k = 1; k <= 1001; ++k) {
        huge.Names.push_back("C" + std::to_string(k));
        form.Winner.Violations.push_back(0);
        form.Rivals[0].Violations.push_back(1);
    }
    huge.Forms.push_back(form);
    FillDataSet(t.State.Data, huge);
    t.State.File.InputFileDigested = true;
    t.UI.Answer(MsgBoxResult::OK);
    Rank(t.State);
    ASSERT_EQ(t.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        t.UI.Boxes[0].Text,
        "Sorry, I can rank at most 1000 constraints, but your input file Huge.txt has 1001.\n\nClick OK to "
        "return to the main Kestov screen.");
    ExpectRunGaveUp();
}

TEST_F(RankTest, ReadOnlyResultFileIsNamedAndTheProgramGoesOn) {
    t.UseFile("Tiny.txt");
    FillDataSet(t.State.Data, CodaDeletion());
    t.State.File.InputFileDigested = true;
    // A folder with the name of the quality file cannot be opened for writing, and unlike a
    // read-only file it also blocks a user who has every permission.
    std::filesystem::create_directories(t.State.File.OutputFolder + "TinyQualityOutput.txt");
    t.UI.Answer(MsgBoxResult::OK);
    EXPECT_NO_THROW(Rank(t.State));
    ASSERT_EQ(t.UI.Boxes.size(), 1u);
    EXPECT_EQ(t.UI.Boxes[0].Text,
              "Error.  I conjecture that TinyQualityOutput.txt already exists in " +
                  t.State.File.OutputFolder +
                  " as a Read-Only file.  Try deleting this file (or right click, Properties, "
                  "decheck Read-Only) and rerunning Kestov.");
    EXPECT_TRUE(t.Files.OpenNumbers().empty());
    EXPECT_TRUE(t.UI.ComputeButtonsEnabled);
}

// An output folder that cannot take the results is named with what is wrong with it; the program
// goes on, and nothing is written anywhere else (a link is not followed).
TEST_F(RankTest, AnOutputFolderThatCannotTakeTheResultsIsRefusedWithWhatIsWrong) {
    namespace fs = std::filesystem;
    struct Case {
        // Make gets the input folder with a slash at its end and the output path without one, so
        // that the output path can itself become a file or a link.
        const char* Name;
        std::function<void(const std::string& input, const std::string& output)> Make;
        std::string Says;
        bool NeedsPermissions;  // not to be seen by a test run with every permission
    };
    const std::vector<Case> cases = {
        {"a file", [](const std::string&, const std::string& out) { WriteBytes(out, "a file\r\n"); },
         "because that name belongs to a file, not a folder.", false},
        {"a link",
         [](const std::string& in, const std::string& out) {
             fs::create_directories(in + "Elsewhere");
             // A file with the name of a real result file is placed behind the link. If the run
             // followed the link, this text would be replaced.
             WriteBytes(in + "Elsewhere/TinyDraftOutput.txt", "not yours\r\n");
             fs::create_directory_symlink(in + "Elsewhere", out);
         },
         "because it is a symbolic link, not a folder of its own; I write results only into a real folder of "
         "that name.",
         false},
        {"a read-only folder",
         [](const std::string&, const std::string& out) {
             fs::create_directories(out);
             // Reading and entering stay allowed, so the folder can be inspected but nothing can
             // be created in it.
             fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec);
         },
         "because I may not write in that folder.", true},
        {"a read-only input folder",
         [](const std::string& in, const std::string&) {
             fs::permissions(in, fs::perms::owner_read | fs::perms::owner_exec);
         },
         ", because I may not write in the folder ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new folder for each case, since the cases leave different things under the same output
        // name.
        TemporaryFolder folder;
        const std::string input = folder.Path() + "In/";
        fs::create_directories(input);
        WriteBytes(input + "Tiny.txt", "stand-in\r\n");
        t.UI.Boxes.clear();
        LetWindowsDictateTheFile(t.State.File, input + "Tiny.txt", "", t.UI);
        FillDataSet(t.State.Data, CodaDeletion());
        t.State.File.InputFileDigested = true;
        std::string output = input + "FilesForTiny";
        // Runs after the input file is written and its path is set, because the last case takes
        // away the right to write in the input folder.
        c.Make(input, output);
        // In the read-only input case the output folder does not exist, so the input folder is the
        // one whose permissions count.
        const std::string probe = fs::exists(output) ? output : input;
        // A user such as root can write in spite of the permission bits. The refusal cannot be
        // provoked then, and the case is skipped instead of failing.
        const bool seen = !c.NeedsPermissions || access(probe.c_str(), W_OK) != 0;
        if (seen) {
            t.UI.Answer(MsgBoxResult::OK);
            EXPECT_NO_THROW(Rank(t.State));
            ASSERT_EQ(t.UI.Boxes.size(), 1u);
            EXPECT_NE(std::string::npos, t.UI.Boxes[0].Text.find(c.Says)) << t.UI.Boxes[0].Text;
            EXPECT_NE(std::string::npos, t.UI.Boxes[0].Text.find("Tiny.txt")) << t.UI.Boxes[0].Text;
            EXPECT_TRUE(t.Files.OpenNumbers().empty());
            EXPECT_TRUE(t.UI.ComputeButtonsEnabled);
            EXPECT_FALSE(t.State.RunInProgress);
            if (fs::exists(input + "Elsewhere")) {
                // Comparing the whole folder catches an added file as well as a changed one.
                EXPECT_EQ((std::map<std::string, std::string>{{"TinyDraftOutput.txt", "not yours\r\n"}}),
                          FolderSnapshot(input + "Elsewhere"));
            }
        }
        // Write permission is given back so that the temporary folder can be emptied. The input
        // folder comes first because the output lies inside it.
        fs::permissions(input, fs::perms::owner_all);
        // is_directory follows links, so links are excluded separately; otherwise the permissions
        // of the folder behind the link would be changed.
        if (fs::is_directory(output) && !fs::is_symlink(output))
            fs::permissions(output, fs::perms::owner_all);
    }
}

// A scripted interface whose first disabling of the compute buttons raises a given run-time error,
// so that the run's handler meets it at the start of the run.
struct FailingUserInterface : ScriptedUserInterface {
    void EnableComputeButtons(bool enabled) override {
        if (!enabled && ErrorToRaise != 0) {
            // The number is copied and the field cleared before the throw, so the error is raised
            // once. Later calls, such as enabling the buttons again at the end of the run, go
            // through to the scripted interface.
            const int number = ErrorToRaise;
            ErrorToRaise = 0;
            throw RunTimeError(number, DescriptionOfError(number));
        }
        ScriptedUserInterface::EnableComputeButtons(enabled);
    }
    int ErrorToRaise = 0;
};

// Each case raises one error number at the first step of the run and checks text and icon of the
// single box that follows. Errors with a message of their own get an exclamation mark;
// TypeMismatch falls to the general program error with a critical icon.
TEST_F(RankTest, MessagesOfTheRunErrorsThatEndTheRun) {
    struct Case {
        int Number;
        std::string Text;  // for any other error: the text after the support contact
        MsgBoxIcon Icon;
    };
    const std::vector<Case> cases = {
        {ErrorNumber::DiskNotReady,
         "Error.  Windows reports to me that \"a disk is not ready.\"  Try inserting the relevant disk, or "
         "looking for your file by clicking the Work With A Different File button.\n\nClick OK to "
         "continue.",
         MsgBoxIcon::Exclamation},
        {ErrorNumber::FileNotFound,
         "I can't find this input file.  Please look for it using the Work With Different File button.",
         MsgBoxIcon::Exclamation},
        {ErrorNumber::TypeMismatch, ", including a copy of your input file, and the error code 15092.",
         MsgBoxIcon::Critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Number);
        FailingUserInterface ui;
        ui.ErrorToRaise = c.Number;
        // A state of its own is needed to plug in the special interface, while files, clock and
        // random numbers are shared with the fixture. The interface is declared first because the
        // state refers to it and must be destroyed before it.
        KestovState state(Platform{ui, t.Files, t.TheClock, t.TheRandom});
        state.SafePlace = t.State.SafePlace;
        LetWindowsDictateTheFile(state.File, t.Folder.Path() + "Tiny.txt", "", ui);
        FillDataSet(state.Data, CodaDeletion());
        state.File.InputFileDigested = true;
        ui.Answer(MsgBoxResult::OK);
        Rank(state);
        ASSERT_EQ(ui.Boxes.size(), 1u);
        // For a critical box the table holds the end of the text only, since the beginning
        // contains the description of the error and the support contact.
        if (c.Icon == MsgBoxIcon::Critical)
            EXPECT_EQ(ui.Boxes[0].Text, "Program error, which the software calls " +
                                            DescriptionOfError(c.Number) + ".  Please contact me at " +
                                            state.SupportContact + c.Text);
        else
            EXPECT_EQ(ui.Boxes[0].Text, c.Text);
        EXPECT_EQ(ui.Boxes[0].Icon, c.Icon);
        EXPECT_EQ(ui.Boxes[0].Title, "");
        EXPECT_FALSE(state.ResultsProduced);
        EXPECT_TRUE(t.Files.OpenNumbers().empty());
    }
}

// A scripted interface that lets the user act while a message box is up.
struct ActingUserInterface : ScriptedUserInterface {
    MsgBoxResult MsgBox(const std::string& text, MsgBoxButtons buttons, MsgBoxIcon icon,
                        const std::string& title) override {
        // The action runs before the scripted answer is returned, so whatever it changes is in
        // place when the run goes on after the box.
        if (WhileTheBoxIsUp) WhileTheBoxIsUp();
        return ScriptedUserInterface::MsgBox(text, buttons, icon, title);
    }
    std::function<void()> WhileTheBoxIsUp;
};

// The first attempt finds the quality file held under another number, and a box asks the user to
// close it. The action closes it while the box is up, so the second attempt works and the run ends
// with full results.
TEST_F(RankTest, ResultFileOpenElsewhereIsReportedAndTriedAgain) {
    ActingUserInterface ui;
    KestovState state(Platform{ui, t.Files, t.TheClock, t.TheRandom});
    state.SafePlace = t.State.SafePlace;
    LetWindowsDictateTheFile(state.File, t.Folder.Path() + "Tiny.txt", "", ui);
    FillDataSet(state.Data, CodaDeletion());
    state.File.InputFileDigested = true;
    std::filesystem::create_directories(state.File.OutputFolder);
    const std::string qualityPath = state.File.OutputFolder + "TinyQualityOutput.txt";
    const int other = 9;
    t.Files.OpenForOutput(other, qualityPath, "some other writer");
    ui.WhileTheBoxIsUp = [&] {
        // The check keeps a second box from closing the number twice.
        if (t.Files.IsOpen(other)) t.Files.Close(other);  // the user closes the file, then clicks OK
    };
    ui.Answer(MsgBoxResult::OK);
    Rank(state);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Error.  Probably what is happening is this:  I'm trying to open the file " + qualityPath +
                  " for purposes of storing my results, but a file of this name is already open.  I "
                  "suggest you try to find this file, close it, then click OK.");
    EXPECT_TRUE(state.ResultsProduced);
    EXPECT_TRUE(t.Files.OpenNumbers().empty());
    EXPECT_NE(
        ReadBytes(qualityPath).find("\\ti\\ftResults of Applying Recursive Constraint Demotion to Tiny.txt"),
        std::string::npos);
}

// Records each hand-over and returns at once without closing the files, which leaves the state of
// a learner window that is still open. The GLA entry also keeps the number of constraints and the
// three file numbers, so that a test can compare them with the state.
class FakeLearnerWindows : public LearnerWindows {
  public:
    void GLAMain(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) override {
        Calls.push_back("GLA " + std::to_string(Data.NumberOfConstraints) + " " + std::to_string(TmpFile) +
                        " " + std::to_string(DocFile) + " " + std::to_string(HTMFile));
    }
    void NoisyHarmonicGrammarMain(const DataSet&, long, long, long) override {
        Calls.push_back("NoisyHarmonicGrammar");
    }
    void MyMaxEntMain(const DataSet&, long, long, long) override { Calls.push_back("MyMaxEnt"); }
    std::vector<std::string> Calls;
};

// A learner gets the open result files and keeps them after Rank returns, so the buttons are
// usable again while three files are still open. A second Rank must be refused with a message
// until the learner has finished with them.
TEST_F(RankTest, LearnerTakesOverTheOpenFilesAndASecondRunIsRefused) {
    FakeLearnerWindows learners;
    t.State.Learners = &learners;
    t.State.Options.optConstraintDemotion = false;
    t.State.Options.optGLA = true;
    t.UseFile("Tiny.txt");
    FillDataSet(t.State.Data, CodaDeletion());
    t.State.File.InputFileDigested = true;
    t.State.ConvergenceFlag = true;
    // A value no ranking of three constraints would give, so that any change to it shows.
    t.State.NumberOfStrata = 7;

    Rank(t.State);
    // A copy, so that the numbers of the first run are still at hand after the second call of
    // Rank.
    const ResultFileNumbers r = t.State.Results;
    ASSERT_EQ(learners.Calls.size(), 1u);
    EXPECT_EQ(learners.Calls[0], "GLA 3 " + std::to_string(r.TmpFile) + " " + std::to_string(r.DocFile) +
                                     " " + std::to_string(r.HTMFile));
    EXPECT_EQ(t.State.AlgorithmName, "GLA");
    EXPECT_EQ(t.State.NumberOfStrata, 7);  // a learner run leaves the last strict ranking alone
    EXPECT_TRUE(t.UI.ComputeButtonsEnabled);
    ASSERT_EQ(t.Files.OpenNumbers().size(), 3u);
    // Ownership passes to the learner along with the files, which is how an open file can be told
    // from one left over by the run.
    for (int number : t.Files.OpenNumbers()) EXPECT_EQ(t.Files.OwnerOf(number), "GLA");
    EXPECT_FALSE(HasEvent("SetMenuVisible mnuReload true"));

    // The learner writes into its files; a second run must neither reopen nor empty them.
    t.Files.PrintLine(static_cast<int>(r.TmpFile), "learner report");
    t.State.Options.optGLA = false;
    t.State.Options.optConstraintDemotion = true;
    t.UI.Answer(MsgBoxResult::OK);
    Rank(t.State);
    ASSERT_EQ(t.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        t.UI.Boxes[0].Text,
        "The learner window that is still open holds the result files of Tiny.txt and will write its results "
        "into them.  Please run or exit that window before you compute a new ranking.\n\nClick OK to return "
        "to the main Kestov screen.");
    EXPECT_EQ(t.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(learners.Calls.size(), 1u);
    EXPECT_EQ(t.Files.OpenNumbers().size(), 3u);
    // The learner's run ends well: its report replaces the results.
    CommitResultFiles(t.Files, r.TmpFile, r.DocFile, r.HTMFile);
    // The learner's line is all the draft contains: the run adds no header of its own before the
    // hand-over, and the refused run added nothing either.
    EXPECT_EQ(Draft(), "learner report\r\n");
}

// Unlike the hand-over to GLA, this one makes the reload item visible.
TEST_F(RankTest, NoisyHarmonicGrammarHandOverShowsTheReloadItem) {
    FakeLearnerWindows learners;
    t.State.Learners = &learners;
    t.State.Options.optConstraintDemotion = false;
    t.State.Options.optNoisyHarmonicGrammar = true;
    t.UseFile("Tiny.txt");
    FillDataSet(t.State.Data, CodaDeletion());
    t.State.File.InputFileDigested = true;
    Rank(t.State);
    EXPECT_EQ(learners.Calls, std::vector<std::string>{"NoisyHarmonicGrammar"});
    EXPECT_EQ(t.State.AlgorithmName, "Noisy Harmonic Grammar");
    EXPECT_TRUE(HasEvent("SetMenuVisible mnuReload true"));
    for (int number : t.Files.OpenNumbers()) EXPECT_EQ(t.Files.OwnerOf(number), "NoisyHarmonicGrammar");
}

// The fixture sets no Learners, so nobody can take the files over. The run then has to close them
// itself and end like one that gave up, although the algorithm name is already set.
TEST_F(RankTest, LearnerOptionWithoutLearnerWindowsLeavesNoFileOpen) {
    t.State.Options.optConstraintDemotion = false;
    t.State.Options.optMaximumEntropy = true;
    t.UseFile("Tiny.txt");
    FillDataSet(t.State.Data, CodaDeletion());
    t.State.File.InputFileDigested = true;
    Rank(t.State);
    EXPECT_EQ(t.State.AlgorithmName, "Maximum Entropy");
    ExpectRunGaveUp();
}

// The text is split at tabs into the flag, the number of strata and one stratum for each
// constraint. Odd or short text gives false and zeros instead of an error: in the last case "x"
// reads as 0 strata, 1.6 as stratum 2 and the blank as 0.
TEST(RankerResultTextTest, ParsesIntoConvergenceStrataAndStratumNumbers) {
    struct Case {
        std::string Text;
        bool Converged;
        long Strata;
        std::vector<long> Stratum;
    };
    const std::vector<Case> cases = {
        {"True\t2\t1\t2\t1", true, 2, {1, 2, 1}},
        {"False\t1\t1\t1\t1", false, 1, {1, 1, 1}},
        {"", false, 0, {0, 0, 0}},
        {"true\t2\t1\t2\t1", false, 2, {1, 2, 1}},  // only "True" in these capitals counts
        {"True\t3\t2", true, 3, {2, 0, 0}},         // missing fields read as 0
        {"True\tx\t1.6\t ", true, 0, {2, 0, 0}},    // non-numeric reads as 0, decimals are rounded
    };
    for (const Case& c : cases) {
        TestState t;
        t.State.Data.NumberOfConstraints = 3;
        // Texts with missing fields must overwrite this 9 with 0, or constraint 3 would keep the
        // stratum of the previous ranking.
        t.State.Stratum(3) = 9;  // left over from an earlier ranking
        ParseRankerResult(t.State, c.Text);
        EXPECT_EQ(t.State.ConvergenceFlag, c.Converged) << c.Text;
        EXPECT_EQ(t.State.NumberOfStrata, c.Strata) << c.Text;
        // Stratum counts from 1 like the constraints, the expected list from 0.
        for (long k = 1; k <= 3; ++k)
            EXPECT_EQ(t.State.Stratum(k), c.Stratum[k - 1]) << c.Text << " constraint " << k;
    }
}

// A fresh set of options stands for Recursive Constraint Demotion. Each step clears the flag
// before it sets the next, because the flags do not switch each other off.
TEST(AlgorithmNameTest, FollowsTheSelectedOption) {
    MainWindowOptions options;
    EXPECT_EQ(AlgorithmNameOfSelectedOption(options), "Recursive Constraint Demotion");
    options.optConstraintDemotion = false;
    options.optFaithfulnessLow = true;
    EXPECT_EQ(AlgorithmNameOfSelectedOption(options), "Low Faithfulness Constraint Demotion");
    options.optFaithfulnessLow = false;
    options.optCDZentorOlbrin = true;
    EXPECT_EQ(AlgorithmNameOfSelectedOption(options), "Biased Constraint Demotion");
    options.optCDZentorOlbrin = false;
    options.optMaximumEntropy = true;
    EXPECT_EQ(AlgorithmNameOfSelectedOption(options), "Maximum Entropy");
}

// Two programs ranking one input file at the same moment, each with its own files open, in the
// same folders (the input's, its output folder, the working folder of the settings): every run of
// both ends well, with no message, however their writing interleaves.
TEST_F(RankTest, TwoProgramsRankingOneFileAtOnceBothEndWell) {
    UseGoldenInput("Codas.txt");
    const std::string input = t.State.File.FullPath();
    const std::string safePlace = t.State.SafePlace;
    // Runs in a child process, where a failed gtest check would not reach the parent. The outcome
    // is therefore returned as an exit status: 0 for good, 1 for a box or a file left open, 2 for
    // an exception, with the box texts on stderr.
    auto rankRepeatedly = [&]() -> int {
        TestState other;
        other.State.SafePlace = safePlace;
        LetWindowsDictateTheFile(other.State.File, input, "", other.UI);
        // An unexpected box is answered so that the child does not stop at it; the check after the
        // run still counts it as a failure.
        other.UI.AnswerAllWithDefault();
        for (int run = 0; run < 40; ++run) {
            // Forces the input to be read again in each of the 40 runs, so that reading overlaps
            // with the other program as well as writing.
            other.State.File.InputFileDigested = false;
            try {
                Rank(other.State);
            } catch (...) {
                for (const RecordedBox& box : other.UI.Boxes) fprintf(stderr, "%s\n", box.Text.c_str());
                return 2;
            }
            for (const RecordedBox& box : other.UI.Boxes) fprintf(stderr, "%s\n", box.Text.c_str());
            if (!other.UI.Boxes.empty() || !other.Files.OpenNumbers().empty()) return 1;
        }
        return 0;
    };
    std::vector<pid_t> children;
    for (int program = 0; program < 2; ++program) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // _exit ends the child without running the destructors of the fixture, which would
        // otherwise clean up the folder the other processes are still using. It also keeps the
        // child from going on with the loop.
        if (child == 0) _exit(rankRepeatedly());
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        // Waiting for both children comes before the last check, so the draft is read when nobody
        // writes to it any more.
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(0, WEXITSTATUS(status));
    }
    // Both programs write to the folder of the fixture's input, so whichever finished last must
    // have left a complete report.
    ExpectGolden(Draft(), "CodasDraftOutput.txt");
}

}  // namespace
}  // namespace kestov::testing
