// Failure diagnosis: contradictory minimal pairs with their derivations and mini-tableaux, and
// the diagnostic tableaux of what a failed ranking left unexplained.
#include <gtest/gtest.h>

#include "platform/TextEncoding.h"
#include "ranking/FailureDiagnosis.h"
#include "ranking/RankingTestData.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// Tests the two explanations given for a failed ranking: LookForMinimalPairs, which reports
// constraints that minimal pairs rank in opposite ways, and PrepareDiagnosticTableaux, which shows
// the data still unexplained. Look loads a data set, opens the three output channels, runs the
// search and closes them again. The tableau tests put Open and Close around their own call,
// working on data already loaded into the state. Close is what fills Draft, Quality and Html, so
// the strings are examined only after it.
class DiagnosisTest : public ::testing::Test {
  protected:
    void SetUp() override {
        T.UseFile("Fail.txt");
        T.State.AlgorithmName = "Recursive Constraint Demotion";
    }
    // The channel numbers are fixed at 1, 2 and 3. Results repeats them, and the tableau tests
    // pass the same three as the last arguments of PrepareDiagnosticTableaux, so all these places
    // must change together.
    void Open() {
        const std::string folder = T.Folder.Path();
        T.Files.OpenForOutput(1, folder + "draft.txt");
        T.Files.OpenForOutput(2, folder + "quality.txt");
        T.Files.OpenForOutput(3, folder + "html.htm");
        T.State.Results = {1, 2, 3, 0};
    }
    // The channels are closed before the files are read, which also lets a test call Open a second
    // time with the same numbers.
    void Close() {
        T.Files.CloseAll();
        Draft = ReadBytes(T.Folder.Path() + "draft.txt");
        Quality = ReadBytes(T.Folder.Path() + "quality.txt");
        Html = ReadBytes(T.Folder.Path() + "html.htm");
    }
    // The data set stays loaded in T.State.Data afterwards, so a test can go on to the tableaux
    // without filling it again.
    bool Look(const TestDataSet& t) {
        FillDataSet(T.State.Data, t);
        Open();
        bool found = LookForMinimalPairs(T.State);
        Close();
        return found;
    }
    // Counts overlapping hits too, because the search resumes one character after each hit: "aa"
    // occurs twice in "aaa".
    static size_t Count(const std::string& text, const std::string& piece) {
        size_t n = 0;
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
        return n;
    }
    TestState T;
    std::string Draft, Quality, Html;
};

TEST_F(DiagnosisTest, AContradictionIsShownBothWaysWithItsDerivations) {
    T.State.SymbolTag1 = "\\ss";
    T.State.SymbolTag2 = "\\se";
    EXPECT_TRUE(Look(ContradictoryCodas()));
    EXPECT_EQ(Count(Draft, "Contradiction Located"), 1u);
    EXPECT_NE(
        Draft.find("The problem can be localized in the form of one or more minimal pairs that cannot be "
                   "consistently ranked."),
        std::string::npos);
    EXPECT_EQ(Count(Draft, "The following is a contradiction:"), 1u);
    // The line breaks at both ends pin the whole line, so extra text before or after the sentence
    // makes the search fail.
    const size_t first =
        Draft.find("\r\nThe ranking NoCoda >> Max(C) is needed, because /pat/  -->  [pa], not *[pat]\r\n");
    const size_t second =
        Draft.find("\r\nThe ranking Max(C) >> NoCoda is needed, because /tak/  -->  [tak], not *[ta]\r\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    // The quality file keeps the tags around each form and separates them by the single
    // Windows-1252 byte 174 between its own tags, where the draft and the HTML have untagged forms
    // and "-->".
    EXPECT_NE(
        Quality.find("\r\n\r\n   The ranking NoCoda >> Max(C) is needed:\r\n     /\\sspat\\se/  \t\\ys" +
                     Cp1252Char(174) + "\\ye  [\\sspa\\se], not *[\\sspat\\se]\r\n"),
        std::string::npos);
    EXPECT_NE(
        Html.find("<p>The ranking NoCoda >> Max(C) is needed, because /pat/  -->  [pa], not *[pat]<p>\r\n"),
        std::string::npos);
}

TEST_F(DiagnosisTest, AtMostFourExamplesArePrintedForOneRanking) {
    TestDataSet t = ContradictoryCodas();
    // Each added form keeps its final consonant in the winner, with one violation of the first
    // constraint, and drops it in the rival, with one of the second: [kap] against [ka]. Like
    // /tak/, all five demand Max(C) >> NoCoda, which makes six examples for that ranking.
    for (const char* input : {"kap", "sit", "mun", "lok", "ris"})
        t.Forms.push_back(
            {input, {std::string(input), {1, 0, 0}}, {{std::string(input).substr(0, 2), {0, 1, 0}}}});
    EXPECT_TRUE(Look(t));
    const size_t second = Draft.find("The ranking Max(C) >> NoCoda is needed, because ");
    ASSERT_NE(second, std::string::npos);
    // Each printed example holds one arrow. The text from the second ranking to the end of the
    // draft has four, and the text before it has one, the example of /pat/.
    EXPECT_EQ(Count(Draft.substr(second), "-->"), 4u);
    EXPECT_EQ(Count(Draft.substr(0, second), "-->"), 1u);
    // /tak/ and the first three added forms; the fifth and sixth pairs are only counted.
    EXPECT_NE(Draft.find("/mun/  -->  [mun], not *[mu]"), std::string::npos);
    EXPECT_EQ(Draft.find("/lok/  -->"), std::string::npos);
    EXPECT_EQ(Draft.find("/ris/  -->"), std::string::npos);
    // One example for the first ranking and four for the second: the limit holds in the quality
    // file as well.
    EXPECT_EQ(Count(Quality, "\\ys"), 5u);
}

TEST_F(DiagnosisTest, SeveralContradictionsShareOneHeadingInConstraintOrder) {
    // A and B contradict each other, and so do C and D.
    TestDataSet t{{"A", "B", "C", "D"},
                  {},
                  {{"ab", {"x", {0, 1, 0, 0}}, {{"y", {1, 0, 0, 0}}}},
                   {"ba", {"x", {1, 0, 0, 0}}, {{"y", {0, 1, 0, 0}}}},
                   {"cd", {"x", {0, 0, 0, 1}}, {{"y", {0, 0, 1, 0}}}},
                   {"dc", {"x", {0, 0, 1, 0}}, {{"y", {0, 0, 0, 1}}}}}};
    EXPECT_TRUE(Look(t));
    EXPECT_EQ(Count(Draft, "Contradiction Located"), 1u);
    EXPECT_EQ(Count(Draft, "The following is a contradiction:"), 2u);
    const std::vector<std::string> order = {"The ranking A >> B", "The ranking B >> A", "The ranking C >> D",
                                            "The ranking D >> C"};
    size_t at = 0;
    // Each search starts at the previous hit, so the four rankings have to occur in this order.
    // Starting on the hit itself does no harm, as no two of the texts are the same.
    for (const std::string& ranking : order) {
        size_t next = Draft.find(ranking, at);
        ASSERT_NE(next, std::string::npos) << ranking;
        at = next;
    }
}

// A >> B, B >> C and C >> A are each required by a minimal pair, but no two constraints contradict
// each other; RankedFirst explains its own form and was ranked before the failure, Idle is in the
// remainder without a say in what is left.
TestDataSet ChainOfConflicts() {
    // In form ab the winner violates only B and the rival only A, so A has to dominate B; bc and
    // ca continue the circle. In rr RankedFirst prefers the winner over both y and z, while Idle
    // prefers the rivals. In the first three forms Idle is 0 throughout.
    return {{"A", "B", "C", "RankedFirst", "Idle"},
            {},
            {{"ab", {"x", {0, 1, 0, 0, 0}}, {{"y", {1, 0, 0, 0, 0}}}},
             {"bc", {"x", {0, 0, 1, 0, 0}}, {{"y", {0, 1, 0, 0, 0}}}},
             {"ca", {"x", {1, 0, 0, 0, 0}}, {{"y", {0, 0, 1, 0, 0}}}},
             {"rr", {"x", {0, 0, 0, 0, 1}}, {{"y", {0, 0, 0, 1, 0}}, {"z", {1, 0, 0, 1, 0}}}}}};
}

TEST_F(DiagnosisTest, AChainOfConflictsHasNoContradictionButDiagnosticTableaux) {
    const TestDataSet t = ChainOfConflicts();
    // A >> B is demanded but B >> A is not, and the same goes for the other pairs, so the search
    // finds nothing and must leave the files empty.
    EXPECT_FALSE(Look(t));
    EXPECT_TRUE(Draft.empty());
    EXPECT_TRUE(Quality.empty());

    Open();
    const DataSet& d = T.State.Data;
    Array1<long> strata(5);
    // The state of a ranking that failed after its first stratum: constraint 4, RankedFirst, was
    // placed, and the other four are left together in stratum 2, which is also passed as the
    // number of strata.
    strata(1) = strata(2) = strata(3) = strata(5) = 2;
    strata(4) = 1;
    PrepareDiagnosticTableaux(T.State, d.NumberOfConstraints, d.Abbrev, d.ConstraintName, 2, strata,
                              d.NumberOfForms, d.InputForm, d.Winner, d.WinnerViolations, d.WinnerFrequency,
                              d.NumberOfRivals, d.MaximumNumberOfRivals, d.Rival, d.RivalViolations,
                              d.RivalFrequency, 1, 2, 3);
    Close();
    const size_t heading = Draft.find("Diagnostic Tableaux");
    ASSERT_NE(heading, std::string::npos);
    EXPECT_NE(
        Draft.find("The following tables are provided for diagnosis.  They omit all constraints \r\n"
                   "that were ranked before the algorithm crashed, and all data that are explained \r\n"
                   "by rankable constraints.  They also exclude all constraints that prefer neither winners "
                   "nor losers in the remaining data."),
        std::string::npos);
    // The first heading contains the word "Tableaux" itself. It is 19 characters long, so starting
    // 20 past its beginning skips it and finds the title above the tables.
    const size_t tableaux = Draft.find("Tableaux", heading + 20);
    ASSERT_NE(tableaux, std::string::npos);
    const std::string shown = Draft.substr(tableaux);
    for (const char* input : {"/ab/", "/bc/", "/ca/"})
        EXPECT_NE(shown.find(input), std::string::npos) << input;
    // The form explained by RankedFirst is gone, and neither RankedFirst nor Idle is a column.
    EXPECT_EQ(shown.find("/rr/"), std::string::npos);
    // RankedFirst goes because it was already ranked, Idle because it has no violations in the
    // forms that remain.
    EXPECT_EQ(shown.find("RankedFirst"), std::string::npos);
    EXPECT_EQ(shown.find("Idle"), std::string::npos);
}

// The only rival violates A and the winner does not, so A explains the only pair and no form is
// left for a table. Both headings are expected all the same.
TEST_F(DiagnosisTest, NothingLeftToShowStillWritesTheHeadings) {
    TestDataSet t{{"A"}, {}, {{"in", {"x", {0}}, {{"y", {1}}}}}};
    FillDataSet(T.State.Data, t);
    Open();
    const DataSet& d = T.State.Data;
    Array1<long> strata(1);
    strata(1) = 1;
    PrepareDiagnosticTableaux(T.State, d.NumberOfConstraints, d.Abbrev, d.ConstraintName, 1, strata,
                              d.NumberOfForms, d.InputForm, d.Winner, d.WinnerViolations, d.WinnerFrequency,
                              d.NumberOfRivals, d.MaximumNumberOfRivals, d.Rival, d.RivalViolations,
                              d.RivalFrequency, 1, 2, 3);
    Close();
    EXPECT_NE(Draft.find("Diagnostic Tableaux"), std::string::npos);
    EXPECT_NE(Draft.find("Tableaux", Draft.find("Diagnostic Tableaux") + 20), std::string::npos);
    EXPECT_EQ(Draft.find("/in/"), std::string::npos);
}

}  // namespace
}  // namespace kestov::testing
