// The final ranking statements and the basis listing, and the mini-tableaux handed to the
// tableau printer.
#include <gtest/gtest.h>

#include "arguments/FinalRankingArguments.h"
#include "arguments/FredTestSupport.h"
#include "results/PrintTableaux.h"
#include "results/ResultFiles.h"

namespace kestov::testing {
namespace {

// Checks the final ranking statements and the listing of basis ERCs, then the mini-tableaux, in
// the draft, quality and HTML files. The first group of tests fills the fixture's unit by hand
// through UnitWith and calls PrintFinalRankingArguments or FormatConstraintList directly, so no
// ranking search is needed. The mini-tableau tests load a data set with Use, set the options and
// go through Run. Their expected tableaux are not spelled out: hand-made one-form data sets are
// sent to PrintAllTableaux in a separate state, and the bytes of the two sides are compared.
class FinalArgumentsTest : public FredTest {
  protected:
    // A unit over A, B, C writing to the fixture's files.
    FredUnit& UnitWith(std::vector<Erc> basis, bool details) {
        // An ERC in the basis needs three characters, one per constraint in this order: "WLe" puts
        // A over B and leaves C neutral. Abbrev is indexed from 1.
        Unit.NumberOfConstraints = 3;
        Unit.Abbrev.ReDim(3);
        Unit.Abbrev(1) = "A";
        Unit.Abbrev(2) = "B";
        Unit.Abbrev(3) = "C";
        Unit.TmpFile = TmpFile;
        Unit.DocFile = DocFile;
        Unit.HTMFile = HTMFile;
        Unit.ShowDetails = details;
        Unit.Basis = std::move(basis);
        // The fixture's own unit is returned by reference, so a test can still change it before
        // printing.
        return Unit;
    }
};

TEST_F(FinalArgumentsTest, StatementsOfOneWErcsComeFirst) {
    // WWL stands first in the basis but is stated last, because it has two W's. The one-W ERCs
    // keep their basis order: WLL gives A >> { B, C }, eLW gives C >> B, WLe gives A >> B.
    PrintFinalRankingArguments(State(), UnitWith({"WWL", "WLL", "eLW", "WLe"}, false));
    EXPECT_EQ(Draft(),
              FileLines({"", "", "The final rankings obtained are as follows:", "", "      A >> { B, C }",
                         "      C >> B", "      A >> B", "", "      At least one of { A, B } >> C"}));
    EXPECT_EQ(Quality(),
              FileLines({"The final rankings obtained are as follows:", "\t\\csA\\ce >> \\cs{ B, C }\\ce",
                         "\t\\csC\\ce >> \\csB\\ce", "\t\\csA\\ce >> \\csB\\ce",
                         "\t\\csAt least one of { A, B }\\ce >> \\csC\\ce"}));
    std::vector<std::string> html = {"<p><p>The final rankings obtained are as follows:"};
    Append(
        html,
        HtmlTableLines(
            {{"A >> { B, C }", ""}, {"C >> B", ""}, {"A >> B", ""}, {"At least one of { A, B } >> C", ""}}));
    EXPECT_EQ(Html(), FileLines(html));
}

TEST_F(FinalArgumentsTest, FailureIsStatedAndTheFoundErcsListedInGroups) {
    // The heading takes the next number after the counter, so 4 leads to "5." in the draft and
    // HTML files; the quality file's heading has no number.
    State().Results.SectionCounter = 4;
    FredUnit& unit = UnitWith({"LLe", "WWL", "WLe"}, true);
    unit.RankingFailed = true;
    PrintFinalRankingArguments(State(), unit);
    // The basis order LLe, WWL, WLe is turned into groups: one W, several W's, then no W. LLe is
    // listed but yields no statement, since it has no W to name a dominating constraint.
    EXPECT_EQ(Draft(), FileLines({"", "", "5. Ranking argumentation:  Final result", "",
                                  "The constraints cannot be ranked to yield the desired outcomes.", "",
                                  "Here are the ERCs found up to the point of failure.", "", "      WLe",
                                  "      WWL", "      LLe", "", "The final rankings obtained are as follows:",
                                  "", "      A >> B", "", "      At least one of { A, B } >> C"}));
    // Here the ERCs are written in capitals, and LLe is indented by two tabs where the others have
    // one.
    EXPECT_EQ(Quality(),
              FileLines({"", "\\h1Ranking argumentation:  Final result",
                         "The constraints cannot be ranked to yield the desired outcomes.",
                         "Here are the ERCs found up to the point of failure.", "\tWLE", "\tWWL", "\t\tLLE",
                         "The final rankings obtained are as follows:", "\t\\csA\\ce >> \\csB\\ce",
                         "\t\\csAt least one of { A, B }\\ce >> \\csC\\ce"}));
    std::vector<std::string> html = {"<p><b>5. Ranking argumentation:  Final result</b><p><p>",
                                     "<p><p>The constraints cannot be ranked to yield the desired outcomes.",
                                     "<p><p>Here are the ERCs found up to the point of failure."};
    Append(
        html,
        HtmlTableLines(
            {{"This constraint", "Must dominate these constraints"}, {"WLe", ""}, {"WWL", ""}, {"LLe", ""}}));
    html.push_back("<p><p>The final rankings obtained are as follows:");
    Append(html, HtmlTableLines({{"A >> B", ""}, {"At least one of { A, B } >> C", ""}}));
    EXPECT_EQ(Html(), FileLines(html));
}

TEST_F(FinalArgumentsTest, EmptyBasisGivesAnEmptyStatementTable) {
    // With no ERCs the introductory line is still written, followed by a table without rows.
    PrintFinalRankingArguments(State(), UnitWith({}, false));
    std::vector<std::string> html = {"<p><p>The final rankings obtained are as follows:"};
    Append(html, HtmlTableLines({}));
    EXPECT_EQ(Html(), FileLines(html));
}

TEST_F(FinalArgumentsTest, ConstraintListsOfEachSide) {
    const FredUnit& unit = UnitWith({}, false);
    EXPECT_EQ(FormatConstraintList(unit, "eLW", 'W', 1), "C");
    // The last argument, not the number of matches, picks the wording: 1 gives a bare name, or
    // nothing when no position matches, while 0 or 2 gives braces, with "At least one of" for W.
    EXPECT_EQ(FormatConstraintList(unit, "eLe", 'W', 1), "");
    EXPECT_EQ(FormatConstraintList(unit, "WLL", 'L', 2), "{ B, C }");
    EXPECT_EQ(FormatConstraintList(unit, "WWL", 'W', 2), "At least one of { A, B }");
    EXPECT_EQ(FormatConstraintList(unit, "eee", 'L', 0), "{ }");
    EXPECT_EQ(FormatConstraintList(unit, "eee", 'W', 0), "At least one of { }");
}

// Abbreviations from the input file are escaped in the HTML table of statements only.
TEST_F(FinalArgumentsTest, AbbreviationsAreEscapedInTheHtmlStatements) {
    FredUnit& unit = UnitWith({"WLe"}, false);
    // Must follow UnitWith, which sets all three abbreviations anew.
    unit.Abbrev(1) = "*<C>";
    PrintFinalRankingArguments(State(), unit);
    EXPECT_NE(Draft().find("      *<C> >> B\r\n"), std::string::npos);
    // Only the name is escaped; the ">>" between the two constraints stays as it is.
    EXPECT_NE(Html().find("\r\n*&lt;C&gt; >> B\r\n"), std::string::npos);
}

// The one-form data set of a winner-rival pair: only the constraints either candidate violates.
DataSet OneFormDataSet(const std::string& input, const std::string& winner, const std::string& rival,
                       const std::vector<std::string>& abbrevs, const std::vector<long>& winnerViolations,
                       const std::vector<long>& rivalViolations) {
    // One list fills both of the first two members. The violation vectors must have its length and
    // order.
    TestDataSet t{abbrevs, abbrevs, {{input, {winner, winnerViolations}, {{rival, rivalViolations}}}}};
    DataSet d;
    FillDataSet(d, t);
    return d;
}

TEST_F(FredTest, MiniTableauxShowEachPairWithOneWinnerPreferringConstraint) {
    State().Options.chkDetailedArguments = false;
    State().Options.chkMiniTableaux = true;
    // /pat/: [pat] is a clean argument over NoCoda and Max (Dep, violated by neither, is left out);
    // [pata] over Max and Dep; /ta/: [tat] has two winner-preferring constraints (no tableau), and
    // [tak] keeps NoCoda, violated by both alike.
    Use({{"NoCoda", "Max", "Dep"},
         {},
         {{"pat", {"pa", {0, 1, 0}}, {{"pat", {1, 0, 0}}, {"pata", {0, 0, 1}}}},
          {"ta", {"ta", {1, 1, 0}}, {{"tat", {2, 0, 1}}, {"tak", {1, 0, 1}}}}}});
    // These strata fit the data: NoCoda (1) and Dep (2) both stand above Max (3), which prefers
    // the loser in every pair.
    Stratum(1) = 1, Stratum(2) = 3, Stratum(3) = 2;
    Run();

    // What the tableau printer writes for the hand-made one-form data sets.
    TestState expected;
    // Copied so that the two sides cannot differ merely by their tags or algorithm name.
    expected.State.HTMLTableTag = State().HTMLTableTag;
    expected.State.SmallCapsTag1 = State().SmallCapsTag1;
    expected.State.SmallCapsTag2 = State().SmallCapsTag2;
    expected.State.AlgorithmName = State().AlgorithmName;
    // Channels 1, 2 and 3 stand for draft, quality and HTML, and are passed in that order to
    // PrintAllTableaux below.
    expected.Files.OpenForOutput(1, expected.Folder.Path() + "d");
    expected.Files.OpenForOutput(2, expected.Folder.Path() + "q");
    expected.Files.OpenForOutput(3, expected.Folder.Path() + "h");
    struct Pair {
        DataSet Data;
        std::vector<long> Strata;
    };
    // The order must be that of the forms and their rivals, because the outputs are compared as
    // one run of bytes. Strata lists the strata of the kept constraints only: Max and Dep give {3,
    // 2}.
    std::vector<Pair> pairs = {
        {OneFormDataSet("pat", "pa", "pat", {"NoCoda", "Max"}, {0, 1}, {1, 0}), {1, 3}},
        {OneFormDataSet("pat", "pa", "pata", {"Max", "Dep"}, {1, 0}, {0, 1}), {3, 2}},
        {OneFormDataSet("ta", "ta", "tak", {"NoCoda", "Max", "Dep"}, {1, 1, 0}, {1, 0, 1}), {1, 3, 2}},
    };
    for (Pair& pair : pairs) {
        pair.Data.MaximumNumberOfRivals = 1;
        Array1<long> strata(static_cast<long>(pair.Strata.size()));
        // Shifts from the vector's index 0 to the array's index 1.
        for (size_t i = 0; i < pair.Strata.size(); ++i) strata(static_cast<long>(i) + 1) = pair.Strata[i];
        PrintAllTableaux(expected.State, pair.Data, strata, 1, 2, 3, "", false, 0, false, false,
                         SortedCopyRequest::DoNotWrite);
    }
    // Closed before the files are read back for the comparisons.
    expected.Files.CloseAll();

    // PARA marks a line break for the draft file only; the quality and HTML files get the text as
    // one line with the markers removed.
    const std::string intro =
        "The following small tableaux may be useful in presenting ranking arguments. PARAThey include all "
        "winner-rival comparisons in which there is just one PARAwinner-preferring constraint and at least "
        "one "
        "loser-preferring constraint.  PARAConstraints not violated by either candidate are omitted.";
    const std::string quality = Quality();
    const std::string qualityHead = "\r\n\\h1Mini-Tableaux\r\n" + RemoveParagraphMarkers(intro) + "\r\n";
    const size_t at = quality.find(qualityHead);
    // Stops the test if the heading is missing, since adding to npos would wrap around and compare
    // from a meaningless place.
    ASSERT_NE(at, std::string::npos);
    // Compares everything up to the end of the file, so nothing may follow the tableaux.
    EXPECT_EQ(quality.substr(at + qualityHead.size()), ReadBytes(expected.Folder.Path() + "q"));
    const std::string draft = Draft();
    const std::string draftHead =
        "\r\n2. Mini-Tableaux\r\n\r\nThe following small tableaux may be useful in presenting ranking "
        "arguments. \r\n"
        "They include all winner-rival comparisons in which there is just one \r\nwinner-preferring "
        "constraint and "
        "at least one loser-preferring constraint.  \r\nConstraints not violated by either candidate are "
        "omitted.\r\n\r\n";
    const size_t draftAt = draft.find(draftHead);
    ASSERT_NE(draftAt, std::string::npos);
    EXPECT_EQ(draft.substr(draftAt + draftHead.size()), ReadBytes(expected.Folder.Path() + "d"));
    const std::string html = Html();
    const std::string htmlHead =
        "<p><b>2. Mini-Tableaux</b><p><p>\r\n<p><p>" + RemoveParagraphMarkers(intro) + "\r\n";
    const size_t htmlAt = html.find(htmlHead);
    ASSERT_NE(htmlAt, std::string::npos);
    EXPECT_EQ(html.substr(htmlAt + htmlHead.size()), ReadBytes(expected.Folder.Path() + "h"));
}

TEST_F(FredTest, MiniTableauxSayWhenNoPairQualifies) {
    State().Options.chkDetailedArguments = false;
    State().Options.chkMiniTableaux = true;
    // The winner violates only C and the rival A and B, which gives WWL: two winner-preferring
    // constraints, one too many for a mini-tableau.
    Use({{"A", "B", "C"}, {}, {{"x", {"w", {0, 0, 1}}, {{"r", {1, 1, 0}}}}}});
    Run();
    const std::string quality = Quality();
    const std::string tail =
        "\\h1Mini-Tableaux\r\nThe following small tableaux may be useful in presenting ranking arguments. "
        "They "
        "include all winner-rival comparisons in which there is just one winner-preferring constraint and at "
        "least "
        "one loser-preferring constraint.  Constraints not violated by either candidate are omitted.\r\nNo "
        "such "
        "tableaux could be created.  You may wish to remedy this by adding more candidates to your input "
        "file.\r\n";
    // Guards the unsigned subtraction below, which would wrap around if the file were shorter than
    // the expected ending.
    ASSERT_GE(quality.size(), tail.size());
    EXPECT_EQ(quality.substr(quality.size() - tail.size()), tail);
}

}  // namespace
}  // namespace kestov::testing
