// The history files of whole runs (preparation, then learning) byte for byte, for both learners.
#include <gtest/gtest.h>

#include "learners/gradual/GLALearningCore.h"
#include "learners/gradual/GradualLearnerTestSupport.h"
#include "learners/gradual/LearnerPreparation.h"
#include "learners/gradual/LearningSchedule.h"
#include "learners/gradual/NoisyHarmonicGrammarLearningCore.h"

namespace kestov::testing::gradual {
namespace {

class LearningRunFilesTest : public GradualLearnerTest {};

// Noise 0: trial 1 ranks A above B (equal values are never exchanged), so r wins against the heard
// w and A falls, B rises; from trial 2 on B is on top and w wins.
TEST_F(LearningRunFilesTest, GLAHistoryAndFullHistory) {
    WriteBytes(CustomLearningSchedulePath(State()),
               CrLf({"Trials\tPlastMark\tPlastFaith\tNoiseMark\tNoiseFaith", "4\t.5\t.5\t0\t0"}));
    GradualLearner& l =
        Make(LearnerKind::GLA, {"A", "B"}, {Form("in", {Cand("w", 1, {1, 0}), Cand("r", 0, {0, 1})})});
    OpenResultFilesFor(l);
    l.CustomLearningScheduleInEffect = true;
    l.Controls.mnuGenerateHistory = l.Controls.mnuFullHistory = true;
    State().Settings.NumberOfCycles = 4;
    State().Settings.ReportingFrequency = 2;
    ASSERT_TRUE(GLAPreliminaries(State(), l));
    l.LearningInProgress = true;
    GLACore(State(), l);
    CloseHistoryFiles(State(), l);
    EXPECT_EQ(ReadBytes(Out("History.xls")), CrLf({"A\tB", "99.500\t100.500\t", "99.500\t100.500\t"}));
    EXPECT_EQ(ReadBytes(Out("FullHistory.xls")),
              CrLf({"Generated\tHeard\tA\tnow\tB\tnow\t", "(Initial)\t\t\t 100 \t\t 100 \t",
                    "r\tw\t-.5\t 99.5 \t .5 \t 100.5 "}));
    EXPECT_EQ(l.LearningTokens(1, 0), 4);
    EXPECT_EQ(Window.Reports, std::vector<long>{0});
}

// Weights from the initial rankings file, negative weights allowed: r (violating B, weight -40, twice)
// beats the heard w (violating A once) whatever the noise.
TEST_F(LearningRunFilesTest, NoisyHGFullHistory) {
    WriteBytes(CustomLearningSchedulePath(State()), CrLf({"Trials\tPlastMark\tPlastFaith", "1\t.5\t.5"}));
    State().Settings.InitialRankingMode = 3;
    WriteBytes(InitialRankingsFilePath(State()), CrLf({"A\t0", "B\t-40"}));
    GradualLearner& l = Make(LearnerKind::NoisyHarmonicGrammar, {"A", "B"},
                             {Form("in", {Cand("w", 1, {1, 0}), Cand("r", 0, {0, 2})})});
    OpenResultFilesFor(l);
    l.CustomLearningScheduleInEffect = true;
    l.Controls.chkNegativeWeightsOK = true;
    l.Controls.mnuFullHistory = true;
    State().Settings.NumberOfCycles = 1;
    State().Settings.ReportingFrequency = 200;
    ASSERT_TRUE(NoisyHarmonicGrammarPreliminaries(State(), l));
    l.LearningInProgress = true;
    NoisyHarmonicGrammarCore(State(), l);
    CloseHistoryFiles(State(), l);
    EXPECT_EQ(ReadBytes(Out("FullHistory.xls")),
              CrLf({"Generated\tHeard\tA\tnow\tB\tnow\t", "(Initial)\t\t\t 0 \t\t-40 \t",
                    "r\tw\t-.5 \t-.5 \t 1 \t-39 "}));
    // Both learned weights are below 0 (counted, kept) besides whatever the noisy weights gave.
    EXPECT_GE(l.NegativeWeightCount, 3);
}

}  // namespace
}  // namespace kestov::testing::gradual
