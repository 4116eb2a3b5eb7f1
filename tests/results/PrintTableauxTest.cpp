// The tableau printer's preparation: column order, harmony order with each rival's own frequency,
// the choice of orientation, the GLA preamble, the sorted copy, and the decisive column.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "results/PrintTableaux.h"
#include "results/ResultFilesFixture.h"
#include "results/TableauTestData.h"

namespace kestov::testing {
namespace {

// Runs the printer on small data sets and reads the three result files and the sorted copy back.
// Some tests instead call the single steps on a working copy, in the printer's order: copy the
// data, sort the constraints by stratum, then sort the candidates or measure widths. A result file
// is closed when it is read, so printing has to come first.
class PrintTableauxTest : public ResultFilesTest {
  protected:
    void SetUp() override {
        ResultFilesTest::SetUp();
        // Empty symbol and small capitals tags keep the expected texts free of them.
        State().SymbolTag1 = State().SymbolTag2 = "";
        State().SmallCapsTag1 = State().SmallCapsTag2 = "";
        State().HTMLTableTag = kHTMLTableTag;
        State().AlgorithmName = "Recursive Constraint Demotion";
        // The sorted copy goes to the output folder, so it must be the temporary one for
        // SortedCopyPath to find the file.
        State().File.OutputFolder = T.Folder.Path();
    }

    // Strata are given per constraint in file order: {2, 2, 1} puts the third constraint on top.
    // PrintAllTableaux takes the draft file before the quality file, unlike PrintTable. The two
    // true arguments switch on the marks that MarksFollowTheTwoFlags switches off.
    void Print(const DataSet& data, const std::vector<long>& strata,
               SortedCopyRequest request = SortedCopyRequest::WriteWhenOptionChecked,
               bool runningFactorialTypology = false) {
        PrintAllTableaux(State(), data, MakeStrata(strata), TmpFile, DocFile, HTMFile, State().AlgorithmName,
                         runningFactorialTypology, 0, true, true, request);
    }

    std::string SortedCopyPath() { return T.Folder.Path() + "SampleSorted.txt"; }

    // The sorted copy's rows, each field trimmed of the blanks of the number form.
    std::vector<std::vector<std::string>> SortedCopyRows() {
        // Every blank is dropped, also one inside a name, so data for this helper should use names
        // without blanks. A line starts with one empty field and each tab opens another, so empty
        // cells keep their place.
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : ReadTextFileLines(SortedCopyPath())) {
            std::vector<std::string> fields(1);
            for (char ch : line) {
                if (ch == '\t')
                    fields.emplace_back();
                else if (ch != ' ')
                    fields.back() += ch;
            }
            rows.push_back(fields);
        }
        return rows;
    }

    // Every line of the quality output file that opens a table ("\ts" and its column count).
    std::vector<std::string> TableOpenings() {
        std::vector<std::string> openings;
        std::string quality = Quality();
        size_t start = 0;
        while (start < quality.size()) {
            size_t end = quality.find("\r\n", start);
            std::string line = quality.substr(start, end - start);
            // Searching backwards from position 0 can match only at the start of the line, which
            // makes this a prefix test.
            if (line.rfind("\\ts", 0) == 0) openings.push_back(line);
            start = end + 2;
        }
        return openings;
    }
};

// Rivals whose order the harmony sort changes, each with a frequency of its own.
DataSet HarmonyData() {
    // Each rival's frequency equals its number, so a frequency that fails to move with its rival
    // shows at once. The rows of r2 and r4 are equal on purpose, to test ties.
    return MakeDataSet({"A", "B"},
                       {{"in",
                         {"win", {0, 0}, 10},
                         {{"r1", {1, 1}, 1}, {"r2", {0, 2}, 2}, {"r3", {1, 0}, 3}, {"r4", {0, 2}, 4}}}});
}

// With strata 2, 2, 1 the first column is exchanged with the third, giving C, B, A. B and A tie
// and are not exchanged again, so they end in the reverse of their file order.
TEST(SortConstraintsByStratum, TiesAreNotExchangedButOrderWithinAStratumIsNotKept) {
    DataSet data = MakeDataSet({"A", "B", "C"}, {{"i", {"w", {1, 2, 3}}, {{"r", {4, 5, 6}}}}});
    TableauWorkingCopy t;
    CopyTableauData(t, data, MakeStrata({2, 2, 1}));
    SortConstraintsByStratum(t);
    EXPECT_EQ(t.TableauAbbrev(1), "C");
    EXPECT_EQ(t.TableauAbbrev(2), "B");
    EXPECT_EQ(t.TableauAbbrev(3), "A");
    EXPECT_EQ(t.TableauConstraintName(1), "FullC");
    EXPECT_EQ(t.TableauStratum(1), 1);
    EXPECT_EQ(t.TableauStratum(3), 2);
    // The counts move with their columns.
    EXPECT_EQ(t.TableauWinnerViolations(1, 1), 3);
    EXPECT_EQ(t.TableauWinnerViolations(1, 3), 1);
    EXPECT_EQ(t.TableauRivalViolations(1, 1, 1), 6);
    EXPECT_EQ(t.TableauRivalViolations(1, 1, 2), 5);
    EXPECT_EQ(t.TableauRivalViolations(1, 1, 3), 4);
}

// The case 2, 1, 2, 1 tells this sort from a stable one. A is exchanged with B, then with D, which
// gives B, D, C, A, while a stable sort would give B, D, A, C.
TEST(SortConstraintsByStratum, ExchangeOrderForSeveralStrata) {
    const struct {
        std::vector<long> Strata;
        std::vector<std::string> Order;
    } cases[] = {
        {{1, 2, 3}, {"A", "B", "C"}}, {{3, 2, 1}, {"C", "B", "A"}},         {{2, 1, 1}, {"B", "C", "A"}},
        {{1, 1, 1}, {"A", "B", "C"}}, {{2, 1, 2, 1}, {"B", "D", "C", "A"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> abbrevs = {"A", "B", "C", "D"};
        // The data set needs as many constraints as the case has strata. It has no forms, so only
        // the column headings move.
        abbrevs.resize(c.Strata.size());
        DataSet data = MakeDataSet(abbrevs, {});
        TableauWorkingCopy t;
        CopyTableauData(t, data, MakeStrata(c.Strata));
        SortConstraintsByStratum(t);
        for (size_t i = 0; i < c.Order.size(); ++i)
            EXPECT_EQ(t.TableauAbbrev(static_cast<long>(i + 1)), c.Order[i]);
    }
}

// The exchange sort as its rule reads: for j, for k after j, exchange when item k comes first.
std::vector<long> ExchangeOrder(const std::vector<std::vector<long>>& rows) {
    // Holds row numbers counted from 1, as HarmonyOrder returns them, hence the - 1 on each
    // access. Rows compare cell by cell from the left, and the strict comparison leaves equal rows
    // unexchanged when they meet. The sort is quadratic, which is fine for the short lists tested.
    std::vector<long> order;
    for (size_t i = 0; i < rows.size(); ++i) order.push_back(static_cast<long>(i) + 1);
    for (size_t j = 0; j < order.size(); ++j)
        for (size_t k = j + 1; k < order.size(); ++k)
            if (rows[static_cast<size_t>(order[k] - 1)] < rows[static_cast<size_t>(order[j] - 1)])
                std::swap(order[j], order[k]);
    return order;
}

// The fast order is the exchange sort's, equal rows included, which the exchanges do not leave in
// their input order (rows 2, 2, 1 end as 1, the second 2, the first 2).
TEST(HarmonyOrder, GivesTheExchangeSortsOrderOnRandomRowsTiesIncluded) {
    const std::vector<std::vector<long>> fixed = {{2}, {2}, {1}};
    // HarmonyOrder sees only item numbers from 1 and a three-way comparison: negative when the
    // first item comes first, 0 for a tie, positive otherwise.
    auto orderOf = [](const std::vector<std::vector<long>>& rows) {
        return HarmonyOrder(static_cast<long>(rows.size()), [&](long a, long b) {
            const auto& x = rows[static_cast<size_t>(a - 1)];
            const auto& y = rows[static_cast<size_t>(b - 1)];
            return x < y ? -1 : y < x ? 1 : 0;
        });
    };
    EXPECT_EQ(orderOf(fixed), (std::vector<long>{3, 2, 1}));
    // The fixed seed and the plain remainders give the same rows on every run and with every
    // standard library, so a failing trial number can be repeated.
    std::mt19937 random(2017);
    for (int trial = 0; trial < 3000; ++trial) {
        // From 0 to 39 rows, so the empty list is covered too.
        const size_t count = random() % 40;
        const size_t columns = 1 + random() % 3;
        // Every third trial draws from up to 50 values, the others from at most 3. Few values make
        // many equal rows, where a stable sort would go wrong.
        const long values = 1 + static_cast<long>(random() % (trial % 3 == 0 ? 50 : 3));
        std::vector<std::vector<long>> rows(count, std::vector<long>(columns));
        for (auto& row : rows)
            for (long& cell : row) cell = static_cast<long>(random() % static_cast<unsigned>(values));
        ASSERT_EQ(orderOf(rows), ExchangeOrder(rows)) << "trial " << trial;
    }
}

// A solid bar separates strata and a broken bar separates constraints of one stratum, so C stands
// before the solid bar and B and A share the broken one.
TEST_F(PrintTableauxTest, ColumnsPrintInStratumOrder) {
    DataSet data = MakeDataSet({"A", "B", "C"}, {{"i", {"w", {0, 0, 0}}, {}}});
    Print(data, {2, 2, 1});
    // The literal is split before A because A is a hexadecimal digit and would otherwise be read
    // as part of the \xA6 escape.
    EXPECT_NE(Draft().find("   C|B\xC2\xA6"
                           "A\r\n"),
              std::string::npos);
}

// With the option off the step returns without showing its progress text or yielding to the
// interface.
TEST_F(PrintTableauxTest, WithoutTheHarmonyOptionRivalsKeepTheirOrderAndTheLabelIsUntouched) {
    TableauWorkingCopy t;
    DataSet data = HarmonyData();
    CopyTableauData(t, data, MakeStrata({1, 2}));
    SortCandidatesByHarmony(State(), t, data);
    for (long r = 1; r <= 4; ++r) EXPECT_EQ(t.TableauRival(1, r), "r" + std::to_string(r));
    EXPECT_TRUE(T.UI.ProgressTexts.empty());
    EXPECT_EQ(T.UI.DoEventsCalls, 0);
}

TEST_F(PrintTableauxTest, HarmonySortMovesNamesCountsAndFrequenciesTogether) {
    State().Options.mnuSortCandidatesByHarmony = true;
    TableauWorkingCopy t;
    DataSet data = HarmonyData();
    CopyTableauData(t, data, MakeStrata({1, 2}));
    // The harmony sort compares columns from left to right, so the columns must be in rank order
    // first. Here they already are.
    SortConstraintsByStratum(t);
    SortCandidatesByHarmony(State(), t, data);
    // Asserted rather than expected, because the next check reads element 0.
    ASSERT_EQ(T.UI.ProgressTexts.size(), 1u);
    EXPECT_EQ(T.UI.ProgressTexts[0], "Sorting candidate for tableaux ...");
    EXPECT_EQ(T.UI.DoEventsCalls, 1);
    // r2 and r4 have identical rows and keep their relative order.
    const char* expected[] = {"", "r2", "r4", "r3", "r1"};
    const double frequency[] = {0, 2, 4, 3, 1};
    const long countOfB[] = {0, 2, 2, 0, 1};
    for (long r = 1; r <= 4; ++r) {
        EXPECT_EQ(t.TableauRival(1, r), expected[r]) << r;
        EXPECT_EQ(t.TableauRivalFrequency(1, r), frequency[r]) << r;
        EXPECT_EQ(t.TableauRivalViolations(1, r, 2), countOfB[r]) << r;
    }
}

// Compared in file order, x (0, 1) would come before y (5, 0). With A first the rows are x (1, 0)
// and y (0, 5), so y is printed first.
TEST_F(PrintTableauxTest, HarmonySortComparesHighestRankedColumnFirst) {
    State().Options.mnuSortCandidatesByHarmony = true;
    // In file order B is column 1, but A is ranked higher and decides.
    DataSet data = MakeDataSet({"B", "A"}, {{"in", {"w", {0, 0}}, {{"x", {0, 1}}, {"y", {5, 0}}}}});
    Print(data, {2, 1});
    EXPECT_NE(Draft().find(" y  |5!\r\n x 1!| \r\n"), std::string::npos) << Draft();
}

// Strata 2 and 1 put B before A, which changes the harmony order too: by B, then A, the rows are
// r3 0 1, r1 1 1, r2 2 0 and r4 2 0. The copy opens with a line of full names and a line of
// abbreviations, and leaves a count of 0 empty.
TEST_F(PrintTableauxTest, SortedCopyKeepsEachRivalsOwnFrequencyAndTheCallersArrays) {
    State().Options.mnuSortCandidatesByHarmony = true;
    State().Options.mnuSaveAsTxtSortedByRank = true;
    DataSet data = HarmonyData();
    const DataSet before = data;
    Print(data, {2, 1});
    // Columns B, A (strata 1, 2); rivals in harmony order r3, r1, r2, r4, each with its own frequency.
    using Row = std::vector<std::string>;
    EXPECT_EQ(SortedCopyRows(), (std::vector<Row>{{"", "", "", "FullB", "FullA"},
                                                  {"", "", "", "B", "A"},
                                                  {"in", "win", "10", "", ""},
                                                  {"", "r3", "3", "", "1"},
                                                  {"", "r1", "1", "1", "1"},
                                                  {"", "r2", "2", "2", ""},
                                                  {"", "r4", "4", "2", ""}}));
    // Sorting is done on the working copy, so the caller's rivals, frequencies and counts must
    // still be in file order.
    for (long r = 1; r <= 4; ++r) {
        EXPECT_EQ(data.Rival(1, r), before.Rival(1, r));
        EXPECT_EQ(data.RivalFrequency(1, r), before.RivalFrequency(1, r));
        for (long c = 1; c <= 2; ++c)
            EXPECT_EQ(data.RivalViolations(1, r, c), before.RivalViolations(1, r, c));
    }
    EXPECT_EQ(data.Abbrev(1), "A");
}

// The option stays checked for both calls, so only the request argument can keep the second one
// from replacing the file.
TEST_F(PrintTableauxTest, OnlyTheRankingsCallWritesTheSortedCopy) {
    State().Options.mnuSaveAsTxtSortedByRank = true;
    DataSet ranking = MakeDataSet({"A"}, {{"in", {"w", {0}}, {{"r", {1}}}}});
    Print(ranking, {1});
    const std::string written = ReadBytes(SortedCopyPath());
    ASSERT_NE(written.find("in\tw"), std::string::npos);
    // A later call in the same run (diagnosis, mini-tableaux, typology, learners) leaves it alone.
    DataSet other = MakeDataSet({"Z"}, {{"other", {"v", {0}}, {}}});
    Print(other, {1}, SortedCopyRequest::DoNotWrite);
    EXPECT_EQ(ReadBytes(SortedCopyPath()), written);
}

// The default request alone is not enough: with the option off no file is created.
TEST_F(PrintTableauxTest, SortedCopyOnlyWhenTheOptionIsChecked) {
    DataSet data = MakeDataSet({"A"}, {{"in", {"w", {0}}, {}}});
    Print(data, {1});
    EXPECT_FALSE(FileExists(SortedCopyPath()));
}

// The result files stay empty, but the sorted copy is still written. Its two heading lines hold
// just the two tabs that stand before the first constraint's own tab.
TEST_F(PrintTableauxTest, NoFormsAndNoConstraintsPrintNothing) {
    State().Options.mnuSaveAsTxtSortedByRank = true;
    DataSet empty;
    Print(empty, {});
    EXPECT_EQ(Draft(), "");
    EXPECT_EQ(Quality(), "");
    EXPECT_EQ(Html(), "");
    EXPECT_EQ(ReadBytes(SortedCopyPath()), "\t\t\r\n\t\t\r\n");
}

// Fifteen abbreviations of four letters: a header of exactly 75; with one letter more, 76.
std::vector<std::string> Header(long width) {
    // Each abbreviation counts its length plus 1, so 15 times 5 is 75, and one letter more makes
    // 76. Any width other than 76 gives the header of 75.
    std::vector<std::string> abbrevs(15, "Abcd");
    if (width == 76) abbrevs[14] = "Abcde";
    return abbrevs;
}

FormSpec FormOfWidth(const std::string& input, long candidateWidth) {
    // A winner and one rival; each counts its length plus 2.
    long rest = candidateWidth - 4;
    return {input,
            {std::string(static_cast<size_t>(rest / 2), 'w'), {}},
            {{std::string(static_cast<size_t>(rest - rest / 2), 'r'), {}}}};
}

// The cases stand on both sides of the two limits. Axes are switched when the header is wider than
// 75 and the candidates take no more than 80.
TEST_F(PrintTableauxTest, WhereNeededMeasuresHeaderAndCandidates) {
    State().Options.optNeverSwitchAxes = false;
    State().Options.optSwitchSomeAxes = true;
    const struct {
        long HeaderWidth, CandidateWidth;
        bool Switched;
    } cases[] = {{75, 10, false}, {76, 10, true}, {76, 80, true}, {76, 81, false}, {76, 200, false}};
    for (const auto& c : cases) {
        DataSet data = MakeDataSet(Header(c.HeaderWidth), {FormOfWidth("i", c.CandidateWidth)});
        TableauWorkingCopy t;
        CopyTableauData(t, data, MakeStrata(std::vector<long>(15, 1)));
        DecideWhereToSwitchAxes(State(), t, data);
        EXPECT_EQ(t.HeaderWidth, c.HeaderWidth);
        EXPECT_EQ(t.CandidateWidth(1), c.CandidateWidth);
        EXPECT_EQ(t.SwitchAxes(1), c.Switched) << c.HeaderWidth << " " << c.CandidateWidth;
    }
}

// Each form is decided by itself. A switched table has one column for labels and one for each of
// the two candidates, 3 in all; the wide form b keeps its 15 constraints as columns, 16 in all.
TEST_F(PrintTableauxTest, WhereNeededSwitchesEveryNarrowForm) {
    State().Options.optNeverSwitchAxes = false;
    State().Options.optSwitchSomeAxes = true;
    DataSet data =
        MakeDataSet(Header(76), {FormOfWidth("a", 10), FormOfWidth("b", 200), FormOfWidth("c", 12)});
    Print(data, std::vector<long>(15, 1));
    EXPECT_EQ(TableOpenings(), (std::vector<std::string>{"\\ts3\\ks", "\\ts16\\ks", "\\ts3\\ks"}));
}

TEST_F(PrintTableauxTest, AllAndNeverIgnoreTheWidths) {
    DataSet data = MakeDataSet({"A", "B"}, {FormOfWidth("a", 10), FormOfWidth("b", 200)});
    State().Options.optNeverSwitchAxes = false;
    State().Options.optSwitchAll = true;
    Print(data, {1, 1});
    EXPECT_EQ(TableOpenings(), (std::vector<std::string>{"\\ts3\\ks", "\\ts3\\ks"}));
}

// The same header and candidates would be switched under the where-needed option; here the 16
// columns show that they are not.
TEST_F(PrintTableauxTest, NeverSwitchesNoneEvenWithAWideHeader) {
    DataSet data = MakeDataSet(Header(76), {FormOfWidth("a", 10)});
    Print(data, std::vector<long>(15, 1));
    EXPECT_EQ(TableOpenings(), (std::vector<std::string>{"\\ts16\\ks"}));
}

// The second data set has one constraint and a narrow header, so its table has 2 columns. A header
// width carried over from the first call would switch it and give 3.
TEST_F(PrintTableauxTest, RepeatedCallsMeasureTheirOwnHeader) {
    State().Options.optNeverSwitchAxes = false;
    State().Options.optSwitchSomeAxes = true;
    Print(MakeDataSet(Header(76), {FormOfWidth("a", 10)}), std::vector<long>(15, 1),
          SortedCopyRequest::DoNotWrite);
    Print(MakeDataSet({"A"}, {FormOfWidth("a", 10)}), {1}, SortedCopyRequest::DoNotWrite);
    EXPECT_EQ(TableOpenings(), (std::vector<std::string>{"\\ts3\\ks", "\\ts2\\ks"}));
}

// Only the first call prints the heading and takes a section number. The second has the typology
// flag set and adds tables alone.
TEST_F(PrintTableauxTest, GLAPreambleOnlyOnceAndNotForTheTypology) {
    State().AlgorithmName = "GLA";
    DataSet data = MakeDataSet({"A"}, {{"a", {"a", {0}}, {}}, {"b", {"b", {0}}, {}}});
    Print(data, {1}, SortedCopyRequest::DoNotWrite, false);
    Print(data, {1}, SortedCopyRequest::DoNotWrite, true);
    const std::string quality = Quality();
    EXPECT_EQ(quality.rfind("\\ks\r\n\r\n\\h1Tableaux\r\n", 0), 0u);
    // The first heading starts at position 7, so a search from 10 passes over it and finds only a
    // second one.
    EXPECT_EQ(quality.find("\\h1Tableaux", 10), std::string::npos);
    EXPECT_EQ(State().Results.SectionCounter, 1);
}

// The output starts directly with the table, and no section number is used.
TEST_F(PrintTableauxTest, NoPreambleOutsideGLA) {
    State().AlgorithmName = "Noisy Harmonic Grammar";
    Print(MakeDataSet({"A"}, {{"a", {"a", {0}}, {}}}), {1}, SortedCopyRequest::DoNotWrite);
    EXPECT_EQ(Quality().rfind("\\ts2\\ks", 0), 0u);
    EXPECT_EQ(State().Results.SectionCounter, 0);
}

// With both flags off the losing rival's stars carry no exclamation mark and no cell is shaded,
// although b is worse than the winner on both constraints.
TEST_F(PrintTableauxTest, MarksFollowTheTwoFlags) {
    DataSet data = MakeDataSet({"A", "B"}, {{"a", {"a", {0, 0}}, {{"b", {1, 1}}}}});
    PrintAllTableaux(State(), data, MakeStrata({1, 2}), TmpFile, DocFile, HTMFile, "", false, 0, false, false,
                     SortedCopyRequest::DoNotWrite);
    const std::string quality = Quality();
    EXPECT_EQ(quality.find("\\sh"), std::string::npos);
    EXPECT_NE(quality.find("b\t* \t*\r\n"), std::string::npos) << quality;
}

// A rival is out at the first column where it has more violations than the winner, and the result
// is the column where the last rival goes out. In "better early, worse later" the rival's 1
// against 2 settles nothing, and 1 against 0 in column 2 removes it. In "elimination sticks" a
// lower count later does not bring it back. With no rivals the result is 1; if one survives every
// column it is 1000.
TEST(FindDecisiveConstraint, TableOfCases) {
    const struct {
        const char* Name;
        std::vector<long> Winner;
        std::vector<std::vector<long>> Rivals;
        long Decisive;
    } cases[] = {
        {"no rivals", {1, 1}, {}, 1},
        {"one rival out at column 2", {0, 0, 0}, {{0, 1, 0}}, 2},
        {"last rival decides", {0, 1, 0}, {{1, 0, 0}, {0, 0, 1}}, 3},
        {"never all eliminated", {0, 0}, {{1, 0}, {0, 0}}, 1000},
        {"better early, worse later", {2, 0}, {{1, 1}}, 2},
        {"elimination sticks", {0, 1}, {{1, 0}}, 1},
    };
    for (const auto& c : cases) {
        FormSpec form{"i", {"w", c.Winner}, {}};
        for (const auto& rival : c.Rivals) form.Rivals.push_back({"r", rival});
        // The function receives only counts, so all columns can share one abbreviation.
        std::vector<std::string> abbrevs(c.Winner.size(), "C");
        DataSet data = MakeDataSet(abbrevs, {form});
        EXPECT_EQ(
            FindDecisiveConstraint(data.NumberOfConstraints, 1, data.WinnerViolations, data.NumberOfRivals,
                                   data.RivalViolations, data.MaximumNumberOfRivals),
            c.Decisive)
            << c.Name;
    }
}

}  // namespace
}  // namespace kestov::testing
