// The a priori rankings file: template, editing, strata, the checked read with its messages,
// the loop report, the printed table and the strata menu item.
#include <gtest/gtest.h>

#include <optional>

#include "platform/Launcher.h"
#include "platform/TextEncoding.h"
#include "ranking/APrioriRankings.h"
#include "ranking/RankingTestData.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// Records every start instead of starting a real program.
class RecordingLauncher : public Launcher {
  public:
    // The start is recorded before Fail is looked at, so a test can see a failed try too. A
    // failure returns 0 and 2; good starts return 1, 2, 3 and so on, paired with 0.
    StartResult Start(const std::string& program, const std::vector<std::string>& arguments) override {
        Starts.push_back({program, arguments});
        if (Fail) return {0, 2};
        return {++last_, 0};
    }
    std::optional<ProcessEnd> Poll(ProcessHandle) override { return ProcessEnd{}; }
    void Release(ProcessHandle) override {}

    struct Start_ {
        std::string Program;
        std::vector<std::string> Arguments;
    };
    std::vector<Start_> Starts;
    bool Fail = false;

  private:
    long last_ = 0;
};

// Each test gets a fresh state with the file name Coda.txt and the constraints A, B and C. Tests
// write the rankings file as raw lines, call Read and look at the table through SetCells.
class APrioriTest : public ::testing::Test {
  protected:
    void SetUp() override {
        T.UseFile("Coda.txt");
        MakeFolder(T.State.File.OutputFolder);
        UseConstraints({"A", "B", "C"});
    }
    void UseConstraints(const std::vector<std::string>& names) {
        TestDataSet t;
        t.Names = names;
        // One form with no rivals is enough here. The row of zeros is as long as the name list, so
        // violations and constraints stay in step when a test asks for four names.
        t.Forms = {{"in", {"w", std::vector<long>(names.size(), 0)}, {}}};
        FillDataSet(T.State.Data, t);
    }
    DataSet& Data() { return T.State.Data; }
    std::string APrioriPath() { return APrioriRankingsFilePath(T.State); }
    void WriteAPriori(const std::vector<std::string>& lines) { WriteBytes(APrioriPath(), FileLines(lines)); }
    bool Read() { return ReadAPrioriRankings(T.State, Data().NumberOfConstraints, Data().Abbrev); }
    // The cells of the table that are set, as "row>col" texts in row order.
    std::vector<std::string> SetCells() {
        // Both indexes run from 1 and the row is the dominating constraint, so cell (1, 3) gives
        // A>C. Expected lists must follow this row-first order or the comparison fails.
        std::vector<std::string> cells;
        for (long i = 1; i <= Data().NumberOfConstraints; ++i)
            for (long j = 1; j <= Data().NumberOfConstraints; ++j)
                if (Data().APrioriRankingsTable(i, j))
                    cells.push_back(Data().Abbrev(i) + ">" + Data().Abbrev(j));
        return cells;
    }

    TestState T;
    RecordingLauncher Launch;
    // Built from Launch, so it is declared after it: members are constructed in order and
    // destroyed in reverse, which keeps the recorder alive for as long as this object.
    ScopedProgramLauncher Scoped{Launch};
};

TEST_F(APrioriTest, TemplateListsTheAbbreviationsWithEmptyCells) {
    // The file exists but is marked as digested on the next line, so the constraints come from the
    // data set already filled and this text does not matter.
    WriteBytes(T.State.File.FullPath(), "unused");
    T.State.File.InputFileDigested = true;
    T.UI.Answer(MsgBoxResult::No);
    MakeAPrioriRankingsFile(T.State, Data().NumberOfConstraints, Data().Abbrev);

    // The heading starts with a tab to leave the label column blank. Each row is its label and one
    // tab per constraint, so three constraints give three tabs and three empty cells.
    EXPECT_EQ(ReadBytes(APrioriPath()), "\tA\tB\tC\r\nA\t\t\t\r\nB\t\t\t\r\nC\t\t\t\r\n");
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(T.UI.Boxes[0].Text,
              "Template for a priori rankings prepared. \n\nYou can find it at " + T.State.File.OutputFolder +
                  "CodaAPriori.txt.\n\nClick Yes to edit this file with your spreadsheet, no to "
                  "return to Kestov.");
    EXPECT_EQ(T.UI.Boxes[0].Buttons, MsgBoxButtons::YesNo);
    EXPECT_EQ(T.UI.Boxes[0].Icon, MsgBoxIcon::Information);
    EXPECT_TRUE(Launch.Starts.empty());
    EXPECT_TRUE(T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings);
    EXPECT_EQ(T.UI.ProgressTexts.back(), "");
}

TEST_F(APrioriTest, AnUnreadInputFileIsReadFirstAndItsConstraintsMakeTheTemplate) {
    T.UseFile("Two.txt");
    // The heading begins with three tabs because the form, the candidate and a number come before
    // the constraints. The second row leaves the form blank, which makes pi another candidate of
    // /pa/.
    WriteBytes(T.State.File.FullPath(), FileLines({"\t\t\tOnset\tMax", "/pa/\tpa\t3\t\t1", "\tpi\t1\t1"}));
    ASSERT_FALSE(T.State.File.InputFileDigested);
    T.UI.Answer(MsgBoxResult::No);
    MakeAPrioriRankingsFile(T.State, Data().NumberOfConstraints, Data().Abbrev);
    EXPECT_TRUE(T.State.File.InputFileDigested);
    // SetUp filled the data set with A, B and C, so Onset and Max can only come from the file read
    // during the call. The template has to be built after that read, not from the earlier
    // constraints.
    EXPECT_EQ(ReadBytes(APrioriPath()), "\tOnset\tMax\r\nOnset\t\t\r\nMax\t\t\r\n");
    EXPECT_EQ(T.UI.ProgressTexts.front(), "Working...");
}

TEST_F(APrioriTest, AnsweringYesEditsTheTemplateInTheSpreadsheetWithThePathAsOneArgument) {
    WriteBytes(T.State.File.FullPath(), "unused");
    T.State.File.InputFileDigested = true;
    T.State.SpreadsheetProgramLocation = T.Folder.Path() + "calc";
    // An empty file is enough: what counts is that the path exists, because the launcher only
    // records the start. The test with no-such-program covers the opposite case.
    WriteBytes(T.State.SpreadsheetProgramLocation, "");
    T.UI.Answer(MsgBoxResult::Yes);
    MakeAPrioriRankingsFile(T.State, Data().NumberOfConstraints, Data().Abbrev);

    ASSERT_EQ(Launch.Starts.size(), 1u);
    EXPECT_EQ(Launch.Starts[0].Program, T.State.SpreadsheetProgramLocation);
    EXPECT_EQ(Launch.Starts[0].Arguments, std::vector<std::string>{APrioriPath()});
}

TEST_F(APrioriTest, AnExistingFileIsEditedAndNeverOverwritten) {
    WriteAPriori({"\tA\tB\tC", "A\t\t1\t", "B\t\t\t", "C\t\t\t"});
    const std::string before = ReadBytes(APrioriPath());
    T.State.SpreadsheetProgramLocation = T.Folder.Path() + "calc";
    WriteBytes(T.State.SpreadsheetProgramLocation, "");
    MakeAPrioriRankingsFile(T.State, Data().NumberOfConstraints, Data().Abbrev);

    // The mark for A over B is what a fresh template would wipe out, so this comparison notices if
    // the file was written anew.
    EXPECT_EQ(ReadBytes(APrioriPath()), before);
    ASSERT_EQ(Launch.Starts.size(), 1u);
    EXPECT_EQ(Launch.Starts[0].Arguments, std::vector<std::string>{APrioriPath()});
    EXPECT_TRUE(T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings);
}

TEST_F(APrioriTest, WithoutASpreadsheetProgramTheFileGoesToItsAssociatedProgram) {
    WriteAPriori({"\tA\tB\tC", "A\t\t\t", "B\t\t\t", "C\t\t\t"});
    T.State.SpreadsheetProgramLocation = T.Folder.Path() + "no-such-program";
    EditAPrioriRankingsFile(T.State, APrioriPath());
    ASSERT_EQ(Launch.Starts.size(), 1u);
    EXPECT_NE(Launch.Starts[0].Program, T.State.SpreadsheetProgramLocation);
    // Just the last argument is checked, because the program that opens files by association may
    // take arguments of its own before the path.
    EXPECT_EQ(Launch.Starts[0].Arguments.back(), APrioriPath());
}

TEST_F(APrioriTest, ASpreadsheetThatDoesNotStartIsReported) {
    T.State.SpreadsheetProgramLocation = T.Folder.Path() + "calc";
    WriteBytes(T.State.SpreadsheetProgramLocation, "");
    Launch.Fail = true;
    T.UI.Answer(MsgBoxResult::OK);
    EditAPrioriRankingsFile(T.State, "/some where/x APriori.txt");
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        T.UI.Boxes[0].Text,
        "I'm having trouble editing the file for a priori rankings.  You may wish to try to open it outside "
        "Kestov.  It can be found at:\n\n/some where/x APriori.txt\n\nClick OK to return to the main Kestov "
        "screen.");
    EXPECT_EQ(T.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
}

TEST_F(APrioriTest, NoInputFileMeansNoTemplate) {
    T.UI.Answer(MsgBoxResult::OK);
    // SetUp leaves constraints in memory but writes no input file. The constraints alone are not
    // enough: the call ends with a message, no template and the option still off.
    MakeAPrioriRankingsFile(T.State, Data().NumberOfConstraints, Data().Abbrev);
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        T.UI.Boxes[0].Text,
        "I can't make an a priori rankings file, because I can't find the input file.  It is supposed to be "
        "located at:\n\n" +
            T.State.File.FullPath() +
            "\n\nTry using the Work With Different File button to locate your input file.");
    EXPECT_FALSE(FileExists(APrioriPath()));
    EXPECT_FALSE(T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings);
}

TEST_F(APrioriTest, StrataFileReadsBackAsTheRankingsOfTheStrata) {
    Array1<long> strata(3);
    strata(1) = 1;
    strata(2) = 2;
    strata(3) = 2;
    // Two strata, three constraints. A in stratum 1 gets a mark against B and C in stratum 2; B
    // and C share a stratum, so the cells between them stay empty.
    SaveStrataAsAPrioriRankings(T.State, 2, strata, 3, Data().Abbrev);
    EXPECT_EQ(ReadBytes(APrioriPath()), "\tA\tB\tC\r\nA\t\t1\t1\r\nB\t\t\t\r\nC\t\t\t\r\n");
    EXPECT_TRUE(Read());
    EXPECT_TRUE(T.UI.Boxes.empty());
    EXPECT_EQ(SetCells(), (std::vector<std::string>{"A>B", "A>C"}));
}

TEST_F(APrioriTest, ACellHoldingOnlyABlankCountsAndCellsBeyondTheTableDoNot) {
    // Row A holds a single space under B, which counts because the cell is not empty. The x sits
    // in a fourth constraint column and D is a fourth constraint row, both outside the 3 by 3
    // table, so they are ignored and the read succeeds.
    WriteAPriori({"\tA\tB\tC\textra", "A\t\t \t\tx", "B\t\t\t", "C\t\t\t", "D\t1\t1\t1"});
    EXPECT_TRUE(Read());
    EXPECT_EQ(SetCells(), std::vector<std::string>{"A>B"});
}

struct BadFileCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::string Message;
};

// Each case is read after a good file, and must fail with one message and an empty table. The
// cases also fix the order of the checks: labels come before marks on the diagonal, and the
// diagonal before pairs that dominate each other.
TEST_F(APrioriTest, EachDefectOfTheFileIsNamedAndNothingOfItStaysInForce) {
    const std::string fix =
        "Please fix this problem if you want a priori rankings; for now, I will proceed without them.";
    const std::string columnTail =
        ". Please fix the file CodaAPriori.txt before proceeding further.  [Additional note 1/25/13:  trying "
        "running "
        "your file from a tabbed text format input file; this seems to be a hard (to me) problem caused by "
        "changes "
        "in Windows.]";
    const std::string rowTail =
        ". Please fix the file CodaAPriori.txt if you want a priori rankings; for now, I will proceed "
        "without it.";
    // Rows and columns are counted in the file, label line and label column included. The second
    // constraint therefore stands in column 3 or row 3, and a wrong label for the third is
    // reported as row 4. Case matters in labels, so b does not match B.
    const std::vector<BadFileCase> cases = {
        {"columns in another order",
         {"\tA\tC\tB", "A\t\t1\t", "B\t\t\t", "C\t\t\t"},
         "Sorry, I can't do a priori rankings.  In your a priori rankings file, CodaAPriori.txt, column  3, "
         "you have "
         "the constraint name C, but in the input file Coda.txt, the constraint that appears in this order "
         "is B" +
             columnTail},
        {"a wrong row label",
         {"\tA\tB\tC", "A\t\t1\t", "b\t\t\t", "C\t\t\t"},
         "Sorry, I can't do a priori rankings.  In your a priori rankings file, CodaAPriori.txt, row  3, you "
         "have the "
         "constraint name b, but in the input file Coda.txt, the constraint that appears in this order is B" +
             rowTail},
        {"a constraint over itself",
         {"\tA\tB\tC", "A\t\t1\t", "B\t\t1\t", "C\t\t\t"},
         "Error:  your a priori rankings table, CodaAPriori.txt, posits a constraint, B, that a priori "
         "dominates "
         "itself. " +
             fix},
        {"two constraints over each other",
         {"\tA\tB\tC", "A\t\t\t1", "B\t\t\t", "C\t1\t\t"},
         "Error:  in your a priori rankings table, CodaAPriori.txt, the constraint A is posited to dominate "
         "the "
         "constraint C and vice versa, which is impossible. " +
             fix},
        {"a wrong row label after a mark on the diagonal: labels are checked first",
         {"\tA\tB\tC", "A\t1\t\t", "B\t\t\t", "X\t\t\t"},
         "Sorry, I can't do a priori rankings.  In your a priori rankings file, CodaAPriori.txt, row  4, you "
         "have the "
         "constraint name X, but in the input file Coda.txt, the constraint that appears in this order is C" +
             rowTail},
        {"a mark on the diagonal after two constraints over each other: self-domination is checked first",
         {"\tA\tB\tC", "A\t\t1\t", "B\t1\t\t", "C\t\t\t1"},
         "Error:  your a priori rankings table, CodaAPriori.txt, posits a constraint, C, that a priori "
         "dominates "
         "itself. " +
             fix},
        {"fewer rows than constraints",
         {"\tA\tB\tC", "A\t\t1\t", "B\t\t\t"},
         "Sorry, I can't do a priori rankings.  Your a priori rankings file, CodaAPriori.txt, has only 3 "
         "lines, but "
         "the input file Coda.txt has 3 constraints, so the file needs a line of column labels and a row for "
         "every "
         "constraint, 4 lines in all. Please fix the file CodaAPriori.txt if you want a priori rankings; for "
         "now, I "
         "will proceed without it."},
        {"an empty file",
         {},
         "Sorry, I can't do a priori rankings.  Your a priori rankings file, CodaAPriori.txt, has only 0 "
         "lines, but "
         "the input file Coda.txt has 3 constraints, so the file needs a line of column labels and a row for "
         "every "
         "constraint, 4 lines in all. Please fix the file CodaAPriori.txt if you want a priori rankings; for "
         "now, I "
         "will proceed without it."},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A good read first: its ranking must not survive the bad one.
        WriteAPriori({"\tA\tB\tC", "A\t\t\t", "B\t\t\t1", "C\t\t\t"});
        ASSERT_TRUE(Read());
        ASSERT_EQ(SetCells(), std::vector<std::string>{"B>C"});
        T.UI.Boxes.clear();

        WriteAPriori(c.Lines);
        T.UI.Answer(MsgBoxResult::OK);
        EXPECT_FALSE(Read());
        ASSERT_EQ(T.UI.Boxes.size(), 1u);
        EXPECT_EQ(T.UI.Boxes[0].Text, c.Message);
        EXPECT_EQ(T.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
        // Neither B>C from the good read nor the marks of the bad file may remain. A reader that
        // filled the table before checking, without clearing it after a failure, would fail here.
        EXPECT_TRUE(SetCells().empty());
        T.UI.Boxes.clear();
    }
}

TEST_F(APrioriTest, AMissingFileIsExplained) {
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(Read());
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        T.UI.Boxes[0].Text,
        "Error:  you're trying to do ranking or factorial typology without having first created a file of a "
        "priori rankings.\n\nTo create such a file, select from the A Priori Rankings menu the item Make a "
        "New "
        "File Formatted for Entering A Priori Rankingsand edit this file with a spreadsheet.  For now, I "
        "will "
        "proceed without a priori rankings.");
}

TEST_F(APrioriTest, ARankingRemovedFromTheFileIsNoLongerInForce) {
    WriteAPriori({"\tA\tB\tC", "A\t\t1\t1", "B\t\t\t", "C\t\t\t"});
    ASSERT_TRUE(Read());
    // The second file drops A over B and keeps A over C. Reading has to clear the table first;
    // merely adding marks would leave A>B set.
    WriteAPriori({"\tA\tB\tC", "A\t\t\t1", "B\t\t\t", "C\t\t\t"});
    ASSERT_TRUE(Read());
    EXPECT_EQ(SetCells(), std::vector<std::string>{"A>C"});
}

TEST_F(APrioriTest, AFixedFileIsReadWithoutTheOldError) {
    WriteAPriori({"\tA\tB\tC", "A\t\t1\t", "B\t1\t\t", "C\t\t\t"});
    T.UI.Answer(MsgBoxResult::OK);
    ASSERT_FALSE(Read());
    WriteAPriori({"\tA\tB\tC", "A\t\t1\t", "B\t\t\t", "C\t\t\t"});
    T.UI.Boxes.clear();
    EXPECT_TRUE(Read());
    EXPECT_TRUE(T.UI.Boxes.empty());
    EXPECT_EQ(SetCells(), std::vector<std::string>{"A>B"});
}

TEST_F(APrioriTest, RankingsOfTheLegacyInputFileStayAndAreChecked) {
    Data().APrioriRankingPair.ReDim(1, 1);
    Data().NumberOfAPrioriRankingPairs = 1;
    // Index 0 of a pair is the dominating constraint and index 1 the dominated one, so this pair
    // means C over A. The same ranking is set in the table at (3, 1).
    Data().APrioriRankingPair(1, 0) = 3;
    Data().APrioriRankingPair(1, 1) = 1;
    Data().APrioriRankingsTable(3, 1) = true;
    WriteAPriori({"\tA\tB\tC", "A\t\t1\t", "B\t\t\t", "C\t\t\t"});
    EXPECT_TRUE(Read());
    EXPECT_EQ(SetCells(), (std::vector<std::string>{"A>B", "C>A"}));

    // A over C is fine on its own but meets C over A from the pair, so the check has to cover both
    // sources together, not the file alone.
    WriteAPriori({"\tA\tB\tC", "A\t\t\t1", "B\t\t\t", "C\t\t\t"});
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(Read());
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_NE(
        T.UI.Boxes[0].Text.find("the constraint A is posited to dominate the constraint C and vice versa"),
        std::string::npos);
    // After the failure the table goes back to the stored pair alone: A>B of the earlier read and
    // A>C of this file are both gone.
    EXPECT_EQ(SetCells(), std::vector<std::string>{"C>A"});
}

TEST_F(APrioriTest, ALoopIsReportedInItsFileAndEndsTheProgram) {
    UseConstraints({"D", "A", "B", "C"});
    // D over A, A over B, B over C, C over A. No two constraints dominate each other directly, so
    // the pairwise check passes and the loop shows up only when the whole chain is followed.
    WriteAPriori({"\tD\tA\tB\tC", "D\t\t1\t\t", "A\t\t\t1\t", "B\t\t\t\t1", "C\t\t1\t\t"});
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_THROW(Read(), ProgramEnded);
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        T.UI.Boxes[0].Text,
        "Error:  in your a priori rankings table, CodaAPriori.txt, there is a contradiction, i.e. a chain of "
        "domination relations that forms a loop.  To help find this loop, go to the directory " +
            T.State.File.OutputFolder +
            ", and open the file called BadLoopInCodaAPriori.txt.  Fix the loop, and restart Kestov.");
    // D has no dominator and fills stratum 1. With D placed, A still waits for C, B for A and C
    // for B, so nothing more can be ranked and the three land in the last stratum. D >> A is
    // missing from the list because D is already placed and cannot be part of the loop.
    EXPECT_EQ(
        ReadBytes(APrioriLoopReportPath(T.State)),
        FileLines(
            {"Error:  in your a priori rankings table, " + T.State.File.OutputFolder +
                 "CodaAPriori.txt, there is a contradiction, specifically a chain of domination relations "
                 "that forms a loop.  To help find this loop, I have carried out Constraint Demotion, "
                 "relying solely on the a priori rankings provided in your file.  The contradiction is "
                 "located somewhere in the bottom stratum below.",
             "", "Stratum #1:", "   D", "", "Stratum #2 (contains contradiction):", "   A", "   B", "   C",
             "", "",
             "The following list of a priori rankings from your file can be inspected to locate the "
             "contradiction:",
             "", "   A >> B", "   B >> C", "   C >> A"}));
}

TEST_F(APrioriTest, AChainWithoutALoopPlacesEveryConstraint) {
    // A over B over C demotes into three strata, one constraint each. Demotion ends with nothing
    // left over, which means there is no loop, and no report is written.
    WriteAPriori({"\tA\tB\tC", "A\t\t1\t", "B\t\t\t1", "C\t\t\t"});
    EXPECT_TRUE(Read());
    EXPECT_FALSE(FindAPrioriRankingLoop(T.State, Data().APrioriRankingsTable, 3, Data().Abbrev));
    EXPECT_FALSE(FileExists(APrioriLoopReportPath(T.State)));
}

TEST_F(APrioriTest, PrintedTableMarksTheRankingsAndTheGLAMinimalDifference) {
    Data().APrioriRankingsTable(1, 3) = true;
    T.State.SmallCapsTag1 = "\\cs";
    T.State.SmallCapsTag2 = "\\ce";
    const std::string folder = T.Folder.Path();
    for (const std::string algorithm : {"GLA", "Maximum Entropy"}) {
        SCOPED_TRACE(algorithm);
        T.State.AlgorithmName = algorithm;
        // The spaces show that the text is trimmed before it is printed: the sentence below
        // expects 20 with no blank around it.
        T.State.txtValueThatImplementsAPrioriRankings = "  20 ";
        T.Files.OpenForOutput(1, folder + "d.txt");
        T.Files.OpenForOutput(2, folder + "q.txt");
        T.Files.OpenForOutput(3, folder + "h.htm");
        PrintOutTheAprioriRankings(T.State, 1, 2, 3);
        T.Files.CloseAll();
        const std::string draft = ReadBytes(folder + "d.txt"), quality = ReadBytes(folder + "q.txt"),
                          html = ReadBytes(folder + "h.htm");
        EXPECT_NE(draft.find("A Priori Rankings"), std::string::npos);
        EXPECT_NE(
            draft.find("In the following table, \"yes\" means that the constraint of the indicated row \r\n"
                       "was marked a priori to dominate the constraint in the given column."),
            std::string::npos);
        EXPECT_EQ(quality.find("\tyes"), quality.rfind("\tyes"));
        // The small-capitals tags wrap the label. The three tabs skip the columns of A and B,
        // which puts yes under C.
        EXPECT_NE(quality.find("\\csA\\ce\t\t\tyes"), std::string::npos);
        EXPECT_NE(html.find("yes"), std::string::npos);
        const std::string sentence =
            "  An a priori ranking was implemented as a minimal difference \r\n"
            "  in ranking values of 20.";
        // Comparing two truth values covers both directions: the sentence has to appear for GLA
        // and to be absent for Maximum Entropy.
        EXPECT_EQ(draft.find(sentence) != std::string::npos, algorithm == "GLA");
        EXPECT_EQ(quality.find("in ranking values of 20.") != std::string::npos, algorithm == "GLA");
    }
}

TEST_F(APrioriTest, BiasedConstraintDemotionNeverRanksByThem) {
    T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    T.State.AlgorithmName = "Recursive Constraint Demotion";
    // The answer depends on the option and the algorithm together. With the option on, the
    // algorithm's name decides; with it off, the answer is no even for an algorithm other than the
    // biased one.
    EXPECT_TRUE(StrictRankingUsesAPrioriRankings(T.State));
    T.State.AlgorithmName = "Biased Constraint Demotion";
    EXPECT_FALSE(StrictRankingUsesAPrioriRankings(T.State));
    T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = false;
    T.State.AlgorithmName = "Low Faithfulness Constraint Demotion";
    EXPECT_FALSE(StrictRankingUsesAPrioriRankings(T.State));
}

TEST_F(APrioriTest, StrataItemCanBeTurnedOffAgainAndIsOffForANewFile) {
    // Each click flips the flag: on, off, on. The third click is there so that forgetting has
    // something to turn off.
    mnuSaveAPrioriRankings_Click(T.State);
    EXPECT_TRUE(T.State.UseStrataForAPrioriRankingFile);
    mnuSaveAPrioriRankings_Click(T.State);
    EXPECT_FALSE(T.State.UseStrataForAPrioriRankingFile);
    mnuSaveAPrioriRankings_Click(T.State);
    ForgetStrataForAPrioriRankingFile(T.State);
    EXPECT_FALSE(T.State.UseStrataForAPrioriRankingFile);
    EXPECT_EQ(T.UI.Events.back(), "SetMenuChecked mnuSaveAPrioriRankings false");
}

}  // namespace
}  // namespace kestov::testing
