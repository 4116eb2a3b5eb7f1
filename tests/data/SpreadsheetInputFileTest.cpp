// Tests of the spreadsheet input file's reader over a fake workbook.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/ReadInputFile.h"
#include "data/SpreadsheetInputFile.h"
#include "data/SpreadsheetTestSupport.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// The closing words of the boxes that offer to edit the file. Tests append Path() after it, so a
// changed word here shifts the expected text of each Yes/No refusal at once.
const std::string kEnding =
    "\n\nClick Yes to edit the file, No to exit Kestov.\n\nNote:  the location of your input "
    "file is as follows:  ";

// One test's private world: a program state, an empty fake workbook and the factory that hands
// that workbook to the reader. Tests fill `book`, queue answers in test.UI, then call Read();
// several fixtures can follow one another in a test because each brings its own state.
struct SheetTest {
    SheetTest() : fake(book) { test.UseFile("book.xls"); }
    // Calls the workbook reader directly with the three parts of the path, bypassing
    // DigestTheInputFile and the steps it adds. The fake never touches the disk, so book.xls need
    // not exist for this route.
    bool Read() {
        return DigestTrueExcelFile(test.State, test.State.File.InputFilePath, test.State.File.FileName,
                                   test.State.File.FileSuffix);
    }
    std::string Path() const { return test.State.File.FullPath(); }
    const DataSet& Data() const { return test.State.Data; }

    TestState test;
    FakeWorkbook book;
    // Declared after `book` because members are destroyed in reverse order: the factory holds a
    // reference to the workbook and has to be taken down before the workbook goes.
    UseFakeWorkbook fake;
};

// Two inputs, three constraints, an abbreviation row.
void FillStandardBook(FakeWorkbook& book) {
    // Columns A to C hold input, candidate and frequency; the constraints start in column D. Rows
    // 1 and 2 are names and abbreviations, rows 3 to 6 the data. An empty column A continues the
    // input above, so "pat" has the candidates of rows 3 to 5. Many tests change single cells by
    // these coordinates, so moving a row or column here breaks them.
    book.SetRows(1, {
                        {"", "", "", "*NoCoda", "Max(C)", "Dep"},
                        {"", "", "", "NoC", "Max", "D"},
                        {"pat", "pat", "1", "1", "", ""},
                        {"", "pa", "0", "", "1", "2.5"},
                        {"", "pa.ta", ".5", "x", "3.5", "2abc"},
                        {"ta", "ta", "", "0", "0", "0"},
                    });
}

TEST(SpreadsheetInputFile, ReadsNamesAbbreviationsInputsCandidatesFrequenciesAndViolations) {
    SheetTest t;
    FillStandardBook(t.book);
    ASSERT_TRUE(t.Read());
    const DataSet& d = t.Data();
    ASSERT_EQ(d.NumberOfConstraints, 3);
    EXPECT_EQ(d.ConstraintName(1), "*NoCoda");
    EXPECT_EQ(d.ConstraintName(2), "Max(C)");
    EXPECT_EQ(d.Abbrev(1), "NoC");
    EXPECT_EQ(d.Abbrev(3), "D");
    ASSERT_EQ(d.NumberOfForms, 2);
    EXPECT_EQ(d.InputForm(1), "pat");
    EXPECT_EQ(d.InputForm(2), "ta");
    // No winner has been split off at this stage: all three candidates of "pat" count as rivals,
    // numbered from 1 in row order.
    ASSERT_EQ(d.NumberOfRivals(1), 3);
    EXPECT_EQ(d.NumberOfRivals(2), 1);
    EXPECT_EQ(d.Rival(1, 2), "pa");
    EXPECT_EQ(d.Rival(1, 3), "pa.ta");
    EXPECT_EQ(d.RivalFrequency(1, 1), 1);
    EXPECT_EQ(d.RivalFrequency(1, 3), 0.5);
    // The frequency cell of row 6 is blank, and a blank reads as 0 instead of being refused as
    // non-numerical.
    EXPECT_EQ(d.RivalFrequency(2, 1), 0);
    EXPECT_EQ(d.RivalViolations(1, 1, 1), 1);
    EXPECT_EQ(d.RivalViolations(1, 2, 2), 1);
    // Halves round to the even neighbour, not upward: 2.5 gives 2 while 3.5 gives 4. Both
    // directions are checked, since ordinary rounding would also give 4 for 3.5 and only the 2.5
    // tells the two rules apart.
    EXPECT_EQ(d.RivalViolations(1, 2, 3), 2);  // 2.5 to the even neighbour
    EXPECT_EQ(d.RivalViolations(1, 3, 1), 0);  // a text
    EXPECT_EQ(d.RivalViolations(1, 3, 2), 4);  // 3.5 to the even neighbour
    // The cell holds "2abc": the leading digits count and the rest is ignored, whereas "x", which
    // has no digits at its start, gives 0.
    EXPECT_EQ(d.RivalViolations(1, 3, 3), 2);  // the number at the start
    // The bounds: forms 2 + 3 constraints, rivals the longest run 2 + 3.
    EXPECT_EQ(d.MaximumNumberOfForms, 5);
    EXPECT_EQ(d.MaximumNumberOfRivals, 5);
    EXPECT_EQ(d.MaximumNumberOfConstraints, 3);

    // Every data row's constraint cells, digits included.
    ASSERT_EQ(t.test.State.NumberOfStructuralDescriptionRows, 4);
    // The first index is the constraint, the second the row counted from the first data row, not
    // the sheet row. So cells(3, 2) is the third constraint column, F, in sheet row 4, which holds
    // "2.5" as typed, before any rounding.
    const Array2<std::string>& cells = t.test.State.StructuralDescriptionCell;
    EXPECT_EQ(cells(1, 1), "1");
    EXPECT_EQ(cells(3, 2), "2.5");
    EXPECT_EQ(cells(1, 3), "x");
    EXPECT_EQ(cells(3, 4), "0");
    EXPECT_EQ(cells(2, 1), "");

    EXPECT_EQ(t.book.OpenedPaths, std::vector<std::string>{t.Path()});
    // Exactly one Open and one Close, in that order; a reader that opened the workbook twice or
    // left it open would change this list.
    EXPECT_EQ(t.book.Events, (std::vector<std::string>{"Open", "Close"}));
    EXPECT_EQ(t.test.UI.ProgressTexts, (std::vector<std::string>{"Processing Input File...", ""}));
    EXPECT_TRUE(t.test.UI.Boxes.empty());
}

TEST(SpreadsheetInputFile, CellsAreTrimmedOfBlanks) {
    SheetTest t;
    t.book.SetRows(1, {
                          {"", "", "", "  C1 "},
                          {"", "", "", " c1"},
                          {"  in put ", " cand ", " 2 ", " 1 "},
                      });
    ASSERT_TRUE(t.Read());
    EXPECT_EQ(t.Data().ConstraintName(1), "C1");
    EXPECT_EQ(t.Data().Abbrev(1), "c1");
    // Only the blanks at the ends go; the one inside "in put" belongs to the form and stays.
    EXPECT_EQ(t.Data().InputForm(1), "in put");
    EXPECT_EQ(t.Data().Rival(1, 1), "cand");
    EXPECT_EQ(t.Data().RivalFrequency(1, 1), 2);
    EXPECT_EQ(t.test.State.StructuralDescriptionCell(1, 1), "1");
}

TEST(SpreadsheetInputFile, WithoutAnAbbreviationRowTheDataBeginInRowTwoAndDescriptionsFollowThem) {
    SheetTest t;
    // Row 2 has text in columns A to C, so it is data and not abbreviations, and the full names
    // then serve as abbreviations. Rows 4 and 5 have no candidate but do have constraint cells, so
    // they lengthen the description columns without adding rivals.
    t.book.SetRows(1, {
                          {"", "", "", "C1", "C2"},
                          {"pat", "pat", "1", "1", "a"},
                          {"", "pa", "", "", "b"},
                          {"", "", "", "", "c"},
                          {"", "", "", "d", ""},
                      });
    ASSERT_TRUE(t.Read());
    const DataSet& d = t.Data();
    EXPECT_EQ(d.Abbrev(1), "C1");
    EXPECT_EQ(d.Abbrev(2), "C2");
    ASSERT_EQ(d.NumberOfForms, 1);
    EXPECT_EQ(d.NumberOfRivals(1), 2);
    // Two data rows plus two description rows. The count reaches the lowest filled row of any
    // constraint column: row 5 counts through its "d" alone, and the second constraint gets an
    // empty text there.
    ASSERT_EQ(t.test.State.NumberOfStructuralDescriptionRows, 4);
    const Array2<std::string>& cells = t.test.State.StructuralDescriptionCell;
    EXPECT_EQ(cells(2, 1), "a");
    EXPECT_EQ(cells(2, 3), "c");
    EXPECT_EQ(cells(1, 4), "d");
    EXPECT_EQ(cells(2, 4), "");
}

TEST(SpreadsheetInputFile, TheFontOfCellA3ChoosesThePhoneticTags) {
    // The accepted spellings ignore case, may lack the 93 and may have one blank before IPA. A
    // blank elsewhere, or two in that place, makes it another font.
    struct Case {
        std::string font;
        bool phonetic;
    } cases[] = {
        {"SILDoulos IPA93", true},   {"SILDoulosIPA", true},
        {"sildoulosipa93", true},    {"SILDOULOS IPA", true},
        {"SIL Doulos IPA93", false}, {"SILDoulos  IPA93", false},
        {"Doulos SIL", false},       {"Arial", false},
    };
    for (const Case& c : cases) {
        SheetTest t;
        FillStandardBook(t.book);
        // Fonts is keyed by (row, column), so {3, 1} is cell A3. The other cells keep the default
        // font, which shows that this one cell decides.
        t.book.Fonts[{3, 1}] = c.font;
        t.test.State.SymbolTag1 = "\\ss";  // set by an earlier file
        t.test.State.SymbolTag2 = "\\se";
        ASSERT_TRUE(t.Read()) << c.font;
        // A phonetic font leaves the tags already in the state alone; another font empties them.
        // Setting them before the read is what makes the two outcomes distinguishable.
        EXPECT_EQ(t.test.State.SymbolTag1, c.phonetic ? "\\ss" : "") << c.font;
        EXPECT_EQ(t.test.State.SymbolTag2, c.phonetic ? "\\se" : "") << c.font;
    }
}

TEST(SpreadsheetInputFile, OneBlankCellInTheTopRowNamesItsColumn) {
    SheetTest t;
    // D1 to F1 and H1 are filled and G1 is not, so the blank is the seventh column, G. The book
    // has no data rows at all, yet the only complaint is about the top row.
    t.book.SetRows(1, {{"", "", "", "C1", "C2", "C3", "", "C5"}});
    t.test.UI.Answer(MsgBoxResult::Yes);
    EXPECT_FALSE(t.Read());
    ASSERT_EQ(t.test.UI.Boxes.size(), 1u);
    const RecordedBox& box = t.test.UI.Boxes[0];
    EXPECT_EQ(box.Text,
              "Sorry, but it looks like there's a problem with the input file.  The top row of your file is "
              "discontinuous, with a blank cell in column G.  Since I get confused by such blanks, this "
              "needs to be "
              "fixed before I can proceed." +
                  kEnding + t.Path());
    EXPECT_EQ(box.Buttons, MsgBoxButtons::YesNo);
    EXPECT_EQ(box.Icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(box.Title, "Kestov 2.5");
    // Answering Yes hands the file over for editing and makes the read return false, so the caller
    // goes on. Answering No, as in the next test, ends the program by an exception instead.
    EXPECT_EQ(t.test.UI.Events, std::vector<std::string>{"EditCurrentFile"});
    EXPECT_EQ(t.book.Closes, 1);
    EXPECT_EQ(t.test.UI.ProgressTexts.back(), "");
}

TEST(SpreadsheetInputFile, SeveralBlankCellsInTheTopRowNameTheRangeAndNoStraysFurtherRight) {
    {
        SheetTest t;
        t.book.SetRows(1, {{"", "", "", "C1", "C2"}});
        // The names stop at E1, so the blanks are columns 6 to 9, F to I. The stray text itself is
        // outside the reported range.
        t.book.Set(1, 10, "stray");  // J1
        t.test.UI.Answer(MsgBoxResult::No);
        EXPECT_THROW(t.Read(), ProgramEnded);
        ASSERT_EQ(t.test.UI.Boxes.size(), 1u);
        EXPECT_EQ(
            t.test.UI.Boxes[0].Text,
            "Sorry, but it looks like there's a problem with the input file.  The top row of your file is "
            "discontinuous, with blank cells in columns F to I.  Since I get confused by such blanks, this "
            "needs "
            "to be fixed before I can proceed." +
                kEnding + t.Path());
        EXPECT_EQ(t.test.UI.Boxes[0].Icon, MsgBoxIcon::None);
        EXPECT_EQ(t.test.UI.Events, std::vector<std::string>{"RunExitCommand"});
        // ProgramEnded passes through the read as an exception, and the workbook still has to be
        // closed on the way out.
        EXPECT_EQ(t.book.Closes, 1);
    }
    {
        SheetTest t;
        FillStandardBook(t.book);    // D1 to F1; G1 is the first empty cell
        // The search for text beyond the first empty cell has a limit. This stray lies past it, so
        // it is neither a gap nor a further constraint and the read succeeds.
        t.book.Set(1, 38, "stray");  // AL1, 31 columns right of G
        EXPECT_TRUE(t.Read());
    }
}

TEST(SpreadsheetInputFile, AnAbbreviationRowMustBeCompleteAndEndWithTheNames) {
    const std::string head =
        "Sorry, but it looks like there's a problem with the input file.  The first row should contain full "
        "constraint names, the second row constraint abbreviations.  ";
    const std::string tail =
        "\n\nSince I need both full constraint names and abbreviations, this needs to be fixed before I can "
        "proceed.";
    {
        SheetTest t;
        FillStandardBook(t.book);
        // Removes E2, the abbreviation of "Max(C)". D2 and F2 remain, so row 2 still counts as an
        // abbreviation row and is reported as incomplete.
        t.book.Cells.erase({2, 5});
        t.test.UI.Answer(MsgBoxResult::Yes);
        EXPECT_FALSE(t.Read());
        ASSERT_EQ(t.test.UI.Boxes.size(), 1u);
        EXPECT_EQ(t.test.UI.Boxes[0].Text,
                  head + "There's a constraint name that appears to lack an abbreviation." + tail + kEnding +
                      t.Path());
        EXPECT_EQ(t.test.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
        EXPECT_EQ(t.test.UI.Boxes[0].Title, "Kestov 2.5");
    }
    {
        SheetTest t;
        FillStandardBook(t.book);
        // The last constraint is in column F, number 6, so column 12 is the farthest cell checked
        // for a surplus abbreviation. Together with column 13 below, this pins both sides of the
        // limit.
        t.book.Set(2, 12, "extra");  // the sixth cell after the last constraint column
        t.test.UI.Answer(MsgBoxResult::Yes);
        EXPECT_FALSE(t.Read());
        ASSERT_EQ(t.test.UI.Boxes.size(), 1u);
        EXPECT_EQ(
            t.test.UI.Boxes[0].Text,
            head +
                "There's a constraint abbreviation that appears to lack a corresponding name (or perhaps, "
                "you've left out one of these two rows)." +
                tail + kEnding + t.Path());
    }
    {
        SheetTest t;
        FillStandardBook(t.book);
        t.book.Set(2, 13, "far");  // the seventh is not looked at
        EXPECT_TRUE(t.Read());
    }
}

TEST(SpreadsheetInputFile, AFrequencyMustBeDigitsWithAtMostOnePeriod) {
    // Each text breaks the rule differently: a sign, an exponent, a comma, a second period, a
    // formula. A general number parser would accept "-1" and "1e3", so the check has to look at
    // the characters themselves.
    for (const std::string frequency : {"-1", "1e3", "1,5", "1.2.3", "=1/2"}) {
        SheetTest t;
        FillStandardBook(t.book);
        t.book.Set(4, 3, frequency);
        t.test.UI.Answer(MsgBoxResult::Yes);
        EXPECT_FALSE(t.Read()) << frequency;
        // One box although the remaining rows are still unread: the first bad frequency stops the
        // read.
        ASSERT_EQ(t.test.UI.Boxes.size(), 1u) << frequency;
        EXPECT_EQ(
            t.test.UI.Boxes[0].Text,
            "Sorry, but there's a problem with your input file.  The third column should contain only "
            "numbers "
            "(1's for outright winners, 0's for outright losers, other values when there is free variation). "
            " "
            "But in the third column of your input file, I find the following non-numerical expression:  \n\n"
            "    " +
                frequency + kEnding + t.Path());
        EXPECT_EQ(t.test.UI.Boxes[0].Icon, MsgBoxIcon::None);
        EXPECT_EQ(t.test.UI.Boxes[0].Title, "Kestov 2.5");
        EXPECT_EQ(t.book.Closes, 1);
        // This box leaves the progress label as it was.
        EXPECT_EQ(t.test.UI.ProgressTexts, std::vector<std::string>{"Processing Input File..."});
    }
}

TEST(SpreadsheetInputFile, ARowWithoutCandidateInsideTheDataEndsTheProgram) {
    SheetTest t;
    FillStandardBook(t.book);  // data in rows 3 to 6
    // The candidate in row 8 stretches the data to that row, which turns the empty row 7 into a
    // gap inside them. Without it, row 7 would simply follow the end of the data.
    t.book.SetRows(8, {{"", "ka", "1", "1"}});
    t.test.UI.Answer(MsgBoxResult::OK);
    EXPECT_THROW(t.Read(), ProgramEnded);
    ASSERT_EQ(t.test.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        t.test.UI.Boxes[0].Text,
        "Sorry, but it looks like there's a problem with the input file.  You have a row, number 7, that has "
        "no "
        "candidate in it; i.e. there's a gap.  I can only read files that have no gaps of this sort.  Please "
        "fix your input file, then try again.  When you click OK, Kestov will close down.");
    // The box has only an OK button because there is no choice to make: after it the exit command
    // runs and Read() throws instead of returning false.
    EXPECT_EQ(t.test.UI.Boxes[0].Buttons, MsgBoxButtons::OK);
    EXPECT_EQ(t.test.UI.Boxes[0].Icon, MsgBoxIcon::Critical);
    EXPECT_EQ(t.test.UI.Events, std::vector<std::string>{"RunExitCommand"});
    EXPECT_EQ(t.book.Closes, 1);
}

TEST(SpreadsheetInputFile, AGapInTheDescriptionsIsRefusedWithinTenRows) {
    {
        SheetTest t;
        FillStandardBook(t.book);  // data end in row 6; descriptions in rows 7 and 8; row 9 empty
        t.book.Set(7, 5, "\\vow");
        t.book.Set(8, 5, "a");
        // The ten rows checked start at the empty one, so they are rows 9 to 18 and this cell is
        // in the last of them. It stands in column F, which is why the message names "Dep" and not
        // the constraint of the descriptions in column E.
        t.book.Set(18, 6, "late");  // row 9 + 9
        t.test.UI.Answer(MsgBoxResult::Yes);
        EXPECT_FALSE(t.Read());
        ASSERT_EQ(t.test.UI.Boxes.size(), 1u);
        EXPECT_EQ(t.test.UI.Boxes[0].Text,
                  "There's a problem with your input file.  I find that for the constraint\n\n    "
                  "Dep\n\nthere is a "
                  "column of structural descriptions that has a gap in it.  Since I can't deal with such "
                  "gaps, , this "
                  "needs to be fixed before I can proceed." +
                      kEnding + t.Path());
        EXPECT_EQ(t.test.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
        EXPECT_EQ(t.test.UI.Boxes[0].Title, "Kestov 2.5");
    }
    {
        SheetTest t;
        FillStandardBook(t.book);
        t.book.Set(7, 5, "\\vow");
        t.book.Set(8, 5, "a");
        t.book.Set(19, 6, "later");  // the eleventh row from the empty one is not looked at
        ASSERT_TRUE(t.Read());
        // Rows 3 to 8: four data rows and two description rows. E7 and E8 therefore become
        // description rows 5 and 6 of constraint 2.
        ASSERT_EQ(t.test.State.NumberOfStructuralDescriptionRows, 6);
        EXPECT_EQ(t.test.State.StructuralDescriptionCell(2, 5), "\\vow");
        EXPECT_EQ(t.test.State.StructuralDescriptionCell(2, 6), "a");
        // Checks the limit by what was read and not just by the result: no cell below row 18 is
        // even asked for.
        EXPECT_LE(t.book.LargestRowRead, 18);
    }
}

TEST(SpreadsheetInputFile, ARowBeforeTheFirstInputIsDropped) {
    SheetTest t;
    t.book.SetRows(1, {
                          {"", "", "", "C1"},
                          {"", "", "", "c"},
                          {"", "orphan", "1", "5"},
                          {"in", "cand", "1", "2"},
                      });
    ASSERT_TRUE(t.Read());
    ASSERT_EQ(t.Data().NumberOfForms, 1);
    EXPECT_EQ(t.Data().NumberOfRivals(1), 1);
    EXPECT_EQ(t.Data().Rival(1, 1), "cand");
    EXPECT_EQ(t.Data().RivalViolations(1, 1, 1), 2);
    // Its cells still belong to the constraint's column.
    EXPECT_EQ(t.test.State.NumberOfStructuralDescriptionRows, 2);
    EXPECT_EQ(t.test.State.StructuralDescriptionCell(1, 1), "5");
}

TEST(SpreadsheetInputFile, AViolationCountTooLargeForAWholeNumberIsRefused) {
    SheetTest t;
    FillStandardBook(t.book);
    // Violation cells accept exponent notation, which the frequency column refuses, so this text
    // is taken as a number and then found too large. The box quotes it as typed, with its sheet
    // row.
    t.book.Set(3, 4, "1e12");
    t.test.UI.Answer(MsgBoxResult::OK);
    // The box has just OK, but the read returns false and the program goes on, unlike the gap in
    // the candidates, which ends it.
    EXPECT_FALSE(t.Read());
    ASSERT_EQ(t.test.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        t.test.UI.Boxes[0].Text,
        "Caution:  in row #3 of your input file, the number 1e12 is too large to be a number of constraint "
        "violations.");
    EXPECT_EQ(t.book.Closes, 1);
}

// A workbook that asks for arrays beyond the machine's memory is refused after its count, before
// the arrays are made, and closed.
TEST(SpreadsheetInputFile, AWorkbookWhoseArraysTheMachineCannotHoldIsRefusedAndClosed) {
    SheetTest t;
    // Fills D1 and the 299,999 cells to its right, columns 4 to 300003, without a blank, so that
    // they all count as constraints. The book itself stays small; only the arrays sized from its
    // counts would be huge.
    for (long k = 1; k <= 300000; ++k) t.book.Set(1, 3 + k, "c");
    t.book.SetRows(2, {{"a", "a", "1"}, {"", "b", "1"}});
    t.test.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(t.Read());
    ASSERT_EQ(t.test.UI.Boxes.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test returning 0 on
    // success. The text after the prefix gives this computer's own memory, which differs between
    // machines and cannot be compared.
    EXPECT_EQ(
        t.test.UI.Boxes[0].Text.rfind("Sorry, your input file " + t.Path() +
                                          " is too large for the memory of this computer:  for its 1 "
                                          "inputs, up to 2 candidates per input and 300000 constraints I "
                                          "would need 4410.2 GB of memory, and this computer has ",
                                      0),
        0u)
        << t.test.UI.Boxes[0].Text;
    EXPECT_FALSE(t.book.IsOpen);
    EXPECT_EQ(t.book.Closes, 1);
    EXPECT_EQ(t.test.UI.ProgressTexts.back(), "");
    // An upper bound of -1 shows that the third dimension, the constraints, was not sized: the
    // refusal came before the array was made.
    EXPECT_EQ(t.Data().RivalViolations.UBound(3), -1);
}

TEST(SpreadsheetInputFile, AFailingSpreadsheetProgramReachesTheCallerAndTheWorkbookIsClosed) {
    {
        SheetTest t;
        t.book.FailToOpen = true;
        EXPECT_THROW(t.Read(), RunTimeError);
        // The fake throws before it sets IsOpen. A Close here would mean that the reader tidies up
        // a workbook it never had.
        EXPECT_EQ(t.book.Closes, 0);  // nothing was opened
    }
    {
        SheetTest t;
        FillStandardBook(t.book);
        // Row 5 is in the middle of the data, so the failure strikes when the workbook is already
        // open and partly read. The error must reach the caller and the workbook must still be
        // closed once.
        t.book.FailAtRow = 5;
        EXPECT_THROW(t.Read(), RunTimeError);
        EXPECT_EQ(t.book.Closes, 1);
    }
}

// Without LibreOffice the read says what is needed and which package installs it, and fails as a
// refused read does: no program error, and the program goes on.
TEST(SpreadsheetInputFile, AMissingSpreadsheetProgramSaysWhatToInstallAndTheReadFails) {
    SheetTest t;
    FillStandardBook(t.book);
    // Makes Open throw CannotCreateObject with the installation message as its text. The read
    // turns this error into a box and returns false, while the ApplicationDefined errors of the
    // test above pass through to the caller.
    t.book.ProgramMissing = true;
    t.test.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(t.Read());
    ASSERT_EQ(t.test.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        t.test.UI.Boxes[0].Text,
        "Kestov can't start the spreadsheet program soffice: it is not installed, or not on the search "
        "path.  LibreOffice is needed to read workbooks (spreadsheet input files).  On Debian or Ubuntu "
        "it comes in the package libreoffice-calc, or libreoffice-calc-nogui without its windows (sudo "
        "apt-get install libreoffice-calc-nogui).  Meanwhile you can save the workbook as a "
        "tab-delimited text file and open that.");
    EXPECT_EQ(t.test.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(t.test.UI.ProgressTexts.back(), "");
    EXPECT_EQ(t.book.Closes, 0);
}

TEST(SpreadsheetInputFile, ASecondReadHoldsNothingOfTheFirst) {
    SheetTest t;
    FillStandardBook(t.book);
    ASSERT_TRUE(t.Read());
    t.book.Cells.clear();
    // Smaller than the first book in every respect and without an abbreviation row, so leftovers
    // of the first read would show up in the counts, the abbreviations or the description cells.
    t.book.SetRows(1, {{"", "", "", "Only"}, {"x", "y", "1", "7"}});
    ASSERT_TRUE(t.Read());
    EXPECT_EQ(t.Data().NumberOfConstraints, 1);
    EXPECT_EQ(t.Data().NumberOfForms, 1);
    EXPECT_EQ(t.Data().Abbrev(1), "Only");
    EXPECT_EQ(t.test.State.NumberOfStructuralDescriptionRows, 1);
    // The array has been resized to the one constraint; overwriting its first cells would have
    // left the bound at 3.
    EXPECT_EQ(t.test.State.StructuralDescriptionCell.UBound(1), 1);
    EXPECT_EQ(t.test.State.StructuralDescriptionCell(1, 1), "7");
}

TEST(SpreadsheetInputFile, ColumnLetters) {
    // Column letters have no zero digit, so the carries come after Z: 26 is Z and 27 is AA. Two
    // letters end at 26 * 26 + 26 = 702, ZZ, and 703 starts the three-letter names.
    EXPECT_EQ(ColumnLetters(1), "A");
    EXPECT_EQ(ColumnLetters(7), "G");
    EXPECT_EQ(ColumnLetters(26), "Z");
    EXPECT_EQ(ColumnLetters(27), "AA");
    EXPECT_EQ(ColumnLetters(37), "AK");
    EXPECT_EQ(ColumnLetters(702), "ZZ");
    EXPECT_EQ(ColumnLetters(703), "AAA");
}

}  // namespace
}  // namespace kestov::testing

namespace kestov::testing {
namespace {

// Points the program folder at a folder of the test's own for the lifetime of the object.
class ProgramFolderAt {
  public:
    explicit ProgramFolderAt(const std::string& folder) {
        // The old value is copied before setenv, since the pointer from getenv may no longer be
        // valid after the variable changes. The comma makes both assignments one statement under
        // the `if`.
        if (const char* old = std::getenv("KESTOV_RESOURCES")) previous_ = old, hadOne_ = true;
        setenv("KESTOV_RESOURCES", folder.c_str(), 1);
    }
    // Restores the environment, which the whole process shares, so that later tests see the
    // program folder they would have seen without this one. Objects of this class must be nested,
    // not interleaved, or an older value comes back too late.
    ~ProgramFolderAt() {
        if (hadOne_)
            setenv("KESTOV_RESOURCES", previous_.c_str(), 1);
        else
            unsetenv("KESTOV_RESOURCES");
    }

  private:
    std::string previous_;
    // Separates a variable that was set to an empty text from one that was not set; previous_ is
    // empty in both cases, but only the second is to be unset again.
    bool hadOne_ = false;
};

TEST(SpreadsheetDigestTheInputFile, ComputesViolationsFromDescriptionsAndWritesTheBackup) {
    SheetTest t;
    WriteBytes(t.Path(), "a workbook");  // the read looks for the file before it opens it
    ProgramFolderAt resources(t.test.Folder.Path() + "program");
    std::filesystem::create_directories(t.test.Folder.Path() + "program/NatClasses");
    // The class that the description "\con]" refers to, one sound per line. The folder and file
    // are made before the digest starts, because the description is worked out during it.
    WriteBytes(t.test.Folder.Path() + "program/NatClasses/con.txt", "p\nt\nk\n");
    // The first constraint has a description in D3, so its counts are computed; the second has
    // digits in its column, so they are taken over. One book thus covers both ways of getting
    // violations.
    t.book.SetRows(1, {
                          {"", "", "", "*Coda", "Max"},
                          {"", "", "", "NoCoda", "Max"},
                          {"pat", "pa", "1", "\\con]", "1"},
                          {"", "pat", "0", "", "0"},
                      });
    ASSERT_TRUE(DigestTheInputFile(t.test.State));
    const DataSet& d = t.Data();
    // The full digest, unlike Read() alone, separates the winner: "pa" with frequency 1 leaves the
    // rivals, and "pat" with frequency 0 moves up to rival 1.
    EXPECT_EQ(d.Winner(1), "pa");
    ASSERT_EQ(d.NumberOfRivals(1), 1);
    EXPECT_EQ(d.Rival(1, 1), "pat");
    // "\con]" asks for a sound of the class at the end of the candidate. "pa" ends in a, which is
    // not in the class, and its p is not final, so it gets 0; "pat" ends in t and gets 1.
    EXPECT_EQ(d.WinnerViolations(1, 1), 0);
    EXPECT_EQ(d.RivalViolations(1, 1, 1), 1);
    EXPECT_EQ(d.WinnerViolations(1, 2), 1);  // kept from the file
    EXPECT_EQ(d.RivalViolations(1, 1, 2), 0);
    EXPECT_EQ(d.InputForm(1), "pat");
    // The backup holds the computed counts and not the description: the winner's *Coda cell is
    // empty and the rival's is " 1 ". Zeros are written as empty cells, also in the frequency
    // column, and other numbers have a blank on each side. Lines end in CR LF.
    EXPECT_EQ(ReadBytes(t.test.State.File.OutputFolder + "bookBackup.txt"),
              "\t\t\t*Coda\tMax\r\n\t\t\tNoCoda\tMax\r\npat\tpa\t 1 \t\t 1 \r\n\tpat\t\t 1 \t\r\n");
    EXPECT_EQ(t.test.UI.ProgressTexts.back(), "Ready");
    EXPECT_TRUE(t.test.UI.Boxes.empty());
}

TEST(SpreadsheetDigestTheInputFile, AWorkbookWithoutConstraintsIsRefused) {
    SheetTest t;
    WriteBytes(t.Path(), "a workbook");
    // Text in columns A to C only. Constraints are counted from column D, so there are none, and
    // the digest refuses the book with a box and returns false.
    t.book.SetRows(1, {{"just", "a", "note"}});
    t.test.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(DigestTheInputFile(t.test.State));
    ASSERT_EQ(t.test.UI.Boxes.size(), 1u);
    EXPECT_EQ(t.test.UI.Boxes[0].Text,
              "Sorry, it looks like your input file doesn't have any constraints in it.");
}

}  // namespace
}  // namespace kestov::testing
