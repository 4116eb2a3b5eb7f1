// Harmonic bounding check and stringency relations among the constraints.
#include "ranking/CheckSubsetRelations.h"

#include <vector>

#include "data/KestovState.h"
#include "results/HTMLEscape.h"
#include "results/IPAToPlainText.h"
#include "results/ResultFiles.h"

namespace kestov {

namespace {

// Compares violation counts in two ways: rivals against their winners across the constraints, and
// constraints against one another across the candidates. The harmonic bounding check runs first
// and writes to the result channels as it finds cases. The stringency pass then collects its pairs
// in memory before it opens a side file of its own. Both read the same data set from the shared
// state, and neither uses the other's outcome; the check's result is held and returned once the
// side file is written.
enum class Relation { SameViolations, StrictSubset, StrictSuperset };

// Kind reads from First to Second: StrictSubset means First never has more violations than Second
// and somewhere has fewer. First is the lower constraint number.
struct StringencyPair {
    long First, Second;
    Relation Kind;
};

// Writes the report of one rival that ties with or bounds its winner.
void ReportBoundingRival(KestovState& state, long f, long r, bool sameViolations, bool firstReport) {
    FileChannels& files = state.Files();
    const DataSet& data = state.Data;
    const long TmpFile = state.Results.TmpFile, HTMFile = state.Results.HTMFile;
    const std::string form = std::to_string(f);
    const std::string input = IPAToPlainText(state, data.InputForm(f));
    const std::string rival = IPAToPlainText(state, data.Rival(f, r));
    const std::string winner = IPAToPlainText(state, data.Winner(f));
    // Just the leading letters differ, because "or input #" is added to them: form 3 gives "For
    // input #3" in the first report and "Moreover, for input #3" in later ones.
    const std::string opening = firstReport ? "F" : "Moreover, f";
    const std::string candidateLine =
        opening + "or input #" + form + ", /" + input + "/, losing candidate [" + rival + "]";
    const std::string relation = sameViolations ? "has exactly the same violations as winning candidate "
                                                : "harmonically bounds winning candidate ";

    if (TmpFile > 0) {
        files.PrintLine(TmpFile);
        if (firstReport) {
            files.PrintLine(TmpFile, "There's a problem with the constraint set.");
            files.PrintLine(TmpFile);
        }
        files.PrintLine(TmpFile, candidateLine);
        files.PrintLine(TmpFile, relation + "[" + winner + "].");
    }
    if (HTMFile > 0) {
        files.PrintLine(HTMFile, "<p>");
        if (firstReport) {
            files.PrintLine(HTMFile, "There's a problem with the constraint set.");
            files.PrintLine(HTMFile, "<p>");
        }
        // Transcriptions may hold "<" or "&", which the browser would otherwise take for mark-up.
        files.PrintLine(HTMFile, opening + "or input #" + form + ", /" + HTMLEscape(input) +
                                     "/, losing candidate [" + HTMLEscape(rival) + "] " + relation + "[" +
                                     HTMLEscape(winner) + "].");
        files.PrintLine(HTMFile, "<p>");
    }
}

// A rival that is nowhere worse than its winner cannot lose to it under any ranking, so a single
// case is enough to return true. With no such rival nothing is written.
bool CheckHarmonicBounding(KestovState& state) {
    const DataSet& data = state.Data;
    bool ProblemReported = false;
    for (long f = 1; f <= data.NumberOfForms; ++f) {
        for (long r = 1; r <= data.NumberOfRivals(f); ++r) {
            // With winner counts 1, 0: a rival with 0, 1 fails NoWorse at the second constraint
            // and is passed over; one with 0, 0 keeps NoWorse but loses NoBetter, so it bounds the
            // winner; one with 1, 0 keeps both, so it ties.
            bool NoWorse = true, NoBetter = true;
            for (long k = 1; k <= data.NumberOfConstraints && NoWorse; ++k)
                if (data.RivalViolations(f, r, k) > data.WinnerViolations(f, k)) NoWorse = false;
            if (!NoWorse) continue;
            for (long k = 1; k <= data.NumberOfConstraints && NoBetter; ++k)
                if (data.RivalViolations(f, r, k) < data.WinnerViolations(f, k)) NoBetter = false;
            // NoWorse holds here, so NoBetter is true just for an exact tie. The last argument is
            // true for the first report alone, which carries the introductory sentence.
            ReportBoundingRival(state, f, r, NoBetter, !ProblemReported);
            ProblemReported = true;
        }
    }
    if (ProblemReported) {
        const ResultFileNumbers& files = state.Results;
        PrintParagraph(state, files.DocFile, files.TmpFile, files.HTMFile, "");
        PrintParagraph(state, files.DocFile, files.TmpFile, files.HTMFile,
                       "Therefore, a grammar with just these constraints won't work.");
    }
    return ProblemReported;
}

void WriteStringencyRelations(KestovState& state) {
    const DataSet& data = state.Data;
    const long N = data.NumberOfConstraints;

    // Slot 0 is unused so that the index is the constraint number. Winners and rivals both add to
    // the total, so zero means that no candidate violates the constraint.
    std::vector<long> ConstraintTotal(static_cast<size_t>(N) + 1, 0);
    for (long f = 1; f <= data.NumberOfForms; ++f)
        for (long k = 1; k <= N; ++k) {
            ConstraintTotal[k] += data.WinnerViolations(f, k);
            for (long r = 1; r <= data.NumberOfRivals(f); ++r)
                ConstraintTotal[k] += data.RivalViolations(f, r, k);
        }
    bool SomeConstraintNeverViolated = false;
    for (long k = 1; k <= N; ++k)
        if (ConstraintTotal[k] == 0) SomeConstraintNeverViolated = true;

    std::vector<StringencyPair> pairs;
    for (long l = 1; l <= N; ++l) {
        // A constraint without violations would come out as a subset of every violated one;
        // skipping it keeps such empty relations out of the list.
        if (ConstraintTotal[l] <= 0) continue;
        // Starting at l + 1 meets each pair once; StrictSuperset covers the reverse direction.
        for (long m = l + 1; m <= N; ++m) {
            if (ConstraintTotal[m] <= 0) continue;
            // Counts 0, 1 for l against 1, 1 for m give differences -1 and 0: AtLeast falls,
            // AtMost stands, and l is the strict subset. Once both flags have fallen the pair is
            // unrelated and the search stops.
            bool AtMost = true, AtLeast = true;
            for (long f = 1; f <= data.NumberOfForms && (AtMost || AtLeast); ++f) {
                long d = data.WinnerViolations(f, l) - data.WinnerViolations(f, m);
                if (d > 0) AtMost = false;
                if (d < 0) AtLeast = false;
                for (long r = 1; r <= data.NumberOfRivals(f) && (AtMost || AtLeast); ++r) {
                    d = data.RivalViolations(f, r, l) - data.RivalViolations(f, r, m);
                    if (d > 0) AtMost = false;
                    if (d < 0) AtLeast = false;
                }
            }
            if (AtMost && AtLeast)
                pairs.push_back({l, m, Relation::SameViolations});
            else if (AtMost)
                pairs.push_back({l, m, Relation::StrictSubset});
            else if (AtLeast)
                pairs.push_back({l, m, Relation::StrictSuperset});
        }
    }

    FileChannels& files = state.Files();
    const int out = files.FreeFile();
    files.OpenForOutput(out, StringencyRelationsFilePath(state));
    // The open stands before the try, so the catch closes a channel only after it was opened, then
    // passes the error on.
    try {
        files.PrintLine(
            out,
            "The following constraints show a stringency relationship -- not necessarily a logical one, "
            "but in the data given.");
        files.PrintLine(out);
        if (SomeConstraintNeverViolated) {
            files.PrintLine(
                out, "The following constraints are never violated (and are ignored in the listing below).");
            for (long k = 1; k <= N; ++k)
                if (ConstraintTotal[k] == 0) files.PrintLine(out, data.Abbrev(k));
            files.PrintLine(out);
        }
        if (!pairs.empty()) {
            // Strict pairs come first, with the less violated constraint on the left, so
            // StrictSuperset prints Second before First. Equal pairs follow after a blank line.
            for (const StringencyPair& pair : pairs) {
                if (pair.Kind == Relation::StrictSubset)
                    files.PrintLine(out, data.Abbrev(pair.First) +
                                             "\t has a strict subset of the violations of \t" +
                                             data.Abbrev(pair.Second));
                else if (pair.Kind == Relation::StrictSuperset)
                    files.PrintLine(out, data.Abbrev(pair.Second) +
                                             "\t has a strict subset of the violations of \t" +
                                             data.Abbrev(pair.First));
            }
            files.PrintLine(out);
            for (const StringencyPair& pair : pairs)
                if (pair.Kind == Relation::SameViolations)
                    files.PrintLine(out, data.Abbrev(pair.First) +
                                             "\t has exactly the same violations as  \t" +
                                             data.Abbrev(pair.Second));
        } else {
            files.PrintLine(out, SomeConstraintNeverViolated
                                     ? "(No such constraint pairs were found, other than vacuous ones.)"
                                     : "(No such constraint pairs were found.)");
        }
    } catch (...) {
        files.Close(out);
        throw;
    }
    files.Close(out);
}

}  // namespace

std::string StringencyRelationsFilePath(const KestovState& state) {
    return state.File.OutputFolder + "StringencyRelationsAmongContraintsFor" + state.File.FileName + ".txt";
}

bool CheckSubsetRelations(KestovState& state) {
    bool problem = CheckHarmonicBounding(state);
    WriteStringencyRelations(state);
    return problem;
}

}  // namespace kestov
