// The final sections of a gradual learner run.
#include "learners/gradual/FinalDetails.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "arguments/HasseDrawing.h"
#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "learners/ConstraintOrder.h"
#include "learners/LearnerFiles.h"
#include "learners/LearnerFormatting.h"
#include "learners/gradual/LearnerResults.h"
#include "results/PrintTable.h"
#include "results/ResultFiles.h"

namespace kestov {

namespace {

std::string Plain(long n) { return std::to_string(n); }

// A small decimal in plain digits, without an exponent and without trailing zeros: 0.00001.
std::string PlainDecimal(double x) {
    char buffer[64];
    // Fifteen decimals give 0.00001 as 0.000010000000000, which the stripping below cuts back to
    // 0.00001. A magnitude under about 5e-16 rounds to nothing and ends as 0.
    std::snprintf(buffer, sizeof buffer, "%.15f", x);
    std::string text(buffer);
    while (!text.empty() && text.back() == '0') text.pop_back();
    // The zero stripping halts at the decimal point, so 100 passes through "100." and keeps its
    // own zeros. Only the bare point is left to remove here.
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A negative zero, or a negative number too small for fifteen decimals, prints as
    // -0.000000000000000 and would otherwise show as "-0".
    if (text == "-0") text = "0";
    return text;
}

// Shared by both kinds of learner and printed before their parameter section. The diagram goes in
// first, and only the quality and HTML files are handed to it; the paragraphs after it go to all
// three files.
void PrintTestDetails(KestovState& state, const GradualLearner& l) {
    const long Doc = l.DocFile, Tmp = l.TmpFile, HTM = l.HTMFile;
    InsertHasseDiagramIntoOutputFile(state, Doc, HTM);
    LearnerLine(state, Doc);
    PrintLevel1Header(state, Doc, Tmp, HTM, "Testing the Grammar:  Details");
    PrintParagraph(state, Doc, Tmp, HTM,
                   "The grammar was tested for " + Plain(state.Settings.CyclesToTest) + " cycles.");
    // Without test trials nothing was generated, and an error against nothing is no figure to give.
    const bool tested = state.Settings.CyclesToTest > 0;
    // The error is a sum over the tested candidates, so it is averaged and turned into percent: a
    // sum of 0.5 over 20 candidates gives 0.5 * 100 / 20 = 2.5 percent. The conditional evaluates
    // the quotient only when test trials were requested.
    PrintParagraph(state, Doc, Tmp, HTM,
                   "Average error per candidate:  " +
                       (tested ? ThreeDecPlaces(l.GrammarTestError * 100 /
                                                static_cast<double>(l.NumberOfCandidatesTested)) +
                                     " percent"
                               : std::string("not given, because the grammar was not tested")));
    // LearningTime holds seconds, as the learning core leaves it: 90 seconds are reported as 1.5
    // minutes.
    const float minutes = l.LearningTime / 60.0f;
    PrintParagraph(state, Doc, Tmp, HTM, "Learning time:  " + ThreeDecPlaces(minutes) + " minutes");
    LearnerLine(state, Doc);
    LearnerLine(state, Tmp);
}

// Reads the learner after learning, when RankingValue holds the final rankings while
// InitialRankingValue still holds the start. Initial values come first, then the schedule, the
// trial total and the notes on optional modes.
void PrintGLAParameters(KestovState& state, const GradualLearner& l) {
    const long Doc = l.DocFile, Tmp = l.TmpFile, HTM = l.HTMFile;
    const long N = l.NumberOfConstraints;
    PrintLevel1Header(state, Doc, Tmp, HTM, "Parameter Values Used by the GLA");

    // In this mode a fixed sentence replaces the table. The 100 is part of the text and not read
    // from InitialRankingValue, so a changed default must be changed here too.
    if (state.Settings.InitialRankingMode == 1) {
        PrintParagraph(state, Doc, Tmp, HTM, "Initial Rankings");
        PrintParagraph(state, Doc, Tmp, HTM, "All constraints started out at the default value of 100.");
    } else {
        // order(i) is the number of the constraint in row i. Initial values of 90, 110 and 100
        // give the order 2, 3, 1. Rows follow the initial rankings, so the final column need not
        // descend.
        const Array1<long> order = DescendingValueOrder(l.InitialRankingValue, N);
        PrintParagraph(state, Doc, Tmp, HTM, "Initial Rankings (final rankings also shown)");
        // This line and the \te after the loop enclose the tab-separated rows of the quality file;
        // the two must stay paired.
        LearnerLine(state, Doc, "\\ts3");
        LearnerLine(state, Doc, "Constraint\tInitial Ranking\tFinal Ranking");
        // The first index is the column and the second the row. Row 1 holds the headings, hence N
        // + 1 rows and the i + 1 below.
        Array2<std::string> table(3, N + 1);
        table(1, 1) = "Constraint)";
        table(2, 1) = "Initial Ranking";
        table(3, 1) = "Final Ranking";
        for (long i = 1; i <= N; ++i) {
            const long k = order(i);
            const std::string initial = ThreeDecPlaces(l.InitialRankingValue(k));
            const std::string final = ThreeDecPlaces(l.RankingValue(k));
            LearnerLine(state, Doc,
                        state.SmallCapsTag1 + l.ConstraintName(k) + state.SmallCapsTag2 + "\t" + initial +
                            "\t" + final);
            table(1, i + 1) = l.ConstraintName(k);
            table(2, i + 1) = initial;
            table(3, i + 1) = final;
        }
        LearnerLine(state, Doc, "\\te");
        // The quality file already has its rows from the loop, with small-caps tags around the
        // names, so -1 is passed in place of its file number.
        PrintTable(state, -1, Tmp, HTM, table, true, false, true);
    }

    PrintParagraph(state, Doc, Tmp, HTM, "Schedule for GLA Parameters");
    const long S = l.NumberOfLearningStages;
    Array2<std::string> schedule(6, S + 1);
    const char* heads[] = {"Stage", "Trials", "PlastMark", "PlastFaith", "NoiseMark", "NoiseFaith"};
    // The table counts from 1 and the array of headings from 0, hence c - 1.
    for (long c = 1; c <= 6; ++c) schedule(c, 1) = heads[c - 1];
    for (long s = 1; s <= S; ++s) {
        schedule(1, s + 1) = Plain(s);
        schedule(2, s + 1) = Plain(l.StageTrials(s));
        schedule(3, s + 1) = ThreeDecPlaces(l.StagePlastMark(s));
        schedule(4, s + 1) = ThreeDecPlaces(l.StagePlastFaith(s));
        schedule(5, s + 1) = ThreeDecPlaces(l.StageNoiseMark(s));
        schedule(6, s + 1) = ThreeDecPlaces(l.StageNoiseFaith(s));
    }
    PrintTable(state, Doc, Tmp, HTM, schedule, true, false, true);
    LearnerLine(state, Tmp);
    PrintParagraph(state, Doc, Tmp, HTM,
                   "There were a total of " + Plain(l.TotalLearningCycles) + " learning trials.");
    if (l.Controls.mnuExactProportions) {
        LearnerLine(state, Doc);
        PrintParagraph(
            state, Doc, Tmp, HTM,
            "Data were presented non-stochastically, in exact proportions to their PARAfrequencies in "
            "the input file.");
    }
    // The Magri rule scales promotions only, demotions keep the full plasticity. With 2
    // constraints preferring the generated candidate and 3 the heard one, the factor is 2 / (3 +
    // 1) = 0.5.
    if (l.Controls.mnuMagri) {
        LearnerLine(state, Doc);
        PrintParagraph(state, Doc, Tmp, HTM, "The Magri update rule was employed.");
    }
}

void PrintNHGParameters(KestovState& state, const GradualLearner& l) {
    const long Doc = l.DocFile, Tmp = l.TmpFile, HTM = l.HTMFile;
    const long N = l.NumberOfConstraints;
    const GradualLearnerControls& c = l.Controls;
    // A line for both the quality and the draft output file.
    auto both = [&](const std::string& text) {
        LearnerLine(state, Doc, text);
        LearnerLine(state, Tmp, text);
    };

    PrintLevel1Header(state, Doc, Tmp, HTM, "Parameter Values Used");
    both("");
    // Fixed text: the noise values of the learning stages are not consulted in this section.
    both("   Noise was set at 1.");
    both("");

    // One pair of counters serves both cases below; the setting decides whether the count is
    // described as weights recorded or weights reverted.
    const std::string chances =
        Plain(l.NegativeWeightCount) + " out of " + Plain(l.NegativeWeightChances) + " chances.";
    if (c.chkNegativeWeightsOK) {
        both("   Negative weights were permitted.");
        both("   The number of times that a negative weight was recorded during learning and testing was " +
             chances);
    } else {
        both("   Negative weights were not permitted.");
        both("   The number of times that a negative weight was reverted during learning and testing was " +
             chances);
    }
    both("");

    // The tie window can be far below a thousandth, so it is printed by PlainDecimal instead of
    // with three decimals.
    const std::string ties = Plain(l.NumberOfTies) + " out of " + Plain(l.NumberOfComparisons) +
                             " chances.  Tie is within " + PlainDecimal(l.TieWindow) + ".";
    // The two files differ by one space before the count, so this line does not go through `both`.
    LearnerLine(state, Doc, "   The number of ties between winner and rival was  " + ties);
    LearnerLine(state, Tmp, "   The number of ties between winner and rival was " + ties);

    both("");
    // Late noise is added to finished harmonies, so the choices between cells and constraints, and
    // between before and after multiplication, do not arise and their settings are not reported.
    if (c.chkLateNoise) {
        both("   Noise was applied to candidates, following nonstochastic computation of harmony.");
    } else {
        both(c.chkNoiseAppliesToTableauCells
                 ? "   Noise was applied to individual tableau cells."
                 : "   Noise was applied to constraints, hence the same for all candidates.");
        both("");
        both(c.chkNoiseIsAddedAfterMultiplication
                 ? "   Noise was applied after weights multiplied by violations."
                 : "   Noise was applied before weights multiplied by violations.");
    }

    LearnerLine(state, Doc, "\\h2Initial weights");
    LearnerLine(state, Tmp);
    // As with the GLA, the default is stated as fixed text, here 0 instead of 100, and no weights
    // are listed.
    if (state.Settings.InitialRankingMode == 1) {
        LearnerLine(state, Doc);
        LearnerLine(state, Doc, "All constraints started out at the default value of 0.");
        LearnerLine(state, Tmp, "   Initial Weights");
        LearnerLine(state, Tmp);
        LearnerLine(state, Tmp, "      All constraints started out at the default value of 0.");
    } else {
        // Sorted by initial weight; the final weight of the same constraint k is shown beside it.
        const Array1<long> order = DescendingValueOrder(l.InitialWeight, N);
        LearnerLine(state, Doc, "\\ts3");
        LearnerLine(state, Tmp, "   Initial Weights (final weights shown in parentheses)");
        LearnerLine(state, Tmp);
        LearnerLine(state, Doc, "Constraint\tInitial Ranking\tFinal Ranking");
        for (long i = 1; i <= N; ++i) {
            const long k = order(i);
            const std::string initial = ThreeDecPlaces(l.InitialWeight(k));
            const std::string final = ThreeDecPlaces(l.Weight(k));
            LearnerLine(state, Doc,
                        state.SmallCapsTag1 + l.ConstraintName(k) + state.SmallCapsTag2 + "\t" + initial +
                            "\t" + final);
            // The draft file has no table markup, so padding lines up the columns, and the name
            // comes last because its length varies.
            LearnerLine(state, Tmp, PadToLength(initial, 13) + "   (" + final + ")   " + l.ConstraintName(k));
        }
        LearnerLine(state, Doc, "\\te");
    }

    LearnerLine(state, Doc, "\\ke");
    // The block opened here ends with the \ke on the last line of this function, so a return in
    // between would leave it open.
    LearnerLine(state, Doc, "\\ks");
    LearnerLine(state, Doc, "\\h2Schedule for GLA Parameters");
    LearnerLine(state, Tmp);
    LearnerLine(state, Tmp, "   Schedule for GLA Parameters");
    LearnerLine(state, Tmp);

    LearnerLine(state, Doc, "\\ts4");
    LearnerLine(state, Doc, "Stage\tTrials\tPlastMark\tPlastFaith");
    LearnerLine(state, Tmp, "      Stage   Trials   PlastMark  PlastFaith ");
    for (long s = 1; s <= l.NumberOfLearningStages; ++s) {
        const std::string mark = ThreeDecPlaces(l.StagePlastMark(s)),
                          faith = ThreeDecPlaces(l.StagePlastFaith(s));
        LearnerLine(state, Doc, Plain(s) + "\t" + Plain(l.StageTrials(s)) + "\t" + mark + "\t" + faith);
        // The draft columns depend on these widths and the five leading spaces matching the
        // heading line above the loop; change them together.
        LearnerLine(state, Tmp,
                    "     " + PadToLength(Plain(s), 9) + PadToLength(Plain(l.StageTrials(s)), 11) +
                        PadToLength(mark, 11) + PadToLength(faith, 11));
    }

    const std::string total = "There were a total of " + Plain(l.TotalLearningCycles) + " learning trials.";
    // The table must be closed before the total is written, or the sentence would fall among its
    // rows.
    LearnerLine(state, Doc, "\\te");
    LearnerLine(state, Doc, total);
    LearnerLine(state, Tmp);
    LearnerLine(state, Tmp, "      " + total);

    if (c.mnuExactProportions) {
        LearnerLine(state, Doc);
        LearnerLine(state, Doc,
                    "Data were presented non-stochastically, in exact proportions to their frequencies in "
                    "the input file.");
        LearnerLine(state, Tmp);
        // The draft file gets the sentence broken by hand over two indented lines, while the
        // quality file takes it as one.
        LearnerLine(state, Tmp,
                    "      Data were presented non-stochastically, in exact proportions to their ");
        LearnerLine(state, Tmp, "      frequencies in the input file.");
    }
    LearnerLine(state, Doc, "\\ke");
}

}  // namespace

// The test details come first for either kind of learner, then exactly one parameter section. Both
// helpers take the learner as const, so printing leaves its values alone.
void PrintFinalDetails(KestovState& state, GradualLearner& learner) {
    PrintTestDetails(state, learner);
    if (learner.IsGLA())
        PrintGLAParameters(state, learner);
    else
        PrintNHGParameters(state, learner);
}

}  // namespace kestov
