// The Praat export: the grammar and pair distribution files byte for byte, their names, the
// winner it writes first, and its error handling.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "data/ExportForPraat.h"
#include "data/FileReplacing.h"
#include "data/TabDelimitedTestSupport.h"
#include "platform/FileChannels.h"
#include "platform/RunTimeError.h"

namespace kestov {
namespace {

using testing::CrLfLines;
using testing::ReadBytes;
using testing::ScriptedUserInterface;
using testing::TestState;
using testing::UseFileWith;
using testing::WriteBytes;

// Three constraints; the first input has four candidates with frequencies 0, 0.5, 3 and 2.5, the
// second a single candidate.
const std::string kSmall = CrLfLines({
    "\t\t\t*Coda\tMax-IO\tDep-IO",
    "\t\t\t*C\tM\tD",
    "/pat/\tpat\t\t1",
    "\tpa\t.5\t\t1",
    "\tpata\t3\t\t1\t1",
    "\tta\t2.5\t1\t\t2",
    "/ta/\tta\t1",
});

// What kSmall gives under the default options. "pata" leads its tableau because its frequency of 3
// is the highest, and the other candidates follow in the order of the input file. The number after
// each input is its count of candidates, and the numbers after a candidate are its violations in
// constraint order, with a blank cell written as 0.
const std::string kGrammar = CrLfLines({
    "File type = \"ooTextFile\"",
    "Object class = \"OTGrammar 2\"",
    "",
    "<OptimalityTheory>",
    "0 ! leak",
    "3 constraints",
    "constraint [1]: \"*Coda\" 0.0 0.0 1 ! *Coda",
    "constraint [2]: \"Max-IO\" 0.0 0.0 1 ! Max-IO",
    "constraint [3]: \"Dep-IO\" 0.0 0.0 1 ! Dep-IO",
    "",
    "0 fixed rankings",
    "",
    "2 tableaus",
    "input [1]: \"/pat/\" 4",
    "\tcandidate[1]: \"pata\" 0 1 1",
    "\tcandidate[2]: \"pat\" 1 0 0",
    "\tcandidate[3]: \"pa\" 0 1 0",
    "\tcandidate[4]: \"ta\" 1 0 2",
    "input [2]: \"/ta/\" 1",
    "\tcandidate[1]: \"ta\" 0 0 0",
});

// One entry of the pair distribution file. The number k starts at 1 and runs on across inputs, so
// the only candidate of "/ta/" is pair 5, not pair 1. The weight is passed as text because its
// exact spelling is part of the comparison.
std::string Pair(int k, const std::string& input, const std::string& candidate, const std::string& weight) {
    return CrLfLines({"pairs [" + std::to_string(k) + "];", "    string1 = \"" + input + "\"",
                      "    string2 = \"" + candidate + "\"", "    weight = " + weight});
}

// The size is the total over all inputs, 4 + 1 = 5. A candidate of frequency 0 still gets its
// pair, and ".5" in the input comes out as "0.5". The order within an input is that of kGrammar.
const std::string kDistribution =
    CrLfLines({"File type = \"ooTextFile\"", "Object class = \"PairDistribution\"", "", "pairs: size = 5"}) +
    Pair(1, "/pat/", "pata", "3") + Pair(2, "/pat/", "pat", "0") + Pair(3, "/pat/", "pa", "0.5") +
    Pair(4, "/pat/", "ta", "2.5") + Pair(5, "/ta/", "ta", "1");

// The message names the two files as they were written: with ".txt", or without it for a backup.
std::string DoneMessage(const TestState& test, const std::string& name, const std::string& ending) {
    return "Done!  I have created the two necessary Praat-format files, " + name + "ForPraat.OTGrammar" +
           ending + " and " + name + "ForPraat.PairDistribution" + ending + ".  They are in the folder " +
           test.Folder.Path() + "FilesFor" + name + "/.";
}

TEST(PraatExport, WritesBothFilesByteForByte) {
    TestState test;
    UseFileWith(test, "small.txt", kSmall);
    test.UI.Answer(MsgBoxResult::OK);
    SaveAsPraat(test.State);
    const std::string folder = test.Folder.Path() + "FilesForsmall/";
    EXPECT_EQ(ReadBytes(folder + "smallForPraat.OTGrammar.txt"), kGrammar);
    EXPECT_EQ(ReadBytes(folder + "smallForPraat.PairDistribution.txt"), kDistribution);
    ASSERT_EQ(test.UI.Boxes.size(), 1u);
    EXPECT_EQ(test.UI.Boxes[0].Text, DoneMessage(test, "small", ".txt"));
    EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::None);
    EXPECT_EQ(test.UI.Boxes[0].Buttons, MsgBoxButtons::OK);
    EXPECT_TRUE(test.Files.OpenNumbers().empty());
    // The ".saving" name belongs to the temporary file of a write in progress; none may remain
    // after a successful export.
    EXPECT_FALSE(FileExists(folder + "smallForPraat.OTGrammar.txt.saving"));
}

TEST(PraatExport, ALearnerWritesTheFirstListedCandidateFirstAndASecondExportOverwrites) {
    TestState test;
    UseFileWith(test, "small.txt", kSmall);
    test.UI.Answer(MsgBoxResult::OK);
    SaveAsPraat(test.State);
    // Only the options change between the two exports, so a different order in the second can come
    // from nothing else. With a learner selected, "pat" leads although its frequency is 0, and
    // "pata" with 3 falls back to its place in the input file.
    test.State.Options.optConstraintDemotion = false;
    test.State.Options.optMaximumEntropy = true;
    test.UI.Answer(MsgBoxResult::OK);
    SaveAsPraat(test.State);
    const std::string grammar = ReadBytes(test.Folder.Path() + "FilesForsmall/smallForPraat.OTGrammar.txt");
    EXPECT_NE(
        grammar.find(
            "input [1]: \"/pat/\" 4\r\n\tcandidate[1]: \"pat\" 1 0 0\r\n\tcandidate[2]: \"pa\" 0 1 0\r\n"
            "\tcandidate[3]: \"pata\" 0 1 1\r\n"),
        std::string::npos)
        << grammar;
    const std::string distribution =
        ReadBytes(test.Folder.Path() + "FilesForsmall/smallForPraat.PairDistribution.txt");
    // The pairs must follow the same new order as the tableau, so both files are checked after the
    // second export.
    EXPECT_NE(distribution.find(Pair(1, "/pat/", "pat", "0") + Pair(2, "/pat/", "pa", "0.5")),
              std::string::npos);
}

TEST(PraatExport, ABackupFileGetsNamesWithoutTxt) {
    TestState test;
    UseFileWith(test, "smallBACKUP.txt", kSmall);
    test.UI.Answer(MsgBoxResult::OK);
    SaveAsPraat(test.State);
    const std::string folder = test.Folder.Path() + "FilesForsmallBACKUP/";
    // The contents are the same as for an ordinary name; just the ".txt" ending is left out, in
    // the file names and in the message.
    EXPECT_EQ(ReadBytes(folder + "smallBACKUPForPraat.OTGrammar"), kGrammar);
    EXPECT_EQ(ReadBytes(folder + "smallBACKUPForPraat.PairDistribution"), kDistribution);
    EXPECT_FALSE(FileExists(folder + "smallBACKUPForPraat.OTGrammar.txt"));
    EXPECT_EQ(test.UI.Boxes.back().Text, DoneMessage(test, "smallBACKUP", ""));
}

TEST(PraatExport, AFailedReReadWritesNothingAndReportsNoSuccess) {
    TestState test;
    // Data of an earlier file are still in the arrays.
    UseFileWith(test, "small.txt", kSmall);
    // Fills the arrays from a good file first. If the export went on after its own reading failed,
    // it would write these data under the name of the missing file.
    ASSERT_TRUE(DigestTheInputFile(test.State));
    test.UseFile("gone.txt");
    test.UI.Answer(MsgBoxResult::OK);
    SaveAsPraat(test.State);
    ASSERT_EQ(test.UI.Boxes.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this compares the
    // opening words and leaves out the rest of the message.
    EXPECT_EQ(test.UI.Boxes[0].Text.rfind("Sorry, I can't find the file ", 0), 0u);
    EXPECT_FALSE(FileExists(test.Folder.Path() + "FilesForgone/goneForPraat.OTGrammar.txt"));
    EXPECT_FALSE(FileExists(test.Folder.Path() + "FilesForgone/goneForPraat.PairDistribution.txt"));
}

// Message boxes that run a hook once answered, so that a test can close the file a retry waits for.
class HookedUserInterface : public ScriptedUserInterface {
  public:
    MsgBoxResult MsgBox(const std::string& text, MsgBoxButtons buttons, MsgBoxIcon icon,
                        const std::string& title) override {
        // The base class records the box and takes the scripted answer first. The hook then runs
        // before the answer is returned, so whatever it closes is already closed when the caller
        // tries again.
        MsgBoxResult result = ScriptedUserInterface::MsgBox(text, buttons, icon, title);
        // Calling an empty std::function throws, so a test that sets no hook needs this check.
        if (OnBox) OnBox();
        return result;
    }
    std::function<void()> OnBox;
};

TEST(PraatExport, AFileHeldOpenIsTriedAgainAfterTheMessage) {
    TestState test;
    HookedUserInterface ui;
    // A state of its own, because the one in TestState is tied to the plain message boxes. It
    // shares test.Files, so the export works with the same file channels on which the test holds
    // the file open.
    KestovState state(Platform{ui, test.Files, test.TheClock, test.TheRandom});
    UseFileWith(test, "small.txt", kSmall);
    // UseFileWith sets the current file in test.State only, so it is copied to the state that is
    // exported.
    state.File = test.State.File;
    const std::string folder = test.Folder.Path() + "FilesForsmall/";
    std::filesystem::create_directory(folder);
    const std::string grammar = folder + "smallForPraat.OTGrammar.txt";
    WriteBytes(grammar, "older");
    const int held = test.Files.FreeFile();
    test.Files.OpenForAppend(held, grammar);
    ui.OnBox = [&] {
        // The hook also runs after the closing "Done!" box, when this channel is closed already,
        // hence the check.
        if (test.Files.IsOpen(held)) test.Files.Close(held);
    };
    // One answer for the error message and one for the "Done!" message after the second attempt.
    ui.Answer(MsgBoxResult::OK);
    ui.Answer(MsgBoxResult::OK);
    SaveAsPraat(state);
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Error.  Probably what is happening is this:  I'm trying to open the file " + grammar +
                  " for purposes of storing my results, but a file of this name is already open.  I "
                  "suggest you try to find this file, close it, then click OK.");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    // The text "older" is gone: the export replaces the whole file and does not add to it.
    EXPECT_EQ(ReadBytes(grammar), kGrammar);
    EXPECT_EQ(ui.Boxes[1].Text.rfind("Done!", 0), 0u);
}

TEST(PraatExport, AFileThatCannotBeWrittenEndsTheProgram) {
    TestState test;
    UseFileWith(test, "small.txt", kSmall);
    const std::string folder = test.Folder.Path() + "FilesForsmall/";
    // A folder with something in it takes the place of the file, so the export cannot put its file
    // there.
    std::filesystem::create_directories(folder + "smallForPraat.OTGrammar.txt/inside");
    test.UI.Answer(MsgBoxResult::OK);
    // The message comes before the program ends, so its box is recorded although the call throws.
    EXPECT_THROW(SaveAsPraat(test.State), ProgramEnded);
    ASSERT_EQ(test.UI.Boxes.size(), 1u);
    EXPECT_EQ(test.UI.Boxes[0].Text,
              "Error.  I conjecture that smallForPraat.OTGrammar.txt already exists in " + folder +
                  " as a Read-Only file.  Try deleting this file (or right click, Properties, "
                  "decheck Read-Only) and rerunning Kestov.");
    EXPECT_EQ(test.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_FALSE(FileExists(folder + "smallForPraat.OTGrammar.txt.saving"));
}

TEST(PraatExport, ALegacyInputFileIsExportedToo) {
    TestState test;
    UseFileWith(test, "old.in",
                CrLfLines({"Constraint:  Onset, Abbreviation:  Ons", "Input:  a, Winner:  ta, Ons, 0",
                           "Rival:  a, Frequency:  .25, Ons, 1"}));
    test.UI.Answer(MsgBoxResult::OK);
    SaveAsPraat(test.State);
    // The winner has no frequency in the older format and gets a weight of 1; the rival's ".25" is
    // written as "0.25".
    EXPECT_EQ(ReadBytes(test.Folder.Path() + "FilesForold/oldForPraat.PairDistribution.txt"),
              CrLfLines({"File type = \"ooTextFile\"", "Object class = \"PairDistribution\"", "",
                         "pairs: size = 2"}) +
                  Pair(1, "a", "ta", "1") + Pair(2, "a", "a", "0.25"));
}

TEST(PraatExport, ADoubleQuoteInsideATextIsDoubled) {
    TestState test;
    UseFileWith(test, "stress.txt", CrLfLines({"\t\t\tStress\"L", "\t\t\tS", "/\"pata/\t\"pa.ta\t1\t1"}));
    test.UI.Answer(MsgBoxResult::OK);
    SaveAsPraat(test.State);
    const std::string folder = test.Folder.Path() + "FilesForstress/";
    const std::string grammar = ReadBytes(folder + "stressForPraat.OTGrammar.txt");
    // Doubling applies only between quotes: the name after the exclamation mark keeps its single
    // one. In the candidate below, the first of three quotes opens the text and the other two
    // stand for the one inside it.
    EXPECT_NE(grammar.find("constraint [1]: \"Stress\"\"L\" 0.0 0.0 1 ! Stress\"L\r\n"), std::string::npos)
        << grammar;
    EXPECT_NE(grammar.find("input [1]: \"/\"\"pata/\" 1\r\n\tcandidate[1]: \"\"\"pa.ta\" 1\r\n"),
              std::string::npos);
    EXPECT_NE(ReadBytes(folder + "stressForPraat.PairDistribution.txt")
                  .find(Pair(1, "/\"\"pata/", "\"\"pa.ta", "1")),
              std::string::npos);
}

TEST(WriteFileReplacing, AWriterThatGivesUpLeavesTheOlderFile) {
    TestState test;
    const std::string target = test.Folder.Path() + "out.txt";
    WriteBytes(target, "older");
    // A writer that returns false makes the whole call return false. The half-written line went to
    // the channel it was given, never into the target.
    EXPECT_FALSE(WriteFileReplacing(test.Files, target, [&](int number) {
        test.Files.PrintLine(number, "half");
        return false;
    }));
    EXPECT_EQ(ReadBytes(target), "older");
    EXPECT_THROW(WriteFileReplacing(test.Files, target,
                                    [&](int number) -> bool {
                                        test.Files.PrintLine(number, "half");
                                        // An error thrown by the writer must reach the caller, but
                                        // only after the channel is closed and the temporary file
                                        // removed, as the checks below show.
                                        throw RunTimeError(ErrorNumber::DeviceError, "");
                                    }),
                 RunTimeError);
    EXPECT_EQ(ReadBytes(target), "older");
    EXPECT_FALSE(FileExists(target + ".saving"));
    EXPECT_TRUE(test.Files.OpenNumbers().empty());
}

}  // namespace
}  // namespace kestov
