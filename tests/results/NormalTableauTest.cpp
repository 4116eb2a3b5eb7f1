// The normal tableau in the three result files, byte for byte, and its cell services.
#include <gtest/gtest.h>

#include "platform/TextEncoding.h"
#include "results/NormalTableau.h"
#include "results/PrintTableaux.h"
#include "results/ResultFilesFixture.h"
#include "results/TableauTestData.h"

namespace kestov::testing {
namespace {

// Builds small data sets, prints them through PrintAllTableaux and compares the draft, quality and
// HTML files with golden files or with text written out in the test. The fixture resets the state
// to plain settings, and a test that needs tags or another algorithm name changes them before
// printing. Two print helpers stand for the two kinds of caller, with and without shading and
// fatal marks. The tests after the fixture's own call the cell and pointing finger functions
// directly, so a wrong tableau can be traced to the piece that produced it.
class NormalTableauTest : public ResultFilesTest {
  protected:
    // The base class sets up first, so that these values are the ones left standing. With the tags
    // empty, the expected quality text holds only the tableau's own codes.
    void SetUp() override {
        ResultFilesTest::SetUp();
        State().SymbolTag1 = State().SymbolTag2 = "";
        State().SmallCapsTag1 = State().SmallCapsTag2 = "";
        State().HTMLTableTag = kHTMLTableTag;
        State().AlgorithmName = "Recursive Constraint Demotion";
    }

    // The ranking's own call: shading and fatal marks on.
    void PrintAsRanking(const DataSet& data, const std::vector<long>& strata) {
        PrintAllTableaux(State(), data, MakeStrata(strata), TmpFile, DocFile, HTMFile, State().AlgorithmName,
                         false, 0, true, true, SortedCopyRequest::WriteWhenOptionChecked);
    }

    // A learner's or the diagnosis' call: no shading code, blank fatal mark.
    void PrintWithoutMarks(const DataSet& data, const std::vector<long>& strata) {
        // The name passed here is fixed and does not follow State().AlgorithmName, so a test that
        // depends on the state's name must set it separately.
        PrintAllTableaux(State(), data, MakeStrata(strata), TmpFile, DocFile, HTMFile,
                         "Gradual Learning Algorithm", false, 0, false, false, SortedCopyRequest::DoNotWrite);
    }
};

// Each candidate violates a different constraint once. Under strata 1, 2, 2 "pat" loses to "pa" in
// the first stratum, on *Coda, and "pata" only in the second, on Dep.
DataSet WorkedExample() {
    return MakeDataSet({"*Coda", "Max", "Dep"},
                       {{"pat", {"pa", {0, 1, 0}}, {{"pat", {1, 0, 0}}, {"pata", {0, 0, 1}}}}});
}

TEST_F(NormalTableauTest, WorkedExampleInAllThreeFiles) {
    PrintAsRanking(WorkedExample(), {1, 2, 2});
    EXPECT_EQ(Draft(), Golden("NormalTableau.WorkedExample.draft.txt"));
    EXPECT_EQ(Quality(), Golden("NormalTableau.WorkedExample.quality.txt"));
    EXPECT_EQ(Html(), Golden("NormalTableau.WorkedExample.htm"));
    EXPECT_TRUE(T.UI.Boxes.empty());
}

// Counts of 10 and more are written as digits, which changes the cell widths. All constraints
// share one stratum, and "ki" has an empty rival list, so nothing can eliminate a rival there.
TEST_F(NormalTableauTest, LargeCountsOneStratumAndAFormWithoutRivals) {
    DataSet data = MakeDataSet({"A", "Long", "Mid"},
                               {{"ba", {"ba", {0, 12, 0}}, {{"bi", {10, 0, 0}}, {"bu", {0, 11, 2}}}},
                                {"ki", {"ki", {1, 0, 3}}, {}}});
    PrintAsRanking(data, {1, 1, 1});
    EXPECT_EQ(Draft(), Golden("NormalTableau.LargeCountsOneStratumNoRivals.draft.txt"));
    EXPECT_EQ(Quality(), Golden("NormalTableau.LargeCountsOneStratumNoRivals.quality.txt"));
    EXPECT_EQ(Html(), Golden("NormalTableau.LargeCountsOneStratumNoRivals.htm"));
}

TEST_F(NormalTableauTest, GLALearnerCallHasPreambleNoFingerAndBlankFatalMark) {
    State().AlgorithmName = "GLA";
    // On C1 the rival has 3 violations against the winner's 1, which with a blank mark gives the
    // cell text "** *".
    DataSet data = MakeDataSet({"C1", "C2"}, {{"x", {"x", {1, 0}}, {{"xy", {3, 1}}}}});
    PrintWithoutMarks(data, {1, 2});
    EXPECT_EQ(Draft(), Golden("NormalTableau.GLALearnerCall.draft.txt"));
    EXPECT_EQ(Quality(), Golden("NormalTableau.GLALearnerCall.quality.txt"));
    EXPECT_EQ(Html(), Golden("NormalTableau.GLALearnerCall.htm"));
}

TEST_F(NormalTableauTest, UndecidedFormAndRivalEqualToWinnerGetNoShadingOrFatalMark) {
    // The rival ties the winner everywhere, so the rivals are never all eliminated.
    DataSet data = MakeDataSet({"X", "Y"}, {{"a", {"a", {1, 0}}, {{"b", {1, 0}}, {"c", {2, 0}}}}});
    // Rival "c" has 2 against 1 on X, so it gets "**!" and its Y cell is shaded. The tie with "b"
    // is never broken, so the winner's Y cell stays unshaded.
    PrintAsRanking(data, {1, 2});
    EXPECT_EQ(Quality(),
              "\\ts3\\ks\r\n/a/\tX\tY\r\n\\wsF\\we a\t*\t\r\nb\t*\t\r\nc\t**!\t\\sh\r\n\\te\\ke\r\n");
}

TEST_F(NormalTableauTest, DataTextIsEscapedInHtmlOnly) {
    DataSet data = MakeDataSet({"<C>", "D&E"}, {{"a<b", {"x&y", {1, 0}}, {{"\"q\"", {0, 1}}}}});
    PrintAsRanking(data, {1, 2});
    const std::string html = Html();
    EXPECT_NE(html.find("/a&lt;b/: "), std::string::npos);
    EXPECT_NE(html.find("<p class=\"test cl8\">&lt;C&gt;\r\n"), std::string::npos);
    EXPECT_NE(html.find("\r\nD&amp;E\r\n"), std::string::npos);
    EXPECT_NE(html.find("<TD>&#9758; &nbsp; x&amp;y\r\n"), std::string::npos);
    EXPECT_NE(html.find("<TD>&nbsp; &nbsp; &nbsp;&quot;q&quot;\r\n"), std::string::npos);
    // The raw forms must be absent as well, since finding the escaped text once would not rule out
    // an unescaped copy elsewhere.
    EXPECT_EQ(html.find("<C>"), std::string::npos);
    EXPECT_EQ(html.find("x&y"), std::string::npos);
    // Kestov's own markup stays as it is.
    EXPECT_EQ(html.rfind(kHTMLTableTag, 0), 0u);
    // The draft and quality files keep the characters as typed, because escaping belongs to HTML
    // alone.
    EXPECT_NE(Draft().find("/a<b/: "), std::string::npos);
    EXPECT_NE(Quality().find("/a<b/\t<C>\tD&E\r\n"), std::string::npos);
}

TEST_F(NormalTableauTest, PhoneticCharactersCountAsOneColumnEach) {
    // "ʃa" is three bytes in UTF-8 but two characters, as wide as "pa".
    DataSet data = MakeDataSet({"Abc"}, {{"ʃa", {"ʃa", {0}}, {{"pa", {1}}}}});
    PrintAsRanking(data, {1});
    // Each of the three lines is seven characters wide. Padding by bytes would count the winner as
    // three wide and push the columns out of line.
    EXPECT_EQ(Draft(), "\r\n/ʃa/: \r\n    Abc\r\n>ʃa    \r\n pa 1! \r\n\r\n");
}

TEST_F(NormalTableauTest, TagsSurroundTranscriptionsAndLabelsInTheQualityFile) {
    State().SymbolTag1 = "\\ss";
    State().SymbolTag2 = "\\se";
    State().SmallCapsTag1 = "\\cs";
    State().SmallCapsTag2 = "\\ce";
    DataSet data = MakeDataSet({"Ab", "Cd"}, {{"ta", {"ta", {0, 1}}, {{"at", {1, 0}}}}});
    // Both constraints are in stratum 1, so the first label is followed by \dl and the last by
    // nothing. The only rival falls on the first constraint, so the second cell is shaded in both
    // rows.
    PrintAsRanking(data, {1, 1});
    EXPECT_EQ(Quality(),
              "\\ts3\\ks\r\n/\\ssta\\se/\t\\csAb\\ce\\dl\t\\csCd\\ce\r\n\\wsF\\we \\ssta\\se\t\t*\\sh\r\n"
              "\\ssat\\se\t*!\t\\sh\r\n\\te\\ke\r\n");
}

// Up to nine violations are drawn as stars and larger counts as digits. Zero gives an empty text,
// and a negative count is written out as a number.
TEST(FormatViolations, CellTextOfACount) {
    const struct {
        long N;
        const char* Text;
    } cases[] = {{0, ""}, {1, "*"}, {4, "****"}, {9, "*********"}, {10, "10"}, {123, "123"}, {-1, "-1"}};
    for (const auto& c : cases) EXPECT_EQ(FormatViolations(c.N), c.Text) << c.N;
}

// The mark follows the first star beyond the winner's count: 4 against 2 gives three stars, the
// mark, then the last star. From 10 on, the mark simply follows the digits.
TEST(FormatFatalViolations, CellTextOfAFatalCount) {
    const struct {
        long N, WinnerCount;
        const char* Mark;
        const char* Text;
    } cases[] = {
        {1, 0, "!", "*!"},  {3, 1, "!", "**!*"}, {3, 1, " ", "** *"}, {4, 2, "!", "***!*"},
        {2, 1, "!", "**!"}, {10, 0, "!", "10!"}, {12, 3, " ", "12 "}, {9, 0, "!", "*!********"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFatalViolations(c.N, c.WinnerCount, c.Mark), c.Text) << c.N << " " << c.WinnerCount;
}

// An uneven split leaves the count to the left: 1 in width 5 has one blank before it and three
// after. A count too wide for its column is not cut, so 12 in width 3 takes four characters.
TEST(CentredCountCell, DraftCellsOfCounts) {
    const struct {
        long Count, Width;
        const char* Cell;
    } cases[] = {
        {1, 3, "1  "},  {1, 5, " 1   "}, {1, 1, "1 "}, {12, 6, " 12   "},
        {0, 4, "    "}, {12, 3, "12  "}, {7, 0, "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredCountCell(c.Count, c.Width), c.Cell) << c.Count << "/" << c.Width;
    // The mark takes the place of the first blank after the count, so a fatal cell is as wide as
    // the plain one: 1 in width 5 stays five characters.
    EXPECT_EQ(FatalCountCell(1, 5, "!"), " 1!  ");
    EXPECT_EQ(FatalCountCell(1, 3, "!"), "1! ");
    EXPECT_EQ(FatalCountCell(3, 2, " "), "3 ");
    EXPECT_EQ(FatalCountCell(10, 3, "!"), "10! ");
}

TEST(CellClasses, BorderAndShading) {
    // With these strata a boundary follows column 1 only, so column 1 uses cl8 and cl4 while
    // columns 2 and 3 use cl10 and cl9.
    Array1<long> strata = MakeStrata({1, 2, 2});
    const struct {
        long Column, Decisive;
        const char* Winner;
    } winnerCases[] = {{1, 3, "cl8"}, {2, 3, "cl10"}, {3, 3, "cl10"},
                       {1, 0, "cl4"}, {2, 1, "cl9"},  {3, 1000, "cl10"}};
    // A winner cell is shaded only when its column lies after the decisive one. Decisive 0
    // therefore shades column 1, and 1000, beyond the last column, shades nothing.
    for (const auto& c : winnerCases)
        EXPECT_EQ(WinnerCellClass(c.Column, 3, c.Decisive, strata), c.Winner) << c.Column;
    // For a rival the caller passes the shading as a flag, and the classes are the same as the
    // winner's.
    EXPECT_EQ(RivalCellClass(1, 3, false, strata), "cl8");
    EXPECT_EQ(RivalCellClass(1, 3, true, strata), "cl4");
    EXPECT_EQ(RivalCellClass(2, 3, true, strata), "cl9");
    EXPECT_EQ(RivalCellClass(3, 3, false, strata), "cl10");
}

TEST(PointingFinger, MarkForEachKindOfFile) {
    TestState t;
    const struct {
        const char* Description;
        const char* Mark;
    } cases[] = {
        {"doc file", "\\wsF\\we"},
        {"DocFile", "\\wsF\\we"},
        {"MDocFile", "\\wsF\\we"},
        {"tmp file", ">"},
        {"tmpfile", ">"},
        {"mtmpfile", ">"},
        {"Temp File", ">"},
        {"tempfile", ">"},
        {"mtempfile", ">"},
        {"text file", ">"},
        {"TEXT", ">"},
        {"htm file", "&#9758; &nbsp;"},
        {"htmfile", "&#9758; &nbsp;"},
        {"MHTMFILE", "&#9758; &nbsp;"},
    };
    // Capitals make no difference to the match, and no accepted spelling may open a box.
    for (const auto& c : cases) EXPECT_EQ(PointingFinger(t.State, c.Description), c.Mark) << c.Description;
    EXPECT_TRUE(t.UI.Boxes.empty());
}

TEST(PointingFinger, UnknownDescriptionShowsProgrammingError) {
    TestState t;
    t.State.SupportContact = "help@example.org";
    t.UI.Answer(MsgBoxResult::OK);
    // The description must match as a whole: "doc" alone is unknown although "doc file" is
    // accepted. After the box is answered the function still returns, with an empty mark.
    EXPECT_EQ(PointingFinger(t.State, "doc"), "");
    ASSERT_EQ(t.UI.Boxes.size(), 1u);
    EXPECT_EQ(t.UI.Boxes[0].Icon, MsgBoxIcon::Critical);
    // Searching backwards from position 0 tests that the text begins with this sentence. The rest
    // is left open apart from the support contact, which must come from the state.
    EXPECT_EQ(t.UI.Boxes[0].Text.rfind(
                  "Programming error:  bad file description for the pointing finger function.", 0),
              0u);
    EXPECT_NE(t.UI.Boxes[0].Text.find("help@example.org"), std::string::npos);
}

}  // namespace
}  // namespace kestov::testing
