// Mini-tableaux of minimal pairs in the three result files, byte for byte.
#include <gtest/gtest.h>

#include <vector>

#include "platform/TextEncoding.h"
#include "results/MiniTableaux.h"
#include "results/ResultFilesFixture.h"

namespace kestov::testing {
namespace {

// One input with its winner and rivals, over constraints with their abbreviations and strata.
struct MiniData {
    MiniData(std::vector<std::string> abbrev, std::vector<long> stratum, std::string input,
             std::string winner, std::vector<long> winnerCounts,
             std::vector<std::pair<std::string, std::vector<long>>> rivals) {
        const long n = static_cast<long>(abbrev.size());
        const long r = static_cast<long>(rivals.size());
        NumberOfConstraints = n;
        Abbrev.ReDim(n);
        Stratum.ReDim(n);
        InputForm.ReDim(1);
        Winner.ReDim(1);
        WinnerViolations.ReDim(1, n);
        Rival.ReDim(1, r);
        RivalViolations.ReDim(1, r, n);
        InputForm(1) = input;
        Winner(1) = winner;
        for (long c = 1; c <= n; ++c) {
            Abbrev(c) = abbrev[c - 1];
            Stratum(c) = stratum[c - 1];
            WinnerViolations(1, c) = winnerCounts[c - 1];
        }
        for (long k = 1; k <= r; ++k) {
            Rival(1, k) = rivals[k - 1].first;
            for (long c = 1; c <= n; ++c) RivalViolations(1, k, c) = rivals[k - 1].second[c - 1];
        }
    }

    void Print(KestovState& state, long rival, long numberOfStrata, long TmpFile, long DocFile,
               long HTMFile) {
        PrintMiniTableau(state, NumberOfConstraints, Abbrev, 1, rival, numberOfStrata, Stratum, InputForm,
                         Winner, WinnerViolations, Rival, RivalViolations, TmpFile, DocFile, HTMFile);
    }

    long NumberOfConstraints;
    Array1<std::string> Abbrev, InputForm, Winner;
    Array1<long> Stratum;
    Array2<long> WinnerViolations;
    Array2<std::string> Rival;
    Array3<long> RivalViolations;
};

// What the HTML printer writes for a 3 by 3 grid with columns 2 and 3 centred.
std::string HtmlGrid(const std::vector<std::vector<std::string>>& rows) {
    std::string html = "<p>\r\n<table>\r\n";
    for (const auto& row : rows) {
        html += "<tr>\r\n";
        for (size_t column = 0; column < row.size(); ++column) {
            html += column == 0 ? "<td>\r\n" : "<td align=\"center\"\r\n>\r\n";
            html += row[column] + "\r\n</td>\r\n";
        }
        html += "</tr>\r\n";
    }
    return html + "</table>\r\n<p>\r\n";
}

const std::string BrokenBar = Cp1252Char(166);

class MiniTableauTest : public ResultFilesTest {
  protected:
    void SetUp() override {
        ResultFilesTest::SetUp();
        State().HTMLTableTag = "<table>";
        State().SymbolTag1 = "";
        State().SymbolTag2 = "";
        State().SmallCapsTag1 = "";
        State().SmallCapsTag2 = "";
    }
};

TEST_F(MiniTableauTest, MinimalPairWithTagsInAllThreeFiles) {
    // The winner has 0 and the rival 1 violation of the dominating constraint, the reverse on the
    // other; "Irr" does not tell them apart and is not shown.
    MiniData data({"Max", "D", "Irr"}, {1, 2, 2}, "pat", "pa", {0, 1, 0}, {{"pat", {1, 0, 0}}});
    State().SymbolTag1 = "\\ss";
    State().SymbolTag2 = "\\se";
    State().SmallCapsTag1 = "\\cs";
    State().SmallCapsTag2 = "\\ce";
    State().HTMLTableTag = "<table border=1>";
    data.Print(State(), 1, 2, TmpFile, DocFile, HTMFile);

    EXPECT_EQ(Draft(),
              "\r\n"
              "     Max|D \r\n"
              ">pa     |1 \r\n"
              "*pat 1! |  \r\n");
    EXPECT_EQ(Quality(),
              "\\ts3\r\n"
              "/\\sspat\\se/\t\\csMax\\ce\t\\csD\\ce\r\n"
              "\\wsF\\we \\sspa\\se\t\t*\\sh\r\n"
              "*\\sspat\\se\t*!\t\\sh\r\n"
              "\\te\r\n");
    EXPECT_EQ(Html(),
              "<p>\r\n<table border=1>\r\n"
              "<tr>\r\n<td>\r\npat\r\n</td>\r\n<td align=\"center\"\r\n>\r\nMax\r\n</td>\r\n"
              "<td align=\"center\"\r\n>\r\nD\r\n</td>\r\n</tr>\r\n"
              "<tr>\r\n<td>\r\n&#9758; &nbsp;pa\r\n</td>\r\n<td align=\"center\"\r\n>\r\n&nbsp;\r\n</td>\r\n"
              "<td align=\"center\"\r\n>\r\n*\r\n</td>\r\n</tr>\r\n"
              "<tr>\r\n<td>\r\npat\r\n</td>\r\n<td align=\"center\"\r\n>\r\n*!\r\n</td>\r\n"
              "<td align=\"center\"\r\n>\r\n&nbsp;\r\n</td>\r\n</tr>\r\n"
              "</table>\r\n<p>\r\n");
}

TEST_F(MiniTableauTest, FatalCellsLargeCountsStrataAndShadingAcrossSeveralMiniTableaux) {
    // "Zz" lies outside strata 1..2: never a column and never decisive, though the candidates differ on it.
    MiniData data(
        {"Onset", "A", "Dep", "Zz"}, {1, 1, 2, 0}, "ta", "ta", {0, 2, 10, 0},
        {{"a", {0, 4, 1, 3}}, {"tat", {1, 0, 12, 0}}, {"at", {0, 2, 11, 0}}, {"tta", {0, 1, 10, 0}}});
    data.Print(State(), 1, 2, TmpFile, DocFile, HTMFile);
    data.Print(State(), 2, 2, TmpFile, DocFile, HTMFile);
    State().AlgorithmName = "GLA";
    data.Print(State(), 3, 2, TmpFile, DocFile, HTMFile);
    State().AlgorithmName = "Recursive Constraint Demotion";
    data.Print(State(), 4, 2, TmpFile, DocFile, HTMFile);

    EXPECT_EQ(Draft(),
              // Fatal W = 2, R = 4; a count of 10 under a one-letter label pushes the row right.
              "\r\n"
              "    A |Dep\r\n"
              ">ta 2 |10  \r\n"
              "*a  4!|1  \r\n"
              // Two constraints of stratum 1 are parted by the broken bar.
              "\r\n"
              "     Onset" +
                  BrokenBar +
                  "A |Dep\r\n"
                  ">ta       " +
                  BrokenBar +
                  "2 |10  \r\n"
                  "*tat  1!  " +
                  BrokenBar +
                  "  |12  \r\n"
                  // A GLA run: no star before the rival; a fatal count of 10 or more.
                  "\r\n"
                  "    Dep\r\n"
                  ">ta 10  \r\n"
                  "at 11! \r\n"
                  // Nothing favours the winner: no fatal cell.
                  "\r\n"
                  "     A \r\n"
                  ">ta  2 \r\n"
                  "*tta 1 \r\n");
    EXPECT_EQ(Quality(),
              "\\ts3\r\n/ta/\tA\tDep\r\n\\wsF\\we ta\t**\t10\\sh\r\n*a\t***!*\t*\\sh\r\n\\te\r\n"
              "\\ts4\r\n/ta/\tOnset\\dl\tA\tDep\r\n\\wsF\\we "
              "ta\t\t**\\sh\t10\\sh\r\n*tat\t*!\t\\sh\t12\\sh\r\n\\te\r\n"
              "\\ts2\r\n/ta/\tDep\r\n\\wsF\\we ta\t10\r\nat\t11!\r\n\\te\r\n"
              "\\ts2\r\n/ta/\tA\r\n\\wsF\\we ta\t**\r\n*tta\t*\r\n\\te\r\n");
    const std::string finger = "&#9758; &nbsp;";
    EXPECT_EQ(
        Html(),
        HtmlGrid({{"ta", "A", "Dep"}, {finger + "ta", "**", "10"}, {"a", "***!*", "*"}}) +
            // Only the first two columns find room in the grid.
            HtmlGrid({{"ta", "Onset", "A"}, {finger + "ta", "&nbsp;", "**"}, {"tat", "*!", "&nbsp;"}}) +
            HtmlGrid({{"ta", "Dep", "&nbsp;"}, {finger + "ta", "10", "&nbsp;"}, {"at", "11!", "&nbsp;"}}) +
            HtmlGrid({{"ta", "A", "&nbsp;"}, {finger + "ta", "**", "&nbsp;"}, {"tta", "*", "&nbsp;"}}));
}

TEST_F(MiniTableauTest, PhoneticCandidatesAreConvertedButPaddedByTheirStoredLength) {
    // Code 128 becomes two letters, so the winner's row is one character wider; code 48 becomes "~".
    MiniData data({"Max"}, {1}, "pa", "p" + Cp1252Char(128), {0}, {{"pa0", {1}}});
    State().SymbolTag1 = "\\ss";
    State().SymbolTag2 = "\\se";
    data.Print(State(), 1, 1, TmpFile, DocFile, HTMFile);
    EXPECT_EQ(Draft(),
              "\r\n"
              "     Max\r\n"
              ">pLM     \r\n"
              "*pa~ 1! \r\n");
    EXPECT_EQ(Quality(), "\\ts2\r\n/\\sspa\\se/\tMax\r\n\\wsF\\we \\ssp" + Cp1252Char(128) +
                             "\\se\t\r\n*\\sspa0\\se\t*!\r\n\\te\r\n");
    EXPECT_EQ(Html(), HtmlGrid({{"pa", "Max", "&nbsp;"},
                                {"&#9758; &nbsp;p" + Cp1252Char(128), "&nbsp;", "&nbsp;"},
                                {"pa0", "*!", "&nbsp;"}}));
}

TEST_F(MiniTableauTest, TextsFromTheInputFileAreEscapedInTheHtmlGrid) {
    // "<" is the null symbol of the phonetic font; "&" and ">" may stand in labels.
    MiniData data({"*C&V"}, {1}, "<a>", "a", {0}, {{"<", {1}}});
    data.Print(State(), 1, 1, TmpFile, DocFile, HTMFile);
    EXPECT_EQ(Html(), HtmlGrid({{"&lt;a&gt;", "*C&amp;V", "&nbsp;"},
                                {"&#9758; &nbsp;a", "&nbsp;", "&nbsp;"},
                                {"&lt;", "*!", "&nbsp;"}}));
    EXPECT_EQ(Quality(), "\\ts2\r\n/<a>/\t*C&V\r\n\\wsF\\we a\t\r\n*<\t*!\r\n\\te\r\n");
}

}  // namespace
}  // namespace kestov::testing
