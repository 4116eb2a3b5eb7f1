// The learning schedule: four default stages from the boxes (with exact-proportion rounding), the
// custom learning schedule file of each learner, and the file the edit command writes.
#include <gtest/gtest.h>

#include <cmath>

#include "learners/gradual/GradualLearnerTestSupport.h"
#include "learners/gradual/LearningSchedule.h"
#include "platform/Launcher.h"

namespace kestov::testing::gradual {
namespace {

// Each test sets the learner's boxes or writes a schedule file, calls DetermineLearningSchedule
// and reads back the learner's stages, its boxes and the shared settings. The boxes count only
// while CustomLearningScheduleInEffect is off; once it is on, the stages come from the file.
class LearningScheduleTest : public GradualLearnerTest {
  protected:
    // The boxes are filled again on every call, so a test that loops over cases starts each one
    // from 1000 cycles and plasticities 2 and 0.002, whatever the schedule wrote into the boxes
    // before.
    GradualLearner& Learner(LearnerKind kind = LearnerKind::GLA) {
        GradualLearner& l = Make(kind, {"Max", "NoCoda"}, {Form("in", {Cand("w", 1, {0, 0})})});
        l.Controls.txtNumberOfCycles = "1000";
        l.Controls.txtUpperPlasticity = "2";
        l.Controls.txtLowerPlasticity = "0.002";
        return l;
    }
    // The first line is taken as the header and gives no stage, so a test must pass one even if
    // its text is only "h".
    void WriteSchedule(const std::vector<std::string>& lines) {
        WriteBytes(CustomLearningSchedulePath(State()), CrLf(lines));
    }
};

TEST_F(LearningScheduleTest, DefaultStagesFromTheBoxes) {
    struct Case {
        const char* Box;
        bool Exact;
        // A count of -1 marks frequencies that are not whole, 0 a data set without tokens.
        long Tokens;  // DataPresentationCount
        long Trials, Cycles;
        const char* BoxAfter;
        bool ExactAfter;
    };
    // A stage gets a quarter of the cycles, cut to a whole number: 1003 / 4 gives 250. With exact
    // proportions the trials become a multiple of the tokens and the cycles follow: for 7 tokens
    // 250 becomes 36 * 7 = 252 and the total 4 * 252 = 1008; for 300 tokens 25 becomes 300 and the
    // total 1200. With 10 tokens 250 already fits, so nothing changes.
    const Case cases[] = {
        {"1000", false, 0, 250, 1000, "1000", false},
        {"1003", false, 0, 250, 1003, "1003", false},
        {"1000", true, 10, 250, 1000, "1000", true},
        {"1000", true, 7, 252, 1008, "1008", true},
        {"100", true, 300, 300, 1200, "1200", true},
        // Frequencies that are not whole: the check mark and the label go, the trials stay unrounded.
        {"1003", true, -1, 250, 1003, "1003", false},
        // No token at all: drawn by the sampling intervals instead of dividing by zero.
        {"1000", true, 0, 250, 1000, "1000", false},
    };
    for (const Case& c : cases) {
        GradualLearner& l = Learner();
        l.Controls.txtNumberOfCycles = c.Box;
        l.Controls.mnuExactProportions = c.Exact;
        // The label starts in step with the check mark, so that the case which clears both can
        // show it.
        l.Controls.lblExact = c.Exact;
        l.DataPresentationCount = c.Tokens;
        ASSERT_TRUE(DetermineLearningSchedule(State(), l));
        EXPECT_EQ(l.NumberOfLearningStages, 4);
        for (long s = 1; s <= 4; ++s) EXPECT_EQ(l.StageTrials(s), c.Trials) << c.Box << " " << c.Tokens;
        // Without rounding to tokens the totals keep the number from the box, not the sum of the
        // stages: 1003 here, although four stages of 250 make 1000.
        EXPECT_EQ(State().Settings.NumberOfCycles, c.Cycles);
        EXPECT_EQ(l.TotalLearningCycles, c.Cycles);
        EXPECT_EQ(l.Controls.txtNumberOfCycles, c.BoxAfter);
        EXPECT_EQ(l.Controls.mnuExactProportions, c.ExactAfter);
        EXPECT_EQ(l.Controls.lblExact, c.ExactAfter);
    }
}

TEST_F(LearningScheduleTest, PlasticityFallsGeometricallyAndNoiseIsTwo) {
    GradualLearner& l = Learner();
    ASSERT_TRUE(DetermineLearningSchedule(State(), l));
    // Stages count from 1, so the entry at 0 is only a filler. From 2 down to 0.002 is a factor of
    // 1000 in three steps, so each stage has a tenth of the plasticity before it.
    const double expected[] = {0, 2, 0.2, 0.02, 0.002};
    for (long s = 1; s <= 4; ++s) {
        EXPECT_NEAR(l.StagePlastMark(s), expected[s], 1e-12);
        EXPECT_EQ(l.StagePlastFaith(s), l.StagePlastMark(s));
        EXPECT_EQ(l.StageNoiseMark(s), 2);
        EXPECT_EQ(l.StageNoiseFaith(s), 2);
    }
    EXPECT_EQ(State().Settings.InitialPlasticity, 2);
    EXPECT_EQ(State().Settings.FinalPlasticity, 0.002);
}

// The middle plasticities are cube roots; for these boxes the C library's differ in their last bits
// between processors (x86-64 and ARM64), while the schedule keeps the nearest doubles everywhere.
TEST_F(LearningScheduleTest, MiddlePlasticitiesAreTheSameBitsOnEveryProcessor) {
    // From 0.3 to 0.003 is a factor of 100, whose cube root, about 4.64, is not a round number:
    // the middle stages come to about 0.0646 and 0.0139.
    GradualLearner& l = Learner();
    l.Controls.txtUpperPlasticity = "0.3";
    l.Controls.txtLowerPlasticity = "0.003";
    ASSERT_TRUE(DetermineLearningSchedule(State(), l));
    // The comparison is exact on purpose, with hexadecimal constants that name each bit; a
    // tolerance would hide the differences this test is for.
    EXPECT_EQ(l.StagePlastMark(2), 0x1.08bca7c0d389ep-4);
    EXPECT_EQ(l.StagePlastMark(3), 0x1.c849685cde659p-7);
}

TEST_F(LearningScheduleTest, NegativePlasticityGivesRealNumbers) {
    GradualLearner& l = Learner(LearnerKind::NoisyHarmonicGrammar);
    // With the lower box at 0.002 the ratio of the two plasticities is negative, and std::pow
    // gives NaN for a negative base with a fractional exponent. Only the absence of NaN is
    // required here, not particular values.
    l.Controls.txtUpperPlasticity = "-2";
    ASSERT_TRUE(DetermineLearningSchedule(State(), l));
    for (long s = 1; s <= 4; ++s) EXPECT_FALSE(std::isnan(l.StagePlastMark(s))) << s;
}

TEST_F(LearningScheduleTest, CustomFileGivesItsStagesToBothLearners) {
    // The two plasticity columns differ in every row, so columns read in the wrong order would
    // show.
    WriteSchedule({"Trials\tPlastMark\tPlastFaith\tNoiseMark\tNoiseFaith", "1000\t1\t0.5\t2\t2",
                   "500\t0.1\t0.05\t2\t3"});
    for (LearnerKind kind : {LearnerKind::GLA, LearnerKind::NoisyHarmonicGrammar}) {
        GradualLearner& l = Learner(kind);
        l.CustomLearningScheduleInEffect = true;
        // Two runs in a row run exactly the file's stages.
        for (int run = 0; run < 2; ++run) {
            // The second run starts with "(cust.)" in the boxes and the first run's stages in
            // place, so it would fail if the boxes were still read as numbers or if stages were
            // added to the old ones.
            ASSERT_TRUE(DetermineLearningSchedule(State(), l));
            EXPECT_EQ(l.NumberOfLearningStages, 2);
            EXPECT_EQ(l.TotalLearningCycles, 1500);
            EXPECT_EQ(l.StageTrials(1), 1000);
            EXPECT_EQ(l.StageTrials(2), 500);
            EXPECT_EQ(l.StagePlastMark(1), 1);
            EXPECT_EQ(l.StagePlastFaith(1), 0.5);
            EXPECT_EQ(l.StagePlastFaith(2), 0.05);
        }
        if (kind == LearnerKind::GLA) {
            EXPECT_EQ(l.StageNoiseFaith(2), 3);
        }
        EXPECT_EQ(l.Controls.txtNumberOfCycles, "(cust.)");
        EXPECT_EQ(l.Controls.txtUpperPlasticity, "(cust.)");
        EXPECT_EQ(l.Controls.txtLowerPlasticity, "(cust.)");
        // The settings keep their values.
        EXPECT_EQ(State().Settings.NumberOfCycles, 0);
    }
}

TEST_F(LearningScheduleTest, CustomFileRoundsTrialsHalfToEvenAndReadsTheRestAsCellFive) {
    // The halves 2.5 and 3.5 go to 2 and 4: rounding up would give 3 for the first, cutting off
    // would give 3 for the second. The first row also has a sixth cell, which stays attached to
    // the fifth.
    WriteSchedule({"h", "2.5\t1\t1\t2\t4\t9", "3.5\tx\t1\t2\t2"});
    GradualLearner& l = Learner();
    l.CustomLearningScheduleInEffect = true;
    ASSERT_TRUE(DetermineLearningSchedule(State(), l));
    EXPECT_EQ(l.StageTrials(1), 2);
    EXPECT_EQ(l.StageTrials(2), 4);
    EXPECT_EQ(l.StageNoiseFaith(1), 4);  // "4\t9" read as a number
    EXPECT_EQ(l.StagePlastMark(2), 0);   // not a number: 0, no error
}

TEST_F(LearningScheduleTest, BlankCellStopsTheRunForGLAButNotForNoisyHG) {
    // Three cells per row are complete for Noisy Harmonic Grammar, but GLA needs the two noise
    // cells as well, so the same file is refused by one learner and accepted by the other.
    WriteSchedule({"Trials\tPlastMark\tPlastFaith", "1000\t1\t0.5"});
    GradualLearner& gla = Learner(LearnerKind::GLA);
    gla.CustomLearningScheduleInEffect = true;
    // The answer has to be queued before the call that shows the box.
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(DetermineLearningSchedule(State(), gla));
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(T.UI.Boxes[0].Text,
              "Sorry, your input file for the learning schedule contains one or more blank cells.  Please "
              "fix before "
              "continuing.");
    EXPECT_EQ(T.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    // The refusal comes after the file was opened, so this way out must close it too.
    EXPECT_TRUE(Files().OpenNumbers().empty());

    GradualLearner& nhg = Learner(LearnerKind::NoisyHarmonicGrammar);
    nhg.CustomLearningScheduleInEffect = true;
    EXPECT_TRUE(DetermineLearningSchedule(State(), nhg));
    EXPECT_EQ(nhg.NumberOfLearningStages, 1);
}

TEST_F(LearningScheduleTest, BlankFirstCellIsBlankEvenWithBlanks) {
    // The first cell holds two spaces and still counts as blank. This one stops Noisy Harmonic
    // Grammar as well, which accepts missing noise cells.
    WriteSchedule({"h", "  \t1\t1"});
    GradualLearner& l = Learner(LearnerKind::NoisyHarmonicGrammar);
    l.CustomLearningScheduleInEffect = true;
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(DetermineLearningSchedule(State(), l));
    EXPECT_EQ(T.UI.Boxes.at(0).Icon, MsgBoxIcon::None);
}

// No schedule is written here, so the request for a custom one finds no file and the run is
// refused with a message that names the expected path.
TEST_F(LearningScheduleTest, MissingCustomFile) {
    GradualLearner& l = Learner(LearnerKind::NoisyHarmonicGrammar);
    l.CustomLearningScheduleInEffect = true;
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(DetermineLearningSchedule(State(), l));
    EXPECT_EQ(
        T.UI.Boxes.at(0).Text,
        "You've requested a custom learning schedule, but I can't find the file containing it.  It's "
        "supposed "
        "to be at" +
            State().File.OutputFolder +
            "CodaCustomLearningSchedule.txtYou can edit such a file by selecting this choice on the Learning "
            "Schedule menu.Click OK to return to the GLA screen.");
}

// A header without rows is no error: the call succeeds with zero stages, so whatever runs the
// schedule has to cope with an empty one.
TEST_F(LearningScheduleTest, HeaderAloneGivesARunWithoutTrials) {
    WriteSchedule({"Trials\tPlastMark\tPlastFaith"});
    GradualLearner& l = Learner();
    l.CustomLearningScheduleInEffect = true;
    EXPECT_TRUE(DetermineLearningSchedule(State(), l));
    EXPECT_EQ(l.NumberOfLearningStages, 0);
    EXPECT_EQ(l.TotalLearningCycles, 0);
}

TEST_F(LearningScheduleTest, EmptyFileGivesARunWithoutTrials) {
    // The file exists but lacks even a header; it is treated like a header alone, not like a
    // missing file.
    WriteBytes(CustomLearningSchedulePath(State()), "");
    GradualLearner& l = Learner();
    l.CustomLearningScheduleInEffect = true;
    EXPECT_TRUE(DetermineLearningSchedule(State(), l));
    EXPECT_EQ(l.NumberOfLearningStages, 0);
}

TEST_F(LearningScheduleTest, DefaultFilesOfBothLearners) {
    GradualLearner& gla = Learner(LearnerKind::GLA);
    WriteDefaultCustomLearningScheduleFile(State(), gla);
    EXPECT_EQ(
        ReadBytes(CustomLearningSchedulePath(State())),
        "Trials\tPlastMark\tPlastFaith\tNoiseMark\tNoiseFaith\r\n15000\t2\t2\t2\t2\r\n15000\t.2\t.2\t2\t2\r\n"
        "15000\t.02\t.02\t2\t2\r\n15000\t.002\t.002\t2\t2\r\n");
    // An existing file is never overwritten.
    GradualLearner& nhg = Learner(LearnerKind::NoisyHarmonicGrammar);
    // GLA's file is still in place, so this call must leave it alone; the NoiseMark column, which
    // the other learner's default lacks, proves that it did.
    WriteDefaultCustomLearningScheduleFile(State(), nhg);
    EXPECT_NE(ReadBytes(CustomLearningSchedulePath(State())).find("NoiseMark"), std::string::npos);
    // Only with the old file gone can the second learner's own three-column default be written.
    std::filesystem::remove(CustomLearningSchedulePath(State()));
    WriteDefaultCustomLearningScheduleFile(State(), nhg);
    EXPECT_EQ(ReadBytes(CustomLearningSchedulePath(State())),
              "Trials\tPlastMark\tPlastFaith\r\n15000\t2\t2\r\n15000\t.2\t.2\r\n15000\t.02\t.02\r\n15000\t."
              "002\t.002\r\n");
}

// Takes the place of the real launcher, so that a test can see what would be started without
// starting a process.
class RecordingLauncher : public Launcher {
  public:
    // Each start gets a new number, counted from 1.
    StartResult Start(const std::string& program, const std::vector<std::string>& arguments) override {
        Programs.push_back(program);
        Arguments.push_back(arguments);
        return {++last_, 0};
    }
    // Reports every process as already ended, so code that waits for one is not held up.
    std::optional<ProcessEnd> Poll(ProcessHandle) override { return ProcessEnd{}; }
    void Release(ProcessHandle) override {}
    // Both lists grow by one entry per start, so the same index in each belongs to the same start.
    std::vector<std::string> Programs;
    std::vector<std::vector<std::string>> Arguments;

  private:
    long last_ = 0;
};

TEST_F(LearningScheduleTest, EditCommandOpensTheSpreadsheetAndSwitchesTheCustomScheduleOn) {
    RecordingLauncher launcher;
    // Declared after the launcher and therefore destroyed before it, so the launcher outlives its
    // installation.
    ScopedProgramLauncher scoped(launcher);
    State().SpreadsheetProgramLocation = T.Folder.Path() + "calc";
    // An empty file is enough, since the program only has to be found at its path; the recording
    // launcher never runs it.
    WriteBytes(State().SpreadsheetProgramLocation, "");
    // A schedule that already exists must be opened as it is, not replaced by the default one.
    WriteSchedule({"mine"});
    GradualLearner& l = Learner();
    mnuEditFileWithCustomLearningSchedule_Click(State(), l);
    EXPECT_EQ(ReadBytes(CustomLearningSchedulePath(State())), "mine\r\n");
    ASSERT_EQ(launcher.Programs.size(), 1u);
    EXPECT_EQ(launcher.Arguments[0], std::vector<std::string>{CustomLearningSchedulePath(State())});
    // The menu's check mark, the learner's flag, the label and the boxes must all change together;
    // the flag is what makes the next schedule come from the file.
    EXPECT_TRUE(l.Controls.mnuUseCustomLearningSchedule);
    EXPECT_TRUE(l.CustomLearningScheduleInEffect);
    EXPECT_TRUE(l.Controls.lblCustomLearningSchedule);
    EXPECT_EQ(l.Controls.lblCustomLearningScheduleCaption, "Customized learning schedule in effect");
    EXPECT_EQ(l.Controls.txtNumberOfCycles, "(cust.)");
}

TEST_F(LearningScheduleTest, EditCommandWithoutSpreadsheetAndYesEndsTheProgram) {
    RecordingLauncher launcher;
    ScopedProgramLauncher scoped(launcher);
    // Nothing exists at this path, so the command asks a question instead of starting a program.
    State().SpreadsheetProgramLocation = "/nowhere/calc";
    GradualLearner& l = Learner();
    T.UI.Answer(MsgBoxResult::Yes);
    // Answering Yes ends the program, which arrives here as an exception, so the test can still
    // examine the box and the file afterwards.
    EXPECT_THROW(mnuEditFileWithCustomLearningSchedule_Click(State(), l), ProgramEnded);
    const RecordedBox& box = T.UI.Boxes.at(0);
    EXPECT_EQ(box.Buttons, MsgBoxButtons::YesNo);
    EXPECT_EQ(box.Icon, MsgBoxIcon::Exclamation);
    EXPECT_NE(box.Text.find("The place where I'm looking is\n\n/nowhere/calc\n\nBut I can't find it there."),
              std::string::npos);
    // The default file was written before the question.
    EXPECT_TRUE(FileExists(CustomLearningSchedulePath(State())));
}

}  // namespace
}  // namespace kestov::testing::gradual
