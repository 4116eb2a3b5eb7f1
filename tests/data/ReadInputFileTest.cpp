// The read of the current input file: pre-scan bounds, the read's outcomes and messages, the
// winner choice, and saving in the current format.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <vector>

#include "data/ReadInputFile.h"
#include "data/TabDelimitedTestSupport.h"
#include "platform/FileChannels.h"

namespace kestov {
namespace {

using testing::CrLfLines;
using testing::ReadBytes;
using testing::TestState;
using testing::UseFileWith;

// Writes small input files into a temporary folder, points a TestState at them, and checks what
// the pre-scan, the full read, the winner choice and the save do with them. RedimensionTheArrays
// is tested alone for the array bounds it sets, while DigestTheInputFile is tested for its result,
// its message boxes, its backup file and the flags it leaves. A test that expects a message queues
// the answer before the call and then inspects the recorded boxes. DeduceWinnersFromFrequencies
// also runs on data sets built by hand, so its choice can be checked without a file.
const std::string kFourNames = "\t\t\tA\tB\tC\tD";

// Input i1 has the three candidates x, y and z, and i2 the five from p to t. Rows stop early or
// hold empty cells on purpose; the last one has its only violation in the seventh column, under D.
std::vector<std::string> TwoInputsOfThreeAndFive(bool withAbbreviations) {
    std::vector<std::string> lines = {kFourNames};
    if (withAbbreviations) lines.push_back("\t\t\ta\tb\tc\td");
    for (const char* line :
         {"/i1/\tx\t1", "\ty\t", "\tz", "/i2/\tp\t2\t1", "\tq", "\tr", "\ts", "\tt\t\t\t\t\t1"})
        lines.push_back(line);
    return lines;
}

// The last line gets its CR LF as well, so the text ends with a complete row.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

TEST(RedimensionTheArrays, BoundsOfATabDelimitedFile) {
    for (bool withAbbreviations : {true, false}) {
        TestState test;
        UseFileWith(test, "a.txt", Join(TwoInputsOfThreeAndFive(withAbbreviations)));
        ASSERT_TRUE(RedimensionTheArrays(test.State));
        const DataSet& d = test.State.Data;
        // Without its abbreviation row the first input stands on the second row and is counted too.
        EXPECT_EQ(d.MaximumNumberOfForms, 2 + 4) << withAbbreviations;
        // The larger candidate count, the 5 of i2, sets this bound for both inputs, with 2 added.
        EXPECT_EQ(d.MaximumNumberOfRivals, 5 + 2);
        EXPECT_EQ(d.MaximumNumberOfConstraints, 4);
        // The three axes follow the bounds above in the order form, rival, constraint.
        EXPECT_EQ(d.RivalViolations.UBound(1), 6);
        EXPECT_EQ(d.RivalViolations.UBound(2), 7);
        EXPECT_EQ(d.RivalViolations.UBound(3), 4);
        EXPECT_EQ(d.APrioriRankingsTable.UBound(2), 4);
        // This bound does not follow the file's size, so even a tiny file pays for the room.
        EXPECT_EQ(d.APrioriRankingPair.UBound(1), 100000);
        // The pre-scan only sizes the arrays; the counts of what was read stay at zero until the
        // full read.
        EXPECT_EQ(d.NumberOfForms, 0);
        EXPECT_TRUE(test.Files.OpenNumbers().empty());
    }
}

// A small file can ask for arrays larger than any machine's memory (the constraint axis times the
// form axis, which also counts the constraints): the read is refused before they are made, with
// the file's counts and what they would need.
TEST(DigestTheInputFile, AFileWhoseArraysTheMachineCannotHoldIsRefusedBeforeTheyAreMade) {
    TestState test;
    std::string names = "\t\t";
    // A million constraints push the form bound to about a million too, so an array over both axes
    // needs some 10^12 entries, although the file itself is only about 2 MB.
    for (int k = 0; k < 1000000; ++k) names += "\tc";
    UseFileWith(test, "wide.txt", CrLfLines({names, "/a/\ta\t1", "\tb\t1"}));
    test.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(DigestTheInputFile(test.State));
    ASSERT_EQ(test.UI.Boxes.size(), 1u);
    const std::string& text = test.UI.Boxes[0].Text;
    const std::string opening =
        "Sorry, your input file " + test.Folder.Path() +
        "wide.txt is too large for the memory of this computer:  for its 1 inputs, up "
        "to 2 candidates per input and 1000000 constraints I would need 49000.5 GB of "
        "memory, and this computer has ";
    const std::string ending = " GB.  Click OK to continue.";
    // The sizes are unsigned, so without this check a short message would make the subtractions
    // below wrap round.
    ASSERT_GT(text.size(), opening.size() + ending.size());
    EXPECT_EQ(text.substr(0, opening.size()), opening);
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
    // What the machine has, in gigabytes with one decimal.
    const std::string have = text.substr(opening.size(), text.size() - opening.size() - ending.size());
    ASSERT_GE(have.size(), 3u) << text;
    // The first character that is no digit must be the last but one: in 15.6, of length 4, that is
    // index 2.
    EXPECT_EQ(have.find_first_not_of("0123456789"), have.size() - 2) << text;
    EXPECT_EQ(have.substr(have.size() - 2, 1), ".") << text;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(have.back()))) << text;
    EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    // A bound of -1 means the array was never dimensioned, so the refusal came before the memory
    // was asked for.
    EXPECT_EQ(test.State.Data.RivalViolations.UBound(3), -1);
    EXPECT_FALSE(test.State.File.InputFileDigested);
    EXPECT_FALSE(FileExists(test.State.File.OutputFolder + "wideBackup.txt"));
    EXPECT_TRUE(test.Files.OpenNumbers().empty());
}

// The check goes by what the process can still take (the system's MemAvailable and the control
// group's limits), not by the machine's whole memory; a re-read counts the arrays that the last
// read holds, which it lets go before it makes its own.
TEST(DigestTheInputFile, TheMemoryCheckGoesByTheMemoryAvailableAndCountsTheArraysARereadLetsGo) {
    TestState test;
    testing::TemporaryFolder fake;
    // The system's own folders are replaced by these, so the test decides how much memory seems to
    // be free.
    test.State.MemoryInformation = {fake.Path() + "proc", fake.Path() + "cgroup"};
    std::filesystem::create_directories(fake.Path() + "proc/self");
    // This is the version 2 form for a process in the root group. No limit files are written, so
    // only the figure in meminfo counts.
    testing::WriteBytes(fake.Path() + "proc/self/cgroup", "0::/\n");
    auto available = [&](const std::string& kilobytes) {
        // MemTotal stays huge throughout, so a check that went by it would let the first read
        // through and fail the test.
        testing::WriteBytes(fake.Path() + "proc/meminfo",
                            "MemTotal: 99000000 kB\nMemAvailable: " + kilobytes + " kB\n");
    };
    // The file's arrays take about 1.6 MB, most of it the room for a priori ranking pairs.
    UseFileWith(test, "small.txt", CrLfLines({"\t\t\tA\tB", "/pa/\tpa\t3\t\t1", "\tpi\t1\t1"}));
    // About 1 MB, less than the 1.6 MB the arrays need.
    available("1000");
    test.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(DigestTheInputFile(test.State));
    ASSERT_EQ(test.UI.Boxes.size(), 1u);
    // The need of about 1.6 MB is shown as 0.1 GB and not as 0.0, so the message does not seem to
    // say that nothing was needed.
    EXPECT_EQ(test.UI.Boxes[0].Text,
              "Sorry, your input file " + test.Folder.Path() +
                  "small.txt is too large for the memory of this computer:  for its 1 inputs, up to 2 "
                  "candidates per input and 2 constraints I would need 0.1 GB of memory, and this computer "
                  "has 0.0 GB.  Click OK to continue.");
    EXPECT_EQ(test.State.Data.RivalViolations.UBound(3), -1);

    // About 100 MB is plenty, and this read leaves its arrays in the state for the re-read below
    // to count.
    available("100000");
    ASSERT_TRUE(DigestTheInputFile(test.State));
    // Less than the file needs is free now, but the arrays held make up the rest.
    available("1000");
    // About 1 MB free and the 1.6 MB already held make some 2.6 MB, enough for arrays of 1.6 MB.
    ASSERT_TRUE(DigestTheInputFile(test.State));
    EXPECT_EQ(test.State.Data.Rival(1, 1), "pi");
    // Still only the box of the first, refused read: neither later read showed a message.
    EXPECT_EQ(test.UI.Boxes.size(), 1u);
}

TEST(DigestTheInputFile, OneInputWithoutAnAbbreviationRowIsRead) {
    TestState test;
    // The second row already holds the input, so it must not be taken for abbreviations. Here pa
    // wins with 3 against 1, which leaves pi as the only rival.
    UseFileWith(test, "one.txt", CrLfLines({"\t\t\tA\tB", "/pa/\tpa\t3\t\t1", "\tpi\t1\t1"}));
    ASSERT_TRUE(DigestTheInputFile(test.State));
    EXPECT_EQ(test.State.Data.NumberOfForms, 1);
    EXPECT_EQ(test.State.Data.Winner(1), "pa");
    EXPECT_EQ(test.State.Data.Rival(1, 1), "pi");
}

TEST(DigestTheInputFile, ASuccessfulReadWritesTheBackupAndSaysReady) {
    TestState test;
    UseFileWith(test, "Syllables.txt", ReadBytes(testing::Fixture("Syllables.txt")));
    // Set beforehand so that the check below shows the read clearing it; results from an earlier
    // file must not pass for results of this one.
    test.State.Data.FactorialTypologyAlreadyRunOnThisFile = true;
    ASSERT_TRUE(DigestTheInputFile(test.State));
    EXPECT_FALSE(test.State.File.InputFileDigested);  // the caller sets it
    EXPECT_FALSE(test.State.Data.FactorialTypologyAlreadyRunOnThisFile);
    EXPECT_TRUE(FileExists(test.Folder.Path() + "FilesForSyllables/SyllablesBackup.txt"));
    // Only the last progress text is checked, so the read may report other steps before it.
    EXPECT_EQ(test.UI.ProgressTexts.back(), "Ready");
    EXPECT_EQ(test.UI.DoEventsCalls, 1);
    EXPECT_TRUE(test.UI.Boxes.empty());
    EXPECT_TRUE(test.Files.OpenNumbers().empty());
}

TEST(DigestTheInputFile, ASuffixInCapitalsIsFoundOnDisk) {
    TestState test;
    testing::WriteBytes(test.Folder.Path() + "Data.TXT", ReadBytes(testing::Fixture("Syllables.txt")));
    test.UseFile("Data.TXT");
    // The state keeps the suffix in small letters, though the name on disk has capitals; the read
    // must still find the file where names are case-sensitive.
    EXPECT_EQ(test.State.File.FileSuffix, ".txt");
    ASSERT_TRUE(DigestTheInputFile(test.State));
    EXPECT_EQ(test.State.Data.NumberOfForms, 2);
}

// A failed read leaves InputFileDigested False, so no later run uses half-read arrays.
TEST(DigestTheInputFile, AFailedReadLeavesTheFileUndigested) {
    TestState test;
    // The 9 stands in the fifth column, while the only constraint is in the fourth.
    UseFileWith(test, "bad.txt", CrLfLines({"\t\t\tA", "\t\t\ta", "/pa/\tpa\t1\t1\t9"}));
    // Starts as True, so the check below proves that the failed read resets it and does not merely
    // leave it alone.
    test.State.File.InputFileDigested = true;
    test.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(DigestTheInputFile(test.State));
    EXPECT_FALSE(test.State.File.InputFileDigested);
    EXPECT_FALSE(FileExists(test.Folder.Path() + "FilesForbad/badBackup.txt"));
}

TEST(DigestTheInputFile, AMissingFile) {
    TestState test;
    // The state is pointed at a name without writing any file there.
    test.UseFile("gone.txt");
    test.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(DigestTheInputFile(test.State));
    ASSERT_EQ(test.UI.Boxes.size(), 1u);
    EXPECT_EQ(test.UI.Boxes[0].Text,
              "Sorry, I can't find the file " + test.Folder.Path() + "gone.txt.  Click OK to continue.");
    EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
}

TEST(DigestTheInputFile, APreScanWithoutConstraintsOrInputsEndsTheProgram) {
    struct Case {
        std::string file;
        const char* text;
    } cases[] = {
        {CrLfLines({"\t\tA", "/pa/\tpa\t1"}),
         "There's a problem with your input file:  I couldn't detect any constraints in it.  Please edit the "
         "file "
         "and try again.\n\nClick OK to exit Kestov."},
        {CrLfLines({"\t\t\tA", "\t\t\ta", "\tpa\t1"}),
         "There's a problem with your input file:  I couldn't detect any input forms in it.  Please edit the "
         "file "
         "and try again.\n\nClick OK to exit Kestov."},
    };
    for (const Case& c : cases) {
        TestState test;
        UseFileWith(test, "a.txt", c.file);
        test.UI.Answer(MsgBoxResult::OK);
        // The end of the program arrives as an exception, not as a False result, so a caller that
        // only tests the result would miss it.
        EXPECT_THROW(DigestTheInputFile(test.State), ProgramEnded);
        ASSERT_EQ(test.UI.Boxes.size(), 1u);
        EXPECT_EQ(test.UI.Boxes[0].Text, c.text);
        EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::Critical);
    }
}

TEST(DigestTheInputFile, AnotherSuffixIsNotReadAndHasNoConstraints) {
    TestState test;
    UseFileWith(test, "data.csv", "A,B\r\n");
    test.UI.Answer(MsgBoxResult::OK);
    // Unlike a text file without constraints, this gives a plain refusal and the program goes on.
    EXPECT_FALSE(DigestTheInputFile(test.State));
    ASSERT_EQ(test.UI.Boxes.size(), 1u);
    EXPECT_EQ(test.UI.Boxes[0].Text,
              "Sorry, it looks like your input file doesn't have any constraints in it.");
    EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::None);
}

TEST(RedimensionTheArrays, BoundsOfALegacyFile) {
    TestState test;
    UseFileWith(test, "old.in",
                "Constraint:  Onset, Constraint:  NoCoda\r\n"
                "a priori ranking: 1, 2\r\n"
                "Input:  pa\r\nWinner:  pa\r\nRival:  a\r\nRival:  pat\r\n"
                "Input:  ta\r\nWinner:  ta\r\nRival:  a\r\n");
    ASSERT_TRUE(RedimensionTheArrays(test.State));
    // Both constraints stand on one line, separated by a comma, and each counts.
    EXPECT_EQ(test.State.Data.MaximumNumberOfConstraints, 2);
    // Two inputs plus two constraints, as in the tab-delimited case.
    EXPECT_EQ(test.State.Data.MaximumNumberOfForms, 2 + 2);
    // The first input has the most rivals, 2. The winner has a line of its own here and is not
    // among them, so 3 is added where the tab-delimited count of candidates gets 2.
    EXPECT_EQ(test.State.Data.MaximumNumberOfRivals, 2 + 3);
    // One more than the 100000 of the tab-delimited file; this file holds one a priori ranking
    // line.
    EXPECT_EQ(test.State.Data.MaximumNumberOfAPrioriRankingPairs, 100001);
}

TEST(DigestTheInputFile, ASecondReadHoldsNothingOfTheFirst) {
    TestState test;
    UseFileWith(test, "big.txt", Join(TwoInputsOfThreeAndFive(true)));
    ASSERT_TRUE(DigestTheInputFile(test.State));
    UseFileWith(test, "small.txt", CrLfLines({"\t\t\tOnly", "/x/\tx\t1"}));
    ASSERT_TRUE(DigestTheInputFile(test.State));
    const DataSet& d = test.State.Data;
    EXPECT_EQ(d.NumberOfConstraints, 1);
    EXPECT_EQ(d.NumberOfForms, 1);
    // The first file had four constraints; the axis must shrink to 1, not keep its old size.
    EXPECT_EQ(d.RivalViolations.UBound(3), 1);
    // Walks every slot, from the unused 0 up to the bound, since text left from the larger file
    // could sit past the one form in use.
    for (long f = 0; f <= d.InputForm.UBound(); ++f)
        if (f != 1) {
            EXPECT_EQ(d.InputForm(f), "");
        }
    EXPECT_EQ(d.ConstraintName(1), "Only");
}

// A data set whose candidates of form 1 have the given frequencies; candidate j violates
// constraint 1 j times, so the order of the losers is visible.
DataSet CandidatesWithFrequencies(const std::vector<double>& frequencies) {
    DataSet d;
    long n = static_cast<long>(frequencies.size());
    d.NumberOfForms = 1;
    d.NumberOfConstraints = 2;
    // The winner's arrays are only given room; DeduceWinnersFromFrequencies must fill them.
    d.Winner.ReDim(1);
    d.WinnerFrequency.ReDim(1);
    d.WinnerViolations.ReDim(1, 2);
    d.NumberOfRivals.ReDim(1);
    d.Rival.ReDim(1, n + 2);
    d.RivalFrequency.ReDim(1, n + 2);
    d.RivalViolations.ReDim(1, n + 2, 2);
    // All candidates start out as rivals. Choosing a winner takes one out, so four candidates must
    // end as three rivals.
    d.NumberOfRivals(1) = n;
    for (long j = 1; j <= n; ++j) {
        d.Rival(1, j) = "c" + std::to_string(j);
        d.RivalFrequency(1, j) = frequencies[j - 1];
        // The number of violations marks the candidate, so a name moved without its violations
        // would show up in the checks.
        d.RivalViolations(1, j, 1) = j;
    }
    return d;
}

// Without the learner the first candidate with the highest frequency wins: 0, 3, 5, 5 gives
// candidate 3. With it the first candidate wins whatever its frequency, so the same numbers give
// candidate 1.
TEST(DeduceWinnersFromFrequencies, TableOfCases) {
    struct Case {
        std::vector<double> frequencies;
        bool learner;
        int winner;
        // The losers keep their file order, with the gap closed: taking out candidate 3 of 4
        // leaves 1, 2, 4.
        std::vector<int> losers;
        // In these cases a tie means that another candidate has the winner's own frequency, so
        // three zeros tie, and 0, 3, 5, 5 ties only without the learner. More than one winner
        // means that several candidates have a frequency above zero, whichever one was chosen.
        bool tie, moreThanOneWinner;
    } cases[] = {
        {{5, 5}, false, 1, {2}, true, true},
        {{0, 0, 0}, false, 1, {2, 3}, true, false},
        {{0}, false, 1, {}, false, false},
        {{0, 3, 5, 5}, false, 3, {1, 2, 4}, true, true},
        {{0, 3, 5, 5}, true, 1, {2, 3, 4}, false, true},
        {{-2, -3}, false, 1, {2}, false, false},
        {{3, 7, 2}, false, 2, {1, 3}, false, true},
        {{5, 5}, true, 1, {2}, true, true},
        {{1, 0, 0}, false, 1, {2, 3}, false, false},
    };
    for (const Case& c : cases) {
        DataSet d = CandidatesWithFrequencies(c.frequencies);
        d.MoreThanOneWinner = d.TieForHighestFrequency = true;  // both are reset first
        DeduceWinnersFromFrequencies(d, c.learner);
        std::string label = ::testing::PrintToString(c.frequencies) + (c.learner ? " learner" : " strict");
        EXPECT_EQ(d.Winner(1), "c" + std::to_string(c.winner)) << label;
        EXPECT_EQ(d.WinnerFrequency(1), c.frequencies[c.winner - 1]) << label;
        EXPECT_EQ(d.WinnerViolations(1, 1), c.winner) << label;
        // Stops the test here if the count is wrong, because the loop below reads one rival for
        // each expected loser.
        ASSERT_EQ(d.NumberOfRivals(1), static_cast<long>(c.losers.size())) << label;
        for (size_t i = 0; i < c.losers.size(); ++i) {
            // The expected list counts from 0 and the rivals from 1.
            long r = static_cast<long>(i) + 1;
            EXPECT_EQ(d.Rival(1, r), "c" + std::to_string(c.losers[i])) << label;
            EXPECT_EQ(d.RivalFrequency(1, r), c.frequencies[c.losers[i] - 1]) << label;
            EXPECT_EQ(d.RivalViolations(1, r, 1), c.losers[i]) << label;
        }
        EXPECT_EQ(d.TieForHighestFrequency, c.tie) << label;
        EXPECT_EQ(d.MoreThanOneWinner, c.moreThanOneWinner) << label;
    }
}

TEST(DeduceWinnersFromFrequencies, FollowsTheAlgorithmSelectedWhenTheFileIsRead) {
    for (bool gla : {false, true}) {
        TestState test;
        // The two options are set as opposites, so exactly one algorithm is selected when the file
        // is read.
        test.State.Options.optGLA = gla;
        test.State.Options.optConstraintDemotion = !gla;
        UseFileWith(test, "a.txt", CrLfLines({"\t\t\tA", "/x/\ta\t0", "\tb\t3", "\tc\t5", "\td\t5"}));
        ASSERT_TRUE(DigestTheInputFile(test.State));
        // With optGLA the first candidate a is taken in spite of its 0; otherwise c, the earlier
        // of the two with 5.
        EXPECT_EQ(test.State.Data.Winner(1), gla ? "a" : "c");
        EXPECT_EQ(test.State.Data.TieForHighestFrequency, !gla);
        EXPECT_TRUE(test.State.Data.MoreThanOneWinner);
    }
}

TEST(SaveInputFile, SavesByTheCurrentSuffix) {
    TestState test;
    UseFileWith(test, "Syllables.txt", ReadBytes(testing::Fixture("Syllables.txt")));
    // No DigestTheInputFile comes before this, so the save has to get the contents from the file
    // by itself before writing over it.
    SaveInputFile(test.State);
    EXPECT_EQ(ReadBytes(test.Folder.Path() + "Syllables.txt"),
              ReadBytes(testing::Fixture("SyllablesBackup.txt")));

    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"book.xls",
         "Sorry, this program can't save your file as an Excel file.  Please use the Tab-delimited text "
         "option, open "
         "the resulting .txt file in Excel, then save the result as an Excel Workbook."},
        {"data.csv", "Illegal file suffix type."},
    };
    for (const Case& c : cases) {
        TestState other;
        UseFileWith(other, c.name, "x");
        other.UI.Answer(MsgBoxResult::OK);
        SaveInputFile(other.State);
        ASSERT_EQ(other.UI.Boxes.size(), 1u);
        EXPECT_EQ(other.UI.Boxes[0].Text, c.text);
        EXPECT_EQ(other.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
        // A refused save must leave the user's file as it was, byte for byte.
        EXPECT_EQ(ReadBytes(other.Folder.Path() + c.name), "x");
    }
}

TEST(TinyIllustrativeFile, IsAValidInputWithATie) {
    std::string bytes = ReadBytes(std::string(KESTOV_RESOURCES) + "/TinyIllustrativeFile.txt");
    // An empty file would pass the loop below without a single check, so it is ruled out first.
    ASSERT_FALSE(bytes.empty());
    // Every line ends in CR LF.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
            // The test for i > 0 comes first, so a line feed at the very start fails the check
            // without reading before the string.
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "line end at byte " << i;
        }
    TestState test;
    UseFileWith(test, "TinyIllustrativeFile.txt", bytes);
    ASSERT_TRUE(DigestTheInputFile(test.State));
    const DataSet& d = test.State.Data;
    EXPECT_GE(d.NumberOfConstraints, 3);
    EXPECT_LE(d.NumberOfConstraints, 5);
    EXPECT_GE(d.NumberOfForms, 3);
    // Each constraint needs an abbreviation that differs from its full name, so the example shows
    // what the abbreviation row is for.
    for (long k = 1; k <= d.NumberOfConstraints; ++k) EXPECT_NE(d.ConstraintName(k), d.Abbrev(k));
    // The flag covers the whole file, so one input with a shared highest frequency is enough.
    EXPECT_TRUE(d.TieForHighestFrequency);
}

}  // namespace
}  // namespace kestov
