// Failure diagnosis: the minimal-pair search with its report, and the diagnostic tableaux.
#include "ranking/FailureDiagnosis.h"

#include <algorithm>
#include <vector>

#include "data/DataSetSizing.h"
#include "platform/TextEncoding.h"
#include "ranking/RankingLog.h"
#include "results/HTMLEscape.h"
#include "results/IPAToPlainText.h"
#include "results/MiniTableaux.h"
#include "results/PrintTableaux.h"
#include "results/ResultFiles.h"

namespace kestov {

namespace {

// Only this many minimal pairs per ranking are kept as examples; the rest are only counted.
constexpr long MaximumExamples = 4;

// Forms and rivals are numbered from 1, so the default 0 names neither.
struct PairExample {
    long Form = 0;
    long Rival = 0;
};

// (f, r) is a minimal pair for (i, k): i prefers the winner, k the loser, and no other constraint
// tells the two candidates apart.
bool IsMinimalPair(const DataSet& d, long f, long r, long i, long k) {
    // Winner counts 0, 1, 2 against rival counts 1, 0, 2 make a minimal pair for i = 1, k = 2. If
    // the rival's third count were 1, constraint 3 would also separate the two, and the pair would
    // no longer prove that 1 must outrank 2.
    if (!PrefersWinner(d.WinnerViolations(f, i), d.RivalViolations(f, r, i))) return false;
    if (!PrefersLoser(d.WinnerViolations(f, k), d.RivalViolations(f, r, k))) return false;
    for (long j = 1; j <= d.NumberOfConstraints; ++j)
        if (j != i && j != k && d.WinnerViolations(f, j) != d.RivalViolations(f, r, j)) return false;
    return true;
}

}  // namespace

// Works in two passes: first it counts, for each ordered pair of constraints, the minimal pairs
// that demand that ranking, then it reports the constraints for which both orders are demanded.
// The result is true when at least one contradiction was printed; false means nothing was written,
// not that the data can be ranked.
bool LookForMinimalPairs(KestovState& state) {
    const DataSet& d = state.Data;
    const long N = d.NumberOfConstraints;
    const long TmpFile = state.Results.TmpFile, DocFile = state.Results.DocFile,
               HTMFile = state.Results.HTMFile;
    FileChannels& files = state.Files();

    // The first index is the constraint that must rank higher, the second the one that must rank
    // lower. The examples below use the same order, with slot 0 unused.
    Array2<long> MinimalPairCount(N, N);
    std::vector<std::vector<std::vector<PairExample>>> MinimalPairExample(
        static_cast<size_t>(N + 1), std::vector<std::vector<PairExample>>(static_cast<size_t>(N + 1)));
    for (long i = 1; i <= N; ++i)
        for (long k = 1; k <= N; ++k) {
            if (k == i) continue;
            for (long f = 1; f <= d.NumberOfForms; ++f)
                for (long r = 1; r <= d.NumberOfRivals(f); ++r) {
                    if (!IsMinimalPair(d, f, r, i, k)) continue;
                    ++MinimalPairCount(i, k);
                    // The count goes on past the limit while the examples stop: six minimal pairs
                    // give a count of 6 and four stored examples, the first four in form and rival
                    // order.
                    if (MinimalPairCount(i, k) <= MaximumExamples)
                        MinimalPairExample[static_cast<size_t>(i)][static_cast<size_t>(k)].push_back({f, r});
                }
        }

    Array1<long> miniStratum(N);
    // One ranking of a contradiction: the open line, then a derivation and mini-tableau per example.
    auto printRanking = [&](long upper, long lower) {
        const std::string ranking =
            "The ranking " + d.ConstraintName(upper) + " >> " + d.ConstraintName(lower);
        // The draft line is left open after "because " so that the first derivation completes the
        // sentence; the HTML text does the same. The DocFile line ends with a colon instead, and
        // its derivations start on new lines.
        if (TmpFile > 0) {
            files.PrintLine(static_cast<int>(TmpFile));
            files.Print(static_cast<int>(TmpFile), ranking + " is needed, because ");
        }
        if (DocFile > 0) {
            files.PrintLine(static_cast<int>(DocFile));
            files.PrintLine(static_cast<int>(DocFile), "   " + ranking + " is needed:");
        }
        if (HTMFile > 0)
            files.Print(static_cast<int>(HTMFile), "<p>The ranking " + HTMLEscape(d.ConstraintName(upper)) +
                                                       " >> " + HTMLEscape(d.ConstraintName(lower)) +
                                                       " is needed, because ");
        // The array is shared by successive calls, so strata left from the previous ranking must
        // be cleared. Only the two constraints in question then have a stratum, 1 above 2,
        // matching the stratum count of 2 passed to the mini-tableau.
        for (long j = 1; j <= N; ++j) miniStratum(j) = 0;
        miniStratum(upper) = 1;
        miniStratum(lower) = 2;
        for (const PairExample& example :
             MinimalPairExample[static_cast<size_t>(upper)][static_cast<size_t>(lower)]) {
            PrintContradictoryDerivation(state, state.SymbolTag1, state.SymbolTag2, d.InputForm, example.Form,
                                         d.Winner, d.Rival, example.Rival);
            PrintMiniTableau(state, N, d.Abbrev, example.Form, example.Rival, 2, miniStratum, d.InputForm,
                             d.Winner, d.WinnerViolations, d.Rival, d.RivalViolations, TmpFile, DocFile,
                             HTMFile);
        }
    };

    bool printed = false;
    // Taking k above i visits each unordered pair once; otherwise the same contradiction would be
    // reported twice.
    for (long i = 1; i <= N - 1; ++i)
        for (long k = i + 1; k <= N; ++k) {
            // Both orders need evidence. If (1, 2) has three minimal pairs and (2, 1) has none,
            // ranking 1 over 2 satisfies them and there is no contradiction. Passing this test
            // also means that each printRanking call below has at least one example.
            if (MinimalPairCount(i, k) == 0 || MinimalPairCount(k, i) == 0) continue;
            // The heading waits for the first contradiction, so a search without one leaves the
            // results untouched.
            if (!printed) {
                PrintLevel1Header(state, DocFile, TmpFile, HTMFile, "Contradiction Located");
                PrintParagraph(
                    state, DocFile, TmpFile, HTMFile,
                    "The problem can be localized in the form of one or more minimal pairs that cannot be "
                    "consistently ranked.");
                printed = true;
            }
            PrintParagraph(state, DocFile, TmpFile, HTMFile, "The following is a contradiction:");
            printRanking(i, k);
            printRanking(k, i);
        }
    return printed;
}

// Writes one derivation in up to three forms, skipping channels that are not above 0. DocFile gets
// the transcriptions as stored, wrapped in the symbol tags; the draft and HTML get them converted
// to plain text, without tags.
void PrintContradictoryDerivation(KestovState& state, const std::string& SymbolTag1,
                                  const std::string& SymbolTag2, const Array1<std::string>& InputForm,
                                  long LocalFormIndex, const Array1<std::string>& Winner,
                                  const Array2<std::string>& Rival, long LocalRivalIndex) {
    FileChannels& files = state.Files();
    const long TmpFile = state.Results.TmpFile, DocFile = state.Results.DocFile,
               HTMFile = state.Results.HTMFile;
    const std::string& input = InputForm(LocalFormIndex);
    const std::string& winner = Winner(LocalFormIndex);
    const std::string& rival = Rival(LocalFormIndex, LocalRivalIndex);
    if (DocFile > 0)
        files.PrintLine(static_cast<int>(DocFile), "     /" + SymbolTag1 + input + SymbolTag2 + "/  \t\\ys" +
                                                       Cp1252Char(174) + "\\ye  [" + SymbolTag1 + winner +
                                                       SymbolTag2 + "], not *[" + SymbolTag1 + rival +
                                                       SymbolTag2 + "]");
    const std::string plainInput = IPAToPlainText(state, input), plainWinner = IPAToPlainText(state, winner),
                      plainRival = IPAToPlainText(state, rival);
    if (TmpFile > 0)
        files.PrintLine(static_cast<int>(TmpFile),
                        "/" + plainInput + "/  -->  [" + plainWinner + "], not *[" + plainRival + "]");
    // Escaping comes after the plain-text conversion, so the conversion works on the transcription
    // itself and not on HTML entities.
    if (HTMFile > 0)
        files.PrintLine(static_cast<int>(HTMFile), "/" + HTMLEscape(plainInput) + "/  -->  [" +
                                                       HTMLEscape(plainWinner) + "], not *[" +
                                                       HTMLEscape(plainRival) + "]<p>");
}

// Expects the constraints that could not be ranked to be in the last stratum, NumberOfStrata, and
// the ranked ones in lower-numbered strata. It marks the pairs that are still open, keeps the
// forms and constraints that take part in them, copies these into a smaller renumbered data set,
// and prints that as tableaux.
void PrepareDiagnosticTableaux(KestovState& state, long NumberOfConstraints,
                               const Array1<std::string>& Abbrev, const Array1<std::string>& Constraint,
                               long NumberOfStrata, const Array1<long>& Stratum, long NumberOfForms,
                               const Array1<std::string>& InputForm, const Array1<std::string>& Winner,
                               const Array2<long>& WinnerViolations, const Array1<double>& WinnerFrequency,
                               const Array1<long>& NumberOfRivals, long MaximumNumberOfRivals,
                               const Array2<std::string>& Rival, const Array3<long>& RivalViolations,
                               const Array2<double>& RivalFrequency, long TmpFile, long DocFile,
                               long HTMFile) {
    // stays is indexed by rival number, so it must be wide enough for the largest rival count even
    // if the bound passed in is smaller.
    const long rivalBound = std::max(MaximumNumberOfRivals, FindMaximumNumberOfRivals(NumberOfRivals));
    auto winnerPreferred = [&](long f, long r, long k) {
        return PrefersWinner(WinnerViolations(f, k), RivalViolations(f, r, k));
    };
    auto loserPreferred = [&](long f, long r, long k) {
        return PrefersLoser(WinnerViolations(f, k), RivalViolations(f, r, k));
    };

    // The pairs that stay: not explained by the ranked part, contested by the remainder.
    Array2<bool> stays(NumberOfForms, rivalBound);
    Array1<bool> retained(NumberOfForms), relevant(NumberOfConstraints);
    for (long f = 1; f <= NumberOfForms; ++f)
        for (long r = 1; r <= NumberOfRivals(f); ++r) {
            // With NumberOfStrata = 3, a winner preferred by a stratum 1 constraint is explained,
            // and the pair goes even if a stratum 3 constraint prefers the loser. A pair that is
            // not explained also goes when no stratum 3 constraint prefers its loser.
            bool explained = false, contested = false;
            for (long k = 1; k <= NumberOfConstraints; ++k) {
                if (Stratum(k) < NumberOfStrata && winnerPreferred(f, r, k)) explained = true;
                if (Stratum(k) == NumberOfStrata && loserPreferred(f, r, k)) contested = true;
            }
            stays(f, r) = !explained && contested;
            // One open rival is enough to keep the form, so each form copied later has at least
            // one rival.
            if (stays(f, r)) retained(f) = true;
        }
    // This needs the finished stays table: a constraint of the last stratum is kept only if it
    // tells winner from loser in some pair that stays.
    for (long k = 1; k <= NumberOfConstraints; ++k) {
        if (Stratum(k) != NumberOfStrata) continue;
        for (long f = 1; f <= NumberOfForms && !relevant(k); ++f)
            for (long r = 1; r <= NumberOfRivals(f); ++r)
                if (stays(f, r) && (winnerPreferred(f, r, k) || loserPreferred(f, r, k))) relevant(k) = true;
    }

    PrintLevel1Header(state, DocFile, TmpFile, HTMFile, "Diagnostic Tableaux");
    PrintParagraph(
        state, DocFile, TmpFile, HTMFile,
        "The following tables are provided for diagnosis.  They omit all constraints PARAthat were ranked "
        "before the algorithm crashed, and all data that are explained PARAby rankable constraints.  They "
        "also exclude all constraints that prefer neither winners nor losers in the remaining data.");

    // These lists map new numbers to old ones. If constraints 2 and 5 are relevant, the list is
    // {2, 5}: new constraint 1 is old 2, and new 2 is old 5. The - 1 in the lookups below turns
    // numbers from 1 into vector positions.
    std::vector<long> forms, constraints;
    for (long f = 1; f <= NumberOfForms; ++f)
        if (retained(f)) forms.push_back(f);
    for (long k = 1; k <= NumberOfConstraints; ++k)
        if (relevant(k)) constraints.push_back(k);
    const long formCount = static_cast<long>(forms.size()),
               constraintCount = static_cast<long>(constraints.size());
    // Counted before the copy because the reduced data set is sized once, by the most open rivals
    // in a single form.
    long largestRivalCount = 0;
    for (long f : forms) {
        long count = 0;
        for (long r = 1; r <= NumberOfRivals(f); ++r)
            if (stays(f, r)) ++count;
        largestRivalCount = std::max(largestRivalCount, count);
    }

    DataSet reduced;
    DimensionDataSet(reduced, formCount, largestRivalCount, constraintCount);
    reduced.Faithfulness.ReDim(constraintCount);
    reduced.APrioriRankingsTable.ReDim(constraintCount, constraintCount);
    Array1<long> reducedStratum(constraintCount);
    for (long c = 1; c <= constraintCount; ++c) {
        const long k = constraints[static_cast<size_t>(c - 1)];
        reduced.ConstraintName(c) = Constraint(k);
        reduced.Abbrev(c) = Abbrev(k);
        // Worked out again from the constraint's name, since no Faithfulness flags are passed in.
        reduced.Faithfulness(c) = FaithfulnessConstraint(Constraint(k));
        // The remaining constraints share one stratum, as none of them has been ranked above
        // another.
        reducedStratum(c) = 1;
    }
    for (long g = 1; g <= formCount; ++g) {
        const long f = forms[static_cast<size_t>(g - 1)];
        reduced.InputForm(g) = InputForm(f);
        reduced.Winner(g) = Winner(f);
        reduced.WinnerFrequency(g) = WinnerFrequency(f);
        for (long c = 1; c <= constraintCount; ++c)
            reduced.WinnerViolations(g, c) = WinnerViolations(f, constraints[static_cast<size_t>(c - 1)]);
        // q closes the gaps left by dropped rivals: if rivals 1 and 3 stay, they become 1 and 2,
        // and the form's rival count is set to 2. Violations and frequencies must be copied under
        // the same new number.
        long q = 0;
        for (long r = 1; r <= NumberOfRivals(f); ++r) {
            if (!stays(f, r)) continue;
            ++q;
            reduced.Rival(g, q) = Rival(f, r);
            reduced.RivalFrequency(g, q) = RivalFrequency(f, r);
            for (long c = 1; c <= constraintCount; ++c)
                reduced.RivalViolations(g, q, c) =
                    RivalViolations(f, r, constraints[static_cast<size_t>(c - 1)]);
        }
        reduced.NumberOfRivals(g) = q;
    }

    PrintLevel1Header(state, DocFile, TmpFile, HTMFile, "Tableaux");
    // The reduced set and its single stratum are passed here, so the numbering in these tableaux
    // is the new one and not that of the full data.
    PrintAllTableaux(state, reduced, reducedStratum, TmpFile, DocFile, HTMFile, state.AlgorithmName, false, 0,
                     false, false, SortedCopyRequest::DoNotWrite);
}

}  // namespace kestov
