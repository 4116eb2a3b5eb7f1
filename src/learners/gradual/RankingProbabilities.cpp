// The ranking probability table and the two sections that read it or the test's active flags.
#include "learners/gradual/RankingProbabilities.h"

#include <cmath>

#include "arguments/HasseSourceFile.h"
#include "data/CurrentFile.h"
#include "data/FileReplacing.h"
#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "learners/gradual/GradualLearnerData.h"
#include "platform/NumberFormat.h"
#include "results/PrintTable.h"
#include "results/ResultFiles.h"

namespace kestov {

namespace {

// One line to a result file; a file number of 0 or less is passed over, as the print primitives do.
void Line(FileChannels& files, long number, const std::string& text = {}) {
    if (number > 0) files.PrintLine(static_cast<int>(number), text);
}

// The decimals a probability is shown with at the difference of `hundredths` / 100.
int DecimalsAt(long hundredths) {
    // Each limit lies where the decimals in use would first round up to a row of nines. At 8.39
    // the probability is about 0.99849 and shows as 0.998; at 8.40 it is about 0.99851, which
    // three decimals would turn into 0.999 and four show as 0.9985.
    if (hundredths < 840) return 3;
    if (hundredths < 1023) return 4;
    if (hundredths < 1181) return 5;
    return 6;
}

// The probability at `hundredths` / 100 rounded to its decimals, as a whole number of units of the
// last decimal, with the decimals.
struct RoundedProbability {
    long long Units;
    int Decimals;
    bool operator!=(const RoundedProbability& other) const {
        // Cross-multiplying brings both sides to a common unit, so 950 with three decimals equals
        // 9500 with four: both give 9,500,000. Without it a mere change of decimals would count as
        // a new probability. With at most six decimals the products stay near 10^12, well within
        // long long.
        return Units * static_cast<long long>(std::pow(10, other.Decimals)) !=
               other.Units * static_cast<long long>(std::pow(10, Decimals));
    }
};

RoundedProbability ProbabilityAt(long hundredths) {
    const double d = hundredths / 100.0;
    // The normal distribution function at d / (2 sqrt 2), from the complementary error function,
    // which keeps about 16 significant digits of the small distance to 1.
    const double phi = 1 - 0.5 * std::erfc(d / (2 * std::sqrt(2.0)) / std::sqrt(2.0));
    const int q = DecimalsAt(hundredths);
    // At 0 the function is 0.5, which gives 500 units of three decimals; at 4.00 it is about
    // 0.92135, which gives 921.
    return {std::llround(phi * std::pow(10, q)), q};
}

// Units must be below 10 to the power of Decimals, because the text begins with a fixed "0.".
// Padding restores leading zeros, so 50 units of three decimals become 050, and dropping the
// trailing zero leaves 0.05.
std::string ProbabilityText(const RoundedProbability& p) {
    std::string digits = std::to_string(p.Units);
    digits.insert(0, static_cast<size_t>(std::max(0, p.Decimals - static_cast<int>(digits.size()))), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return "0." + digits;
}

}  // namespace

// Walks up from 0 in hundredths and opens a row only where the rounded probability changes: 0
// gives 0.5, 0.01 gives 0.501 and 0.02 gives 0.503. Further up, where the curve flattens, several
// hundredths share one row, whose bound is the smallest of them.
void LookUpProbabilities(GradualLearner& learner) {
    learner.DifferenceLowerBound.ReDim(RankingProbabilityRows);
    learner.RankingProbabilityText.ReDim(RankingProbabilityRows);
    long row = 0;
    RoundedProbability previous{0, 0};
    // The row limit keeps the last row free; it is filled after the loop.
    for (long i = 0; i <= 1322 && row < RankingProbabilityRows - 1; ++i) {
        const RoundedProbability p = ProbabilityAt(i);
        if (i == 0 || p != previous) {
            row += 1;
            learner.DifferenceLowerBound(row) = i / 100.0;
            learner.RankingProbabilityText(row) = ProbabilityText(p);
        }
        previous = p;
    }
    // The last row is open-ended, so it carries a lower limit instead of a rounded value.
    learner.DifferenceLowerBound(RankingProbabilityRows) = 13.23;
    learner.RankingProbabilityText(RankingProbabilityRows) = ">.999999";
}

// The scan can stop at the first bound above d because the bounds ascend. For 0.015 it passes
// 0.01, meets 0.02 and returns row 2, whose text is 0.501.
long RankingProbabilityRow(const GradualLearner& learner, double d) {
    long row = 1;
    for (long k = 2; k <= RankingProbabilityRows; ++k) {
        if (learner.DifferenceLowerBound(k) <= d)
            row = k;
        else
            break;
    }
    return row;
}

std::string RankingProbabilityTextFor(const GradualLearner& learner, double d) {
    return learner.RankingProbabilityText(RankingProbabilityRow(learner, d));
}

std::string ActiveLabel(bool MyBoolean) { return MyBoolean ? "Active  " : "Inactive"; }

void PrintPairwiseRankingProbabilities(KestovState& state, GradualLearner& learner,
                                       const Array1<long>& SlotFiller) {
    GradualLearner& l = learner;
    FileChannels& files = state.Files();
    const int doc = static_cast<int>(l.DocFile);
    const long N = l.NumberOfConstraints;
    // A slot is a position in the ranking, and SlotFiller turns it into a constraint number. As
    // the values descend by slot, value(i) - value(j) is not negative for i < j.
    auto value = [&](long slot) { return l.RankingValue(SlotFiller(slot)); };
    auto small = [&](long slot) {
        return state.SmallCapsTag1 + l.Abbrev(SlotFiller(slot)) + state.SmallCapsTag2;
    };

    Line(files, doc);
    Line(files, doc, "\\ks");
    PrintLevel1Header(state, l.DocFile, l.TmpFile, l.HTMFile,
                      "Ranking Value to Ranking Probability Conversion");
    PrintParagraph(
        state, l.DocFile, l.TmpFile, l.HTMFile,
        "The computed ranking values imply the pairwise ranking probabilities given below.  PARAIn the "
        "table, the probability given is that of the constraint in the row headings outranking the "
        "PARAconstraint in the column headings.");
    Line(files, doc);

    // The folder comes first because the Hasse source file is opened inside it.
    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    // The source file is written beside the earlier one and replaces it only when complete.
    const std::string source = state.File.OutputFolder + state.File.FileName + "Hasse.txt";
    const int hasse = OpenReplacement(files, source);
    state.HasseFile = hasse;
    // If an exception leaves the function early, the destructor drops the half-written
    // replacement. Target refers to the string declared before the guard, which therefore outlives
    // it.
    struct DiscardUnlessComplete {
        FileChannels& Files;
        int Number;
        const std::string& Target;
        bool Complete = false;
        ~DiscardUnlessComplete() {
            if (!Complete) DiscardReplacement(Files, Number, Target);
        }
    } guard{files, hasse, source};
    files.PrintLine(hasse, "digraph G {");
    // Nodes go by constraint number, not by slot; the edges below name their ends through
    // SlotFiller to match.
    for (long k = 1; k <= N; ++k) files.PrintLine(hasse, HasseNodeLine(k, l.Abbrev(k)));

    LookUpProbabilities(l);
    // Row 443 sets the cut-off. A pair below it gets an edge with its probability; from there on
    // only neighbouring slots are joined, with the label 1, which keeps the chain of constraints
    // connected.
    const double certain = l.DifferenceLowerBound(443);
    for (long i = 1; i <= N - 1; ++i) {
        for (long j = i + 1; j <= N; ++j) {
            const double d = value(i) - value(j);
            // The attribute list stays open here, and each branch below adds its label and the
            // closing bracket.
            const std::string edge = "   " + std::to_string(SlotFiller(i)) + " -> " +
                                     std::to_string(SlotFiller(j)) + " [fontsize=" + "11";
            if (d < certain) {
                // The line style is decided by the rounded text and not by d, so it agrees with
                // the label: a pair shown as 0.949 is dotted.
                const std::string text = RankingProbabilityTextFor(l, d);
                files.PrintLine(hasse, edge + (Val(text) < 0.95 ? ",style=dotted" : "") + ",label=" + text +
                                           ",fontsize=" + "11" + "]");
            } else if (j == i + 1) {
                files.PrintLine(hasse, edge + ",label=" + " " + "1" + " " + "]");
            }
        }
    }

    // Only cells above the diagonal hold a probability; the others get the shading code.
    auto cell = [&](long i, long j) {
        return i < j ? RankingProbabilityTextFor(l, value(i) - value(j)) : std::string("\\sh");
    };
    Line(files, doc, "\\ts" + std::to_string(N));
    std::string heading;
    for (long i = 2; i <= N; ++i) heading += "\t" + small(i);
    Line(files, doc, heading);
    for (long i = 1; i <= N - 1; ++i) {
        std::string line = small(i);
        for (long j = 2; j <= N; ++j) line += "\t" + cell(i, j);
        Line(files, doc, line);
    }
    Line(files, doc, "\\te\\ke");

    // The first index is the column and the second the row. Slot N needs no row, having nothing
    // below it, and slot 1 no column, so headings and labels fit in N by N with an empty corner.
    Array2<std::string> table(N, N);
    for (long j = 2; j <= N; ++j) table(j, 1) = l.Abbrev(SlotFiller(j));
    for (long i = 1; i <= N - 1; ++i) {
        table(1, i + 1) = l.Abbrev(SlotFiller(i));
        for (long j = 2; j <= N; ++j) table(j, i + 1) = cell(i, j);
    }
    // The document file already has its table from the lines above, hence -1 in its place.
    if (N >= 1) PrintTable(state, -1, l.TmpFile, l.HTMFile, table, false, false, true);

    files.PrintLine(hasse, "}");
    CommitReplacement(files, hasse, source);
    // Set only after the commit, so that an exception thrown while committing still discards the
    // replacement.
    guard.Complete = true;
    state.HasseFile = 0;

    l.Display().ClearProgressWindow();
    l.Display().PrintToProgressWindow("Creating Hasse diagram...");
    state.UI().DoEvents();
    l.Display().RunATTDot();
}

void PrintActiveConstraints(KestovState& state, GradualLearner& learner, const Array1<long>& SlotFiller,
                            const Array1<bool>& Active) {
    GradualLearner& l = learner;
    FileChannels& files = state.Files();
    const int doc = static_cast<int>(l.DocFile), tmp = static_cast<int>(l.TmpFile);
    const long N = l.NumberOfConstraints;
    Line(files, doc);
    Line(files, doc, "\\ks");
    Line(files, tmp);
    PrintLevel1Header(state, l.DocFile, l.TmpFile, l.HTMFile, "Active Constraints");
    PrintParagraph(
        state, l.DocFile, l.TmpFile, l.HTMFile,
        "A constraint is active if it causes the winning candidate to defeat a rival PARAin at least one "
        "competition.");
    Line(files, doc);
    Line(files, doc, "\\ts2");
    Line(files, doc, "Constraint\tStatus");
    Array2<std::string> table(2, N);
    for (long i = 1; i <= N; ++i) {
        // Active is indexed by constraint number, so the slot has to be translated before the
        // lookup.
        const long k = SlotFiller(i);
        // The padding of ActiveLabel serves fixed-width columns and is trimmed for these tables.
        const std::string label = TrimBlanks(ActiveLabel(Active(k)));
        Line(files, doc, state.SmallCapsTag1 + l.ConstraintName(k) + state.SmallCapsTag2 + "\t" + label);
        table(1, i) = l.ConstraintName(k);
        table(2, i) = label;
    }
    if (N >= 1) PrintTable(state, -1, l.TmpFile, l.HTMFile, table, false, false, false);
    Line(files, doc, "\\te\\ke");
    Line(files, tmp);
}

}  // namespace kestov
