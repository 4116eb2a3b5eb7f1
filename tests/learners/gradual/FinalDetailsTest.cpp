// The final sections of a gradual learner run: the grammar test's details and the parameter values,
// byte for byte in the three result files, for both learners.
#include <gtest/gtest.h>

#include "arguments/HasseDrawing.h"
#include "learners/gradual/FinalDetails.h"
#include "learners/gradual/GradualReportsTestSupport.h"

namespace kestov::testing::gradualreports {
namespace {

// Checks the closing part of a gradual learner's report by setting up a finished run by hand,
// calling PrintFinalDetails once and comparing what reaches the quality, draft and HTML files. The
// fixture's Run builds a baseline learner and opens the result files; a test then overrides
// settings, counts or controls before printing, since the text is produced from the values held at
// that moment. The expected text of the grammar test section is shared, because the baseline
// figures behind it stay the same, and each test joins its own parameter section to it. Where only
// one sentence or the order of sections matters, a test searches the text instead of comparing it
// whole.
const std::vector<NamedConstraint> ABC = {{"Alpha", "A"}, {"Beta", "B"}, {"Gamma", "C"}};

// Tests change the learner that Run returns, or the shared State(), between Run and
// PrintFinalDetails; whatever they leave alone keeps the baseline values that the shared expected
// texts rely on.
class FinalDetailsTest : public GradualReportsTest {
  protected:
    // A completed run: 2000 test trials, an error of 0.3 over 6 candidates, 90 seconds of learning,
    // default initial values and a schedule of one stage.
    GradualLearner& Run(LearnerKind kind) {
        // The learner has to exist before Stages is called below, because Stages reaches it
        // through learner_ and takes no learner of its own.
        GradualLearner& l = MakeWithConstraints(kind, ABC);
        State().Settings.CyclesToTest = 2000;
        // Mode 1 yields the sentence that all constraints started at the default value, 100 for
        // the GLA and 0 for Noisy HG. The tests that want a table of initial values switch to mode
        // 2 or 3 after Run.
        State().Settings.InitialRankingMode = 1;
        // Together with the 6 candidates below this gives the expected average: 0.3 / 6 = 0.05,
        // printed as 5.000 percent.
        l.GrammarTestError = 0.3;
        l.NumberOfCandidatesTested = 6;
        // In seconds, while the report gives minutes: 90 / 60 is printed as 1.500.
        l.LearningTime = 90;
        const bool gla = kind == LearnerKind::GLA;
        // The plasticities differ by learner, so the schedule shows 2.000 for the GLA and 0.010
        // for Noisy HG. The noise of 2 is visible in the GLA's table alone, as the Noisy HG table
        // has no noise columns.
        Stages({{1000, gla ? 2 : 0.01, gla ? 2 : 0.01, 2, 2}});
        // Set by hand to agree with the single stage of 1000 trials, because Stages does not add
        // up the trials. A test that installs another schedule must set this total again.
        l.TotalLearningCycles = 1000;
        OpenResultFilesFor(l);
        return l;
    }
    // The schedules are written as brace lists, so the order of these fields decides which number
    // goes where; reordering them would silently exchange plasticities and noises in the tests.
    struct Stage {
        long Trials;
        double PlastMark, PlastFaith, NoiseMark, NoiseFaith;
    };
    // Replaces the learner's whole schedule, so a test can call it again after Run to override the
    // baseline stage. It leaves TotalLearningCycles as it was.
    void Stages(const std::vector<Stage>& stages) {
        GradualLearner& l = *learner_;
        const long S = static_cast<long>(stages.size());
        l.NumberOfLearningStages = S;
        // Each array is sized to the number of stages before the loop writes to it; a schedule of
        // two stages following the baseline's one needs the larger size.
        l.StageTrials.ReDim(S);
        l.StagePlastMark.ReDim(S);
        l.StagePlastFaith.ReDim(S);
        l.StageNoiseMark.ReDim(S);
        l.StageNoiseFaith.ReDim(S);
        for (long s = 1; s <= S; ++s) {
            // The learner's arrays count stages from 1 and the vector from 0, so stage 1 takes
            // stages[0] and stage S takes the last element.
            l.StageTrials(s) = stages[s - 1].Trials;
            l.StagePlastMark(s) = stages[s - 1].PlastMark;
            l.StagePlastFaith(s) = stages[s - 1].PlastFaith;
            l.StageNoiseMark(s) = stages[s - 1].NoiseMark;
            l.StageNoiseFaith(s) = stages[s - 1].NoiseFaith;
        }
    }
};

// The quality file's headings carry a \h1 mark and no section number, so this text holds wherever
// the section stands. The closing empty string and the one that opens each test's own list give
// two blank lines between the sections.
const std::vector<std::string> QualityTestDetails = {"",
                                                     "",
                                                     "\\h1Testing the Grammar:  Details",
                                                     "The grammar was tested for 2000 cycles.",
                                                     "Average error per candidate:  5.000 percent",
                                                     "Learning time:  1.500 minutes",
                                                     ""};
// The draft numbers its sections and sets a blank line after each sentence. The 1 holds only while
// this is the first section printed since the section counter was at 0.
const std::vector<std::string> DraftTestDetails = {"", "1. Testing the Grammar:  Details",
                                                   "", "The grammar was tested for 2000 cycles.",
                                                   "", "Average error per candidate:  5.000 percent",
                                                   "", "Learning time:  1.500 minutes",
                                                   "", ""};
// The HTML text has no blank lines, since the paragraph tags do the spacing. The number in the
// heading follows the same count as the draft's.
const std::vector<std::string> HtmlTestDetails = {
    "<p><b>1. Testing the Grammar:  Details</b><p><p>", "<p><p>The grammar was tested for 2000 cycles.",
    "<p><p>Average error per candidate:  5.000 percent", "<p><p>Learning time:  1.500 minutes"};

// Takes the first list by value and appends to that copy, so the shared constants stay unchanged
// for the next test.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(FinalDetailsTest, GLAWithDefaultInitialValuesAndOneStage) {
    GradualLearner& l = Run(LearnerKind::GLA);
    PrintFinalDetails(State(), l);
    EXPECT_EQ(Quality(), CrLf(Join(QualityTestDetails,
                                   {"", "\\h1Parameter Values Used by the GLA", "Initial Rankings",
                                    "All constraints started out at the default value of 100.",
                                    "Schedule for GLA Parameters", "\\ks", "\\ts6",
                                    "\\ntStage\tTrials\tPlastMark\tPlastFaith\tNoiseMark\tNoiseFaith",
                                    "1\t1000\t2.000\t2.000\t2.000\t2.000", "\\te\\ke",
                                    "There were a total of 1000 learning trials."})));
    // The draft lays the schedule out in padded columns, so the spaces inside and after the cells
    // are part of what is compared.
    EXPECT_EQ(Draft(),
              CrLf(Join(DraftTestDetails, {"", "2. Parameter Values Used by the GLA", "", "Initial Rankings",
                                           "", "All constraints started out at the default value of 100.", "",
                                           "Schedule for GLA Parameters", "",
                                           "Stage  Trials  PlastMark  PlastFaith  NoiseMark  NoiseFaith",
                                           "1       1000     2.000      2.000       2.000      2.000   ", "",
                                           "", "There were a total of 1000 learning trials.", ""})));
    // The table comes from HtmlTable as finished text, so it stands between two CrLf pieces
    // instead of being a line in one of them.
    EXPECT_EQ(Html(),
              CrLf(Join(HtmlTestDetails,
                        {"<p><b>2. Parameter Values Used by the GLA</b><p><p>", "<p><p>Initial Rankings",
                         "<p><p>All constraints started out at the default value of 100.",
                         "<p><p>Schedule for GLA Parameters"})) +
                  HtmlTable({{"Stage", "Trials", "PlastMark", "PlastFaith", "NoiseMark", "NoiseFaith"},
                             {"1", "1000", "2.000", "2.000", "2.000", "2.000"}},
                            true, true) +
                  CrLf({"<p><p>There were a total of 1000 learning trials."}));
}

// With no test trials there is no average error to give: the line says so in all three files.
TEST_F(FinalDetailsTest, WithoutTestTrialsTheLineSaysTheGrammarWasNotTested) {
    // The section counter is not reset between the two passes, so the checks on the draft and HTML
    // text look for the line alone and do not depend on a section number.
    for (LearnerKind kind : {LearnerKind::GLA, LearnerKind::NoisyHarmonicGrammar}) {
        SCOPED_TRACE(static_cast<int>(kind));
        GradualLearner& l = Run(kind);
        State().Settings.CyclesToTest = 0;
        // Nonzero on purpose: if the average were still worked out, 1.875 / 6 would print as
        // 31.250 percent, and the search for "percent" below would catch it.
        l.GrammarTestError = 1.875;  // the squared targets, against generated proportions all 0
        PrintFinalDetails(State(), l);
        const std::string line =
            "Average error per candidate:  not given, because the grammar was not tested";
        const std::string quality = Quality(), draft = Draft(), html = Html();
        // Found at position 0 means the file begins with this text. What follows is left open
        // because the two learners print different parameter sections.
        EXPECT_EQ(0u, quality.find(CrLf({"", "", "\\h1Testing the Grammar:  Details",
                                         "The grammar was tested for 0 cycles.", line,
                                         "Learning time:  1.500 minutes", ""})));
        // The empty strings around the line require it to stand whole on one line, with a blank
        // line after it.
        EXPECT_NE(std::string::npos, draft.find(CrLf({"", line, ""})));
        EXPECT_NE(std::string::npos, html.find(CrLf({"<p><p>" + line})));
        for (const std::string* text : {&quality, &draft, &html})
            EXPECT_EQ(std::string::npos, text->find("percent"));
    }
}

// Initial values from a file: the table lists every constraint by descending initial value with
// its final value; the two menu items add their sentences.
TEST_F(FinalDetailsTest, GLAWithInitialValuesExactProportionsAndMagri) {
    GradualLearner& l = Run(LearnerKind::GLA);
    State().Settings.InitialRankingMode = 3;
    // Values go by constraint in the order of ABC: Alpha 100, Beta 50, Gamma 100. Alpha and Gamma
    // tie, and the expected tables list Alpha first, then Gamma, with Beta last.
    SetValues(l.InitialRankingValue, {100, 50, 100});
    SetValues(l.RankingValue, {110, 40.5, 95.25});
    // The second stage covers the number formats: a noise of 1250 is printed as 1,250.000 with a
    // thousands separator, while its 12000 trials are printed without one.
    Stages({{500, 2, 1.5, 2, 2.5}, {12000, 0.02, 0.015, 1250, 2}});
    // The sum of the two stages, 500 + 12000, replacing the 1000 that Run left here.
    l.TotalLearningCycles = 12500;
    l.Controls.mnuExactProportions = true;
    l.Controls.mnuMagri = true;
    PrintFinalDetails(State(), l);
    EXPECT_EQ(
        Quality(),
        CrLf(Join(QualityTestDetails,
                  {"",
                   "\\h1Parameter Values Used by the GLA",
                   "Initial Rankings (final rankings also shown)",
                   "\\ts3",
                   "Constraint\tInitial Ranking\tFinal Ranking",
                   "\\scAlpha\\ec\t100.000\t110.000",
                   "\\scGamma\\ec\t100.000\t95.250",
                   "\\scBeta\\ec\t50.000\t40.500",
                   "\\te",
                   "Schedule for GLA Parameters",
                   "\\ks",
                   "\\ts6",
                   "\\ntStage\tTrials\tPlastMark\tPlastFaith\tNoiseMark\tNoiseFaith",
                   "1\t500\t2.000\t1.500\t2.000\t2.500",
                   "2\t12000\t0.020\t0.015\t1,250.000\t2.000",
                   "\\te\\ke",
                   "There were a total of 12500 learning trials.",
                   "",
                   "Data were presented non-stochastically, in exact proportions to their frequencies in the "
                   "input file.",
                   "",
                   "The Magri update rule was employed."})));
    // Long sentences are broken in the draft but not in the quality file. The break comes after
    // "their " and the space before it stays at the end of the line, so that trailing space in the
    // expected text must be kept.
    EXPECT_EQ(Draft(), CrLf(Join(DraftTestDetails,
                                 {"",
                                  "2. Parameter Values Used by the GLA",
                                  "",
                                  "Initial Rankings (final rankings also shown)",
                                  "",
                                  "Constraint)  Initial Ranking  Final Ranking",
                                  "Alpha            100.000         110.000   ",
                                  "Gamma            100.000         95.250    ",
                                  "Beta             50.000          40.500    ",
                                  "",
                                  "Schedule for GLA Parameters",
                                  "",
                                  "Stage  Trials  PlastMark  PlastFaith  NoiseMark  NoiseFaith",
                                  "1       500      2.000      1.500       2.000      2.500   ",
                                  "2      12000     0.020      0.015     1,250.000    2.000   ",
                                  "",
                                  "",
                                  "There were a total of 12500 learning trials.",
                                  "",
                                  "Data were presented non-stochastically, in exact proportions to their ",
                                  "frequencies in the input file.",
                                  "",
                                  "The Magri update rule was employed.",
                                  ""})));
    const std::string html = Html();
    // The heading, the table and the next heading are searched as one piece, which fixes the
    // position of the table as well as its cells.
    EXPECT_NE(html.find("<p><p>Initial Rankings (final rankings also shown)\r\n" +
                        HtmlTable({{"Constraint)", "Initial Ranking", "Final Ranking"},
                                   {"Alpha", "100.000", "110.000"},
                                   {"Gamma", "100.000", "95.250"},
                                   {"Beta", "50.000", "40.500"}},
                                  true, true) +
                        "<p><p>Schedule for GLA Parameters"),
              std::string::npos);
    // Searching both sentences in one piece shows that the Magri sentence directly follows the one
    // on exact proportions.
    EXPECT_NE(
        html.find(
            "<p><p>Data were presented non-stochastically, in exact proportions to their frequencies in "
            "the input file.\r\n<p><p>The Magri update rule was employed.\r\n"),
        std::string::npos);
}

TEST_F(FinalDetailsTest, NoisyHGWithDefaultsReachesQualityAndDraftOnly) {
    GradualLearner& l = Run(LearnerKind::NoisyHarmonicGrammar);
    // With negative weights not permitted, which is the baseline, this count is worded as weights
    // "reverted"; the next test permits them and expects "recorded" instead.
    l.NegativeWeightCount = 3;
    l.NegativeWeightChances = 1200;
    l.NumberOfTies = 2;
    l.NumberOfComparisons = 5000;
    // Small enough that default stream formatting would give 1e-05; the report has to spell it out
    // as 0.00001.
    l.TieWindow = 0.00001;
    PrintFinalDetails(State(), l);
    EXPECT_EQ(
        Quality(),
        CrLf(Join(
            QualityTestDetails,
            {"",
             "\\h1Parameter Values Used",
             "",
             "   Noise was set at 1.",
             "",
             "   Negative weights were not permitted.",
             "   The number of times that a negative weight was reverted during learning and testing was 3 "
             "out of 1200 chances.",
             "",
             "   The number of ties between winner and rival was  2 out of 5000 chances.  Tie is within "
             "0.00001.",
             "",
             "   Noise was applied to constraints, hence the same for all candidates.",
             "",
             "   Noise was applied before weights multiplied by violations.",
             "\\h2Initial weights",
             "",
             "All constraints started out at the default value of 0.",
             "\\ke",
             "\\ks",
             "\\h2Schedule for GLA Parameters",
             "\\ts4",
             "Stage\tTrials\tPlastMark\tPlastFaith",
             "1\t1000\t0.010\t0.010",
             "\\te",
             "There were a total of 1000 learning trials.",
             "\\ke"})));
    // The draft is not the quality text with its marks removed: headings are numbered or indented,
    // the tie count has one space before it instead of two, and the schedule is padded. Each file
    // therefore needs its own full list.
    EXPECT_EQ(
        Draft(),
        CrLf(Join(
            DraftTestDetails,
            {"",
             "2. Parameter Values Used",
             "",
             "",
             "   Noise was set at 1.",
             "",
             "   Negative weights were not permitted.",
             "   The number of times that a negative weight was reverted during learning and testing was 3 "
             "out of 1200 chances.",
             "",
             "   The number of ties between winner and rival was 2 out of 5000 chances.  Tie is within "
             "0.00001.",
             "",
             "   Noise was applied to constraints, hence the same for all candidates.",
             "",
             "   Noise was applied before weights multiplied by violations.",
             "",
             "   Initial Weights",
             "",
             "      All constraints started out at the default value of 0.",
             "",
             "   Schedule for GLA Parameters",
             "",
             "      Stage   Trials   PlastMark  PlastFaith ",
             "     1        1000       0.010      0.010      ",
             "",
             "      There were a total of 1000 learning trials."})));
    // The whole file is compared, so this also requires that nothing after the heading of the
    // parameter section reaches the HTML file for this learner.
    EXPECT_EQ(Html(), CrLf(Join(HtmlTestDetails, {"<p><b>2. Parameter Values Used</b><p><p>"})));
}

TEST_F(FinalDetailsTest, NoisyHGWithInitialValuesLateNoiseNegativeWeightsAndExactProportions) {
    GradualLearner& l = Run(LearnerKind::NoisyHarmonicGrammar);
    State().Settings.InitialRankingMode = 2;
    // Initial and final weights rank the constraints differently, which shows which of them sorts
    // the table. By initial weight the order is Beta 10, Gamma 5, Alpha 0, as expected below; by
    // final weight Gamma with 1000 would come first.
    SetValues(l.InitialWeight, {0, 10, 5});
    SetValues(l.Weight, {1.5, 12.25, 1000});
    l.Controls.chkNegativeWeightsOK = true;
    // Late noise replaces the other noise sentences: only the one about candidates is expected,
    // with neither the choice between constraints and cells nor the one between before and after
    // multiplication.
    l.Controls.chkLateNoise = true;
    l.Controls.chkNoiseAppliesToTableauCells = true;  // not reported under late noise
    l.Controls.mnuExactProportions = true;
    // A count of zero is still reported, as 0 out of 7 chances. The test sets no ties or
    // comparisons either, and that line is expected to read 0 out of 0.
    l.NegativeWeightCount = 0;
    l.NegativeWeightChances = 7;
    l.TieWindow = 0.00001;
    PrintFinalDetails(State(), l);
    EXPECT_EQ(
        Quality(),
        CrLf(Join(
            QualityTestDetails,
            {"",
             "\\h1Parameter Values Used",
             "",
             "   Noise was set at 1.",
             "",
             "   Negative weights were permitted.",
             "   The number of times that a negative weight was recorded during learning and testing was 0 "
             "out of 7 chances.",
             "",
             "   The number of ties between winner and rival was  0 out of 0 chances.  Tie is within "
             "0.00001.",
             "",
             "   Noise was applied to candidates, following nonstochastic computation of harmony.",
             "\\h2Initial weights",
             "\\ts3",
             "Constraint\tInitial Ranking\tFinal Ranking",
             "\\scBeta\\ec\t10.000\t12.250",
             "\\scGamma\\ec\t5.000\t1,000.000",
             "\\scAlpha\\ec\t0.000\t1.500",
             "\\te",
             "\\ke",
             "\\ks",
             "\\h2Schedule for GLA Parameters",
             "\\ts4",
             "Stage\tTrials\tPlastMark\tPlastFaith",
             "1\t1000\t0.010\t0.010",
             "\\te",
             "There were a total of 1000 learning trials.",
             "",
             "Data were presented non-stochastically, in exact proportions to their frequencies in the "
             "input file.",
             "\\ke"})));
    // Here the weights are not a table with headings: each line gives the initial weight, the
    // final one in parentheses and then the constraint's name, in the same order as in the quality
    // file.
    EXPECT_EQ(
        Draft(),
        CrLf(Join(
            DraftTestDetails,
            {"",
             "2. Parameter Values Used",
             "",
             "",
             "   Noise was set at 1.",
             "",
             "   Negative weights were permitted.",
             "   The number of times that a negative weight was recorded during learning and testing was 0 "
             "out of 7 chances.",
             "",
             "   The number of ties between winner and rival was 0 out of 0 chances.  Tie is within "
             "0.00001.",
             "",
             "   Noise was applied to candidates, following nonstochastic computation of harmony.",
             "",
             "   Initial Weights (final weights shown in parentheses)",
             "",
             "10.000          (12.250)   Beta",
             "5.000           (1,000.000)   Gamma",
             "0.000           (1.500)   Alpha",
             "",
             "   Schedule for GLA Parameters",
             "",
             "      Stage   Trials   PlastMark  PlastFaith ",
             "     1        1000       0.010      0.010      ",
             "",
             "      There were a total of 1000 learning trials.",
             "",
             "      Data were presented non-stochastically, in exact proportions to their ",
             "      frequencies in the input file."})));
}

// The noise options when noise is not late: by tableau cell, after multiplication.
TEST_F(FinalDetailsTest, NoisyHGNoiseByCellAfterMultiplication) {
    GradualLearner& l = Run(LearnerKind::NoisyHarmonicGrammar);
    // Late noise stays off in this test, so both options are reported, each in a sentence of its
    // own.
    l.Controls.chkNoiseAppliesToTableauCells = true;
    l.Controls.chkNoiseIsAddedAfterMultiplication = true;
    PrintFinalDetails(State(), l);
    const std::string draft = Draft();
    // The line ends at both edges and the blank line between make this match two complete,
    // neighbouring lines.
    EXPECT_NE(
        draft.find(
            "\r\n   Noise was applied to individual tableau cells.\r\n\r\n   Noise was applied after weights "
            "multiplied by violations.\r\n"),
        std::string::npos);
    // These words belong to the sentence for noise applied to constraints, which must give way to
    // the one about tableau cells and not appear beside it.
    EXPECT_EQ(draft.find("hence the same"), std::string::npos);
}

// With the Hasse insertion marker present, the section "Hasse Diagram" comes first in the quality
// and HTML output files.
TEST_F(FinalDetailsTest, HasseDiagramSectionComesFirstWhenMarked) {
    for (LearnerKind kind : {LearnerKind::GLA, LearnerKind::NoisyHarmonicGrammar}) {
        GradualLearner& l = Run(kind);
        // Run does not reset the counter, so without this the second pass would go on from the
        // first one's numbers and the check for section 2 below would fail.
        State().Results.SectionCounter = 0;
        // An empty file is enough, as the section depends on the marker being present. It has to
        // be there before PrintFinalDetails runs, and it is written afresh on each pass.
        WriteBytes(HasseInsertionMarkerPath(State()), "");
        PrintFinalDetails(State(), l);
        const std::string quality = Quality();
        // Searching backwards from position 0 can match only at the very start, so this tests a
        // prefix. On failure the first 40 characters are shown instead of the whole file.
        EXPECT_EQ(quality.rfind("\\ks\r\n\r\n\\h1Hasse Diagram\r\n", 0), 0u) << quality.substr(0, 40);
        EXPECT_LT(quality.find("Hasse Diagram"), quality.find("Testing the Grammar:  Details"));
        // The number 2 shows that the Hasse section was counted as section 1, ahead of the test
        // details that are otherwise numbered 1.
        EXPECT_NE(Html().find("<p><b>2. Testing the Grammar:  Details</b>"), std::string::npos);
        EXPECT_EQ(Draft().find("Hasse"), std::string::npos);
        // Closes this pass's files before Run opens the result files again for the other learner.
        Files().CloseAll();
    }
}

}  // namespace
}  // namespace kestov::testing::gradualreports
