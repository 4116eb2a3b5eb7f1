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

// Checks the algorithm options from two sides: the state left behind by picking one, and the text
// and link of its explanation box. SelectAlgorithmOption gets the new and the previous choice, and
// the digested flag it leaves tells whether the data read so far still fits. The explanation text
// holds the address that AlgorithmReferenceAddress gives, so the two are checked together, then
// against what ExplainAlgorithm hands to a recording launcher. In that last test the launcher must
// be installed and the answer queued before the box is asked for.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(SelectAlgorithmOption, SelectsOneAndRereadsWhenTheKindOfAlgorithmChanges) {
    // The cases cover both directions between the two kinds, and moves within each kind. GLA,
    // MaximumEntropy and NoisyHarmonicGrammar are the learners; the other three are strict
    // rankers.
    struct Case {
        A previous, chosen;
        // Expected InputFileDigested after the second selection: true keeps the data already read,
        // false forces a new read.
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
        // Passing the same option as chosen and previous sets up the starting choice without a
        // change of kind.
        SelectAlgorithmOption(t.State, c.previous, c.previous);
        // Set after the first selection, so that a cleared flag below can come from the second one
        // alone.
        t.State.File.InputFileDigested = true;
        SelectAlgorithmOption(t.State, c.chosen, c.previous);
        EXPECT_EQ(t.State.File.InputFileDigested, c.stillDigested) << static_cast<int>(c.chosen);
        EXPECT_EQ(SelectedAlgorithm(t.State.Options), c.chosen);
        const MainWindowOptions& o = t.State.Options;
        // The flags add up as 0 or 1, so a sum of 1 means exactly one is on. SelectedAlgorithm
        // alone can't show this for ConstraintDemotion, which it also reports when no flag is set.
        EXPECT_EQ(o.optConstraintDemotion + o.optGLA + o.optFaithfulnessLow + o.optCDZentorOlbrin +
                      o.optMaximumEntropy + o.optNoisyHarmonicGrammar,
                  1);
        // LearnerSelected reads the flags while IsLearner judges the option itself; the two must
        // agree, or the data would be read by the wrong rule for winners.
        EXPECT_EQ(o.LearnerSelected(), IsLearner(c.chosen));
    }
}

// Clearing this one flag is enough to leave nothing selected, which counts on the other five
// starting out false.
TEST(SelectedAlgorithm, NoneSelectedMeansConstraintDemotion) {
    MainWindowOptions o;
    o.optConstraintDemotion = false;
    EXPECT_EQ(SelectedAlgorithm(o), A::ConstraintDemotion);
}

// The answer has three values: true to show the item, false to hide it, and an empty optional when
// the choice says nothing about it.
TEST(SpecificBCDVisibility, ShownByBCDHiddenByTheOtherStrictRankersAndGLA) {
    EXPECT_EQ(SpecificBCDVisibilityAfterChoosing(A::CDZentorOlbrin), std::optional<bool>(true));
    // An optional that holds false is not an empty one, so these options must give a definite no.
    for (A option : {A::ConstraintDemotion, A::FaithfulnessLow, A::GLA})
        EXPECT_EQ(SpecificBCDVisibilityAfterChoosing(option), std::optional<bool>(false));
    // These two learners differ from GLA here: they must give no answer at all, which a caller has
    // to tell apart from false.
    for (A option : {A::MaximumEntropy, A::NoisyHarmonicGrammar})
        EXPECT_EQ(SpecificBCDVisibilityAfterChoosing(option), std::nullopt);
}

// The Low-Faithfulness text is compared whole, including its blank lines; the other texts are
// pinned at their openings, closings or joints, so a change of wording in between can pass here.
TEST(AlgorithmExplanation, FixedDescriptionsAndClosingQuestions) {
    const std::string lfcd = AlgorithmExplanation(A::FaithfulnessLow);
    EXPECT_EQ(
        lfcd,
        "Low-Faithfulness Constraint Demotion attempts to form a maximally restrictive grammar by ranking "
        "Faithfulness constraints as low as possible.  Reference:  Kager, René, Joe Pater and Wim "
        "Zonneveld (eds.) (2004) Constraints in Phonological Acquisition, Cambridge University Press.\n\n" +
            AlgorithmReferenceAddress(A::FaithfulnessLow) +
            ".\n\nIf you're connected to the Web, click Yes to visit this link, else No to return to the "
            "main "
            "Kestov screen.");
    const std::string cd = AlgorithmExplanation(A::ConstraintDemotion);
    // rfind with position 0 tries the very start alone: it gives 0 if the text begins with the
    // phrase and npos otherwise, so this is a test for a prefix.
    EXPECT_EQ(
        cd.rfind(
            "Constraint Demotion is a very fast algorithm that ranks every constraint as high as the data "
            "will permit.  References:  ",
            0),
        0u);
    // Constraint Demotion offers a tutorial article here, so its closing question differs from the
    // one in the Low-Faithfulness text.
    EXPECT_NE(cd.find("\n\nIf you're connected to the Web, click Yes to read a tutorial article by "),
              std::string::npos);
    EXPECT_TRUE(EndsWith(cd, "Smolensky, else No to return to the main Kestov screen."));
    const std::string gla = AlgorithmExplanation(A::GLA);
    EXPECT_NE(gla.find("  Reference:  "), std::string::npos);
    // The address stands in a paragraph of its own, so the sentence breaks off after "from", with
    // a space before the two line breaks.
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

// Each box cites the paper that introduced its algorithm, in the paragraph of its description.
TEST(AlgorithmExplanation, EachBoxCitesThePaperThatIntroducedTheAlgorithm) {
    // The citations are written out in full rather than taken from the code under test, so a slip
    // in an author, year or page range shows up.
    const struct {
        A option;
        const char* citation;
    } cases[] = {
        {A::ConstraintDemotion,
         "References:  Tesar, Bruce and Paul Smolensky (1998) Learnability in Optimality Theory, Linguistic "
         "Inquiry 29: 229-268, and (2000) Learnability in Optimality Theory, MIT Press"},
        {A::FaithfulnessLow,
         "Reference:  Kager, René, Joe Pater and Wim Zonneveld (eds.) (2004) Constraints in Phonological "
         "Acquisition, Cambridge University Press."},
        {A::CDZentorOlbrin,
         "Reference:  Prince, Alan and Bruce Tesar (2004) Learning phonotactic distributions, in Kager, "
         "René, "
         "Joe Pater and Wim Zonneveld (eds.) Constraints in Phonological Acquisition, Cambridge University "
         "Press, 245-291."},
        {A::GLA,
         "Reference:  Boersma, Paul (1997) How we learn variation, optionality, and probability, Proceedings "
         "of the Institute of Phonetic Sciences of the University of Amsterdam 21: 43-58, downloadable "
         "from "},
        {A::MaximumEntropy,
         "Reference:  Goldwater, Sharon and Mark Johnson (2003) Learning OT constraint rankings using a "
         "maximum entropy model, Proceedings of the Stockholm Workshop on Variation within Optimality "
         "Theory, 111-120, "},
        {A::NoisyHarmonicGrammar,
         "Reference:  Boersma, Paul and Joe Pater (2016) Convergence properties of a gradual learning "
         "algorithm for Harmonic Grammar, in McCarthy, John J. and Joe Pater (eds.) Harmonic Grammar and "
         "Harmonic Serialism, Equinox, 389-434, "},
    };
    for (const auto& c : cases) {
        const std::string text = AlgorithmExplanation(c.option);
        const size_t at = text.find(c.citation);
        // A missing citation ends the whole test here, so the later cases are not tried; the full
        // text is printed to show what was there instead.
        ASSERT_NE(at, std::string::npos) << text;
        // No citation in the table holds a line break, so one that starts before the first break
        // also ends before it.
        EXPECT_LT(at, text.find('\n')) << text;  // in the first paragraph, before the address
    }
}

// Each box shows, and Yes opens, the address of its own reference: the article's DOI, the volume's
// DOI for the two works in Constraints in Phonological Acquisition, else the authors' page of papers.
TEST(AlgorithmExplanation, EachBoxGivesTheAddressOfItsOwnReference) {
    const struct {
        A option;
        const char* address;
    } cases[] = {
        {A::ConstraintDemotion, "https://doi.org/10.1162/002438998553734"},
        {A::FaithfulnessLow, "https://doi.org/10.1017/CBO9780511486418"},
        {A::CDZentorOlbrin, "https://doi.org/10.1017/CBO9780511486418"},
        {A::GLA, "https://www.fon.hum.uva.nl/paul/"},
        {A::MaximumEntropy, "https://homepages.inf.ed.ac.uk/sgwater/"},
        {A::NoisyHarmonicGrammar, "https://people.umass.edu/pater/"},
    };
    for (const auto& c : cases) {
        // Checked on its own as well as inside the text, because the address shown and the address
        // opened must be the same.
        EXPECT_EQ(AlgorithmReferenceAddress(c.option), c.address);
        const std::string text = AlgorithmExplanation(c.option);
        EXPECT_NE(text.find(c.address), std::string::npos) << text;
        EXPECT_EQ(text.find("roa.rutgers.edu"), std::string::npos) << text;  // no archive's front page
    }
    // The volume, not one of its chapters, for Low-Faithfulness CD.
    EXPECT_EQ(AlgorithmExplanation(A::FaithfulnessLow).find("Phonological acquisition in Optimality Theory"),
              std::string::npos);
    // The check above would also pass on a text with no citation, so this one asks for the volume
    // itself.
    EXPECT_NE(AlgorithmExplanation(A::FaithfulnessLow)
                  .find("(eds.) (2004) Constraints in Phonological Acquisition"),
              std::string::npos);
}

// Takes the place of the real launcher and keeps the program and arguments of the latest start, so
// no browser opens during the test.
class CountingLauncher : public Launcher {
  public:
    StartResult Start(const std::string& program, const std::vector<std::string>& arguments) override {
        Program = program;
        Arguments = arguments;
        // Handle 1 with error number 0 counts as a successful start.
        return {1, 0};
    }
    // Reports an ended program at the first query, so a wait for the opener finishes at once.
    std::optional<ProcessEnd> Poll(ProcessHandle) override { return ProcessEnd{}; }
    void Release(ProcessHandle) override {}
    std::string Program;
    std::vector<std::string> Arguments;
};

TEST(ExplainAlgorithm, YesOpensTheReferenceNoChangesNothing) {
    for (MsgBoxResult answer : {MsgBoxResult::No, MsgBoxResult::Yes}) {
        testing::TestState t;
        CountingLauncher launcher;
        // Declared after the launcher it refers to, so it is destroyed first and the launcher
        // outlives its installation.
        ScopedProgramLauncher installed(launcher);
        t.UI.Answer(answer);
        ExplainAlgorithm(t.State, A::FaithfulnessLow);
        // Stops the test when no box was shown, since the lines below index the first one.
        ASSERT_EQ(t.UI.Boxes.size(), 1u);
        EXPECT_EQ(t.UI.Boxes[0].Icon, MsgBoxIcon::Information);
        EXPECT_EQ(t.UI.Boxes[0].Buttons, MsgBoxButtons::YesNo);
        EXPECT_EQ(t.UI.Boxes[0].Title, "");
        if (answer == MsgBoxResult::Yes) {
            EXPECT_EQ(launcher.Program, "xdg-open");
            EXPECT_EQ(launcher.Arguments,
                      std::vector<std::string>{AlgorithmReferenceAddress(A::FaithfulnessLow)});
        } else {
            // Program is filled in by Start alone, so an empty string shows that nothing was
            // launched.
            EXPECT_EQ(launcher.Program, "");
        }
    }
}

}  // namespace
}  // namespace kestov
