// The preparation of a learning run: candidate 0, sampling intervals, the token list, the starting
// values by mode, the history files' headers and initial row, the a priori margin, and its failures.
#include <gtest/gtest.h>

#include "learners/gradual/GradualLearnerTestSupport.h"
#include "learners/gradual/LearnerPreparation.h"

namespace kestov::testing::gradual {
namespace {

// These tests run the preparation of small two-form learners and check the arrays, message boxes
// and files it leaves behind. The steps are first tried one at a time, then through
// GLAPreliminaries and NoisyHarmonicGrammarPreliminaries, which chain them. A test that calls the
// threshold or token step directly must call InstallWinnerAsRival first, because both read the
// heard form as candidate 0. Answers to message boxes are queued before the call that shows the
// box. After a successful preparation the history files are still open for learning, so they are
// closed before their bytes are compared.
class LearnerPreparationTest : public GradualLearnerTest {
  protected:
    // The cycle count is set both as text in the window's box and as a number in the settings, so
    // a test that wants another count has to change both after this call, which puts them back to
    // 1000.
    GradualLearner& Learner(LearnerKind kind = LearnerKind::GLA) {
        GradualLearner& l = Make(kind, {"Max", "*Coda"},
                                 {Form("pat", {Cand("pa", 3, {1, 0}), Cand("pat", 1, {0, 1})}),
                                  Form("ta", {Cand("ta", 2, {0, 0})})});
        l.Controls.txtNumberOfCycles = "1000";
        l.Controls.txtUpperPlasticity = "2";
        l.Controls.txtLowerPlasticity = "0.002";
        State().Settings.NumberOfCycles = 1000;
        return l;
    }
    // The lines form a TAB-separated table with the constraint names across the top and down the
    // left side. It has to be on disk before the preparation starts.
    void WriteAPriori(const std::vector<std::string>& lines) { WriteBytes(Out("APriori.txt"), CrLf(lines)); }
};

TEST_F(LearnerPreparationTest, ThresholdsFollowFormAndCandidateOrder) {
    GradualLearner& l = Make(LearnerKind::GLA, {"A"},
                             {Form("i1", {Cand("a", 1, {0}), Cand("z", 0, {1}), Cand("b", 2, {2})}),
                              Form("i2", {Cand("c", 3, {0}), Cand("n", -1, {1})})});
    InstallWinnerAsRival(l);
    FrequencyThresholds(l);
    // Candidate 0 is the installed winner, so the listed rivals keep their own indices from 1
    // upward: b, third in the form, is candidate 2.
    EXPECT_EQ(l.Rival(1, 0), "a");
    EXPECT_EQ(l.RivalViolations(1, 2, 1), 2);
    EXPECT_DOUBLE_EQ(l.CandidateShare(1, 0), 1.0 / 5);  // total 1 + 0 + 2 + 3 - 1 = 5
    EXPECT_EQ(l.SamplingThreshold(1, 0, 0), 0);
    // Intervals are laid end to end in form and candidate order, each as wide as the candidate's
    // share: a gets [0, 0.2), b adds 2/5 and gets [0.2, 0.6).
    EXPECT_DOUBLE_EQ(l.SamplingThreshold(1, 0, 1), 0.2);
    // The zero-frequency candidate between two others keeps [0, 0); its neighbours touch.
    EXPECT_EQ(l.CandidateShare(1, 1), 0);
    EXPECT_EQ(l.SamplingThreshold(1, 1, 0), 0);
    EXPECT_EQ(l.SamplingThreshold(1, 1, 1), 0);
    EXPECT_DOUBLE_EQ(l.SamplingThreshold(1, 2, 0), 0.2);
    EXPECT_DOUBLE_EQ(l.SamplingThreshold(1, 2, 1), 0.6);
    // The sum carries on into the second form: 0.6 + 3/5 = 1.2. It passes 1 because the frequency
    // -1 lowers the total to 5 but takes up no interval of its own.
    EXPECT_DOUBLE_EQ(l.SamplingThreshold(2, 0, 1), 1.2);
    EXPECT_EQ(l.CandidateShare(2, 1), 0);  // negative frequency: skipped
}

TEST_F(LearnerPreparationTest, FrequenciesOneTwoThreeGiveSixths) {
    GradualLearner& l =
        Make(LearnerKind::NoisyHarmonicGrammar, {"A"},
             {Form("i1", {Cand("a", 1, {0}), Cand("b", 2, {1})}), Form("i2", {Cand("c", 3, {0})})});
    InstallWinnerAsRival(l);
    FrequencyThresholds(l);
    // With a total of 6 the borders are 1/6, then 1/6 + 2/6 = 0.5, then 0.5 + 3/6 = 1, so the
    // three intervals fill the range from 0 to 1 without gaps.
    EXPECT_DOUBLE_EQ(l.SamplingThreshold(1, 0, 1), 1.0 / 6);
    EXPECT_DOUBLE_EQ(l.SamplingThreshold(1, 1, 0), 1.0 / 6);
    EXPECT_DOUBLE_EQ(l.SamplingThreshold(1, 1, 1), 0.5);
    // The second form starts where the first one ended, not at 0 again; a share is a part of the
    // whole input's total, not of its own form's.
    EXPECT_DOUBLE_EQ(l.SamplingThreshold(2, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(l.SamplingThreshold(2, 0, 1), 1.0);
}

TEST_F(LearnerPreparationTest, AllFrequenciesZeroGiveNoInterval) {
    GradualLearner& l = Make(LearnerKind::GLA, {"A"}, {Form("i", {Cand("a", 0, {0}), Cand("b", 0, {1})})});
    InstallWinnerAsRival(l);
    FrequencyThresholds(l);
    // With a total of 0 a plain division would give NaN, which is unequal to 0 and would fail
    // here; the shares and borders have to stay 0.
    EXPECT_EQ(l.CandidateShare(1, 0), 0);
    EXPECT_EQ(l.SamplingThreshold(1, 1, 1), 0);
}

TEST_F(LearnerPreparationTest, TokenListHoldsOneEntryPerTokenAndIsBuiltAfresh) {
    GradualLearner& l = Make(LearnerKind::GLA, {"A"}, {Form("i", {Cand("a", 3, {0}), Cand("b", 1, {1})})});
    InstallWinnerAsRival(l);
    // The second pass would find 8 entries if the list were extended instead of rebuilt.
    for (int run = 0; run < 2; ++run) {
        FormDataPresentationArray(State(), l);
        ASSERT_EQ(l.DataPresentationCount, 4);
        for (long e = 1; e <= 4; ++e) {
            EXPECT_EQ(l.DataPresentationArray(e).FormIndex, 1);
            // Entries run from 1 and follow candidate order: frequency 3 gives entries 1 to 3 to
            // candidate 0, frequency 1 gives entry 4 to candidate 1.
            EXPECT_EQ(l.DataPresentationArray(e).CandidateIndex, e == 4 ? 1 : 0);
        }
    }
}

TEST_F(LearnerPreparationTest, FrequencyNotWholeCautionsAndFallsBackToSampling) {
    GradualLearner& l = Make(LearnerKind::GLA, {"A"}, {Form("i", {Cand("a", 2, {0}), Cand("b", 0.5, {1})})});
    InstallWinnerAsRival(l);
    T.UI.Answer(MsgBoxResult::OK);
    FormDataPresentationArray(State(), l);
    // The count -1 marks that there is no token list. One fraction, here 0.5, is enough to give up
    // exact matching for the whole input.
    EXPECT_EQ(l.DataPresentationCount, -1);
    EXPECT_EQ(T.UI.Boxes.at(0).Text,
              "Caution:  you've requested exact frequency matching, but Kestov can do this only if "
              "frequencies are all "
              "whole numbers.  Please fix your input file first if you want to use this method.  When you "
              "click ok, "
              "Kestov will proceed with inexact frequency matching.");
}

TEST_F(LearnerPreparationTest, StartingValuesByMode) {
    GradualLearner& gla = Learner();
    // The flag is set by hand because SetStartingValues is called without the full preparation,
    // which would fill it in. In the default mode it changes nothing: a ranking value starts at
    // 100 either way.
    gla.Faithfulness(1) = true;  // Max
    EXPECT_TRUE(SetStartingValues(State(), gla));
    EXPECT_EQ(gla.RankingValue(1), 100);
    GradualLearner& nhg = Learner(LearnerKind::NoisyHarmonicGrammar);
    EXPECT_TRUE(SetStartingValues(State(), nhg));
    // Weights start at 0 by default, where ranking values start at 100.
    EXPECT_EQ(nhg.Weight(2), 0);

    // Mode 2 picks the value by the faithfulness flag: Max is flagged and gets 50, *Coda is not
    // and gets 70.
    State().Settings.InitialRankingMode = 2;
    State().Settings.InitialFaithfulnessValue = 50;
    State().Settings.InitialMarkednessValue = 70;
    nhg.Faithfulness(1) = true;
    EXPECT_TRUE(SetStartingValues(State(), nhg));
    EXPECT_EQ(nhg.Weight(1), 50);
    EXPECT_EQ(nhg.Weight(2), 70);
}

TEST_F(LearnerPreparationTest, InitialRankingsFileIsReadLineByLine) {
    State().Settings.InitialRankingMode = 3;
    GradualLearner& l =
        Make(LearnerKind::GLA, {"A", "B", "C", "D"}, {Form("i", {Cand("a", 1, {0, 0, 0, 0})})});
    // A TAB and 87.5 between blanks; no TAB; a letter after the TAB; no fourth line.
    WriteBytes(InitialRankingsFilePath(State()), CrLf({"  A\t  87.5  ", "B 12", "C\tx9"}));
    EXPECT_TRUE(SetStartingValues(State(), l));
    EXPECT_EQ(l.RankingValue(1), 87.5);
    // A line that is there but has no readable number after a TAB gives 0, not the default. The 12
    // in "B 12" is ignored because a blank stands before it, not a TAB.
    EXPECT_EQ(l.RankingValue(2), 0);
    EXPECT_EQ(l.RankingValue(3), 0);
    EXPECT_EQ(l.RankingValue(4), 100);  // a short file leaves the default value
    // The file must be closed again after reading, even though it ended before the last
    // constraint.
    EXPECT_TRUE(Files().OpenNumbers().empty());
}

TEST_F(LearnerPreparationTest, MissingInitialValuesFiles) {
    State().Settings.InitialRankingMode = 3;
    GradualLearner& gla = Learner();
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(SetStartingValues(State(), gla));
    EXPECT_EQ(T.UI.Boxes.at(0).Text,
              "Sorry, I can't find the file containing your initial rankings.  It is supposed "
              "to be at " +
                  State().File.OutputFolder + "CodaInitialRankings.txt.  Click OK to continue.");
    EXPECT_EQ(T.UI.Boxes.at(0).Icon, MsgBoxIcon::Exclamation);

    // Mode 4 looks for the values saved by an earlier run, whose file name depends on the learner.
    // This box has no icon, unlike the one for mode 3.
    State().Settings.InitialRankingMode = 4;
    GradualLearner& nhg = Learner(LearnerKind::NoisyHarmonicGrammar);
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(SetStartingValues(State(), nhg));
    EXPECT_EQ(T.UI.Boxes.at(1).Text,
              "Sorry, I can't find the file containing your most recent rankings.  It is "
              "supposed to be at " +
                  State().File.OutputFolder + "CodaMostRecentWeights.txt.  Click OK to continue.");
    EXPECT_EQ(T.UI.Boxes.at(1).Icon, MsgBoxIcon::None);

    // A failed preparation closes what it opened and goes no further.
    nhg.Controls.mnuFullHistory = true;
    T.UI.Answer(MsgBoxResult::OK);
    // Full history is switched on here, so a history file opened before the starting values failed
    // would show up as an open number in the next check.
    EXPECT_FALSE(NoisyHarmonicGrammarPreliminaries(State(), nhg));
    EXPECT_TRUE(Files().OpenNumbers().empty());
}

TEST_F(LearnerPreparationTest, GLAPreparationWritesHeaderAndHistoryFiles) {
    GradualLearner& l = Learner();
    l.Controls.mnuGenerateHistory = true;
    l.Controls.mnuFullHistory = true;
    ASSERT_TRUE(GLAPreliminaries(State(), l));
    EXPECT_EQ(Window.Headers, std::vector<std::string>{"Gradual Learning Algorithm"});
    // The preparation itself sorts the constraints into faithfulness and the rest; the test has
    // set no flag.
    EXPECT_TRUE(l.Faithfulness(1));
    EXPECT_FALSE(l.Faithfulness(2));
    EXPECT_EQ(l.InitialRankingValue(2), 100);
    EXPECT_EQ(l.NumberOfLearningStages, 4);
    EXPECT_TRUE(Files().IsOpen(static_cast<int>(l.HistoryFile)));
    // Closing comes before reading so that everything written has reached the disk.
    CloseHistoryFiles(State(), l);
    EXPECT_EQ(ReadBytes(Out("History.xls")), "Max\t*Coda\r\n");
    // Positive numbers have a blank in the place of the sign and another blank after them. The
    // initial row leaves the generated and heard columns empty and fills just the "now" column of
    // each constraint.
    EXPECT_EQ(ReadBytes(Out("FullHistory.xls")),
              "Generated\tHeard\tMax\tnow\t*Coda\tnow\t\r\n(Initial)\t\t\t 100 \t\t 100 \t\r\n");
}

TEST_F(LearnerPreparationTest, APrioriRunAddsTheColumnAndRaisesBeforeTheInitialRow) {
    // The 1 in row Max, column *Coda asks for Max to be ranked above *Coda.
    WriteAPriori({"\tMax\t*Coda", "Max\t\t1", "*Coda\t\t"});
    GradualLearner& l = Learner(LearnerKind::NoisyHarmonicGrammar);
    l.APrioriRankingsInEffect = true;
    l.Controls.txtValueThatImplementsAPrioriRankings = "5";
    l.Controls.mnuFullHistory = true;
    ASSERT_TRUE(NoisyHarmonicGrammarPreliminaries(State(), l));
    EXPECT_TRUE(Window.Headers.empty());
    EXPECT_EQ(l.APrioriMargin, 5);
    // Both weights start at 0, which falls short of the margin of 5, so Max is raised to 0 + 5
    // while *Coda stays.
    EXPECT_EQ(l.Weight(1), 5);
    EXPECT_EQ(l.InitialWeight(1), 0);  // taken before the adjustment
    CloseHistoryFiles(State(), l);
    // The a priori row gives the change and the new value of Max, 5 and 5. It comes before the
    // initial row, which therefore shows the raised weight, not the starting 0.
    EXPECT_EQ(ReadBytes(Out("FullHistory.xls")),
              CrLf({"Generated\tHeard\tAdj. Num\tMax\tnow\t*Coda\tnow\t",
                    "Apriori\tMax >> *Coda\t\t 5 \t 5 \t\t", "(Initial)\t\t\t\t 5 \t\t 0 \t"}));
}

TEST_F(LearnerPreparationTest, InvalidMarginStopsAndClosesTheHistoryFiles) {
    GradualLearner& l = Learner();
    l.APrioriRankingsInEffect = true;
    // The second character is the letter o. A text that merely begins with a digit must be refused
    // as a whole, not read as 2.
    l.Controls.txtValueThatImplementsAPrioriRankings = "2o";
    l.Controls.mnuGenerateHistory = true;
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(GLAPreliminaries(State(), l));
    EXPECT_EQ(
        T.UI.Boxes.at(0).Text,
        "Please enter a valid number in the box labeled \"Constraints ranked a priori must differ by\"");
    EXPECT_TRUE(Files().OpenNumbers().empty());
}

TEST_F(LearnerPreparationTest, UnusableAPrioriFileRemovesTheMainWindowsCheckMark) {
    State().Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    GradualLearner& l = Learner();
    l.APrioriRankingsInEffect = true;
    // No a priori file has been written, and the test does not depend on how many boxes report
    // that.
    T.UI.AnswerAllWithDefault();
    // Unlike a bad margin, an unusable file does not stop the run. The main window's option is
    // cleared, while the learner's own flag stays set.
    EXPECT_TRUE(GLAPreliminaries(State(), l));
    EXPECT_FALSE(State().Options.mnuConstrainAlgorithmsByAPrioriRankings);
    EXPECT_TRUE(l.APrioriRankingsInEffect);
    EXPECT_NE(std::find(T.UI.Events.begin(), T.UI.Events.end(),
                        "SetMenuChecked mnuConstrainAlgorithmsByAPrioriRankings false"),
              T.UI.Events.end());
}

TEST_F(LearnerPreparationTest, NoHistoryFilesForARunWithoutTrials) {
    GradualLearner& l = Learner();
    // The helper has just set 1000 cycles, so the zero has to be put in afterwards, in the
    // settings, the learner's total and the text box alike.
    State().Settings.NumberOfCycles = 0;
    l.TotalLearningCycles = 0;
    l.Controls.mnuGenerateHistory = l.Controls.mnuFullHistory = true;
    l.Controls.txtNumberOfCycles = "0";
    ASSERT_TRUE(GLAPreliminaries(State(), l));
    EXPECT_FALSE(FileExists(Out("History.xls")));
    EXPECT_FALSE(FileExists(Out("FullHistory.xls")));
}

TEST_F(LearnerPreparationTest, FullHistoryHeldOpenEndsTheProgram) {
    // Number 20 keeps the file open, so the preparation's own attempt to open it fails.
    Files().OpenForOutput(20, Out("FullHistory.xls"));
    GradualLearner& l = Learner();
    l.Controls.mnuFullHistory = true;
    T.UI.Answer(MsgBoxResult::OK);
    // A history file that is already open ends the program with an exception; other failed
    // preparations return false.
    EXPECT_THROW(GLAPreliminaries(State(), l), ProgramEnded);
    EXPECT_EQ(T.UI.Boxes.at(0).Text,
              "Error.  I conjecture that the file " + State().File.OutputFolder +
                  "CodaFullHistory.xls is already open.  Please close this file, then run "
                  "Kestov again.");
}

TEST_F(LearnerPreparationTest, HistoryHeldOpenIsHandledTheSameWay) {
    Files().OpenForOutput(20, Out("History.xls"));
    GradualLearner& l = Learner(LearnerKind::NoisyHarmonicGrammar);
    l.Controls.mnuGenerateHistory = true;
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_THROW(NoisyHarmonicGrammarPreliminaries(State(), l), ProgramEnded);
    EXPECT_NE(T.UI.Boxes.at(0).Text.find("CodaHistory.xls is already open."), std::string::npos);
}

TEST_F(LearnerPreparationTest, UnexpectedErrorIsAProgramErrorAndStopsTheRun) {
    // A folder where the history file should go: opening it fails with another error than 70.
    std::filesystem::create_directories(Out("History.xls"));
    GradualLearner& l = Learner();
    l.Controls.mnuGenerateHistory = true;
    l.Controls.mnuFullHistory = true;
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(GLAPreliminaries(State(), l));
    // Both history files were requested, but a single box shows that the run stops at the first
    // failure. The check also guards the index 0 used below.
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(T.UI.Boxes[0].Text, "Program error.  Please contact " + State().SupportContact +
                                      ", including a copy of your input file and specifying error #14897.");
    EXPECT_EQ(T.UI.Boxes[0].Icon, MsgBoxIcon::Critical);
    EXPECT_TRUE(Files().OpenNumbers().empty());
}

// A run after one that merged duplicates starts from the handed-over candidates, so the rivals'
// frequencies stay with their own candidates.
TEST_F(LearnerPreparationTest, SecondRunAfterAMergeStartsFromTheHandedOverCandidates) {
    // w and r violate the same constraints equally often, so they are duplicates and merge; s
    // differs and stays apart.
    GradualLearner& l =
        Make(LearnerKind::GLA, {"A", "B"},
             {Form("in", {Cand("w", 3, {0, 1}), Cand("r", 1, {0, 1}), Cand("s", 7, {1, 0})})});
    OpenResultFilesFor(l);
    l.Controls.txtNumberOfCycles = "0";
    for (int run = 0; run < 2; ++run) {
        // The merge has to be confirmed in each run, since the second one meets the same unmerged
        // candidates again.
        T.UI.Answer(MsgBoxResult::Yes);
        ASSERT_TRUE(GLAPreliminaries(State(), l));
        EXPECT_EQ(l.NumberOfRivals(1), 1);
        EXPECT_EQ(l.Rival(1, 0), "w & r");
        // The merged frequency is 3 + 1 = 4 in both runs. Starting the second run from the merged
        // list could add r again or shift the 7 of s to another candidate.
        EXPECT_EQ(l.Frequency(1, 0), 4);
        EXPECT_EQ(l.Rival(1, 1), "s");
        EXPECT_EQ(l.Frequency(1, 1), 7);
        EXPECT_EQ(l.RivalViolations(1, 1, 1), 1);
    }
}

}  // namespace
}  // namespace kestov::testing::gradual
