// The tableau with switched axes in the three result files, byte for byte.
#include <gtest/gtest.h>

#include "results/PrintTableaux.h"
#include "results/ResultFilesFixture.h"
#include "results/SwitchedAxesTableau.h"
#include "results/TableauTestData.h"

namespace kestov::testing {
namespace {

// The base fixture prepares the result files, and SetUp then adjusts the shared state so that
// tableaux come out with constraints as rows and candidates as columns. A test may change the
// state further, then calls Print once and compares what Draft, Quality and Html read back from
// the three files.
class SwitchedAxesTableauTest : public ResultFilesTest {
  protected:
    void SetUp() override {
        ResultFilesTest::SetUp();
        // Empty tags keep symbol and small-capitals codes out of the expected strings below; the
        // first test sets its own.
        State().SymbolTag1 = State().SymbolTag2 = "";
        State().SmallCapsTag1 = State().SmallCapsTag2 = "";
        State().HTMLTableTag = kHTMLTableTag;
        State().AlgorithmName = "Low-Faithfulness Constraint Demotion";
        // The two options work as a pair: with switching allowed and forced, even the
        // one-constraint tableaux below are switched.
        State().Options.optNeverSwitchAxes = false;
        State().Options.optSwitchAll = true;
    }

    // `strata` gives one stratum per constraint, in the order of the data. The algorithm name is
    // read from the state, so a test that needs another name sets it before this call.
    void Print(const DataSet& data, const std::vector<long>& strata, bool shade = true, bool markFatal = true,
               bool runningFactorialTypology = false) {
        PrintAllTableaux(State(), data, MakeStrata(strata), TmpFile, DocFile, HTMFile, State().AlgorithmName,
                         runningFactorialTypology, 0, shade, markFatal, SortedCopyRequest::DoNotWrite);
    }
};

// With strata 1, 2, 2, 3 the winner "ta" violates just the lowest constraint, Dep. Rival "a" is
// already worse on Onset in stratum 1, while "tatat" is worse on NoCoda and Max, both in stratum
// 2. The 12 gives a two-digit count, and the second form has no rival columns.
DataSet StrataData() {
    return MakeDataSet({"Onset", "NoCoda", "Max", "Dep"},
                       {{"ta", {"ta", {0, 0, 0, 1}}, {{"a", {1, 0, 1, 0}}, {"tatat", {0, 1, 12, 0}}}},
                        {"i", {"ʔi", {0, 0, 0, 1}}, {}}});
}

TEST_F(SwitchedAxesTableauTest, StrataRulesFatalMarksShadingAndAFormWithoutRivals) {
    State().SymbolTag1 = "\\ss";
    State().SymbolTag2 = "\\se";
    State().SmallCapsTag1 = "\\cs";
    State().SmallCapsTag2 = "\\ce";
    Print(StrataData(), {1, 2, 2, 3});
    EXPECT_EQ(Draft(), Golden("SwitchedAxesTableau.StrataAndNoRivals.draft.txt"));
    EXPECT_EQ(Quality(), Golden("SwitchedAxesTableau.StrataAndNoRivals.quality.txt"));
    EXPECT_EQ(Html(), Golden("SwitchedAxesTableau.StrataAndNoRivals.htm"));
}

TEST_F(SwitchedAxesTableauTest, GLARunHasNoRulesNoDottedRowsNoFingerAndNarrowColumns) {
    State().AlgorithmName = "GLA";
    DataSet data = MakeDataSet({"Onset", "NoCoda", "Max"}, {{"ta", {"ta", {0, 0, 1}}, {{"a", {1, 0, 0}}}}});
    // As the typology prints after a GLA run: no preamble, so the tableau stands alone.
    Print(data, {1, 2, 2}, false, false, true);
    // The label column is seven wide, the six letters of NoCoda and a blank. Trailing blanks
    // count, since whole strings are compared.
    EXPECT_EQ(Draft(),
              "\r\n/ta/: \r\n"
              "       |ta|a\r\n"
              "Onset  |  |1 \r\n"  // the fatal mark is a blank here
              "NoCoda |  | \r\n"
              "Max    |1 | \r\n");
    // The number after \ts is one more than the number of candidates: 3 here for "ta" and "a", 4
    // in the next test for three.
    EXPECT_EQ(Quality(), "\\ts3\\ks\r\n/ta/\tta\ta\r\nOnset\t\t* \r\nNoCoda\t\t\r\nMax\t*\t\r\n\\ke\\te\r\n");
    EXPECT_EQ(Html().find("bgcolor"), std::string::npos);
}

TEST_F(SwitchedAxesTableauTest, RivalNeverWorseThanTheWinnerHasNoFatalMarkOrShading) {
    // x ties with the winner on A and beats it on B; y does the reverse. Neither exceeds the
    // winner's count anywhere, so no "!" or shading code appears although both are switched on.
    DataSet data = MakeDataSet({"A", "B"}, {{"i", {"w", {1, 1}}, {{"x", {1, 0}}, {"y", {0, 1}}}}});
    Print(data, {1, 2});
    EXPECT_EQ(Quality(), "\\ts4\\ks\r\n/i/\t\\wsF\\wew\tx\ty\r\nA\t*\t*\t\r\nB\t*\t\t*\r\n\\ke\\te\r\n");
}

TEST_F(SwitchedAxesTableauTest, FatalCountOfTenOrMore) {
    DataSet data = MakeDataSet({"A"}, {{"i", {"ww", {3}}, {{"rrrrr", {14}}}}});
    Print(data, {1});
    // The rival's column is 6 wide: half 3, one blank, "14", "!", two blanks.
    EXPECT_EQ(Draft(), "\r\n/i/: \r\n  |>ww| rrrrr\r\nA |3  | 14!  \r\n");
    // The winner's 3 is drawn as three asterisks, but the fatal 14 as digits followed by "!".
    EXPECT_EQ(Quality(), "\\ts3\\ks\r\n/i/\t\\wsF\\weww\trrrrr\r\nA\t***\t14!\r\n\\ke\\te\r\n");
    EXPECT_NE(Html().find("\r\n14!\r\n"), std::string::npos);
}

TEST_F(SwitchedAxesTableauTest, WithoutShadingNoCodeAndNoShadedHtmlCell) {
    Print(StrataData(), {1, 2, 2, 3}, false, true);
    EXPECT_EQ(Quality().find("\\sh"), std::string::npos);
    EXPECT_EQ(Html().find("bgcolor"), std::string::npos);
}

TEST_F(SwitchedAxesTableauTest, DataTextIsEscapedInTheHtmlTable) {
    DataSet data = MakeDataSet({"<A>"}, {{"a&b", {"<w>", {0}}, {{"x\"y", {1}}}}});
    Print(data, {1});
    const std::string html = Html();
    EXPECT_NE(html.find("\r\na&amp;b\r\n"), std::string::npos);
    EXPECT_NE(html.find("\r\n&#9758; &nbsp;&lt;w&gt;\r\n"), std::string::npos);
    EXPECT_NE(html.find("\r\nx&quot;y\r\n"), std::string::npos);
    EXPECT_NE(html.find("\r\n&lt;A&gt;\r\n"), std::string::npos);
    EXPECT_EQ(html.find("<w>"), std::string::npos);
    // Escaping belongs to the HTML file; the quality file keeps the angle brackets as typed.
    EXPECT_NE(Quality().find("<A>\t"), std::string::npos);
}

}  // namespace
}  // namespace kestov::testing
