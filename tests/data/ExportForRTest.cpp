// The R export: the token rows byte for byte, the column names, the data it refuses, the caution
// and the file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/ExportForR.h"
#include "data/TabDelimitedTestSupport.h"
#include "platform/FileChannels.h"

namespace kestov {
namespace {

using testing::CrLfLines;
using testing::ReadBytes;
using testing::TestState;
using testing::UseFileWith;
using testing::WriteBytes;

const std::string kHeader = "Input\tWinner\tWinnerIndex\tWhichToke\tHowManyTokens\tX\tMaxIO\tIdentvoice";

// Under a learner the first-listed candidate wins, so a winner may have the lower frequency.
void SelectALearner(TestState& test) {
    test.State.Options.optConstraintDemotion = false;
    test.State.Options.optGLA = true;
}

// The message names the file as written: "<name>ForR.txt", or "<name>ForR" for a backup's name.
std::string DoneMessage(const TestState& test, const std::string& name, const std::string& suffix = ".txt") {
    return "Done!  I have created a file in R-compatible format, for use in logistic regression.  The file "
           "name is " +
           name + "ForR" + suffix + ".  It is in the folder " + test.Folder.Path() + "FilesFor" + name + "/.";
}

const std::string kCaution =
    "Caution:  some constraints are violated by both candidates; results will be unpredictable.";

// The size is known before writing: it is the size of the file written, token numbers of every
// length, multi-byte texts and negative differences included.
TEST(ExportForR, TheSizeCountedBeforeWritingIsTheSizeWritten) {
    TestState test;
    SelectALearner(test);
    UseFileWith(test, "sizes.txt",
                CrLfLines({"\t\t\t*NoCoda\tMax-IO", "/pát/\tpát\t9\t1\t1", "\tpa\t10\t\t23",
                           "/ta/\tta\t1005\t\t", "\tt\t0\t\t1", "/a/\ta\t100\t\t", "\tə\t99\t1"}));
    test.UI.Answer(MsgBoxResult::OK);
    test.UI.Answer(MsgBoxResult::OK);
    SaveAsR(test.State);
    ASSERT_EQ(test.UI.Boxes.size(), 2u);
    EXPECT_EQ(test.UI.Boxes[0].Text, kCaution);
    EXPECT_EQ(test.UI.Boxes[1].Text, DoneMessage(test, "sizes"));
    const auto written = std::filesystem::file_size(test.Folder.Path() + "FilesForsizes/sizesForR.txt");
    EXPECT_EQ(static_cast<double>(written), RFileBytes(test.State));
}

// A few lines can ask for one row per token of 2147483647 tokens: a file that the disk cannot hold
// is refused before it is begun, with its size and the room left; a temporary file left by an
// earlier export cut short is removed, and an older R file stays as it was.
TEST(ExportForR, AFileTheDiskCannotHoldIsRefusedBeforeItIsBegun) {
    TestState test;
    SelectALearner(test);
    std::string lines = "\t\t\tA\r\n";
    for (int f = 1; f <= 1000; ++f)
        lines += "/i" + std::to_string(f) + "/\ta\t2147483647\t1\r\n\tb\t2147483647\r\n";
    UseFileWith(test, "huge.txt", lines);
    const std::string folder = test.Folder.Path() + "FilesForhuge/";
    std::filesystem::create_directories(folder);
    WriteBytes(folder + "hugeForR.txt", "older");
    WriteBytes(folder + "hugeForR.txt.saving", "left by a killed run");
    test.UI.Answer(MsgBoxResult::OK);
    SaveAsR(test.State);
    ASSERT_EQ(test.UI.Boxes.size(), 1u);
    const std::string& text = test.UI.Boxes[0].Text;
    const std::string opening = "Sorry, the file hugeForR.txt would take ";
    EXPECT_EQ(text.rfind(opening, 0), 0u) << text;
    EXPECT_NE(text.find(" GB of disk space, and the disk of the folder " + folder + " has only "),
              std::string::npos)
        << text;
    EXPECT_NE(
        text.find(" free.  Please make room on the disk, or export data with smaller frequencies, and try "
                  "again."),
        std::string::npos)
        << text;
    // 4 x 10^12 rows of about 32 bytes.
    const double size = std::stod(text.substr(opening.size()));
    EXPECT_NEAR(size * 1e9, RFileBytes(test.State), 1e8);
    EXPECT_GT(size, 100000);
    EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(ReadBytes(folder + "hugeForR.txt"), "older");
    EXPECT_FALSE(std::filesystem::exists(folder + "hugeForR.txt.saving"));
    EXPECT_TRUE(test.Files.OpenNumbers().empty());
}

TEST(ExportForR, WritesOneRowPerTokenByteForByte) {
    TestState test;
    SelectALearner(test);
    UseFileWith(test, "pairs.txt",
                CrLfLines({"\t\t\t*NoCoda\tMax-IO\tIdent(voice)", "\t\t\t*NC\tMax\tId",
                           // The winner violates Max-IO once, the rival not: the difference is -1.
                           "/pat/\tpat\t2\t1\t1", "\tpa\t3\t\t\t2",
                           // A rival frequency of 0 gives no rival rows.
                           "/ta/\tta\t1", "\tt\t0\t\t\t1"}));
    test.UI.Answer(MsgBoxResult::OK);
    SaveAsR(test.State);
    EXPECT_EQ(
        ReadBytes(test.Folder.Path() + "FilesForpairs/pairsForR.txt"),
        CrLfLines({kHeader, "\"/pat/\"\t\"pat\"\t1\t1\t2\t-1 \t-1 \t 2 ",
                   "\"/pat/\"\t\"pat\"\t1\t2\t2\t-1 \t-1 \t 2 ", "\"/pat/\"\t\"pa\"\t0\t1\t3\t-1 \t-1 \t 2 ",
                   "\"/pat/\"\t\"pa\"\t0\t2\t3\t-1 \t-1 \t 2 ", "\"/pat/\"\t\"pa\"\t0\t3\t3\t-1 \t-1 \t 2 ",
                   "\"/ta/\"\t\"ta\"\t1\t1\t1\t 0 \t 0 \t 1 "}));
    ASSERT_EQ(test.UI.Boxes.size(), 1u);
    EXPECT_EQ(test.UI.Boxes[0].Text, DoneMessage(test, "pairs"));
    EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::None);
    EXPECT_TRUE(test.Files.OpenNumbers().empty());
}

// Inputs and candidates stand between double quotes, a double quote inside them doubled, so that
// R reads a quote, an apostrophe, a "#" or a blank at any place as part of the text.
TEST(ExportForR, InputsAndCandidatesAreQuotedWithInnerQuotesDoubled) {
    TestState test;
    SelectALearner(test);
    UseFileWith(
        test, "odd.txt",
        CrLfLines({"\t\t\tA", "\t\t\ta", "\"pa\"t\tit's\t1\t1", "\t#x \"y\"\t1", "a b\t\"\t1", "\t'\t1\t1"}));
    test.UI.Answer(MsgBoxResult::OK);
    SaveAsR(test.State);
    EXPECT_EQ(ReadBytes(test.Folder.Path() + "FilesForodd/oddForR.txt"),
              CrLfLines({"Input\tWinner\tWinnerIndex\tWhichToke\tHowManyTokens\tA",
                         "\"\"\"pa\"\"t\"\t\"it's\"\t1\t1\t1\t-1 ",
                         "\"\"\"pa\"\"t\"\t\"#x \"\"y\"\"\"\t0\t1\t1\t-1 ", "\"a b\"\t\"\"\"\"\t1\t1\t1\t 1 ",
                         "\"a b\"\t\"'\"\t0\t1\t1\t 1 "}));
    EXPECT_EQ(test.UI.Boxes.back().Text, DoneMessage(test, "odd"));
}

TEST(ExportForR, ColumnNamesKeepOnlyWhatRAccepts) {
    struct Case {
        std::string name, column;
    } cases[] = {
        {"*NoCoda", "X"},
        {"Max-IO", "MaxIO"},
        {"Ident(voice)", "Identvoice"},
        {"", "X"},
        {"1stSyll", "X"},
        {" Onset", " Onset"},
        {"No_Coda.2 x", "No_Coda.2 x"},
        {"Ma\xc3\xa7-x", "Max"},
        {"\xc3\xa9t\xc3\xa9", "X"},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeLegalVariableName(c.name), c.column) << c.name;
}

TEST(ExportForR, DataThatDoNotFitStopTheExportAndLeaveTheOlderFile) {
    const std::string names = "\t\t\tA\tB";
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"a third candidate for the fourth input",
         CrLfLines({names, "\t\t\ta\tb", "/1/\tx\t1", "\ty\t1", "/2/\tx\t1", "\ty\t1", "/3/\tx\t1", "\ty\t1",
                    "/4/\tx\t1", "\ty\t1", "\tz\t1"}),
         "The form /4/ has a nonbinary choice among candidates, so I cannot make a logistic regression file "
         "for you.  "
         "You can fix this by arranging an input file in which every input has two candidates, arranged in "
         "the same "
         "order for each input."},
        {"a single candidate", CrLfLines({names, "\t\t\ta\tb", "/1/\tx\t1"}),
         "The form /1/ has a nonbinary choice among candidates, so I cannot make a logistic regression file "
         "for you.  "
         "You can fix this by arranging an input file in which every input has two candidates, arranged in "
         "the same "
         "order for each input."},
        {"winner frequency 2.5", CrLfLines({names, "\t\t\ta\tb", "/1/\tx\t2.5", "\ty\t1"}),
         "The form /1/ has a noninteger frequency for the first candidate.  Please readjust your input file "
         "so that "
         "all frequencies are integers."},
        {"rival frequency 0.5", CrLfLines({names, "\t\t\ta\tb", "/1/\tx\t2", "\ty\t.5"}),
         "The form /1/ has a noninteger frequency for the second candidate.  Please readjust your input file "
         "so that "
         "all frequencies are integers."},
        // One row per token: a frequency beyond a Long would write rows without end.
        {"winner frequency 2147483648",
         CrLfLines({names, "\t\t\ta\tb", "/1/\tx\t1", "\ty\t1", "/2/\tx\t2147483648", "\ty\t1"}),
         "The form /2/ has a frequency for the first candidate that is too large for a file with one row "
         "per token.  Please readjust your input file so that no frequency is larger than 2147483647."},
        {"rival frequency 1E+300", CrLfLines({names, "\t\t\ta\tb", "/1/\tx\t1", "\ty\t1e300"}),
         "The form /1/ has a frequency for the second candidate that is too large for a file with one row "
         "per token.  Please readjust your input file so that no frequency is larger than 2147483647."},
    };
    for (const Case& c : cases) {
        TestState test;
        SelectALearner(test);
        UseFileWith(test, "bad.txt", c.bytes);
        SCOPED_TRACE(c.what);
        const std::string target = test.Folder.Path() + "FilesForbad/badForR.txt";
        std::filesystem::create_directory(test.Folder.Path() + "FilesForbad");
        WriteBytes(target, "older export");
        test.UI.Answer(MsgBoxResult::OK);
        SaveAsR(test.State);
        ASSERT_EQ(test.UI.Boxes.size(), 1u) << c.what;
        EXPECT_EQ(test.UI.Boxes[0].Text, c.message) << c.what;
        EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::None);
        EXPECT_EQ(ReadBytes(target), "older export") << c.what;
        EXPECT_FALSE(FileExists(target + ".saving"));
        EXPECT_TRUE(test.Files.OpenNumbers().empty());
    }
}

TEST(ExportForR, TheCautionComesOnceAndNotFromAWinnerWithoutTokens) {
    TestState test;
    SelectALearner(test);
    UseFileWith(test, "both.txt",
                CrLfLines({"\t\t\tA", "\t\t\ta",
                           // Both candidates violate A, but the winner has no tokens.
                           "/1/\tx\t0\t1", "\ty\t1\t1",
                           // Two forms whose winners bring it up: one caution.
                           "/2/\tx\t1\t1", "\ty\t1\t2", "/3/\tx\t1\t1", "\ty\t0\t1"}));
    test.UI.Answer(MsgBoxResult::OK);
    test.UI.Answer(MsgBoxResult::OK);
    SaveAsR(test.State);
    ASSERT_EQ(test.UI.Boxes.size(), 2u);
    EXPECT_EQ(test.UI.Boxes[0].Text, kCaution);
    EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::None);
    EXPECT_EQ(test.UI.Boxes[1].Text, DoneMessage(test, "both"));
    EXPECT_EQ(ReadBytes(test.Folder.Path() + "FilesForboth/bothForR.txt"),
              CrLfLines({"Input\tWinner\tWinnerIndex\tWhichToke\tHowManyTokens\tA",
                         "\"/1/\"\t\"y\"\t0\t1\t1\t 0 ", "\"/2/\"\t\"x\"\t1\t1\t1\t 1 ",
                         "\"/2/\"\t\"y\"\t0\t1\t1\t 1 ", "\"/3/\"\t\"x\"\t1\t1\t1\t 0 "}));
}

TEST(ExportForR, ABackupFileGetsANameWithoutTxtAndTheMessageNamesIt) {
    TestState test;
    UseFileWith(test, "pairsbackup.txt", CrLfLines({"\t\t\tA", "\t\t\ta", "/1/\tx\t1", "\ty\t0\t1"}));
    test.UI.Answer(MsgBoxResult::OK);
    SaveAsR(test.State);
    EXPECT_EQ(ReadBytes(test.Folder.Path() + "FilesForpairsbackup/pairsbackupForR"),
              CrLfLines({"Input\tWinner\tWinnerIndex\tWhichToke\tHowManyTokens\tA",
                         "\"/1/\"\t\"x\"\t1\t1\t1\t 1 "}));
    EXPECT_EQ(test.UI.Boxes.back().Text, DoneMessage(test, "pairsbackup", ""));
}

TEST(ExportForR, AFailedReReadWritesNothing) {
    TestState test;
    test.UseFile("gone.txt");
    test.UI.Answer(MsgBoxResult::OK);
    SaveAsR(test.State);
    ASSERT_EQ(test.UI.Boxes.size(), 1u);
    EXPECT_FALSE(FileExists(test.Folder.Path() + "FilesForgone/goneForR.txt"));
}

}  // namespace
}  // namespace kestov
