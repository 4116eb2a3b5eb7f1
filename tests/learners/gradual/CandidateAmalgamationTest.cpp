// Candidates with identical violations: the report in the result files, the question and its three
// answers, and the merging into virtual candidates.
#include <gtest/gtest.h>

#include "learners/gradual/CandidateAmalgamation.h"
#include "learners/gradual/GradualLearnerTestSupport.h"
#include "learners/gradual/LearnerPreparation.h"

namespace kestov::testing::gradual {
namespace {

// Follows candidates with equal violations from detection to merging. Prepared builds a learner,
// opens its result files and puts the winner among the rivals at index 0; Hunt then reports
// duplicates and asks the user, and Merge rewrites the learner's arrays in place. That order
// matters: Hunt writes to the opened files, and the winner can absorb a rival only once it has its
// own slot. Hunt and Merge are separate steps, so a test can check the question without the merge
// or the merge without the question.
class CandidateAmalgamationTest : public GradualLearnerTest {
  protected:
    // True comes back only after Yes. No duplicates and the answer No both give false, and Cancel
    // leaves by an exception, so a true result means that merging is wanted.
    bool Hunt(GradualLearner& l) {
        return HuntForDuplicateViolations(State(), l.NumberOfForms, l.InputForm, l.NumberOfRivals, l.Rival,
                                          l.RivalViolations, l.NumberOfConstraints, l.DocFile, l.TmpFile,
                                          l.HTMFile);
    }
    // Rival names, violations, frequencies and the rival counts all change together here, since a
    // merged candidate closes the gap and the later ones move down.
    void Merge(GradualLearner& l) {
        AmalgamateCandidates(l.NumberOfForms, l.MaximumNumberOfRivals, l.NumberOfRivals, l.Rival,
                             l.RivalViolations, l.Frequency, l.NumberOfConstraints);
    }
    GradualLearner& Prepared(const std::vector<LearnerForm>& forms) {
        GradualLearner& l = Make(LearnerKind::GLA, {"A", "B"}, forms);
        OpenResultFilesFor(l);
        InstallWinnerAsRival(l);
        return l;
    }
};

TEST_F(CandidateAmalgamationTest, NoDuplicatesNoHeadingNoQuestion) {
    GradualLearner& l = Prepared({Form("in", {Cand("w", 1, {0, 1}), Cand("r", 1, {1, 0})})});
    EXPECT_FALSE(Hunt(l));
    EXPECT_TRUE(T.UI.Boxes.empty());
    EXPECT_EQ(Draft(), "");
}

TEST_F(CandidateAmalgamationTest, WinnerAbsorbsAnIdenticalRival) {
    GradualLearner& l = Prepared({Form(
        "in", {Cand("w", 3, {0, 1}), Cand("r", 1, {0, 1}), Cand("s", 2, {1, 0}), Cand("t", 5, {2, 0})})});
    // Must be queued before Hunt, which asks its question during the call.
    T.UI.Answer(MsgBoxResult::Yes);
    ASSERT_TRUE(Hunt(l));
    const RecordedBox& box = T.UI.Boxes.at(0);
    EXPECT_EQ(
        box.Text,
        "There are candidates for the same input that have exactly the same violations.  This usually "
        "produces "
        "unreliable results. Pick Yes to deal with this by merging the duplicates into a single virtual "
        "candidate, No to proceed without merging, and Cancel to exit Kestov.");
    EXPECT_EQ(box.Buttons, MsgBoxButtons::YesNoCancel);
    EXPECT_EQ(box.Icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(box.Title, "Kestov:  Problem with your input file");
    Merge(l);
    // Three rivals become two: r goes into the winner at index 0, whose frequency becomes 3 + 1 =
    // 4, while s and t move down to slots 1 and 2.
    EXPECT_EQ(l.NumberOfRivals(1), 2);
    EXPECT_EQ(l.Rival(1, 0), "w & r");
    EXPECT_EQ(l.Frequency(1, 0), 4);
    EXPECT_EQ(l.Rival(1, 1), "s");
    EXPECT_EQ(l.Frequency(1, 1), 2);
    EXPECT_EQ(l.Rival(1, 2), "t");
    // The violations move with the name: t's profile {2, 0} is now in slot 2.
    EXPECT_EQ(l.RivalViolations(1, 2, 1), 2);
    // The handed-over copies keep their values.
    EXPECT_EQ(l.Winner(1), "w");
    // Slot 1 here still belongs to r with its 1, although slot 1 of Rival now holds s. After a
    // merge, the two sets of arrays can no longer be read by the same index.
    EXPECT_EQ(l.RivalFrequency(1, 1), 1);
    EXPECT_EQ(
        Draft(),
        CrLf({"", "1. Candidates with duplicate violations", "",
              "There's a problem with the input file. For input #1, /in/, this candidate: ", "   [r] ",
              "violates the same constraints, the same number of times, as this candidate:", "   [w]", "",
              "User elected to address this problem by amalgamating candidates with a single "
              "violation profile ",
              "into a single virtual candidate.", ""}));
}

// Every pair of duplicates is reported, not every group: a, b and c make the pairs b-a, c-a and
// c-b, hence three paragraphs. Merging works by group and leaves one candidate with frequency 1 +
// 2 + 3 = 6. The winner has another profile and stays apart.
TEST_F(CandidateAmalgamationTest, ThreeIdenticalRivalsThreeParagraphsOneCandidate) {
    GradualLearner& l = Prepared({Form(
        "in", {Cand("w", 1, {0, 0}), Cand("a", 1, {1, 1}), Cand(" b ", 2, {1, 1}), Cand("c", 3, {1, 1})})});
    T.UI.Answer(MsgBoxResult::Yes);
    ASSERT_TRUE(Hunt(l));
    Merge(l);
    EXPECT_EQ(l.NumberOfRivals(1), 1);
    EXPECT_EQ(l.Rival(1, 1), "a &  b  & c");  // blanks kept inside a joined name
    EXPECT_EQ(l.Frequency(1, 1), 6);
    // Only the first paragraph opens with the problem sentence; the later ones start with
    // "Moreover". The later candidate of a pair is named first.
    const std::string quality = Quality();
    EXPECT_EQ(
        quality,
        CrLf({"", "\\h1Candidates with duplicate violations",
              "There's a problem with the input file. For input #1, /in/, this candidate:    [ b ] violates "
              "the "
              "same constraints, the same number of times, as this candidate:   [a]",
              "Moreover, for input #1, /in/, this candidate:    [c] violates the same constraints, the same "
              "number of times, as this candidate:   [a]",
              "Moreover, for input #1, /in/, this candidate:    [c] violates the same constraints, the same "
              "number of times, as this candidate:   [ b ]",
              "User elected to address this problem by amalgamating candidates with a single violation "
              "profile "
              "into a single virtual candidate."}));
}

TEST_F(CandidateAmalgamationTest, TwoGroupsInOneFormAndBlanksOfALoneRival) {
    GradualLearner& l =
        Prepared({Form("in", {Cand("w", 1, {0, 0}), Cand("a", 1, {1, 0}), Cand(" b ", 1, {0, 1}),
                              Cand("c", 1, {1, 0}), Cand("d", 1, {0, 1})})});
    // Called without Hunt, as merging needs neither the report nor an answer. The groups
    // interleave, a with c and b with d, so equal candidates need not be neighbours, and each
    // group takes the place of its first member.
    Merge(l);
    EXPECT_EQ(l.NumberOfRivals(1), 2);
    EXPECT_EQ(l.Rival(1, 1), "a & c");
    EXPECT_EQ(l.Rival(1, 2), "b & d");  // the first member stood alone when it was kept
    // Slot 2 must carry the profile {0, 1} of b and d, not that of c, which stood third before the
    // merge.
    EXPECT_EQ(l.RivalViolations(1, 2, 2), 1);
}

TEST_F(CandidateAmalgamationTest, TwoFormsOneHeadingAndNoKeepsTheData) {
    GradualLearner& l = Prepared({Form("i1", {Cand("w", 1, {0, 0}), Cand("r", 1, {0, 0})}),
                                  Form("i2", {Cand("x", 1, {1, 0}), Cand("y", 1, {1, 0})})});
    T.UI.Answer(MsgBoxResult::No);
    EXPECT_FALSE(Hunt(l));
    EXPECT_EQ(l.NumberOfRivals(1), 1);
    const std::string quality = Quality();
    // The first and the last find agree when the heading stands there once, although two forms
    // have duplicates.
    EXPECT_EQ(quality.find("\\h1Candidates"), quality.rfind("\\h1Candidates"));
    EXPECT_NE(quality.find("There's a problem with the input file. For input #1, /i1/"), std::string::npos);
    // The opening sentence is used once for the whole report, not once for each form, so the
    // second form already begins with "Moreover".
    EXPECT_NE(quality.find("Moreover, for input #2, /i2/"), std::string::npos);
    EXPECT_NE(quality.find("\r\nUser elected to ignore this.\r\n"), std::string::npos);
}

TEST_F(CandidateAmalgamationTest, CancelEndsTheProgram) {
    GradualLearner& l = Prepared({Form("in", {Cand("w", 1, {0, 0}), Cand("r", 1, {0, 0})})});
    T.UI.Answer(MsgBoxResult::Cancel);
    // Cancel does not return to the caller: the end of the program shows up here as an exception,
    // so no code after Hunt would run on unmerged data.
    EXPECT_THROW(Hunt(l), ProgramEnded);
}

}  // namespace
}  // namespace kestov::testing::gradual
