// The maximum entropy learner's progress box, report sections and side files.
#include "learners/maxent/MaxEntResults.h"

#include <cmath>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "learners/ConstraintOrder.h"
#include "learners/LearnerFiles.h"
#include "learners/maxent/MaxEntLearning.h"
#include "learners/maxent/MaxEntRun.h"
#include "platform/NumberFormat.h"
#include "results/NormalTableau.h"
#include "results/PrintTable.h"
#include "results/ResultFiles.h"

namespace kestov {

// Reads the session without changing it, so it can be called in the middle of learning. The box is
// cleared first because each call prints a whole new report, and without the clearing the cycles
// would pile up below one another.
void MaxEntReportProgress(const MaxEntSession& s, MaxEntControls& controls, long CycleIndex,
                          double ObjectiveFunction, double MySlope) {
    controls.ClearProgressWindow();
    controls.PrintToProgressWindow("Completed learning cycle #" + PrintForm(static_cast<double>(CycleIndex)));
    controls.PrintToProgressWindow("");
    controls.PrintToProgressWindow("Log probability of data:  " +
                                   NDecimalPlaces(controls, ObjectiveFunction));
    controls.PrintToProgressWindow("");
    controls.PrintToProgressWindow("Slope of gradient:  " + NDecimalPlaces(controls, MySlope));
    controls.PrintToProgressWindow("");
    // The weight is padded to 11 characters before the abbreviation, so that the abbreviations
    // start in one column whatever the number of decimals, as long as the number fits.
    controls.PrintToProgressWindow("Current weights:");
    for (long k = 1; k <= s.NumberOfConstraints; ++k)
        controls.PrintToProgressWindow(PadLeft(NDecimalPlaces(controls, s.Weight(k)), 11) + "   " +
                                       s.Abbrev(k));
    for (int i = 0; i < 5; ++i) controls.PrintToProgressWindow("");
}

// Works from the weights as they stand when it is called, in the constraints' own order, since the
// sorted order is only made later by PrintMaxentResults. Frequency and ObservedRivalProportions
// must already be filled, because they are printed here and not computed.
void QuickiePrintout(KestovState& state, MaxEntSession& s, const MaxEntControls& controls) {
    const long Tmp = s.TmpFile, Doc = s.DocFile, HTM = s.HTMFile;
    PrintLevel1Header(state, Doc, Tmp, HTM, "Constraints and weights");
    LearnerLine(state, Tmp);
    for (long k = 1; k <= s.NumberOfConstraints; ++k)
        LearnerLine(state, Tmp,
                    PadLeft(NDecimalPlaces(controls, s.Weight(k)), 8) + "\t" + s.ConstraintName(k));
    LearnerLine(state, Tmp);
    // File number 0 stands for no HTML file, so the table is only built when there is one. The
    // first index of the array is the column and the second the row; there is no heading row here,
    // so constraint k sits in row k.
    if (HTM > 0) {
        Array2<std::string> weights(2, s.NumberOfConstraints);
        for (long k = 1; k <= s.NumberOfConstraints; ++k) {
            weights(1, k) = s.ConstraintName(k);
            weights(2, k) = PadLeft(NDecimalPlaces(controls, s.Weight(k)), 8);
        }
        PrintHTMLTable(state, weights, HTM, false, false, true, true);
    }

    PrintLevel1Header(state, Doc, Tmp, HTM,
                      "Inputs, candidates, input frequencies, input proportions, predicted probabilities");
    // The probabilities of the final weights, kept for every later section.
    CalculatePredictedRivalProportions(s);
    for (long f = 1; f <= s.NumberOfForms; ++f) {
        const long candidates = s.NumberOfRivals(f);
        // One heading row plus candidates 0 to NumberOfRivals(f), hence the 2. A form with 3
        // rivals has 4 candidates, which fill rows 2 to 5 of a table of 5 rows.
        Array2<std::string> table(5, candidates + 2);
        table(1, 1) = "Inputs";
        table(2, 1) = "Candidates";
        table(3, 1) = "Input frequencies";
        table(4, 1) = "Input proportions";
        table(5, 1) = "Predicted probabilities";
        for (long c = 0; c <= candidates; ++c) {
            const long row = c + 2;
            // The input is named only beside candidate 0, the winner; the cells under it stay
            // empty, so that the form reads as one group.
            if (c == 0) table(1, row) = s.InputForm(f);
            table(2, row) = s.Rival(f, c);
            table(3, row) = NumberText(s.Frequency(f, c));
            table(4, row) = PadLeft(NDecimalPlaces(controls, s.ObservedRivalProportions(f, c)), 10);
            table(5, row) = NDecimalPlaces(controls, s.PredictedRivalProportions(f, c));
        }
        PrintTable(state, Doc, Tmp, HTM, table, true, false, true);
        LearnerLine(state, Tmp);
    }
    PrintParagraph(state, Doc, Tmp, HTM, "Probability of data = " + Str(LogProbabilityOfData(s, s.Weight)));
}

// The values themselves are not moved: ConstraintOrder receives constraint numbers. Values 2.5, 7
// and 0 for constraints 1 to 3 give the order 2, 1, 3.
void SortConstraintsByValue(const Array1<double>& values, long NumberOfConstraints,
                            Array1<long>& ConstraintOrder) {
    ConstraintOrder = DescendingValueOrder(values, NumberOfConstraints);
}

// Must run before PrintTableaux, which takes its column order from the ConstraintOrder stored
// here, and after the predicted proportions have been computed, because the tabbed file copies
// them. The sorted list and the most recent weights come from RankingValue, but the tabbed file
// prints s.Weight; the two agree because MaxEntRunPress passes s.Weight as RankingValue.
void PrintMaxentResults(KestovState& state, MaxEntSession& s, const MaxEntControls& controls,
                        const Array1<double>& RankingValue, const std::string& ThingFound) {
    const long Tmp = s.TmpFile, Doc = s.DocFile, HTM = s.HTMFile;
    const long n = s.NumberOfConstraints;
    SortConstraintsByValue(RankingValue, n, s.ConstraintOrder);

    LearnerLine(state, Doc, "\\ks");
    PrintLevel1Header(state, Doc, Tmp, HTM, ThingFound + " Found (in sorted order)");
    LearnerLine(state, Doc, "\\ts2");
    Array2<std::string> table(2, n + 1);
    table(1, 1) = "Constraints";
    table(2, 1) = ThingFound + " Found";
    for (long i = 1; i <= n; ++i) {
        // i is the place in the sorted list and k the constraint that holds it. Names and values
        // are looked up by k, while the table row follows i, one further down because row 1 holds
        // the headings.
        const long k = s.ConstraintOrder(i);
        const std::string v = NDecimalPlaces(controls, RankingValue(k));
        LearnerLine(state, Doc, state.SmallCapsTag1 + s.ConstraintName(k) + state.SmallCapsTag2 + "\t" + v);
        LearnerLine(state, Tmp, PadToLength(v, 10) + "   " + s.ConstraintName(k));
        table(1, i + 1) = s.ConstraintName(k);
        table(2, i + 1) = v;
    }
    if (HTM > 0) PrintHTMLTable(state, table, HTM, true, false, true, true);
    LearnerLine(state, Doc, "\\te\\ke");

    FileChannels& files = state.Files();
    const CurrentFile& file = state.File;

    // The tabbed output file for a spreadsheet.
    s.TabbedOutputFile =
        OpenLearnerSideFile(state, file.OutputFolder + file.FileName + "TabbedOutput.txt", MaxEntFileOwner);
    if (s.TabbedOutputFile > 0) {
        const int t = static_cast<int>(s.TabbedOutputFile);
        std::string heading =
            "Input\tCandidate\tFreq. in input file\tTarget proportion\tPredicted proportion";
        // Four tabs put the label in the fifth column, under "Predicted proportion". The weights
        // then begin in the sixth, each under the abbreviation of its own constraint.
        std::string weights = "\t\t\t\tWeights:";
        for (long k = 1; k <= n; ++k) {
            heading += "\t" + s.Abbrev(k);
            weights += "\t" + NDecimalPlaces(controls, s.Weight(k));
        }
        files.PrintLine(t, heading);
        files.PrintLine(t, weights);
        // Every line repeats its input, unlike the printed tables, so that a line still makes
        // sense after the spreadsheet has been sorted or filtered.
        for (long f = 1; f <= s.NumberOfForms; ++f)
            for (long c = 0; c <= s.NumberOfRivals(f); ++c) {
                std::string line = s.InputForm(f) + "\t" + s.Rival(f, c) + "\t" +
                                   PrintForm(s.Frequency(f, c)) + "\t" +
                                   NDecimalPlaces(controls, s.ObservedRivalProportions(f, c)) + "\t" +
                                   NDecimalPlaces(controls, s.PredictedRivalProportions(f, c));
                // Violations follow the data's own constraint order, as the heading and the
                // weights line do. All three loops must keep the same order, or the columns would
                // no longer match their headings.
                for (long k = 1; k <= n; ++k) line += "\t" + BlankIfZero(s.RivalViolations(f, c, k));
                files.PrintLine(t, line);
            }
    }

    // The most recent weights, for a later run of a learner to start from.
    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    // The number is kept in the session because the file stays open after this method returns;
    // MaxEntRunPress sees to the closing, both when the run completes and when it fails.
    s.MostRecentWeightsFile = OpenLearnerSideFile(
        state, file.OutputFolder + file.FileName + "MostRecentWeights.txt", MaxEntFileOwner);
    WriteConstraintValueLines(state, s.MostRecentWeightsFile, s.Abbrev, RankingValue, n);
}

// Computes only the harmonies; the other figures are read from the session. ConstraintOrder must
// come from PrintMaxentResults, and ExponentiatedScores and PredictedRivalProportions from the
// final weights. With ConstraintOrder still zero, the constraint columns would look up constraint
// 0.
void PrintTableaux(KestovState& state, const MaxEntSession& s, const MaxEntControls& controls) {
    const long Tmp = s.TmpFile, Doc = s.DocFile, HTM = s.HTMFile;
    const long n = s.NumberOfConstraints;
    PrintLevel1Header(state, Doc, Tmp, HTM, "Tableaux");
    for (long f = 1; f <= s.NumberOfForms; ++f) {
        const long candidates = s.NumberOfRivals(f);
        // Six fixed columns and one for each constraint. The rows are the headings, the weights
        // and then candidates 0 to NumberOfRivals(f), so candidate c stands in row c + 3.
        Array2<std::string> table(6 + n, candidates + 3);
        const char* heads[] = {"Input", "Candidate", "Harmony", "exp(-H)", "Predicted", "Observed"};
        for (long col = 1; col <= 6; ++col) table(col, 1) = heads[col - 1];
        for (long i = 1; i <= n; ++i) {
            table(6 + i, 1) = s.Abbrev(s.ConstraintOrder(i));
            table(6 + i, 2) = NDecimalPlaces(controls, s.Weight(s.ConstraintOrder(i)));
        }
        for (long c = 0; c <= candidates; ++c) {
            const long row = c + 3;
            // Harmony is the sum of violations times weights, so a higher value means a worse
            // candidate. With weights 2 and 0.5 and violations 1 and 3 it is 2 + 1.5 = 3.5, and
            // exp(-3.5) is about 0.030. The order of the sum does not follow the columns, which
            // are sorted by weight.
            double harmony = 0;
            for (long k = 1; k <= n; ++k)
                harmony += static_cast<double>(s.RivalViolations(f, c, k)) * s.Weight(k);
            if (c == 0) table(1, row) = s.InputForm(f);
            table(2, row) = s.Rival(f, c);
            table(3, row) = NDecimalPlaces(controls, harmony);
            table(4, row) = NDecimalPlaces(controls, s.ExponentiatedScores(f, c));
            table(5, row) = NDecimalPlaces(controls, s.PredictedRivalProportions(f, c));
            table(6, row) = NDecimalPlaces(controls, s.ObservedRivalProportions(f, c));
            for (long i = 1; i <= n; ++i) {
                const long v = s.RivalViolations(f, c, s.ConstraintOrder(i));
                // A constraint without violations leaves its cell empty, so that the violations
                // stand out in the tableau.
                if (v > 0) table(6 + i, row) = FormatViolations(v);
            }
        }
        PrintTable(state, Doc, Tmp, HTM, table, true, false, true);
    }
}

}  // namespace kestov
