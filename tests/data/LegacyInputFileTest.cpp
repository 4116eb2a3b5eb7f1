// The legacy line-labelled input file: its reader (data, a priori rankings, messages, fatal
// errors) and its writer (bytes, reading back, refusals, safe replacement).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/DataSetSizing.h"
#include "data/LegacyInputFile.h"
#include "data/ReadInputFile.h"
#include "data/TabDelimitedTestSupport.h"
#include "platform/FileChannels.h"
#include "platform/RunTimeError.h"

namespace kestov {
namespace {

using testing::CrLfLines;
using testing::ExpectSameData;
using testing::ReadBytes;
using testing::TestState;
using testing::UseFileWith;
using testing::WriteBytes;

// Tests the reader and the writer of the legacy layout on small files in a folder of their own. A
// test writes or copies its input, queues an answer for the box it expects, runs a read or a save,
// and compares the data set, the box and the bytes on disk. DigestTraditionalFile is the reader
// alone and needs arrays sized beforehand, by RedimensionTheArrays or SizeArrays.
// DigestTheInputFile is the whole read, which also chooses the winners and writes the backup. The
// writer's tests let the whole read fill the data set that is saved.
std::string LegacyFixture(const std::string& name) {
    return std::string(KESTOV_FIXTURES) + "/legacy/" + name;
}

// Shown by the whole read when a number is bad or the candidates outgrow the arrays, though the
// file exists. The reader alone has another text for a file that is missing.
const std::string kCannotRead =
    "I can't find this input file.  Please look for it using the Work With Different File button.";

// Room for every small file of these tests, as the pre-scan would make it.
void SizeArrays(DataSet& d, long size = 10) {
    // Tests that call the reader alone pass over the pre-scan, so they must call this first.
    d.MaximumNumberOfForms = d.MaximumNumberOfRivals = d.MaximumNumberOfConstraints = size;
    DimensionDataSetArrays(d, size, size, size);
    d.APrioriRankingsTable.ReDim(size, size);
    // ReDim takes upper bounds: the second index runs over 0 and 1, the two constraint numbers of
    // a pair.
    d.APrioriRankingPair.ReDim(size, 1);
}

// Lists the true cells row by row as "row>column", so expected lists must be in that order. Row
// and column 0 are included although constraints count from 1, so that a stray mark there is seen
// too.
std::vector<std::string> TrueCells(const DataSet& d) {
    std::vector<std::string> cells;
    for (long i = 0; i <= d.APrioriRankingsTable.UBound(1); ++i)
        for (long j = 0; j <= d.APrioriRankingsTable.UBound(2); ++j)
            if (d.APrioriRankingsTable(i, j)) cells.push_back(std::to_string(i) + ">" + std::to_string(j));
    return cells;
}

// Works on a copy, because the read writes a backup and a save replaces the input file; the
// fixture must stay as it is.
void UseFixtureCopy(TestState& test, const std::string& name) {
    UseFileWith(test, name, ReadBytes(LegacyFixture(name)));
}

TEST(LegacyReader, ReadsConstraintsCandidatesFrequenciesAndAPrioriRankings) {
    TestState test;
    UseFixtureCopy(test, "Small.in");
    // Sizes the arrays that the next call fills. The reader alone leaves the winner among the
    // rivals, which the counts below rely on.
    ASSERT_TRUE(RedimensionTheArrays(test.State));
    ASSERT_TRUE(DigestTraditionalFile(test.State));
    EXPECT_TRUE(test.State.File.InputFileDigested);
    EXPECT_TRUE(test.UI.Boxes.empty());
    EXPECT_TRUE(test.Files.OpenNumbers().empty());

    const DataSet& d = test.State.Data;
    EXPECT_EQ(d.UserName, "Bruce");
    ASSERT_EQ(d.NumberOfConstraints, 3);
    EXPECT_EQ(d.ConstraintName(1), "*Coda");
    EXPECT_EQ(d.Abbrev(1), "*Cod");
    EXPECT_EQ(d.ConstraintName(3), "Dep-IO");
    EXPECT_EQ(d.Abbrev(3), "Dep");

    // The pair on three lines and the pair after commas both count.
    ASSERT_EQ(d.NumberOfAPrioriRankingPairs, 2);
    // Pairs count from 1 and their two members from 0. The members are the row and the column
    // marked in the table, so the pair 2, 1 gives the cell "2>1".
    EXPECT_EQ(d.APrioriRankingPair(1, 0), 2);
    EXPECT_EQ(d.APrioriRankingPair(1, 1), 1);
    EXPECT_EQ(d.APrioriRankingPair(2, 0), 3);
    EXPECT_EQ(d.APrioriRankingPair(2, 1), 2);
    EXPECT_EQ(TrueCells(d), (std::vector<std::string>{"2>1", "3>2"}));

    ASSERT_EQ(d.NumberOfForms, 2);
    EXPECT_EQ(d.InputForm(1), "pat");
    // Every candidate, winner first, with the free variant passed over.
    ASSERT_EQ(d.NumberOfRivals(1), 3);
    // Entry 0 is a filler, so that the index is the candidate's number. The violations have such a
    // filler row too, but their columns count from 0, hence k - 1.
    const char* candidates[] = {"", "pa", "pat", "pata"};
    const double frequencies[] = {0, 3, 0, 0.5};
    const long violations[][3] = {{}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    for (long c = 1; c <= 3; ++c) {
        EXPECT_EQ(d.Rival(1, c), candidates[c]);
        // Exact comparison is sound here, as 0, 3 and 0.5 have exact binary forms.
        EXPECT_EQ(d.RivalFrequency(1, c), frequencies[c]) << c;
        for (long k = 1; k <= 3; ++k)
            EXPECT_EQ(d.RivalViolations(1, c, k), violations[c][k - 1]) << c << " " << k;
    }
    // The winner's violations are stored twice at this stage: here and as those of candidate 1.
    for (long k = 1; k <= 3; ++k) EXPECT_EQ(d.WinnerViolations(1, k), violations[1][k - 1]);
    // Without a frequency line the winner has 1.
    EXPECT_EQ(d.InputForm(2), "ta");
    // The single candidate is still counted as a rival; after the whole read this input has none.
    ASSERT_EQ(d.NumberOfRivals(2), 1);
    EXPECT_EQ(d.Rival(2, 1), "ta");
    EXPECT_EQ(d.RivalFrequency(2, 1), 1);
}

// Reads the fixture of the test above, now with the winner's choice. Of the frequencies 3, 0 and
// 0.5 the first is the highest, so "pa" leaves the rivals, their count drops from 3 to 2, and
// "pat" and "pata" move up to places 1 and 2.
TEST(LegacyReader, TheWholeReadChoosesWinnersAndWritesTheBackup) {
    TestState test;
    UseFixtureCopy(test, "Small.in");
    ASSERT_TRUE(DigestTheInputFile(test.State));
    const DataSet& d = test.State.Data;
    EXPECT_EQ(d.Winner(1), "pa");
    EXPECT_EQ(d.WinnerFrequency(1), 3);
    ASSERT_EQ(d.NumberOfRivals(1), 2);
    EXPECT_EQ(d.Rival(1, 1), "pat");
    EXPECT_EQ(d.Rival(1, 2), "pata");
    // Input 1 has two candidates with a frequency above 0: 3 and 0.5.
    EXPECT_TRUE(d.MoreThanOneWinner);
    EXPECT_EQ(d.Winner(2), "ta");
    EXPECT_EQ(d.NumberOfRivals(2), 0);
    EXPECT_TRUE(FileExists(test.State.File.OutputFolder + "SmallBackup.txt"));
}

TEST(LegacyReader, AMissingFileFailsTheRead) {
    TestState test;
    test.UseFile("gone.in");
    // Set beforehand, so that finding it false afterwards shows that the failed read cleared it.
    test.State.File.InputFileDigested = true;
    SizeArrays(test.State.Data);
    test.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(DigestTraditionalFile(test.State));
    EXPECT_FALSE(test.State.File.InputFileDigested);
    ASSERT_EQ(test.UI.Boxes.size(), 1u);
    EXPECT_EQ(test.UI.Boxes[0].Text,
              "Sorry, I can't find the file " + test.Folder.Path() + "gone.in.  Click OK to continue.");
    EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
}

const std::string kHead = "Constraint:  Onset\r\n  Abbreviation:  Ons\r\n";  // lines 1 and 2

TEST(LegacyReader, LayoutErrorsEndTheProgramAtOnceWithTheirMessages) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"constraint label with one blank", "User name:  B\r\nconstraint: Onset\r\n",
         "I couldn't understand line number  2 in your file: constraint: OnsetPlease check your input file "
         "for "
         "correct format."},
        {"end of file after a constraint", "Constraint:  Onset\r\n",
         "There's a problem at line  2of your inputfile.   I need a line that begins Abbreviation: followed "
         "by two "
         "spaces.but I reached the end of the file before finding it. Please fix your input file and try "
         "again."},
        {"no abbreviation, after an empty line", "Constraint:  Onset\r\n\r\nAbbrev:  O\r\n",
         "There's a problem at line  3of your input file.I need a line that begins: Abbreviation: followed "
         "by two "
         "spaces.But instead I got:  Abbrev:  O  Please fix your input file and try again."},
        {"no winner", kHead + "Input:  pa\r\n  Rival:  pa\r\n    Ons, 0\r\n",
         "At line  4I need a line that begins Winner: followed by two spaces.  Please fix input file and try "
         "again."},
        {"end of file after the winner", kHead + "Input:  pa\r\n  Winner:  pa\r\n",
         "There is a problem with your input file:  the program reached the end of the file, without getting "
         "the "
         "full information for a particular form.  Check the file and fix."},
        {"end of file after the input", kHead + "Input:  pa\r\n",
         "There is a problem with your input file:  the program reached the end of the file, without getting "
         "the "
         "full information for a particular form.  Check the file and fix."},
        {"winner's line with the full name", kHead + "Input:  pa\r\n  Winner:  pa\r\n    Onset, 0\r\n",
         "I'm stuck at or near line  5of the file. I'm looking for the abbreviated constraint label Ons, but "
         "I got "
         "Onset instead.  Please fix your file then restart."},
        {"a frequency line is a line",
         kHead + "Input:  pa\r\n  Winner:  pa\r\n    Frequency:  2\r\n    X, 0\r\n",
         "I'm stuck at or near line  6of the file. I'm looking for the abbreviated constraint label Ons, but "
         "I got X "
         "instead.  Please fix your file then restart."},
        {"rival's abbreviation in another letter case",
         kHead + "Input:  pa\r\n  Winner:  pa\r\n    Ons, 0\r\n  Rival:  a\r\n    ons, 1\r\n",
         "I'm stuck at or near line  7of the file.  I'm looking for the short constraint label Ons, but I "
         "got ons "
         "instead.  Please fix your file and restart."},
        {"a constraint after the first input; empty lines there are not counted",
         kHead + "Input:  pa\r\n  Winner:  pa\r\n    Ons, 0\r\n\r\n\r\nConstraint:  NoCoda\r\n",
         "At line  6I need line that begins   Rival:    followed by two spaces.  Please fix input file and "
         "try "
         "again."},
        {"a frequency after the last violation line",
         kHead + "Input:  pa\r\n  Winner:  pa\r\n    Ons, 0\r\n    Frequency:  2\r\n",
         "At line  6I need line that begins   Rival:    followed by two spaces.  Please fix input file and "
         "try "
         "again."},
    };
    for (const Case& c : cases) {
        TestState test;
        UseFileWith(test, "bad.in", c.bytes);
        SizeArrays(test.State.Data);
        test.UI.Answer(MsgBoxResult::OK);
        // ProgramEnded stands for the end of the program, and the test state outlives it, so the
        // box and the events can still be examined.
        EXPECT_THROW(DigestTraditionalFile(test.State), ProgramEnded) << c.what;
        ASSERT_EQ(test.UI.Boxes.size(), 1u) << c.what;
        EXPECT_EQ(test.UI.Boxes[0].Text, c.message) << c.what;
        EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::Critical) << c.what;
        EXPECT_EQ(test.UI.Boxes[0].Buttons, MsgBoxButtons::OK) << c.what;
        // At once: not through the exit command, which would save the settings.
        EXPECT_EQ(test.UI.Events, std::vector<std::string>{"EndProgram"}) << c.what;
        EXPECT_TRUE(test.Files.OpenNumbers().empty()) << c.what;
    }
}

// A wrong label ends the program, but a wrong number only makes the whole read return false with
// one box. kHead has a single constraint, so the 2 in "1, 2" is already beyond the constraints, as
// 0 is below them.
TEST(LegacyReader, BadNumbersFailTheReadWithoutEndingTheProgram) {
    const std::string form = "Input:  pa\r\n  Winner:  pa\r\n";
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a count that is no number", kHead + form + "    Ons, many\r\n"},
        {"an empty count", kHead + form + "    Ons,\r\n"},
        {"a count beyond a Long", kHead + form + "    Ons, 99999999999\r\n"},
        {"a frequency that is no number", kHead + form + "    Frequency:  lots\r\n    Ons, 0\r\n"},
        {"the end of the file inside a violation line", kHead + form + "    Ons"},
        {"a priori number beyond the constraints",
         kHead + "a priori ranking:, 1, 2\r\n" + form + "    Ons, 0\r\n"},
        {"a priori number 0", kHead + "a priori ranking:, 0, 1\r\n" + form + "    Ons, 0\r\n"},
        {"a priori number that is no number",
         kHead + "a priori ranking:, one, 1\r\n" + form + "    Ons, 0\r\n"},
    };
    for (const Case& c : cases) {
        TestState test;
        UseFileWith(test, "bad.in", c.bytes);
        test.UI.Answer(MsgBoxResult::OK);
        EXPECT_FALSE(DigestTheInputFile(test.State)) << c.what;
        ASSERT_EQ(test.UI.Boxes.size(), 1u) << c.what;
        EXPECT_EQ(test.UI.Boxes[0].Text, kCannotRead) << c.what;
        EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::Critical) << c.what;
        EXPECT_FALSE(test.State.File.InputFileDigested) << c.what;
        EXPECT_TRUE(test.Files.OpenNumbers().empty()) << c.what;
        // A failed read must not leave a backup made from half-read data.
        EXPECT_FALSE(FileExists(test.State.File.OutputFolder + "badBackup.txt")) << c.what;
    }
}

// An abbreviation that looks like an input label makes the pre-scan count inputs where the reader
// reads violation lines, so one input holds more candidates than the arrays were sized for.
TEST(LegacyReader, MoreCandidatesThanThePreScanFoundFailTheRead) {
    // The abbreviation is "Input:  z", so every violation line starts like an input. Seven lines
    // begin with that label, yet the reader sees one input with six candidates: "a" here and "b"
    // to "f" from the loop.
    std::string bytes =
        "Constraint:  C\r\nAbbreviation:  Input:  z\r\nInput:  a\r\nWinner:  a\r\nInput:  z, 0\r\n";
    for (const char* rival : {"b", "c", "d", "e", "f"})
        bytes += std::string("Rival:  ") + rival + "\r\nInput:  z, 1\r\n";
    TestState test;
    UseFileWith(test, "odd.in", bytes);
    test.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(DigestTheInputFile(test.State));
    ASSERT_EQ(test.UI.Boxes.size(), 1u);
    EXPECT_EQ(test.UI.Boxes[0].Text, kCannotRead);
    // Even after the failure the count must stay inside the array, or a loop up to it would run
    // past the end.
    EXPECT_LE(test.State.Data.NumberOfRivals(1), test.State.Data.Rival.UBound(2));
}

// Commas part the items here, so one line holds both constraints and another a whole input. The
// single pair 1, 2 may mark only the cell "1>2", and the winner's second violation comes from "B,
// 1".
TEST(LegacyReader, RankingsOfEarlierPairsAreMarkedAgainAndOthersStayFalse) {
    TestState test;
    UseFileWith(test, "ap.in",
                "Constraint:  A, Abbreviation:  A, Constraint:  B, Abbreviation:  B\r\n"
                "a priori ranking:, 1, 2\r\nInput:  i, Winner:  o, A, 0, B, 1\r\n");
    ASSERT_TRUE(DigestTheInputFile(test.State));
    EXPECT_EQ(TrueCells(test.State.Data), std::vector<std::string>{"1>2"});
    EXPECT_EQ(test.State.Data.WinnerViolations(1, 2), 1);
}

// The layout of the writer, with abbreviations of 3, 10 and 8 characters and a negative count.
const std::string kWritten = CrLfLines({
    "User name:  Bruce",
    "Constraint:  NoCoda",
    "  Abbreviation:  NoC",
    "Constraint:  Max-IO",
    "  Abbreviation:  MaxIOLong1",
    "Constraint:  Dep-IO",
    "  Abbreviation:  Dep-IO-8",
    "a priori ranking:",
    "   1 ",
    "   2 ",
    "Input:  pat",
    "  Winner:  pa",
    "    NoC,      0 ",
    "    MaxIOLong1, 1 ",
    "    Dep-IO-8, 0 ",
    "  Rival:  pat",
    "    NoC,      1 ",
    "    MaxIOLong1, 0 ",
    "    Dep-IO-8, 0 ",
    "  Rival:  pata",
    "    NoC,      0 ",
    "    MaxIOLong1, 0 ",
    "    Dep-IO-8,-1 ",
    "Input:  ta",
    "  Winner:  ta",
    "    NoC,      0 ",
    "    MaxIOLong1, 0 ",
    "    Dep-IO-8, 0 ",
});

// The same data set in another spelling of the layout: commas instead of line ends, the winner
// listed after a rival that has frequency 0.
const std::string kCompactSource = CrLfLines({
    "User name:  Bruce",
    "Constraint:  NoCoda, Abbreviation:  NoC",
    "Constraint:  Max-IO, Abbreviation:  MaxIOLong1",
    "Constraint:  Dep-IO, Abbreviation:  Dep-IO-8",
    "a priori ranking:, 1, 2",
    "Input:  pat, Winner:  pat, Frequency:  0, NoC, 1, MaxIOLong1, 0, Dep-IO-8, 0",
    "Rival:  pa, Frequency:  1, NoC, 0, MaxIOLong1, 1, Dep-IO-8, 0",
    "Rival:  pata, NoC, 0, MaxIOLong1, 0, Dep-IO-8, -1",
    "Input:  ta, Winner:  ta, NoC, 0, MaxIOLong1, 0, Dep-IO-8, 0",
});

// The label and its comma are filled up to 9 characters, then comes the number with a place for
// its sign and a blank after it. "NoC," gets five blanks before " 0 ". "Dep-IO-8," has 9 already,
// so -1 follows the comma directly. "MaxIOLong1," has 11 and gets no filling.
TEST(LegacyWriter, WritesTheLayoutByteForByteOverTheInputFile) {
    TestState test;
    UseFileWith(test, "data.in", kCompactSource);
    ASSERT_TRUE(DigestTheInputFile(test.State));
    // "pa" wins on its frequency and is written first; every frequency is then the reader's own.
    ASSERT_TRUE(SaveAsLegacyInFile(test.State));
    EXPECT_EQ(ReadBytes(test.Folder.Path() + "data.in"), kWritten);
    EXPECT_TRUE(test.UI.Boxes.empty());
    // The new file is built under this name first, and it must be gone once it has replaced the
    // target.
    EXPECT_FALSE(FileExists(test.Folder.Path() + "data.in.saving"));
    EXPECT_TRUE(FolderExists(test.Folder.Path() + "FilesFordata"));
}

// Runs once with each of the two options set, so that the data set survives a save and a second
// read under both.
TEST(LegacyWriter, WritingAndReadingBackGivesTheSameDataSet) {
    for (bool learner : {false, true}) {
        TestState test;
        test.State.Options.optConstraintDemotion = !learner;
        test.State.Options.optGLA = learner;
        UseFixtureCopy(test, "Small.in");
        ASSERT_TRUE(DigestTheInputFile(test.State));
        // A copy, since the second read overwrites the data set in the state.
        const DataSet before = test.State.Data;
        ASSERT_TRUE(SaveAsLegacyInFile(test.State));
        // Marks the file as unread, so that the comparison is with what was just written and not
        // with data still in memory.
        test.State.File.InputFileDigested = false;
        ASSERT_TRUE(DigestTheInputFile(test.State)) << learner;
        const DataSet& after = test.State.Data;
        ExpectSameData(before, after);
        EXPECT_EQ(after.UserName, "Bruce");
        ASSERT_EQ(after.NumberOfAPrioriRankingPairs, 2);
        EXPECT_EQ(TrueCells(after), (std::vector<std::string>{"2>1", "3>2"}));
        // The frequencies the reader would not give by itself are kept on lines of their own.
        EXPECT_NE(ReadBytes(test.Folder.Path() + "Small.in").find("    Frequency:  .5\r\n"),
                  std::string::npos);
    }
}

TEST(LegacyWriter, ADataSetFromATabDelimitedFileGoesBesideIt) {
    TestState test;
    UseFileWith(
        test, "tab.txt",
        CrLfLines({"\t\t\tNoCoda\tMax", "\t\t\tNC\tM", "/pat/\tpa\t2\t\t1", "\tpat\t1\t1", "/ta/\tta\t1"}));
    ASSERT_TRUE(DigestTheInputFile(test.State));
    // With the flag unset the save would read the input file first; set, it writes the data set in
    // memory.
    test.State.File.InputFileDigested = true;
    const DataSet before = test.State.Data;
    ASSERT_TRUE(SaveAsLegacyInFile(test.State));
    // No legacy file has been read: the user name is empty.
    EXPECT_EQ(ReadBytes(test.Folder.Path() + "tab.in").substr(0, 14), "User name:  \r\n");
    // Turns from the tab-delimited source to the file just written, so that the next read uses the
    // legacy reader.
    test.UseFile("tab.in");
    ASSERT_TRUE(DigestTheInputFile(test.State));
    ExpectSameData(before, test.State.Data);
}

// A comma would split a name in two, a blank before an abbreviation or an empty candidate has no
// place after a label, and "FrequencyF" begins like a frequency line. The box must quote the
// offending text. The candidate made of one blank is quoted as empty.
TEST(LegacyWriter, DataTheLayoutCannotHoldAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string named;
    } cases[] = {
        {"comma in a constraint name",
         {"\t\t\tMax(C,V)", "\t\t\tM", "/a/\ta\t1"},
         "the constraint name \"Max(C,V)\""},
        {"comma in a candidate", {"\t\t\tA", "\t\t\tA", "/a/\ta\t1", "\t[b,c]"}, "the candidate \"[b,c]\""},
        {"empty candidate", {"\t\t\tA", "\t\t\tA", "/a/\ta\t1", "\t \t"}, "the candidate \"\""},
        {"abbreviation with a blank before it",
         {"\t\t\tA", "\t\t\t a", "/a/\ta\t1"},
         "the abbreviation \" a\""},
        {"abbreviation taken for a frequency",
         {"\t\t\tF", "\t\t\tFrequencyF", "/a/\ta\t1"},
         "the abbreviation \"FrequencyF\""},
    };
    for (const Case& c : cases) {
        TestState test;
        std::string lines;
        for (const std::string& line : c.lines) lines += line + "\r\n";
        UseFileWith(test, "x.txt", lines);
        // An older file at the place of the output shows by its unchanged bytes that the refusal
        // came before any writing.
        WriteBytes(test.Folder.Path() + "x.in", "older file");
        ASSERT_TRUE(DigestTheInputFile(test.State)) << c.what;
        test.State.File.InputFileDigested = true;
        test.UI.Answer(MsgBoxResult::OK);
        EXPECT_FALSE(SaveAsLegacyInFile(test.State)) << c.what;
        ASSERT_EQ(test.UI.Boxes.size(), 1u) << c.what;
        EXPECT_NE(test.UI.Boxes[0].Text.find(c.named), std::string::npos) << test.UI.Boxes[0].Text;
        EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
        EXPECT_EQ(ReadBytes(test.Folder.Path() + "x.in"), "older file") << c.what;
    }
}

TEST(LegacyWriter, AFileNotYetReadIsReadBeforeItIsWritten) {
    TestState test;
    UseFileWith(test, "data.in", kCompactSource);
    // The arrays still hold another file's data, or none: they must not replace the input file.
    ASSERT_FALSE(test.State.File.InputFileDigested);
    ASSERT_TRUE(SaveAsLegacyInFile(test.State));
    EXPECT_TRUE(test.State.File.InputFileDigested);
    EXPECT_EQ(ReadBytes(test.Folder.Path() + "data.in"), kWritten);

    // With no file to read, the save fails as well and must not create one under that name.
    TestState missing;
    missing.UseFile("gone.in");
    missing.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(SaveAsLegacyInFile(missing.State));
    EXPECT_FALSE(FileExists(missing.Folder.Path() + "gone.in"));
}

TEST(LegacyWriter, AFailedWriteLeavesTheOlderFileAndNoTemporaryFile) {
    TestState test;
    UseFileWith(test, "data.in", kCompactSource);
    ASSERT_TRUE(DigestTheInputFile(test.State));
    const std::string target = test.Folder.Path() + "data.in";

    // Held open for writing elsewhere: error 70 reaches the caller and the file is untouched.
    int held = test.Files.FreeFile();
    // Opening for append leaves the bytes as they are, so the comparison below sees only what the
    // save did.
    test.Files.OpenForAppend(held, target);
    try {
        SaveAsLegacyInFile(test.State);
        // Reached only if the save returns; a plain false would hide from the caller why it
        // failed.
        ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.Number(), ErrorNumber::PermissionDenied);
    }
    // Must be closed before the second half, or the held number would still be open in the last
    // check.
    test.Files.Close(held);
    EXPECT_EQ(ReadBytes(target), kCompactSource);

    // A folder where the file should go: the temporary file is written, cannot take its place,
    // and is removed.
    std::filesystem::remove(target);
    std::filesystem::create_directory(target);
    // The entry makes the folder non-empty, so that a plain removal of the target cannot clear the
    // way for the new file.
    std::filesystem::create_directory(target + "/keep");
    // The data set from the first read is still in memory, so the save gets as far as replacing
    // the target, although nothing readable lies there now.
    EXPECT_THROW(SaveAsLegacyInFile(test.State), RunTimeError);
    EXPECT_FALSE(std::filesystem::exists(target + ".saving"));
    EXPECT_TRUE(FolderExists(target + "/keep"));
    // Covers both failed saves: neither may leave a file number open.
    EXPECT_TRUE(test.Files.OpenNumbers().empty());
}

}  // namespace
}  // namespace kestov
