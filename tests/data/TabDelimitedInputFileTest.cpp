// The tab-delimited input file: what the reader makes of each kind of row, the writer's bytes,
// the backup copy read back, and "Save as .txt".
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "data/ReadInputFile.h"
#include "data/TabDelimitedInputFile.h"
#include "data/TabDelimitedTestSupport.h"
#include "platform/FileChannels.h"
#include "platform/TextEncoding.h"

namespace kestov {
namespace {

using testing::CrLfLines;
using testing::ReadBytes;
using testing::ReadWithoutWinners;
using testing::TestState;
using testing::UseFileWith;

// Writes small files into a temporary folder, reads them as the current input file and compares
// the resulting data, message boxes and open channels with what is expected. Most reader tests
// stop before the winner choice, so the candidates are still among the rivals. The writer tests go
// the other way, from a data set to exact bytes, and the backup tests join both directions by
// reading written files back. The save tests at the end cover which folder and file are written
// and what happens when reading or writing fails.
const std::string kNames = "\t\t\tOnset\tNoCoda\tMax";

// The first three cells of a row are input, candidate and frequency; violations start in the
// fourth. An empty first cell continues the input above, so p becomes the second candidate of
// /pa/, and its last cell belongs to constraint 3.
TEST(TabDelimitedReader, ReadsTheLayout) {
    TestState test;
    UseFileWith(
        test, "a.txt",
        CrLfLines({kNames, "\t\t\tOns\tNoC\tM", "/pa/\tpa\t5\t\t\t", "\tp\t1\t\t\t1", "/ta/\tta\t1\t\t\t"}));
    ASSERT_TRUE(ReadWithoutWinners(test));
    const DataSet& d = test.State.Data;
    EXPECT_EQ(d.NumberOfConstraints, 3);
    EXPECT_EQ(d.ConstraintName(1), "Onset");
    EXPECT_EQ(d.Abbrev(3), "M");
    ASSERT_EQ(d.NumberOfForms, 2);
    EXPECT_EQ(d.InputForm(1), "/pa/");
    ASSERT_EQ(d.NumberOfRivals(1), 2);
    EXPECT_EQ(d.Rival(1, 2), "p");
    EXPECT_EQ(d.RivalFrequency(1, 1), 5);
    EXPECT_EQ(d.RivalViolations(1, 2, 3), 1);
    EXPECT_EQ(d.NumberOfRivals(2), 1);
    EXPECT_TRUE(test.UI.Boxes.empty());
}

// Constraints for which the row has no cell take their full name as abbreviation: Ons is read from
// the file, NoCoda and Max are filled in. The data row has no violation cells at all and is
// accepted too.
TEST(TabDelimitedReader, AShortAbbreviationRowLeavesFullNames) {
    TestState test;
    UseFileWith(test, "a.txt", CrLfLines({kNames, "\t\t\tOns", "/pa/\tpa\t1"}));
    ASSERT_TRUE(ReadWithoutWinners(test));
    EXPECT_EQ(test.State.Data.Abbrev(1), "Ons");
    EXPECT_EQ(test.State.Data.Abbrev(2), "NoCoda");
    EXPECT_EQ(test.State.Data.Abbrev(3), "Max");
}

// Text in both the input and the candidate cell marks the second row as data. All abbreviations
// then come from the names, and the row has to be kept as the first candidate.
TEST(TabDelimitedReader, ASecondRowWithInputAndCandidateIsData) {
    TestState test;
    UseFileWith(test, "a.txt", CrLfLines({kNames, "/pa/\tpa\t1\t1", "\tp\t2"}));
    ASSERT_TRUE(ReadWithoutWinners(test));
    const DataSet& d = test.State.Data;
    EXPECT_EQ(d.Abbrev(1), "Onset");
    EXPECT_EQ(d.Abbrev(3), "Max");
    ASSERT_EQ(d.NumberOfForms, 1);
    ASSERT_EQ(d.NumberOfRivals(1), 2);
    EXPECT_EQ(d.Rival(1, 1), "pa");
    EXPECT_EQ(d.RivalViolations(1, 1, 1), 1);
}

// The abbreviation test looks at the second line that is not blank, so a blank line after the
// names no longer turns the first data row into abbreviations and loses its candidate.
TEST(TabDelimitedReader, ABlankSecondLineDoesNotTurnDataIntoAbbreviations) {
    // An empty line, one of tabs alone and one with just a control character are equally blank.
    // The row after them must still be recognized as data, with its violation at constraint 2.
    for (const std::string& blank : {std::string(""), std::string("\t\t\t"), std::string("\x01")}) {
        TestState test;
        UseFileWith(test, "a.txt", CrLfLines({kNames, blank, "/pa/\tpa\t1\t\t1", "\tp\t2\t\t\t1"}));
        ASSERT_TRUE(ReadWithoutWinners(test));
        const DataSet& d = test.State.Data;
        EXPECT_EQ(d.Abbrev(2), "NoCoda");
        ASSERT_EQ(d.NumberOfForms, 1);
        ASSERT_EQ(d.NumberOfRivals(1), 2);
        EXPECT_EQ(d.Rival(1, 1), "pa");
        EXPECT_EQ(d.RivalViolations(1, 1, 2), 1);
    }
}

TEST(TabDelimitedReader, TrailingTabsOfTheNameRow) {
    TestState test;
    // A tab that ends the line opens no further cell. After B come two tabs: the first opens an
    // empty third name, the second opens nothing, so there are 3 constraints.
    UseFileWith(test, "a.txt", CrLfLines({"\t\t\tA\tB\t\t", "\t\t\ta\tb", "/x/\tx\t1"}));
    ASSERT_TRUE(ReadWithoutWinners(test));
    ASSERT_EQ(test.State.Data.NumberOfConstraints, 3);
    EXPECT_EQ(test.State.Data.ConstraintName(3), "");

    TestState single;
    // With a single tab after B there is no third name, and the count stays at 2.
    UseFileWith(single, "a.txt", CrLfLines({"\t\t\tA\tB\t", "/x/\tx\t1"}));
    ASSERT_TRUE(ReadWithoutWinners(single));
    EXPECT_EQ(single.State.Data.NumberOfConstraints, 2);
}

// Both answers are tried, because they leave the reader in different ways: Yes opens the file for
// editing and returns false, No runs the exit command and throws.
TEST(TabDelimitedReader, AnAbbreviationBeyondTheNamesIsRefused) {
    for (MsgBoxResult answer : {MsgBoxResult::Yes, MsgBoxResult::No}) {
        TestState test;
        // The extra cell is empty but present: a tab follows it.
        UseFileWith(test, "a.txt", CrLfLines({kNames, "\t\t\tO\tN\tM\t\t", "/pa/\tpa\t1"}));
        test.UI.Answer(answer);
        // The last event is checked after the outcome, since it is the read itself that triggers
        // it.
        if (answer == MsgBoxResult::Yes) {
            EXPECT_FALSE(ReadWithoutWinners(test));
            EXPECT_EQ(test.UI.Events.back(), "EditCurrentFile");
        } else {
            EXPECT_THROW(ReadWithoutWinners(test), ProgramEnded);
            EXPECT_EQ(test.UI.Events.back(), "RunExitCommand");
        }
        ASSERT_EQ(test.UI.Boxes.size(), 1u);
        const auto& box = test.UI.Boxes[0];
        EXPECT_EQ(
            box.Text,
            "The first row should contain full constraint names, the second row constraint abbreviations.  "
            "There's a constraint abbreviation that appears to lack a corresponding full name (or perhaps, "
            "you've left out one of these two rows).\n\nSince I need both full constraint names and "
            "abbreviations, this needs to be fixed before I can proceed.\n\nClick Yes to edit the file, No "
            "to "
            "exit Kestov.\n\nNote:  the location of your input file is as follows:  " +
                test.Folder.Path() + "a.txt");
        EXPECT_EQ(box.Buttons, MsgBoxButtons::YesNo);
        EXPECT_EQ(box.Icon, MsgBoxIcon::Exclamation);
        EXPECT_EQ(box.Title, "Kestov 2.5");
        // The progress text has to be cleared on both ways out, or it would stay on display after
        // the refusal.
        EXPECT_EQ(test.UI.ProgressTexts.back(), "");
        // The channel must be closed even when the reader is left by an exception.
        EXPECT_TRUE(test.Files.OpenNumbers().empty());
    }
}

TEST(TabDelimitedReader, ExtraColumnsInADataRowAreRefused) {
    TestState test;
    // Rows counted: names 1, abbreviations 2, then 3 and 4 (the blank line is not a row).
    UseFileWith(test, "a.txt",
                CrLfLines({kNames, "\t\t\tO\tN\tM", "/pa/\tpa\t1\t\t\t", "", "\tp\t1\t\t\t\t\t"}));
    // This box offers OK alone: the read is given up, but the program goes on. The refused row has
    // four violation cells for three constraints once its final tab is discounted; that they are
    // empty makes no difference.
    test.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(ReadWithoutWinners(test));
    ASSERT_EQ(test.UI.Boxes.size(), 1u);
    EXPECT_EQ(test.UI.Boxes[0].Text,
              "Caution:  in row #4 of your input file, you have more columns of constraint violations than "
              "you have "
              "actual constraints.");
    EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::None);
    EXPECT_EQ(test.UI.Boxes[0].Title, "");
    EXPECT_TRUE(test.Files.OpenNumbers().empty());
}

TEST(TabDelimitedReader, InputCells) {
    TestState test;
    // The blanks around /pa/ are kept, but a cell of nothing but blanks counts as empty, so pi
    // joins /pa/ as its second candidate. The last row lacks a frequency cell and still opens an
    // input.
    UseFileWith(test, "a.txt", CrLfLines({kNames, "\t\t\tO", " /pa/ \tpa\t1", "   \tpi\t1", "/ta/\tta"}));
    ASSERT_TRUE(ReadWithoutWinners(test));
    const DataSet& d = test.State.Data;
    ASSERT_EQ(d.NumberOfForms, 2);
    EXPECT_EQ(d.InputForm(1), " /pa/ ");
    EXPECT_EQ(d.NumberOfRivals(1), 2);
    EXPECT_EQ(d.InputForm(2), "/ta/");
}

// A number is read from the start of the cell, so "7 tokens" gives 7, and text without one, inf
// and nan included, gives 0. Halves in the violations go to the even neighbour: 2.5 becomes 2 and
// 3.5 becomes 4. Negative values pass.
TEST(TabDelimitedReader, CandidateFrequencyAndViolationCells) {
    struct Case {
        const char* frequency;
        double expectedFrequency;
        const char* violation;
        long expectedViolation;
    } cases[] = {
        {"5", 5, "2", 2},        {"0.5", 0.5, " 3 ", 3}, {"7 tokens", 7, "2.5", 2}, {"", 0, "3.5", 4},
        {"  .25", 0.25, "x", 0}, {"x", 0, "", 0},        {"-1", -1, "-2", -2},      {"inf", 0, "nan", 0},
    };
    for (const Case& c : cases) {
        TestState test;
        UseFileWith(test, "a.txt",
                    CrLfLines({"\t\t\tA\tB", "\t\t\ta",
                               std::string("/x/\t  c d  \t") + c.frequency + "\t" + c.violation}));
        ASSERT_TRUE(ReadWithoutWinners(test)) << c.frequency << " " << c.violation;
        // The candidate loses the blanks around it but keeps the one inside, unlike the input
        // cell, which is kept whole.
        EXPECT_EQ(test.State.Data.Rival(1, 1), "c d");
        EXPECT_EQ(test.State.Data.RivalFrequency(1, 1), c.expectedFrequency) << c.frequency;
        EXPECT_EQ(test.State.Data.RivalViolations(1, 1, 1), c.expectedViolation) << c.violation;
        // Constraint B has no cell in this row, which means 0 violations.
        EXPECT_EQ(test.State.Data.RivalViolations(1, 1, 2), 0);
    }
}

// The number is above 2147483647, the largest signed 32-bit value. Where long has 64 bits it would
// still fit, so the refusal has to come from a test of the value and not from an overflow. The
// message quotes the number and its row.
TEST(TabDelimitedReader, AHugeViolationCountIsRefused) {
    TestState test;
    UseFileWith(test, "a.txt", CrLfLines({"\t\t\tA", "\t\t\ta", "/x/\tc\t1\t3000000000"}));
    test.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(ReadWithoutWinners(test));
    EXPECT_EQ(test.UI.Boxes.at(0).Text,
              "Caution:  in row #3 of your input file, the number 3000000000 is too large to be a number of "
              "constraint violations.");
}

// The orphan row has five violation cells for three constraints and yet causes no message, so the
// row is dropped before its columns are counted. No answer is queued, as no box is expected.
TEST(TabDelimitedReader, RowsBeforeTheFirstInputAreDropped) {
    TestState test;
    UseFileWith(test, "a.txt", CrLfLines({kNames, "\t\t\tO", "\torphan\t5\t1\t1\t1\t1\t1", "/pa/\tpa\t1"}));
    ASSERT_TRUE(ReadWithoutWinners(test));
    ASSERT_EQ(test.State.Data.NumberOfForms, 1);
    EXPECT_EQ(test.State.Data.NumberOfRivals(1), 1);
    EXPECT_EQ(test.State.Data.Rival(1, 1), "pa");
}

// An input row without a candidate cell may take its candidates from the rows below it; an
// input that ends without any is refused, naming its row, before the winner choice.
TEST(TabDelimitedReader, AnInputWithoutCandidates) {
    // The row of /pa/ ends after the input. Its candidates pa and pi come from the two rows below,
    // so the reader cannot judge the input by its own row.
    TestState fine;
    UseFileWith(fine, "a.txt", CrLfLines({kNames, "\t\t\tO", "/pa/", "\tpa\t1", "\tpi\t2"}));
    ASSERT_TRUE(ReadWithoutWinners(fine));
    EXPECT_EQ(fine.State.Data.NumberOfRivals(1), 2);

    // In the first case the next input shows that /pa/ got no candidate; in the other two the end
    // of the file shows it for /ta/. The tab after /ta/ opens no cell, so that row is as bare as
    // the last one. The blank line is not counted, which makes both rows number 4.
    struct Case {
        std::string file;
        const char* input;
        int row;
    } cases[] = {
        {CrLfLines({kNames, "\t\t\tO", "/pa/", "/ta/\tta\t1"}), "/pa/", 3},
        {CrLfLines({kNames, "\t\t\tO", "/pa/\tpa\t1", "/ta/\t"}), "/ta/", 4},
        {CrLfLines({kNames, "\t\t\tO", "/pa/\tpa\t1", "", "/ta/"}), "/ta/", 4},
    };
    for (const Case& c : cases) {
        TestState test;
        UseFileWith(test, "a.txt", c.file);
        test.UI.Answer(MsgBoxResult::OK);
        EXPECT_FALSE(ReadWithoutWinners(test));
        ASSERT_EQ(test.UI.Boxes.size(), 1u);
        EXPECT_EQ(
            test.UI.Boxes[0].Text,
            std::string("There's a problem with your input file:  the input ") + c.input + " in row #" +
                std::to_string(c.row) +
                " has no candidates.  Every input needs at least one candidate, in the second column of its "
                "own row or of the rows below it.\n\nNote:  the location of your input file is as follows: "
                " " +
                test.Folder.Path() + "a.txt");
        // The refusal has to release the input file, so that the user can correct it.
        EXPECT_TRUE(test.Files.OpenNumbers().empty());
    }
}

// A file that grew after its pre-scan: the read stops with a message instead of overrunning.
TEST(TabDelimitedReader, RowsBeyondThePreScanEndTheRead) {
    // Each file goes past a different bound. The inputs stand in rows 2, 3 and 4, so the third is
    // reported for row 4. The candidates a to e stand in rows 2 to 6, so the fifth is reported for
    // row 6. The second name is already in row 1.
    struct Case {
        std::string grown;
        int row;
    } cases[] = {
        {CrLfLines({"\t\t\tA", "/a/\ta\t1", "/b/\tb\t1", "/c/\tc\t1"}), 4},  // a third input
        {CrLfLines({"\t\t\tA", "/a/\ta", "\tb", "\tc", "\td", "\te"}), 6},   // a fifth candidate
        {CrLfLines({"\t\t\tA\tB", "/a/\ta\t1"}), 1},                         // a second constraint
    };
    for (const Case& c : cases) {
        TestState test;
        UseFileWith(test, "a.txt", CrLfLines({"\t\t\tA", "/a/\ta\t1", "\tb"}));
        ASSERT_TRUE(RedimensionTheArrays(test.State));  // bounds: 2 forms, 4 rivals, 1 constraint
        // The file is replaced between the two passes, so the arrays keep the sizes taken from the
        // shorter one.
        testing::WriteBytes(test.Folder.Path() + "a.txt", c.grown);
        test.UI.Answer(MsgBoxResult::OK);
        // The second pass is called by itself, because going through the whole read would scan the
        // file again and size the arrays to fit.
        EXPECT_FALSE(DigestTabDelimitedTextFile(test.State, "a", ".txt"));
        ASSERT_EQ(test.UI.Boxes.size(), 1u);
        EXPECT_EQ(
            test.UI.Boxes[0].Text,
            "There's a problem with your input file:  row #" + std::to_string(c.row) +
                " holds more than I found there when I first went through the file, so I have stopped "
                "reading it.  Please check the file and try again.\n\nNote:  the location of your input "
                "file is as follows:  " +
                test.Folder.Path() + "a.txt");
        EXPECT_TRUE(test.Files.OpenNumbers().empty());
    }
}

TEST(TabDelimitedReader, LineEndsByteOrderMarkAndWindows1252) {
    TestState test;
    // One file with three kinds of line end: a lone CR, a lone LF, and CR LF. The byte order mark
    // in front must not disturb the reading of the first row.
    std::string bytes = "\xEF\xBB\xBF\t\t\tA\r\t\t\ta\n/x/\tc\xC3\xA9\t1\r\n";
    UseFileWith(test, "a.txt", bytes);
    ASSERT_TRUE(ReadWithoutWinners(test));
    EXPECT_EQ(test.State.Data.Rival(1, 1), "c\xC3\xA9");

    TestState cp1252;
    // The byte E9 followed by a tab is not valid UTF-8, so the file is taken as Windows-1252. In
    // memory the é has the same two UTF-8 bytes as in the first half of the test.
    UseFileWith(cp1252, "a.txt", "\t\t\tA\r\n\t\t\ta\r\n/x/\tc\xE9\t1\r\n");
    ASSERT_TRUE(ReadWithoutWinners(cp1252));
    EXPECT_EQ(cp1252.State.Data.Rival(1, 1), "c\xC3\xA9");
}

TEST(TabDelimitedReader, AMissingFile) {
    TestState test;
    // Names the current file without creating it. The reader is then called directly, so the
    // message comes from it and not from an earlier step.
    test.UseFile("none.txt");
    test.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(DigestTabDelimitedTextFile(test.State, "none", ".txt"));
    EXPECT_EQ(test.UI.Boxes.at(0).Text,
              "Sorry, I can't find the file " + test.Folder.Path() + "none.txt.  Press OK to continue.");
    EXPECT_EQ(test.UI.Boxes.at(0).Icon, MsgBoxIcon::Exclamation);
}

// A line counts as vacuous when it holds nothing but tabs and control characters. Blanks are text
// in this test, although an input cell of blanks is treated as empty.
TEST(TabDelimitedReader, HelperPredicates) {
    EXPECT_TRUE(VacuousLine(""));
    EXPECT_TRUE(VacuousLine("\t\t\x1F"));
    EXPECT_FALSE(VacuousLine("  "));
    EXPECT_FALSE(VacuousLine("\ta"));

    // Both of the first two cells must have text for the row to be data. An abbreviation row has
    // neither, and /pa/ with a tab after it has no second cell.
    EXPECT_TRUE(SecondRowIsViolations(SecondRowCells("/pa/\tpa\t1")));
    EXPECT_FALSE(SecondRowIsViolations(SecondRowCells("\t\t\tOns")));
    EXPECT_FALSE(SecondRowIsViolations(SecondRowCells("/pa/\t")));
    EXPECT_TRUE(SecondRowIsViolations(SecondRowCells(" \t pa")));  // cells compared untrimmed
    EXPECT_EQ(SecondRowCells("a\tb\t  ").UBound(), 2);
}

// A small data set after the winner choice, with a zero-frequency winner, a fraction and a
// negative count.
DataSet WriterDataSet() {
    // Nothing is set for the second winner's frequency and violations or for the second rival's
    // frequency. These places stand for zeros, which the writer is expected to leave as empty
    // cells.
    DataSet d;
    d.NumberOfConstraints = 3;
    d.ConstraintName.ReDim(3);
    d.Abbrev.ReDim(3);
    // Place 0 is filled with an empty text so that the index matches the data set's arrays, which
    // are used from 1 here.
    const char* names[] = {"", "Onset", "NoCoda", "Max"};
    const char* abbrevs[] = {"", "Ons", "NoC", "M"};
    for (int k = 1; k <= 3; ++k) {
        d.ConstraintName(k) = names[k];
        d.Abbrev(k) = abbrevs[k];
    }
    d.NumberOfForms = 2;
    d.InputForm.ReDim(2);
    d.Winner.ReDim(2);
    d.WinnerFrequency.ReDim(2);
    d.WinnerViolations.ReDim(2, 3);
    d.NumberOfRivals.ReDim(2);
    // The second form uses none of its two rival places; the number of rivals tells the writer
    // where to stop.
    d.Rival.ReDim(2, 2);
    d.RivalFrequency.ReDim(2, 2);
    d.RivalViolations.ReDim(2, 2, 3);
    d.InputForm(1) = "/pat/";
    d.Winner(1) = "pa";
    d.WinnerFrequency(1) = 0.25;
    d.WinnerViolations(1, 3) = 1;
    d.NumberOfRivals(1) = 2;
    d.Rival(1, 1) = "pat";
    d.RivalFrequency(1, 1) = 5;
    d.RivalViolations(1, 1, 2) = 1;
    d.Rival(1, 2) = "ta";
    // The values differ in sign and number of digits, and the zeros stand in different columns, so
    // a number in the wrong place or form changes the bytes.
    d.RivalViolations(1, 2, 1) = -3;
    d.RivalViolations(1, 2, 3) = 12;
    d.InputForm(2) = "/a/";
    d.Winner(2) = "a";
    d.NumberOfRivals(2) = 0;
    return d;
}

// Runs one writing action on a new file and returns the file's bytes. The action receives the
// channel already open and must leave it open, because it is closed here.
std::string WriteToFile(TestState& test, const std::function<void(FileChannels&, int)>& write) {
    std::string path = test.Folder.Path() + "out.txt";
    int number = test.Files.FreeFile();
    test.Files.OpenForOutput(number, path);
    write(test.Files, number);
    // The channel is closed before the file is read back, so that output still held in a buffer is
    // in the file.
    test.Files.Close(number);
    return ReadBytes(path);
}

TEST(TabDelimitedWriter, WritesTheLayoutByteForByte) {
    TestState test;
    DataSet d = WriterDataSet();
    // The winner is written as the first candidate of its input, then the rivals. Numbers have a
    // blank on both sides, with a minus taking the place of the first: 5 becomes " 5 " and -3
    // becomes "-3 ". The zero before a decimal point is dropped, giving " .25 ". A zero is an
    // empty cell, but its tab is still written.
    std::string bytes = WriteToFile(
        test, [&](FileChannels& files, int n) { WriteTabDelimitedInputFile(files, n, false, d); });
    EXPECT_EQ(bytes,
              "\t\t\tOnset\tNoCoda\tMax\r\n"
              "\t\t\tOns\tNoC\tM\r\n"
              "/pat/\tpa\t .25 \t\t\t 1 \r\n"
              "\tpat\t 5 \t\t 1 \t\r\n"
              "\tta\t\t-3 \t\t 12 \r\n"
              "/a/\ta\t\t\t\t\r\n");
}

// With true as its third argument the writer takes the winner from place 0 of the rival arrays.
// The rival numbers do not count that place, so the second form still writes its one candidate
// although its number of rivals is 0.
TEST(TabDelimitedWriter, WinnerAsRivalZeroFromACallersArrays) {
    TestState test;
    DataSet d = WriterDataSet();
    // A caller's copy with the winner in place 0 and the constraints in another order.
    Array1<std::string> names(3), abbrevs(3);
    // An upper bound of 2 gives places 0 to 2, so the winner fits in front of the two rivals.
    Array2<std::string> rival(2, 2);
    Array2<double> frequency(2, 2);
    Array3<long> violations(2, 2, 3);
    // New place k holds the constraint from old place order[k]: Max moves from 3 to 1, and the
    // others move down. Names, abbreviations and violations use the same order, so the counts stay
    // with their constraints.
    const int order[] = {0, 3, 1, 2};
    for (int k = 1; k <= 3; ++k) {
        names(k) = d.ConstraintName(order[k]);
        abbrevs(k) = d.Abbrev(order[k]);
    }
    for (long f = 1; f <= 2; ++f) {
        rival(f, 0) = d.Winner(f);
        frequency(f, 0) = d.WinnerFrequency(f);
        for (int k = 1; k <= 3; ++k) violations(f, 0, k) = d.WinnerViolations(f, order[k]);
        for (long r = 1; r <= d.NumberOfRivals(f); ++r) {
            rival(f, r) = d.Rival(f, r);
            frequency(f, r) = d.RivalFrequency(f, r);
            for (int k = 1; k <= 3; ++k) violations(f, r, k) = d.RivalViolations(f, r, order[k]);
        }
    }
    // Left at their initial values on purpose: if the writer used them, the winner's name and the
    // .25 would be absent from the bytes.
    Array1<std::string> unusedWinner(2);
    Array1<double> unusedFrequency(2);
    Array2<long> unusedViolations(2, 3);
    std::string bytes = WriteToFile(test, [&](FileChannels& files, int n) {
        WriteTabDelimitedInputFile(files, n, true, 3, names, abbrevs, 2, d.InputForm, unusedWinner,
                                   unusedFrequency, unusedViolations, d.NumberOfRivals, rival, frequency,
                                   violations);
    });
    EXPECT_EQ(bytes,
              "\t\t\tMax\tOnset\tNoCoda\r\n"
              "\t\t\tM\tOns\tNoC\r\n"
              "/pat/\tpa\t .25 \t 1 \t\t\r\n"
              "\tpat\t 5 \t\t\t 1 \r\n"
              "\tta\t\t 12 \t-3 \t\r\n"
              "/a/\ta\t\t\t\t\r\n");
}

// A tab at the end of a line opens no cell, so an empty last name is written as a blank: the
// constraint and its violations come back instead of being lost or refused as extra columns.
TEST(TabDelimitedWriter, AnEmptyLastNameSurvivesTheBackup) {
    TestState test;
    // Three tabs after A give two empty names, as the last tab opens no cell, so there are three
    // constraints. The second row has input and candidate and is therefore data.
    UseFileWith(test, "e.txt", CrLfLines({"\t\t\tA\t\t\t", "/x/\tx\t3\t1\t2", "\ty\t\t\t\t1"}));
    ASSERT_TRUE(DigestTheInputFile(test.State));
    ASSERT_EQ(test.State.Data.NumberOfConstraints, 3);
    // Kept for comparing with the data read from the backup. The full read has chosen the winner
    // by now, so winner and rivals are already separated.
    DataSet first = test.State.Data;
    std::string backup = test.State.File.OutputFolder + "eBackup.txt";
    // The blank stands in the last name only; the empty name in the middle needs none, because a
    // tab follows it. The abbreviation row repeats this, as the abbreviations were taken from the
    // names. In the row of x the empty last violation is lost on reading and counts as 0 again.
    EXPECT_EQ(ReadBytes(backup),
              CrLfLines({"\t\t\tA\t\t ", "\t\t\tA\t\t ", "/x/\tx\t 3 \t 1 \t 2 \t", "\ty\t\t\t\t 1 "}));

    TestState again;
    UseFileWith(again, "eBackup.txt", ReadBytes(backup));
    ASSERT_TRUE(DigestTheInputFile(again.State));
    testing::ExpectSameData(first, again.State.Data);
}

TEST(TabDelimitedWriter, TheBackupMatchesTheGoldenFileAndReadsBackTheSame) {
    TestState test;
    UseFileWith(test, "Syllables.txt", ReadBytes(testing::Fixture("Syllables.txt")));
    ASSERT_TRUE(DigestTheInputFile(test.State));
    std::string backup = test.State.File.OutputFolder + "SyllablesBackup.txt";
    std::string golden = ReadBytes(testing::Fixture("SyllablesBackup.txt"));
    // Compared as bytes, so line ends, blanks around numbers and the last tabs are held fixed as
    // well.
    EXPECT_EQ(ReadBytes(backup), golden);
    EXPECT_FALSE(FileExists(backup + ".saving"));

    // A second state starts without data, so what it holds afterwards comes from the backup alone.
    TestState again;
    UseFileWith(again, "SyllablesBackup.txt", golden);
    ASSERT_TRUE(DigestTheInputFile(again.State));
    // The comparison is made after both files have gone through the winner choice, so the backup
    // must also lead to the same winners.
    testing::ExpectSameData(test.State.Data, again.State.Data);
    // The backup of a backup is the same file.
    EXPECT_EQ(ReadBytes(again.State.File.OutputFolder + "SyllablesBackupBackup.txt"), golden);
}

TEST(SaveAsTabDelimitedTextFile, ChoosesTheFolderByTheBaseName) {
    TestState test;
    UseFileWith(test, "Syllables.txt", ReadBytes(testing::Fixture("Syllables.txt")));
    ASSERT_TRUE(DigestTheInputFile(test.State));
    // The capitals show that the word is recognized in any letter case. A name ending this way
    // goes to the output folder, and other names go beside the input file.
    SaveAsTabDelimitedTextFile(test.State, "MyBACKUP");
    EXPECT_TRUE(FileExists(test.State.File.OutputFolder + "MyBACKUP.txt"));
    SaveAsTabDelimitedTextFile(test.State, "Copy");
    EXPECT_TRUE(FileExists(test.Folder.Path() + "Copy.txt"));
    // Makes sure that the ordinary copy was not put in the output folder as well.
    EXPECT_FALSE(FileExists(test.State.File.OutputFolder + "Copy.txt"));
}

// "Save as .txt" of a file not yet read reads it first, then rewrites it in the writer's layout.
TEST(SaveAsTabDelimitedTextFile, SaveAsTxtReadsTheFileFirst) {
    TestState test;
    UseFileWith(test, "Syllables.txt", ReadBytes(testing::Fixture("Syllables.txt")));
    // The starting point matters: had the file been digested already, this would not show that the
    // save reads it by itself.
    ASSERT_FALSE(test.State.File.InputFileDigested);
    EXPECT_TRUE(SaveCurrentFileAsTabDelimited(test.State));
    EXPECT_TRUE(test.State.File.InputFileDigested);
    // The input file itself is overwritten. It now has the bytes of the golden backup, since both
    // files come from the same writer and the same data.
    EXPECT_EQ(ReadBytes(test.Folder.Path() + "Syllables.txt"),
              ReadBytes(testing::Fixture("SyllablesBackup.txt")));
}

TEST(SaveAsTabDelimitedTextFile, AFailedReadWritesNothing) {
    TestState test;
    // Four violation cells for three constraints, which the reader refuses.
    std::string bad = CrLfLines({kNames, "\t\t\tO", "/pa/\tpa\t1\t1\t1\t1\t1"});
    UseFileWith(test, "bad.txt", bad);
    // Stale data of another file in the arrays must not be written over this one either.
    test.State.Data.NumberOfForms = 0;
    test.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(SaveCurrentFileAsTabDelimited(test.State));
    // The flag has to stay false after a refused read, so that a later save does not take the
    // arrays for this file's contents.
    EXPECT_FALSE(test.State.File.InputFileDigested);
    // The target is the input file itself, so anything written after the failed read would destroy
    // the user's data.
    EXPECT_EQ(ReadBytes(test.Folder.Path() + "bad.txt"), bad);
    EXPECT_FALSE(FileExists(test.Folder.Path() + "bad.txt.saving"));
}

// A write that fails part-way leaves the user's file as it was.
TEST(SaveAsTabDelimitedTextFile, AFailedWriteLeavesTheTargetIntact) {
    TestState test;
    std::string original = ReadBytes(testing::Fixture("Syllables.txt"));
    UseFileWith(test, "Syllables.txt", original);
    // The read has to succeed first, so that the later failure can come from the save alone.
    ASSERT_TRUE(DigestTheInputFile(test.State));
    // A folder where the save's draft would go: the draft cannot be made.
    std::filesystem::create_directory(test.Folder.Path() + ".Syllables.txt." + std::to_string(getpid()) +
                                      ".draft");
    test.UI.Answer(MsgBoxResult::OK);
    // Here the program ends after the box, with no second try, unlike the case of a file that is
    // already open.
    EXPECT_THROW(SaveAsTabDelimitedTextFile(test.State, "Syllables"), ProgramEnded);
    EXPECT_EQ(test.UI.Boxes.at(0).Text, "Error.  I conjecture that Syllables.txt already exists in " +
                                            test.Folder.Path() +
                                            " as a Read-Only file.  Try deleting this file (or right click, "
                                            "Properties, decheck Read-Only) and "
                                            "rerunning Kestov.");
    // The new contents are written to a draft beside the target, so a failure to make the draft
    // happens before the target is touched.
    EXPECT_EQ(ReadBytes(test.Folder.Path() + "Syllables.txt"), original);
}

// A file already open for output: the message, then the save is tried again after OK.
TEST(SaveAsTabDelimitedTextFile, RetriesAfterAFileAlreadyOpen) {
    // Plays a user who acts while the box is on display: the channel is closed first, then the
    // queued answer is returned. As long as files is null it behaves like the plain scripted
    // interface.
    struct ClosingUserInterface : testing::ScriptedUserInterface {
        FileChannels* files = nullptr;
        int channel = 0;
        MsgBoxResult MsgBox(const std::string& text, MsgBoxButtons buttons, MsgBoxIcon icon,
                            const std::string& title) override {
            if (files) files->Close(channel);  // the user closes the file, then clicks OK
            return ScriptedUserInterface::MsgBox(text, buttons, icon, title);
        }
    } ui;
    FileChannels files;
    testing::FixedClock clock;
    Random random;
    testing::TemporaryFolder folder;
    // The state is put together by hand, because the special user interface has to be part of it.
    // The objects it refers to are declared before it, so they are destroyed after it.
    KestovState state(Platform{ui, files, clock, random});
    // The path can be set before the file exists, but the file must be written before the read
    // that follows.
    LetWindowsDictateTheFile(state.File, folder.Path() + "Syllables.txt", "", ui);
    testing::WriteBytes(folder.Path() + "Syllables.txt", ReadBytes(testing::Fixture("Syllables.txt")));
    ASSERT_TRUE(DigestTheInputFile(state));

    // Set after the read is done, so that a box shown earlier would not close a channel.
    ui.files = &files;
    ui.channel = files.FreeFile();
    // Holding the target open on another channel is what makes the first try fail.
    files.OpenForOutput(ui.channel, folder.Path() + "Copy.txt");
    ui.Answer(MsgBoxResult::OK);
    SaveAsTabDelimitedTextFile(state, "Copy");
    // One box means that the second try succeeded; another failure would have shown the message
    // again.
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Error.  Probably what is happening is this:  I'm trying to open the file " +
                                    folder.Path() +
                                    "Copy.txt for purposes of storing my results, but a file of this name is "
                                    "already open.  I suggest "
                                    "you try to find this file, close it, then click OK.");
    // The retry has to write the complete file and not continue from where the first try stopped.
    EXPECT_EQ(ReadBytes(folder.Path() + "Copy.txt"), ReadBytes(testing::Fixture("SyllablesBackup.txt")));
}

}  // namespace
}  // namespace kestov
