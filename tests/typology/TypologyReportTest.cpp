// The typology report's sections and side files on data sets made for each layout rule: blocks of
// four patterns, the winner marks, long names, the number of grammars, escaped names in the HTML
// output file, the compact file's collapsing and the t-order's implications.
#include <gtest/gtest.h>

#include "results/ResultFiles.h"
#include "typology/TypologyReport.h"
#include "typology/TypologySideFiles.h"
#include "typology/TypologyTestSupport.h"

namespace kestov::testing {
namespace {

// Fixture for the report tests: `d` holds the input data and `t` the program state, with its
// output folder, result file handles and recorded progress texts. A test usually calls Prepare,
// then one or more printing functions with t.State and the returned typology, then Finish, and
// only then compares the exact bytes read back through Draft, Quality or HTML. Tests that need no
// result files fill `d` and call SearchOnly directly, checking the returned structures or the side
// files instead.
class TypologyReportTest : public ::testing::Test {
  protected:
    TypologyReportTest() {
        t.UseFile("Tiny.txt");
        t.State.HTMLTableTag = "<table border=1>";
    }

    // The search on `data`, with the three result files open for the report.
    Typology Prepare(const TestDataSet& data) {
        FillDataSet(d, data);
        Typology typology = SearchOnly(t.State, d);
        // Opening comes before the three assignments below because they copy the handles out of
        // t.State.Results; copied earlier, they would not be those of the files just opened.
        OpenResultFiles(t.State);
        typology.TmpFile = t.State.Results.TmpFile;
        typology.DocFile = t.State.Results.DocFile;
        typology.HTMFile = t.State.Results.HTMFile;
        return typology;
    }
    // Call this after the last printing call and before Draft, Quality or HTML, so that the files
    // are read closed and complete.
    void Finish() { CloseResultFiles(t.State); }

    std::string Draft() { return ReadBytes(t.State.File.OutputFolder + "TinyDraftOutput.txt"); }
    std::string Quality() { return ReadBytes(t.State.File.OutputFolder + "TinyQualityOutput.txt"); }
    std::string HTML() { return ReadBytes(t.State.File.OutputFolder + "ResultsForTiny.htm"); }

    TestState t;
    DataSet d;
};

// Five independent choices over two inputs: x1..x5 for /x/ (each violating its own constraint
// least), and y fixed.
TestDataSet FivePatterns() {
    TestDataSet data;
    for (long k = 1; k <= 5; ++k) data.Names.push_back("C" + std::to_string(k));
    TestForm x;
    x.Input = "x";
    for (long i = 1; i <= 5; ++i) {
        // Candidate i starts with 2 violations of each constraint and drops to 1 on constraint i,
        // so x3 is {2, 2, 1, 2, 2} and wins exactly when C3 is ranked above the other four. That
        // gives one pattern per candidate, five in all, with x1 as the marked winner.
        TestCandidate c{"x" + std::to_string(i), std::vector<long>(5, 2)};
        c.Violations[static_cast<size_t>(i - 1)] = 1;
        if (i == 1)
            x.Winner = c;
        else
            x.Rivals.push_back(c);
    }
    data.Forms.push_back(x);
    // Without rivals /y/ has a single output, so it adds a row to the summary but no further
    // patterns.
    data.Forms.push_back({"y", {"y", std::vector<long>(5, 0)}, {}});
    return data;
}

TEST_F(TypologyReportTest, FivePatternsGiveTwoBlocksTheSecondWithOneColumn) {
    // These two tags must surround each input and output name in the quality file, which is why
    // the expected strings there contain \ssx\se while the draft strings have the bare names.
    t.State.SymbolTag1 = "\\ss";
    t.State.SymbolTag2 = "\\se";
    const Typology typology = Prepare(FivePatterns());
    PrintSummaryOfOutputPatterns(t.State, typology);
    Finish();
    const std::string quality = Quality();
    // The column count includes the label column: four outputs give \ts5 in the first block, and
    // the one output left over gives \ts2 in the second.
    EXPECT_NE(quality.find("\\ts5\r\n\\nt\tOutput #1\tOutput #2\tOutput #3\tOutput #4\r\n"),
              std::string::npos);
    // Only y carries the winner mark \wsF\we here, since the winner of /x/ is x1, which stands in
    // the first block.
    EXPECT_NE(
        quality.find("\\ts2\r\n\\nt\tOutput #5\r\n/\\ssx\\se/:\t[\\ssx5\\se]\r\n/\\ssy\\se/:\t\\wsF\\we "
                     "[\\ssy\\se]\r\n\\te\r\n"),
        std::string::npos);
    const std::string draft = Draft();
    // A cell that is not a winner keeps a blank where the mark would be, so x5 lines up with the y
    // of the marked cell below it.
    EXPECT_NE(draft.find("       Output #1   Output #2   Output #3   Output #4\r\n"
                         "/x/   >x1          x2          x3          x4 \r\n"
                         "/y/   >y          >y          >y          >y \r\n\r\n"
                         "       Output #5\r\n"
                         "/x/    x5 \r\n"
                         "/y/   >y \r\n\r\n"),
              std::string::npos);
    EXPECT_NE(HTML().find("<b>\r\nOutput #5\r\n</b></td>\r\n</tr>"), std::string::npos);
}

TEST_F(TypologyReportTest, MoreThanOneWinnerLeavesTheSummaryUnmarkedButTheListingMarked) {
    TestDataSet data = CodaDeletion();
    FillDataSet(d, data);
    // The flag has to be set after the data are filled and before the search. Prepare does both in
    // one call, so its steps are written out in this test.
    d.MoreThanOneWinner = true;
    Typology typology = SearchOnly(t.State, d);
    OpenResultFiles(t.State);
    typology.TmpFile = t.State.Results.TmpFile;
    typology.DocFile = t.State.Results.DocFile;
    typology.HTMFile = t.State.Results.HTMFile;
    PrintSummaryOfOutputPatterns(t.State, typology);
    ListOutputPatternsWithRankings(t.State, typology);
    Finish();
    const std::string draft = Draft();
    EXPECT_EQ(draft.find("Forms marked as winners"), std::string::npos);
    // One input: the columns are as wide as their names (no room for the pattern numbers).
    EXPECT_NE(draft.find("/pat/    pa   pat   pata \r\n"), std::string::npos);
    // The listing still shows both the > mark and "(actual)" for the winner, although the summary
    // above has dropped its marks and their legend.
    EXPECT_NE(draft.find("   /pat/   -->  >pa  (actual)\r\n"), std::string::npos);
    EXPECT_EQ(Quality().find("Forms marked as winners"), std::string::npos);
    EXPECT_EQ(HTML().find("Forms marked as winners"), std::string::npos);
}

TEST_F(TypologyReportTest, LongNamesGetNoBlanksBeforeTheirAnswerOrAbbreviation) {
    const std::string longName(36, 'N');
    const Typology typology = Prepare(
        {{longName, "Max"}, {"L", "M"}, {{"pat", {"abcdefghijk", {0, 1}}, {{"abcdefghij", {1, 0}}}}}});
    PrintSummaryOfOutputPatterns(t.State, typology);
    ListOutputPatternsWithRankings(t.State, typology);
    Finish();
    const std::string draft = Draft();
    // Both answers begin in the same column: 14 characters and two blanks here, 13 characters and
    // three blanks for the shorter name below.
    EXPECT_NE(draft.find("   [abcdefghijk]:  yes\r\n"), std::string::npos);
    EXPECT_NE(draft.find("   [abcdefghij]:   yes\r\n"), std::string::npos);
    // The abbreviation column starts 36 characters after the indent. The 36-letter name fills that
    // width and is followed directly by its bracket, while Max, with 3 letters, needs 33 blanks.
    EXPECT_NE(draft.find("      " + longName + "[= L]\r\n"), std::string::npos);
    EXPECT_NE(draft.find("      Max" + std::string(33, ' ') + "[= M]\r\n"), std::string::npos);
}

TEST_F(TypologyReportTest, NumberOfGrammars) {
    struct Case {
        long constraints;
        std::string grammars;
    };
    // The count is the factorial of the number of constraints. 10! is written out in full as
    // 3628800, while 18! and larger values take exponent form with at most 15 significant digits
    // and no trailing zeros. 170! is the largest factorial that a double can hold.
    for (const Case& c : {Case{1, "1"}, Case{3, "6"}, Case{10, "3628800"}, Case{18, "6.402373705728E+15"},
                          Case{20, "2.43290200817664E+18"}, Case{170, "7.25741561530799E+306"}})
        EXPECT_EQ(NumberOfGrammarsText(c.constraints),
                  "With " + std::to_string(c.constraints) +
                      " constraints, the number of logically possible grammars is " + c.grammars + ".");
    // 171! is about 1.24E+309, beyond the double range of about 1.8E+308, so a message replaces
    // the number.
    EXPECT_EQ(NumberOfGrammarsText(171),
              "With 171 constraints, the number of logically possible grammars is too large to compute.");
}

TEST_F(TypologyReportTest, NamesFromTheInputFileAreEscapedInTheHTMLOutputFileOnly) {
    // The special characters are spread over constraint, input, winner and rival names, and all
    // four sections are printed, so a section that wrote a name unescaped would show up in the
    // search below.
    const Typology typology = Prepare({{"*<C>", "M&D"}, {}, {{"a<b", {"x&y", {0, 1}}, {{"x>y", {1, 0}}}}}});
    PrintFactorialTypologyHeader(t.State, typology);
    PrintSummaryOfOutputPatterns(t.State, typology);
    ListOutputPatternsWithRankings(t.State, typology);
    ComputeTOrder(t.State, typology);
    Finish();
    const std::string html = HTML();
    // An escaped name cannot match its raw form: M&D becomes M&amp;D, which no longer contains the
    // text M&D.
    for (const std::string raw : {"*<C>", "a<b", "x>y", ">x&y", "M&D"})
        EXPECT_EQ(html.find(raw), std::string::npos) << raw;
    EXPECT_NE(html.find("*&lt;C&gt;"), std::string::npos);
    EXPECT_NE(html.find("&#9758; &nbsp;x&amp;y"), std::string::npos);
    EXPECT_NE(html.find("a&lt;b"), std::string::npos);
    // The draft is plain text and keeps the names as they were read. With no abbreviations given,
    // the name itself fills the abbreviation column too.
    EXPECT_NE(Draft().find("1.  *<C>       *<C> \r\n2.  M&D        M&D  \r\n"), std::string::npos);
}

TEST_F(TypologyReportTest, AllStrataOfAPatternAndTheirConstraintsAreListed) {
    // [pata]: NoCoda and Max above Dep; the last stratum holds one constraint.
    const Typology typology = Prepare(CodaDeletion());
    ListOutputPatternsWithRankings(t.State, typology);
    Finish();
    const std::string quality = Quality();
    // Max shares the first stratum with NoCoda, so its row opens with \hd instead of repeating
    // "Stratum #1". Dep then checks that the last stratum is written as well, even with a single
    // member.
    EXPECT_NE(
        quality.find("Grammar:\r\n\\ts3\r\n\\ntStratum\tConstraint Name\tAbbr.\r\n"
                     "Stratum #1\tNoCoda\tNoCoda\r\n\\hd\tMax(C)\tMax\r\nStratum #2\tDep\tDep\r\n\\te\r\n"),
        std::string::npos);
    EXPECT_EQ(t.UI.ProgressTexts.front(), "Compiling output files...");
    EXPECT_EQ(t.UI.ProgressTexts[1], "Listing output patterns...\n\nFinished 1/3");
    EXPECT_EQ(t.UI.ProgressTexts.back(), "Done.");
}

// ---- Side files ----

// Three inputs whose outputs are named x or y, in the patterns x x y and x y y.
TestDataSet NamedOutputs() {
    // Only i2 has a choice: its x violates B and its y violates A, so A above B gives x x y and B
    // above A gives x y y.
    return {{"A", "B"},
            {},
            {{"i1", {"x", {0, 0}}, {}}, {"i2", {"x", {0, 1}}, {{"y", {1, 0}}}}, {"i3", {"y", {0, 0}}, {}}}};
}

TEST_F(TypologyReportTest, CompactLinesCollapseSharedOutputNamesAndRepeatedLines) {
    FillDataSet(d, NamedOutputs());
    const Typology typology = SearchOnly(t.State, d);
    ASSERT_EQ(PatternsByName(typology), (std::vector<NamePattern>{{"x", "x", "y"}, {"x", "y", "y"}}));
    // Both patterns use just the names x and y, whichever input they belong to, so they reduce to
    // the same line and it is kept once.
    EXPECT_EQ(CompactSumLines(typology), (std::vector<std::string>{"2\tx\ty\t"}));
    t.State.File.OutputFolder.clear();
    WriteCompactSumFile(t.State, typology);
    EXPECT_EQ(ReadBytes(t.State.File.OutputFolder + "TinyCompactSum.txt"), "2\tx\ty\t\r\n");
    WriteFTSumFile(t.State, typology);
    // Unlike the compact file, this one keeps one column per input and one line per pattern, so
    // both patterns remain.
    EXPECT_EQ(ReadBytes(t.State.File.OutputFolder + "TinyFTSum.txt"),
              FileLines({"/i1/\t/i2/\t/i3/", "x\tx\ty", "x\ty\ty"}));
    // Each of the two writers has to close the file it opened; a number still open here would mean
    // a leaked handle.
    EXPECT_TRUE(t.Files.OpenNumbers().empty());
}

TEST_F(TypologyReportTest, TwoInputsSharingOneNameCountItOnce) {
    FillDataSet(d, {{"A"}, {}, {{"i1", {"ba", {0}}, {}}, {"i2", {"ba", {0}}, {}}}});
    EXPECT_EQ(CompactSumLines(SearchOnly(t.State, d)), (std::vector<std::string>{"1\tba\t"}));
}

TEST_F(TypologyReportTest, IndependentInputsImplyNothing) {
    // The ranking of A against B decides /p/ and that of C against D decides /q/, so all 2 x 2 = 4
    // patterns occur. p1 then appears with both q1 and q2, and likewise for the other outputs, so
    // no output fixes another.
    const TestDataSet data{{"A", "B", "C", "D"},
                           {},
                           {{"p", {"p1", {1, 0, 0, 0}}, {{"p2", {0, 1, 0, 0}}}},
                            {"q", {"q1", {0, 0, 1, 0}}, {{"q2", {0, 0, 0, 1}}}}}};
    const Typology typology = Prepare(data);
    ASSERT_EQ(typology.Patterns.NumberOfOutputPatterns, 4);
    const TOrderResult order = FindTOrder(typology);
    EXPECT_TRUE(order.Implications.empty());
    ComputeTOrder(t.State, typology);
    Finish();
    EXPECT_EQ(ReadBytes(t.State.File.OutputFolder + "TinyTOrder.txt"),
              FileLines({"If this input\tyields this output\tthen this input\tyields this output", "",
                         "Nothing is implicated by these input-output pairs:", "Input\tCandidate", "p\tp1",
                         "p\tp2", "q\tq1", "q\tq2"}));
    // The implications table is printed with its header row alone.
    EXPECT_NE(
        Quality().find(
            "\\ts4\r\n\\ntIf this input\thas this output\tthen this input\thas this output\r\n\\te\\ke\r\n"),
        std::string::npos);
    EXPECT_EQ(Draft().find("no other candidate ever wins"), std::string::npos);
}

TEST_F(TypologyReportTest, SinglePatternListsEveryInputAsSingleOutputAndEveryPairAsIdle) {
    const Typology typology =
        Prepare({{"A", "B"}, {}, {{"p", {"p1", {0, 0}}, {{"p2", {1, 1}}}}, {"q", {"q1", {0, 0}}, {}}}});
    ComputeTOrder(t.State, typology);
    Finish();
    // The two lists overlap: p1 and q1 appear as sole outputs and again among the pairs that
    // implicate nothing, because an input with one output is not reported as a consequence. p2 is
    // in the second list although it does not win.
    EXPECT_EQ(
        ReadBytes(t.State.File.OutputFolder + "TinyTOrder.txt"),
        FileLines({"If this input\tyields this output\tthen this input\tyields this output", "",
                   "For the following input-output pairs, no other candidate ever wins, so they are not "
                   "reported separately in the t-order:",
                   "Input\tCandidate", "p\tp1", "q\tq1", "",
                   "Nothing is implicated by these input-output pairs:", "Input\tCandidate", "p\tp1", "p\tp2",
                   "q\tq1"}));
    const std::string draft = Draft();
    EXPECT_NE(draft.find("p --> p1\r\n\r\nq --> q1\r\n\r\nInput  Output\r\n"), std::string::npos);
    // The list of sole outputs is left out of the HTML file, so neither its escaped nor its raw
    // form may occur there.
    EXPECT_EQ(HTML().find("p --&gt; p1"), std::string::npos);
    EXPECT_EQ(HTML().find("p --> p1"), std::string::npos);
    EXPECT_EQ(t.UI.ProgressTexts.back(), "Computing t-order ...");
}

TEST_F(TypologyReportTest, ImplicationsFollowTheFirstPatternThatChoosesTheOutput) {
    // [a1] needs A above B, which gives [b1]; [a2] allows both outputs of /b/; [b2] needs B on top.
    FillDataSet(
        d, {{"A", "B", "C"},
            {},
            {{"a", {"a1", {0, 1, 0}}, {{"a2", {1, 0, 0}}}}, {"b", {"b1", {0, 1, 0}}, {{"b2", {1, 0, 1}}}}}});
    const Typology typology = SearchOnly(t.State, d);
    ASSERT_EQ(PatternsByName(typology), (std::vector<NamePattern>{{"a1", "b1"}, {"a2", "b1"}, {"a2", "b2"}}));
    const TOrderResult order = FindTOrder(typology);
    // a2 and b1 drop out because each occurs with both outputs of the other input: a2 with b1 and
    // b2, b1 with a1 and a2.
    ASSERT_EQ(order.Implications.size(), 2u);
    EXPECT_EQ(order.Implications[0].A, 1);
    EXPECT_EQ(order.Implications[0].X, 1);
    EXPECT_EQ(order.Implications[0].B, 2);
    EXPECT_EQ(order.Implications[0].Y, 1);
    EXPECT_EQ(order.Implications[1].A, 2);
    EXPECT_EQ(order.Implications[1].X, 2);  // /b/ -> b2 only when /a/ -> a2
    EXPECT_EQ(order.Implications[1].B, 1);
    EXPECT_EQ(order.Implications[1].Y, 2);
    // The first index is the input and the second its candidate; an entry is true when that pair
    // stands on the left side of at least one implication.
    EXPECT_TRUE(order.Implicates[1][1]);
    EXPECT_FALSE(order.Implicates[1][2]);
    EXPECT_FALSE(order.Implicates[2][1]);
    EXPECT_TRUE(order.Implicates[2][2]);
}

// A table of `forms` inputs of three candidates each and `count` patterns in blocks of `perBlock`.
// Inputs 2 to 6 choose what input 1 chooses except at one pattern each, at the block edges (the
// last of the first block, the first and last of the second, the first of the third) and at the
// last pattern, so that each of their implications with input 1 fails there alone.
Typology TableOfPatterns(long forms, long perBlock, long count) {
    TestDataSet data{{"A"}, {}, {}};
    for (long f = 1; f <= forms; ++f) {
        const std::string name = "i" + std::to_string(f);
        data.Forms.push_back({name, {name + "a", {0}}, {{name + "b", {1}}, {name + "c", {2}}}});
    }
    DataSet read;
    FillDataSet(read, data);
    // No search is run: the patterns are written by hand and need not follow from any ranking. The
    // winners are merged into the candidate lists so that the numbers 1 to 3 used below cover the
    // winner and both rivals.
    Typology typology = CopyDataSetForTypology(read, 0, 0, 0);
    InsertWinnersAmongCandidates(typology);
    OutputPatternTable& table = typology.Patterns;
    table.Reset(forms);
    // Indexed by input number, so the first two entries are fillers for 0 and for input 1, which
    // has no exception.
    const long odd[] = {0, 0, perBlock - 1, perBlock, 2 * perBlock - 1, 2 * perBlock, count};
    for (long p = 1; p <= count; ++p) {
        table.AddPattern();
        // Input 1 cycles through its candidates: patterns 1, 2, 3 choose 2, 3, 1. An exception
        // takes the next candidate in the cycle. With blocks of 8192, pattern 8191 gives input 1
        // candidate 2 and input 2 candidate 3, which breaks "2 implies 2" between them, while "1
        // implies 1" still holds.
        const long first = 1 + p % 3;
        table(1, p) = first;
        for (long f = 2; f <= std::min(forms, 6L); ++f) table(f, p) = p == odd[f] ? first % 3 + 1 : first;
        // The product is divided first and the remainder taken last, so the result stays within 1
        // to 3: pattern 4 of input 7 gives 28 / 5 = 5, 5 % 3 = 2, candidate 3.
        for (long f = 7; f <= forms; ++f) table(f, p) = 1 + p * f / 5 % 3;
    }
    return typology;
}

// The implications read pattern by pattern through the table's accessor.
std::vector<Implication> ImplicationsOneByOne(const Typology& typology) {
    const OutputPatternTable& table = typology.Patterns;
    const long F = typology.Data.NumberOfForms, P = table.NumberOfOutputPatterns;
    std::vector<long> outputs(static_cast<size_t>(F + 1));
    for (long f = 1; f <= F; ++f)
        for (long c = 1; c <= typology.Data.NumberOfRivals(f); ++c)
            for (long p = 1; p <= P; ++p)
                if (table(f, p) == c) {
                    // Counts distinct outputs, not patterns: the break below leaves the scan at
                    // the first pattern that chooses this candidate.
                    ++outputs[static_cast<size_t>(f)];
                    break;
                }
    std::vector<Implication> found;
    for (long a = 1; a <= F; ++a)
        for (long x = 1; x <= typology.Data.NumberOfRivals(a); ++x)
            for (long b = 1; b <= F; ++b) {
                // An input with fewer than two outputs would follow from everything, so it is not
                // accepted as a consequence.
                if (b == a || outputs[static_cast<size_t>(b)] < 2) continue;
                // Candidates are numbered from 1, so 0 can stand for "no pattern with x seen yet".
                // The first such pattern fixes y, and each later one must agree with it.
                long y = 0;
                bool holds = true;
                for (long p = 1; p <= P && holds; ++p) {
                    if (table(a, p) != x) continue;
                    if (y == 0) y = table(b, p);
                    holds = table(b, p) == y;
                }
                // The test on y rejects an x that no pattern chooses; the implication would
                // otherwise hold vacuously with output 0. Results come out ordered by a, x and b,
                // which the caller relies on when it compares entry by entry.
                if (holds && y != 0) found.push_back({a, x, b, y});
            }
    return found;
}

TEST_F(TypologyReportTest, ImplicationsAcrossTheBlocksOfTheTable) {
    // The pattern counts, 24476 and 3000, both end inside the third block. PerBlock has to equal
    // the table's real block size for that number of inputs, or the exceptions would miss the
    // block edges; the size check below confirms it.
    const struct { long Forms, PerBlock, Patterns; } cases[] = {{6, 8192, 3 * 8192 - 100}, {40, 1024, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Forms) + " forms, " + std::to_string(c.Patterns) + " patterns");
        const Typology typology = TableOfPatterns(c.Forms, c.PerBlock, c.Patterns);
        // The patterns fill three blocks.
        ASSERT_EQ(typology.Patterns.BytesHeld(),
                  static_cast<size_t>(3 * c.PerBlock * (c.Forms + 1)) * sizeof(long));
        const TOrderResult order = FindTOrder(typology);
        const std::vector<Implication> expected = ImplicationsOneByOne(typology);
        // An empty expectation would let the comparison pass without testing anything. The size
        // check after it must also stop the test on failure, since the loop indexes both lists.
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(order.Implications.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(order.Implications[i].A, expected[i].A);
            EXPECT_EQ(order.Implications[i].X, expected[i].X);
            EXPECT_EQ(order.Implications[i].B, expected[i].B);
            EXPECT_EQ(order.Implications[i].Y, expected[i].Y);
        }
        // Input 1 cycles through all three candidates and inputs 2 to 6 differ from it at one
        // pattern each, so each of the six has three outputs.
        for (long f = 1; f <= 6; ++f) EXPECT_EQ(order.OutputCount[static_cast<size_t>(f)], 3);
    }
}

}  // namespace
}  // namespace kestov::testing
