// The ranking probability table, its row look-up, the pairwise section with the learned
// grammar's Hasse source file, and the active-constraints section.
#include <gtest/gtest.h>

#include "learners/gradual/GradualLearnerTestSupport.h"
#include "learners/gradual/RankingProbabilities.h"
#include "support/ExactValueTestSupport.h"

namespace kestov::testing::gradual {
namespace {

// Checks how a difference between two ranking values becomes a probability text, and how the
// report sections print these texts. The table tests fill a bare learner with LookUpProbabilities,
// which has to run before a row can be read. The section tests build a small grammar, open the
// result files, call a print function and compare what the files then hold. A slot array carries
// the order of printing: slot(1) holds the number of the constraint that comes first, while
// ranking values and active flags are indexed by constraint number.
class RankingProbabilitiesTest : public GradualLearnerTest {};

TEST_F(RankingProbabilitiesTest, TellingRowsOfTheTable) {
    GradualLearner learner(LearnerKind::GLA);
    LookUpProbabilities(learner);
    struct Row {
        long Number;
        double Bound;
        const char* Text;
    };
    // Many rows stand in pairs on the two sides of a change in the text: from 437 to 438 it gains
    // a fourth decimal (0.998, 0.9985), from 451 to 452 a fifth, from 465 to 466 a sixth. Trailing
    // zeros are dropped, so row 389 reads 0.95. Row 481 is the open end.
    const Row rows[] = {
        {1, 0, "0.5"},           {2, 0.01, "0.501"},      {3, 0.02, "0.503"},       {8, 0.07, "0.51"},
        {73, 0.72, "0.6"},       {388, 4.62, "0.949"},    {389, 4.64, "0.95"},      {437, 7.94, "0.998"},
        {438, 8.40, "0.9985"},   {442, 8.63, "0.9989"},   {443, 8.70, "0.999"},     {451, 9.85, "0.9998"},
        {452, 10.23, "0.99985"}, {465, 11.48, "0.99998"}, {466, 11.81, "0.999985"}, {480, 13.22, "0.999999"},
        {481, 13.23, ">.999999"}};
    for (const Row& row : rows) {
        // The comparison is exact, so a bound must be the very double that its decimal literal
        // gives; one that is off in the last bit fails.
        EXPECT_EQ(learner.DifferenceLowerBound(row.Number), row.Bound) << row.Number;
        EXPECT_EQ(learner.RankingProbabilityText(row.Number), row.Text) << row.Number;
    }
    // The bounds must rise strictly: with two equal bounds, no difference would belong to the
    // earlier row.
    for (long k = 2; k <= 481; ++k)
        EXPECT_LT(learner.DifferenceLowerBound(k - 1), learner.DifferenceLowerBound(k));
}

// The table comes from the C library's complementary error function, whose last bits differ between
// processors; every entry is rounded far from a rounding boundary, so the table is the same
// everywhere, as its digest shows on every build of the tests.
TEST_F(RankingProbabilitiesTest, TheWholeTableIsTheSameOnEveryProcessor) {
    GradualLearner learner(LearnerKind::GLA);
    LookUpProbabilities(learner);
    BitsDigest digest;
    // The pinned digest belongs to this order: row by row, the bound before the text.
    for (long k = 1; k <= RankingProbabilityRows; ++k) {
        digest.Add(learner.DifferenceLowerBound(k));
        digest.Add(learner.RankingProbabilityText(k));
    }
    EXPECT_EQ(digest.Hex(), "a7ca729dd75d80c7");
}

// A difference belongs to the last row whose lower bound does not exceed it: 4.63 lies between
// 4.62 (row 388) and 4.64 (row 389) and so gets row 388.
TEST_F(RankingProbabilitiesTest, RowOfADifference) {
    GradualLearner learner(LearnerKind::GLA);
    LookUpProbabilities(learner);
    struct Case {
        double Difference;
        long Row;
        const char* Text;
    };
    // Negative differences share row 1 with 0. 13.23 is itself the bound of row 481, which shows
    // that a bound belongs to its own row, and 20 stays on that last row.
    const Case cases[] = {
        {-3, 1, "0.5"},       {0, 1, "0.5"},       {0.005, 1, "0.5"},     {0.015, 2, "0.501"},
        {4.63, 388, "0.949"}, {4.65, 389, "0.95"}, {8.69, 442, "0.9989"}, {13.23, 481, ">.999999"},
        {20, 481, ">.999999"}};
    for (const Case& c : cases) {
        EXPECT_EQ(RankingProbabilityRow(learner, c.Difference), c.Row) << c.Difference;
        EXPECT_EQ(RankingProbabilityTextFor(learner, c.Difference), c.Text) << c.Difference;
    }
}

// Both labels are eight characters long: the shorter word is filled up with two blanks.
TEST_F(RankingProbabilitiesTest, ActiveLabelKeepsTheLengthOfInactive) {
    EXPECT_EQ(ActiveLabel(true), "Active  ");
    EXPECT_EQ(ActiveLabel(false), "Inactive");
}

// Slots: B 120, A 115.35 (4.65 below B: 0.95, solid), C 110.72 (4.63 below A: 0.949, dotted;
// 9.28 below B, no edge between non-neighbours), D 102.03 (8.69 below C: 0.9989).
TEST_F(RankingProbabilitiesTest, PairwiseSectionAndHasseSourceFile) {
    GradualLearner& l =
        Make(LearnerKind::GLA, {"A", "B", "C", "D"}, {Form("in", {Cand("w", 1, {0, 0, 0, 0})})});
    OpenResultFilesFor(l);
    l.RankingValue(1) = 115.35;
    l.RankingValue(2) = 120;
    l.RankingValue(3) = 110.72;
    l.RankingValue(4) = 102.03;
    // Constraint numbers by falling ranking value: B is 2, A is 1. The nodes of the graph carry
    // these numbers too, so the edge from B to A is written 2 -> 1.
    Array1<long> slot(4);
    slot(1) = 2;
    slot(2) = 1;
    slot(3) = 3;
    slot(4) = 4;
    PrintPairwiseRankingProbabilities(State(), l, slot);

    EXPECT_EQ(ReadBytes(Out("Hasse.txt")),
              CrLf({"digraph G {", "   1 [label=\"A\",fontsize = 14]", "   2 [label=\"B\",fontsize = 14]",
                    "   3 [label=\"C\",fontsize = 14]", "   4 [label=\"D\",fontsize = 14]",
                    "   2 -> 1 [fontsize=11,label=0.95,fontsize=11]",
                    "   1 -> 3 [fontsize=11,style=dotted,label=0.949,fontsize=11]",
                    "   3 -> 4 [fontsize=11,label=0.9989,fontsize=11]", "}"}));
    // The table has no column for the top constraint B and no row for the bottom one D. Unlike the
    // graph it also covers pairs that are not neighbours: A over D differs by 13.32, past the last
    // bound of 13.23, hence >.999999. Cells on or below the diagonal hold \sh.
    EXPECT_EQ(
        Quality(),
        CrLf({"", "\\ks", "", "\\h1Ranking Value to Ranking Probability Conversion",
              "The computed ranking values imply the pairwise ranking probabilities given below.  In the "
              "table, "
              "the probability given is that of the constraint in the row headings outranking the constraint "
              "in the column headings.",
              "", "\\ts4", "\t\\scA\\ec\t\\scC\\ec\t\\scD\\ec", "\\scB\\ec\t0.95\t0.9995\t>.999999",
              "\\scA\\ec\t\\sh\t0.949\t>.999999", "\\scC\\ec\t\\sh\t\\sh\t0.9989", "\\te\\ke"}));
    EXPECT_EQ(Window.Progress, std::vector<std::string>{"Creating Hasse diagram..."});
    EXPECT_EQ(Window.DotRuns, 1);
    // Passes when the file number is not above 0 or when that number is no longer open; either way
    // the graph file is closed.
    EXPECT_FALSE(Files().IsOpen(static_cast<int>(State().HasseFile)) && State().HasseFile > 0);
}

TEST_F(RankingProbabilitiesTest, NeighboursFarApartGetTheEdgeLabelledOne) {
    GradualLearner& l = Make(LearnerKind::GLA, {"A", "B", "C"}, {Form("in", {Cand("w", 1, {0, 0, 0})})});
    OpenResultFilesFor(l);
    l.RankingValue(1) = 100;
    // Both gaps, 8.75 and 11.25, are beyond 8.70, where the table reaches 0.999. Their edges are
    // labelled 1, whereas the gap of 8.69 in the test above still shows 0.9989.
    l.RankingValue(2) = 91.25;  // 8.75 below A
    l.RankingValue(3) = 80;
    Array1<long> slot(3);
    for (long i = 1; i <= 3; ++i) slot(i) = i;
    PrintPairwiseRankingProbabilities(State(), l, slot);
    const std::string hasse = ReadBytes(Out("Hasse.txt"));
    EXPECT_NE(hasse.find("   1 -> 2 [fontsize=11,label= 1 ]\r\n"), std::string::npos);
    EXPECT_NE(hasse.find("   2 -> 3 [fontsize=11,label= 1 ]\r\n"), std::string::npos);
    // Constraints 1 and 3 are two slots apart, so no edge joins them.
    EXPECT_EQ(hasse.find("   1 -> 3"), std::string::npos);
}

TEST_F(RankingProbabilitiesTest, SingleConstraintHasAnEmptyTableAndNoEdge) {
    GradualLearner& l = Make(LearnerKind::GLA, {"A"}, {Form("in", {Cand("w", 1, {0})})});
    OpenResultFilesFor(l);
    l.RankingValue(1) = 100;
    Array1<long> slot(1);
    slot(1) = 1;
    PrintPairwiseRankingProbabilities(State(), l, slot);
    EXPECT_EQ(ReadBytes(Out("Hasse.txt")), CrLf({"digraph G {", "   1 [label=\"A\",fontsize = 14]", "}"}));
    const std::string quality = Quality();
    // Without the top constraint no column is left, so the heading line is empty and the table is
    // one column wide, for the row headings.
    EXPECT_NE(quality.find("\r\n\\ts1\r\n\r\n\\te\\ke\r\n"), std::string::npos) << quality;
}

// Abbreviations holding a double quote or a backslash are escaped in the labels as the strict
// path's source file escapes them, so dot can read the file; the file replaces an earlier one
// whole and leaves no temporary file beside it.
TEST_F(RankingProbabilitiesTest, HasseLabelsAreEscapedAndTheFileReplacedWhole) {
    GradualLearner& l = Make(LearnerKind::GLA, {"\"I\"", "A\\B"}, {Form("in", {Cand("w", 1, {0, 0})})});
    OpenResultFilesFor(l);
    l.RankingValue(1) = 100;
    l.RankingValue(2) = 80;
    Array1<long> slot(2);
    slot(1) = 1;
    slot(2) = 2;
    // The old text is in place before the print, so the comparison of all bytes fails if any of it
    // survives.
    WriteBytes(Out("Hasse.txt"),
               "an earlier graph, longer than the new one will be, by far, by very far indeed");
    PrintPairwiseRankingProbabilities(State(), l, slot);
    EXPECT_EQ(ReadBytes(Out("Hasse.txt")),
              CrLf({"digraph G {", "   1 [label=\"\\\"I\\\"\",fontsize = 14]",
                    "   2 [label=\"A\\\\B\",fontsize = 14]", "   1 -> 2 [fontsize=11,label= 1 ]", "}"}));
    EXPECT_FALSE(FileExists(Out("Hasse.txt") + ".saving"));
}

TEST_F(RankingProbabilitiesTest, ActiveConstraintsSection) {
    GradualLearner& l = Make(LearnerKind::GLA, {"NoCoda", "Max"}, {Form("in", {Cand("w", 1, {0, 0})})});
    OpenResultFilesFor(l);
    Array1<long> slot(2);
    slot(1) = 2;
    slot(2) = 1;
    Array1<bool> active(2);
    // The flag belongs to constraint number 2, Max, which slot(1) puts on the first line. NoCoda
    // keeps the flag's initial value and is expected as inactive.
    active(2) = true;
    PrintActiveConstraints(State(), l, slot, active);
    EXPECT_EQ(Quality(),
              CrLf({"", "\\ks", "", "\\h1Active Constraints",
                    "A constraint is active if it causes the winning candidate to defeat a rival in at "
                    "least one competition.",
                    "", "\\ts2", "Constraint\tStatus", "\\scMax\\ec\tActive", "\\scNoCoda\\ec\tInactive",
                    "\\te\\ke"}));
    EXPECT_NE(Draft().find("Max"), std::string::npos);
    const std::string html = Html();
    EXPECT_NE(html.find("Inactive"), std::string::npos);
    // The label filled up with blanks must not reach the HTML file; the quality file above has the
    // bare word too.
    EXPECT_EQ(html.find("Active  "), std::string::npos);
}

}  // namespace
}  // namespace kestov::testing::gradual
