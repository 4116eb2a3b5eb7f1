// The algorithm options: which one is selected, the re-reading of the data when the choice moves
// between a learner and a strict ranker, the BCD menu item, and the "What is it?" boxes.
#include <gtest/gtest.h>

#include "data/KestovState.h"
#include "mainwindow/AlgorithmChoice.h"
#include "platform/Launcher.h"
#include "support/TestState.h"

namespace kestov {
namespace {

using A = AlgorithmOption;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(SelectAlgorithmOption, SelectsOneAndRereadsWhenTheKindOfAlgorithmChanges) {
    struct Case {
        A previous, chosen;
        bool stillDigested;
    } cases[] = {
        {A::ConstraintDemotion, A::FaithfulnessLow, true},
        {A::ConstraintDemotion, A::CDZentorOlbrin, true},
        {A::GLA, A::MaximumEntropy, true},
        {A::MaximumEntropy, A::NoisyHarmonicGrammar, true},
        // The winners are chosen by another rule for learners: the file must be read again.
        {A::ConstraintDemotion, A::GLA, false},
        {A::MaximumEntropy, A::ConstraintDemotion, false},
        {A::NoisyHarmonicGrammar, A::CDZentorOlbrin, false},
        {A::FaithfulnessLow, A::MaximumEntropy, false},
    };
    for (const Case& c : cases) {
        testing::TestState t;
        SelectAlgorithmOption(t.State, c.previous, c.previous);
        t.State.File.InputFileDigested = true;
        SelectAlgorithmOption(t.State, c.chosen, c.previous);
        EXPECT_EQ(t.State.File.InputFileDigested, c.stillDigested) << static_cast<int>(c.chosen);
        EXPECT_EQ(SelectedAlgorithm(t.State.Options), c.chosen);
        const MainWindowOptions& o = t.State.Options;
        EXPECT_EQ(o.optConstraintDemotion + o.optGLA + o.optFaithfulnessLow + o.optCDZentorOlbrin +
                      o.optMaximumEntropy + o.optNoisyHarmonicGrammar,
                  1);
        EXPECT_EQ(o.LearnerSelected(), IsLearner(c.chosen));
    }
}

TEST(SelectedAlgorithm, NoneSelectedMeansConstraintDemotion) {
    MainWindowOptions o;
    o.optConstraintDemotion = false;
    EXPECT_EQ(SelectedAlgorithm(o), A::ConstraintDemotion);
}

TEST(SpecificBCDVisibility, ShownByBCDHiddenByTheOtherStrictRankersAndGLA) {
    EXPECT_EQ(SpecificBCDVisibilityAfterChoosing(A::CDZentorOlbrin), std::optional<bool>(true));
    for (A option : {A::ConstraintDemotion, A::FaithfulnessLow, A::GLA})
        EXPECT_EQ(SpecificBCDVisibilityAfterChoosing(option), std::optional<bool>(false));
    for (A option : {A::MaximumEntropy, A::NoisyHarmonicGrammar})
        EXPECT_EQ(SpecificBCDVisibilityAfterChoosing(option), std::nullopt);
}

TEST(AlgorithmExplanation, FixedDescriptionsAndClosingQuestions) {
    const std::string lfcd = AlgorithmExplanation(A::FaithfulnessLow);
    EXPECT_EQ(
        lfcd,
        "Low-Faithfulness Constraint Demotion attempts to form a maximally restrictive grammar by ranking "
        "Faithfulness constraints as low as possible.  Reference:\n\n" +
            AlgorithmReferenceAddress(A::FaithfulnessLow) +
            ".\n\nIf you're connected to the Web, click Yes to visit this link, else No to return to the "
            "main "
            "Kestov screen.");
    const std::string cd = AlgorithmExplanation(A::ConstraintDemotion);
    EXPECT_EQ(
        cd.rfind(
            "Constraint Demotion is a very fast algorithm that ranks every constraint as high as the data "
            "will permit.  References:  ",
            0),
        0u);
    EXPECT_NE(cd.find("\n\nIf you're connected to the Web, click Yes to read a tutorial article by "),
              std::string::npos);
    EXPECT_TRUE(EndsWith(cd, "Smolensky, else No to return to the main Kestov screen."));
    const std::string gla = AlgorithmExplanation(A::GLA);
    EXPECT_NE(gla.find("  Reference:  "), std::string::npos);
    EXPECT_NE(gla.find("downloadable from \n\n"), std::string::npos);
    EXPECT_EQ(
        AlgorithmExplanation(A::NoisyHarmonicGrammar).rfind("Noisy Harmonic Grammar is a non-OT model", 0),
        0u);
    const std::string nhg = AlgorithmExplanation(A::NoisyHarmonicGrammar);
    EXPECT_TRUE(
        EndsWith(nhg,
                 "\n\nIf you're connected to the Web, click Yes to read this article, else No to return to "
                 "the main Kestov screen."));
    EXPECT_EQ(AlgorithmExplanation(A::MaximumEntropy).rfind("The Maximum Entropy model is a non-OT model", 0),
              0u);
    EXPECT_EQ(AlgorithmExplanation(A::CDZentorOlbrin).rfind("Biased Constraint Demotion attempts", 0), 0u);
}

class CountingLauncher : public Launcher {
  public:
    StartResult Start(const std::string& program, const std::vector<std::string>& arguments) override {
        Program = program;
        Arguments = arguments;
        return {1, 0};
    }
    std::optional<ProcessEnd> Poll(ProcessHandle) override { return ProcessEnd{}; }
    void Release(ProcessHandle) override {}
    std::string Program;
    std::vector<std::string> Arguments;
};

TEST(ExplainAlgorithm, YesOpensTheReferenceNoChangesNothing) {
    for (MsgBoxResult answer : {MsgBoxResult::No, MsgBoxResult::Yes}) {
        testing::TestState t;
        CountingLauncher launcher;
        ScopedProgramLauncher installed(launcher);
        t.UI.Answer(answer);
        ExplainAlgorithm(t.State, A::FaithfulnessLow);
        ASSERT_EQ(t.UI.Boxes.size(), 1u);
        EXPECT_EQ(t.UI.Boxes[0].Icon, MsgBoxIcon::Information);
        EXPECT_EQ(t.UI.Boxes[0].Buttons, MsgBoxButtons::YesNo);
        EXPECT_EQ(t.UI.Boxes[0].Title, "");
        if (answer == MsgBoxResult::Yes) {
            EXPECT_EQ(launcher.Program, "xdg-open");
            EXPECT_EQ(launcher.Arguments,
                      std::vector<std::string>{AlgorithmReferenceAddress(A::FaithfulnessLow)});
        } else {
            EXPECT_EQ(launcher.Program, "");
        }
    }
}

}  // namespace
}  // namespace kestov
