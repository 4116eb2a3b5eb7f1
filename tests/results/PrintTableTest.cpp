// Tables in the three result files, byte for byte, and what the printers do to the cells.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "results/PrintTable.h"
#include "results/ResultFilesFixture.h"

namespace kestov::testing {
namespace {

// A table (column, row) from rows of cells.
Array2<std::string> MakeTable(std::initializer_list<std::vector<std::string>> rows) {
    const long rowCount = static_cast<long>(rows.size());
    // The first row sets the width, so there must be at least one row, and each later row needs at
    // least as many cells. Surplus cells of a longer row are dropped.
    const long columnCount = static_cast<long>(rows.begin()->size());
    Array2<std::string> table(columnCount, rowCount);
    long row = 0;
    for (const std::vector<std::string>& cells : rows) {
        ++row;
        // Array2 takes the column first and counts both indexes from 1, while the vector counts
        // from 0.
        for (long column = 1; column <= columnCount; ++column) table(column, row) = cells[column - 1];
    }
    return table;
}

// Adds the two settings the HTML form reads, the table tag and the shading colour, to the open
// result files. The last three arguments of PrintTable ask for a bold first row, a bold first
// column and centred columns after the first, in that order.
class PrintTableTest : public ResultFilesTest {
  protected:
    void SetUp() override {
        ResultFilesTest::SetUp();
        State().HTMLTableTag = "<table border=1>";
        State().HTMLShadingColor = "D3D3D3";
    }
};

// One call writes all three files, and the expected texts show the order. The quality file gets
// the cells as given, the HTML still shows x\shy, and the draft comes last with xy. Only a \sh at
// the end of a cell shades it, so 1\sh is shaded and x\shy is not.
TEST_F(PrintTableTest, ThreeFormsOfOneTableWithShadingAndEmptyCells) {
    Array2<std::string> table = MakeTable({
        {"Constraint", "Stratum", ""},
        {"*Coda", "1\\sh", "x\\shy"},
        {"Max", "\\sh", "22"},
    });
    PrintTable(State(), DocFile, TmpFile, HTMFile, table, true, false, true);

    EXPECT_EQ(Quality(),
              "\\ks\r\n\\ts3\r\n"
              "\\ntConstraint\tStratum\t\r\n"
              "*Coda\t1\\sh\tx\\shy\r\n"
              "Max\t\\sh\t22\r\n"
              "\\te\\ke\r\n");
    EXPECT_EQ(Html(),
              "<p>\r\n<table border=1>\r\n"
              "<tr>\r\n"
              "<td>\r\n<b>\r\nConstraint\r\n</b></td>\r\n"
              "<td align=\"center\"\r\n>\r\n<b>\r\nStratum\r\n</b></td>\r\n"
              "<td align=\"center\"\r\n>\r\n<b>\r\n&nbsp;\r\n</b></td>\r\n"
              "</tr>\r\n"
              "<tr>\r\n"
              "<td>\r\n*Coda\r\n</td>\r\n"
              "<td align=\"center\"\r\n bgcolor=#D3D3D3\r\n>\r\n1\r\n</td>\r\n"
              "<td align=\"center\"\r\n>\r\nx\\shy\r\n</td>\r\n"
              "</tr>\r\n"
              "<tr>\r\n"
              "<td>\r\nMax\r\n</td>\r\n"
              "<td align=\"center\"\r\n bgcolor=#D3D3D3\r\n>\r\n&nbsp;\r\n</td>\r\n"
              "<td align=\"center\"\r\n>\r\n22\r\n</td>\r\n"
              "</tr>\r\n"
              "</table>\r\n<p>\r\n");
    // Widths 10, 7 and 2; the odd blank of a centred cell goes to the right.
    EXPECT_EQ(Draft(), std::string("Constraint  Stratum    \r\n") + "*Coda" + std::string(10, ' ') +
                           "1     xy\r\n" + "Max" + std::string(18, ' ') + "22\r\n" + "\r\n");
    // The cells as the printers left them.
    EXPECT_EQ(table(3, 1), " ");
    EXPECT_EQ(table(2, 2), "1");
    EXPECT_EQ(table(3, 2), "xy");
    // A cell holding just \sh is empty once the mark is cut off. The HTML step fills it with the
    // blank entity, which the draft step then turns into one blank.
    EXPECT_EQ(table(2, 3), " ");
    EXPECT_EQ(table(1, 2), "*Coda");
}

// PrintTable changes the caller's array, so the quality file here shows the entity that the
// earlier HTML call put in place of \sh. A caller who needs the original cells again must build a
// new table.
TEST_F(PrintTableTest, PrintingAgainUsesTheChangedCells) {
    Array2<std::string> table = MakeTable({{"a", "\\sh"}});
    PrintTable(State(), -1, -1, HTMFile, table, false, false, false);
    EXPECT_EQ(table(2, 1), "&nbsp;");
    PrintTable(State(), DocFile, -1, -1, table, false, false, false);
    EXPECT_EQ(Quality(), "\\ks\r\n\\ts2\r\na\t&nbsp;\r\n\\te\\ke\r\n");
}

// Without HTML the empty first column has width 0, and a line is 0 + 2 + 1 = 3 characters. With
// HTML its cells have become one blank each, and a line is 1 + 2 + 1 = 4.
TEST_F(PrintTableTest, EmptyCellsCountOnlyWhenTheHtmlFileIsWritten) {
    Array2<std::string> withoutHtml = MakeTable({{"", "x"}, {"", "\\sh"}});
    PrintTable(State(), -1, TmpFile, 0, withoutHtml, false, false, false);
    EXPECT_EQ(Draft(), "  x\r\n   \r\n\r\n");
    EXPECT_EQ(Html(), "");

    TestState t;
    t.Files.OpenForOutput(1, t.Folder.Path() + "d");
    t.Files.OpenForOutput(2, t.Folder.Path() + "h");
    Array2<std::string> withHtml = MakeTable({{"", "x"}, {"", "\\sh"}});
    PrintTable(t.State, -1, 1, 2, withHtml, false, false, false);
    t.Files.CloseAll();
    EXPECT_EQ(ReadBytes(t.Folder.Path() + "d"), "   x\r\n    \r\n\r\n");
}

// Centring is asked for, but the only column is the first, so its HTML cells carry no align
// attribute.
TEST_F(PrintTableTest, OneColumnTable) {
    Array2<std::string> table = MakeTable({{"Ab"}, {"B"}});
    PrintTable(State(), DocFile, TmpFile, HTMFile, table, false, true, true);
    EXPECT_EQ(Quality(), "\\ks\r\n\\ts1\r\n\\ntAb\r\n\\ntB\r\n\\te\\ke\r\n");
    EXPECT_EQ(Html(),
              "<p>\r\n<table border=1>\r\n"
              "<tr>\r\n<td>\r\n<b>\r\nAb\r\n</b></td>\r\n</tr>\r\n"
              "<tr>\r\n<td>\r\n<b>\r\nB\r\n</b></td>\r\n</tr>\r\n"
              "</table>\r\n<p>\r\n");
    EXPECT_EQ(Draft(), "Ab\r\nB \r\n\r\n");
}

// The quality file marks a whole row with one \nt at its start, while the HTML puts bold tags
// around the single cell.
TEST_F(PrintTableTest, BoldFirstColumnMarksEveryRowAndOnlyTheFirstCell) {
    Array2<std::string> table = MakeTable({{"h", "1"}, {"k", "2"}});
    PrintTable(State(), DocFile, -1, HTMFile, table, false, true, false);
    EXPECT_EQ(Quality(), "\\ks\r\n\\ts2\r\n\\nth\t1\r\n\\ntk\t2\r\n\\te\\ke\r\n");
    EXPECT_EQ(Html(),
              "<p>\r\n<table border=1>\r\n"
              "<tr>\r\n<td>\r\n<b>\r\nh\r\n</b></td>\r\n<td>\r\n1\r\n</td>\r\n</tr>\r\n"
              "<tr>\r\n<td>\r\n<b>\r\nk\r\n</b></td>\r\n<td>\r\n2\r\n</td>\r\n</tr>\r\n"
              "</table>\r\n<p>\r\n");
}

TEST_F(PrintTableTest, BoldFirstRowAloneMarksRowOne) {
    Array2<std::string> table = MakeTable({{"h", "i"}, {"k", "2"}});
    PrintTable(State(), DocFile, -1, HTMFile, table, true, false, false);
    EXPECT_EQ(Quality(), "\\ks\r\n\\ts2\r\n\\nth\ti\r\nk\t2\r\n\\te\\ke\r\n");
    EXPECT_EQ(Html(),
              "<p>\r\n<table border=1>\r\n"
              "<tr>\r\n<td>\r\n<b>\r\nh\r\n</b></td>\r\n<td>\r\n<b>\r\ni\r\n</b></td>\r\n</tr>\r\n"
              "<tr>\r\n<td>\r\nk\r\n</td>\r\n<td>\r\n2\r\n</td>\r\n</tr>\r\n"
              "</table>\r\n<p>\r\n");
}

// With no file to write, the empty cell and the \sh both stay, since the changes belong to the
// HTML and draft steps.
TEST_F(PrintTableTest, FilesNumberedZeroOrLessAreSkippedAndTheCellsKept) {
    Array2<std::string> table = MakeTable({{"", "a\\sh"}});
    PrintTable(State(), -1, 0, -1, table, true, true, true);
    EXPECT_EQ(table(1, 1), "");
    EXPECT_EQ(table(2, 1), "a\\sh");
    EXPECT_EQ(Quality(), "");
    EXPECT_EQ(Html(), "");
    EXPECT_EQ(Draft(), "");
}

// The first cell counts as 2, so it gets one blank of padding and two of separation. Counted in
// bytes it would be 3 wide and lose the padding.
TEST_F(PrintTableTest, WidthsCountCharactersNotBytes) {
    // "ə" takes two bytes but one column.
    Array2<std::string> table = MakeTable({{"t\xc9\x99", "x"}, {"abc", "y"}});
    PrintPlainTextTable(State(), table, TmpFile, false);
    EXPECT_EQ(Draft(), "t\xc9\x99   x\r\nabc  y\r\n\r\n");
}

}  // namespace
}  // namespace kestov::testing
