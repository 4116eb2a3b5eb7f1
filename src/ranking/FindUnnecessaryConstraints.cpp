// Necessity of constraints: silent demotion runs on copies of the violations with some constraints
// removed, and the report section with its table.
#include "ranking/FindUnnecessaryConstraints.h"

#include <algorithm>
#include <string>

#include "data/CurrentFile.h"
#include "platform/TextEncoding.h"
#include "ranking/APrioriRankings.h"
#include "results/PrintTable.h"
#include "results/ResultFiles.h"

namespace kestov {

namespace {

// Works out which constraints a strict ranking can do without, then reports it. For each
// constraint the counts are copied with its violations set to 0, and a demotion run that prints
// nothing says whether a ranking still exists; if two or more prove dispensable, one further run
// removes them together. All runs go through RankingExists, which looks for ties before it calls
// the demotion loop. Only when every verdict is known does the report begin, filling the draft and
// quality files line by line while it gathers the table for the HTML file.
const char* const SectionHeading = "Status of Proposed Constraints:  Necessary or Unnecessary";
const char* const NecessaryStatus = "Necessary";
const char* const WinnerFaithfulnessStatus =
    "Not necessary (but included to show Faithfulness violations of a winning candidate)";
const char* const WinnerFaithfulnessStatusFirstLine =
    "Not necessary (but included to show Faithfulness violations";
const char* const WinnerFaithfulnessStatusSecondLine = "of a winning candidate)";
const char* const UnnecessaryStatus = "Not necessary";

// Counts by (form, constraint) and by (form, rival, constraint), all indexed from 1. Rival slots
// beyond a form's own NumberOfRivals are not filled, so loops must stop at that number.
struct TestCopies {
    Array2<long> Winner;
    Array3<long> Rival;
};

// Taking the larger of the stored maximum and the one found from the counts keeps each rival index
// up to NumberOfRivals(f) within the arrays sized by it: a stored 3 with counts 2 and 5 gives 5.
long RivalBound(const KestovState& state, const Array1<long>& NumberOfRivals) {
    return std::max(state.Data.MaximumNumberOfRivals, FindMaximumNumberOfRivals(NumberOfRivals));
}

// Copies of the counts in which the constraints marked in `removed` have no violations.
TestCopies BuildTestCopies(const KestovState& state, const Array1<bool>& removed,
                           const Array2<long>& WinnerViolations, const Array1<long>& NumberOfRivals,
                           const Array3<long>& RivalViolations) {
    const long forms = state.Data.NumberOfForms, constraints = state.Data.NumberOfConstraints;
    TestCopies copies;
    copies.Winner.ReDim(forms, constraints);
    copies.Rival.ReDim(forms, RivalBound(state, NumberOfRivals), constraints);
    for (long f = 1; f <= forms; ++f)
        for (long j = 1; j <= constraints; ++j) {
            // A removed constraint keeps its index but counts 0 for winner and rivals alike, so it
            // prefers neither side and cannot explain a pair. The other constraints need no
            // renumbering.
            copies.Winner(f, j) = removed(j) ? 0 : WinnerViolations(f, j);
            for (long r = 1; r <= NumberOfRivals(f); ++r)
                copies.Rival(f, r, j) = removed(j) ? 0 : RivalViolations(f, r, j);
        }
    return copies;
}

// Some rival has exactly its winner's counts: no ranking can choose the winner alone.
bool SomeRivalTies(const KestovState& state, const Array1<long>& NumberOfRivals, const TestCopies& copies) {
    const long forms = state.Data.NumberOfForms, constraints = state.Data.NumberOfConstraints;
    for (long f = 1; f <= forms; ++f)
        for (long r = 1; r <= NumberOfRivals(f); ++r) {
            // Stays true only if no constraint tells the two apart. Winner 1,0 and rival 1,2
            // differ, but once the second constraint is zeroed both read 1,0 and the rival ties.
            bool same = true;
            for (long j = 1; j <= constraints && same; ++j)
                same = copies.Rival(f, r, j) == copies.Winner(f, j);
            if (same) return true;
        }
    return false;
}

bool RankingExists(const KestovState& state, bool useAPriori, const Array1<long>& NumberOfRivals,
                   const TestCopies& copies) {
    // The tie test has to come first. In a tied pair no constraint prefers the loser, so the
    // demotion loop would find nothing to block and would report success.
    if (SomeRivalTies(state, NumberOfRivals, copies)) return false;
    return useAPriori ? FastRCDWithAPrioriRankings(state, state.Data.NumberOfForms, NumberOfRivals,
                                                   copies.Winner, copies.Rival)
                      : FastRCD(state, state.Data.NumberOfForms, NumberOfRivals, copies.Winner, copies.Rival);
}

// Each pass blocks the constraints that prefer a rival in a pair still unexplained, places the
// others in stratum s, and then drops the pairs these explain. With winner 0,1 and rival 1,0, pass
// 1 blocks the second constraint and places the first, which explains the pair; pass 2 places the
// second and the result is true.
bool FastDemotion(const KestovState& state, bool withAPriori, long NumberOfForms,
                  const Array1<long>& NumberOfRivals, const Array2<long>& TestWinnerViolations,
                  const Array3<long>& TestRivalViolations) {
    const long constraints = state.Data.NumberOfConstraints;
    // With nothing to place there is nothing to block: the pass below would place and block
    // nobody, over and over.
    if (constraints <= 0) return true;
    const Array2<bool>& table = state.Data.APrioriRankingsTable;
    // 0 means not yet placed; the loop relies on a new array starting at 0.
    Array1<long> RankOf(constraints);
    Array1<bool> PrefersLoser(constraints);
    const long rivals = RivalBound(state, NumberOfRivals);
    Array2<bool> Unexplained(NumberOfForms, rivals);
    for (long f = 1; f <= NumberOfForms; ++f)
        for (long r = 1; r <= rivals; ++r) Unexplained(f, r) = true;

    for (long s = 1;; ++s) {
        for (long k = 1; k <= constraints; ++k) PrefersLoser(k) = false;
        for (long f = 1; f <= NumberOfForms; ++f)
            for (long r = 1; r <= NumberOfRivals(f); ++r) {
                if (!Unexplained(f, r)) continue;
                for (long k = 1; k <= constraints; ++k)
                    if (RankOf(k) == 0 && TestRivalViolations(f, r, k) < TestWinnerViolations(f, k))
                        PrefersLoser(k) = true;
            }
        // An unplaced j blocks each k that it dominates in the table. Since this runs before the
        // pass places anything, k lands at least one stratum below j. Two constraints that
        // dominate each other block each other for good, which ends in false.
        if (withAPriori)
            for (long j = 1; j <= constraints; ++j) {
                if (RankOf(j) != 0) continue;
                for (long k = 1; k <= constraints; ++k)
                    if (table(j, k)) PrefersLoser(k) = true;
            }
        bool somePlaced = false, someBlocked = false;
        for (long k = 1; k <= constraints; ++k) {
            if (RankOf(k) != 0) continue;
            if (PrefersLoser(k)) {
                someBlocked = true;
            } else {
                RankOf(k) = s;
                somePlaced = true;
            }
        }
        // No constraint blocked means that the last ones were placed just now. Some blocked and
        // none placed means that the next pass would be identical, so the run has failed. Beyond
        // these two tests each pass has placed at least one constraint, which bounds the loop.
        if (!someBlocked) return true;
        if (!somePlaced) return false;
        // Pairs are dropped only after the whole stratum is filled, so a constraint placed in this
        // pass cannot release another into the same stratum.
        for (long k = 1; k <= constraints; ++k) {
            if (RankOf(k) != s) continue;
            for (long f = 1; f <= NumberOfForms; ++f)
                for (long r = 1; r <= NumberOfRivals(f); ++r)
                    if (TestWinnerViolations(f, k) < TestRivalViolations(f, r, k)) Unexplained(f, r) = false;
        }
    }
}

}  // namespace

bool FastRCD(const KestovState& state, long NumberOfForms, const Array1<long>& NumberOfRivals,
             const Array2<long>& TestWinnerViolations, const Array3<long>& TestRivalViolations) {
    return FastDemotion(state, false, NumberOfForms, NumberOfRivals, TestWinnerViolations,
                        TestRivalViolations);
}

bool FastRCDWithAPrioriRankings(const KestovState& state, long NumberOfForms,
                                const Array1<long>& NumberOfRivals, const Array2<long>& TestWinnerViolations,
                                const Array3<long>& TestRivalViolations) {
    return FastDemotion(state, true, NumberOfForms, NumberOfRivals, TestWinnerViolations,
                        TestRivalViolations);
}

void FindUnnecessaryConstraints(KestovState& state, const Array1<std::string>& ConstraintName,
                                const Array1<std::string>& Abbrev, const Array2<long>& WinnerViolations,
                                const Array1<long>& NumberOfRivals, const Array3<long>& RivalViolations) {
    DataSet& data = state.Data;
    const long N = data.NumberOfConstraints;
    const bool useAPriori = StrictRankingUsesAPrioriRankings(state);

    Array1<bool> Necessary(N), removed(N), WinnerFaithfulnessShown(N);
    long UnnecessaryCount = 0;
    for (long i = 1; i <= N; ++i) {
        for (long j = 1; j <= N; ++j) removed(j) = j == i;
        TestCopies copies =
            BuildTestCopies(state, removed, WinnerViolations, NumberOfRivals, RivalViolations);
        // Each constraint is tested alone, with all the others in place, so these verdicts do not
        // show what happens when several are removed together.
        Necessary(i) = !RankingExists(state, useAPriori, NumberOfRivals, copies);
        if (!Necessary(i)) ++UnnecessaryCount;
    }
    bool AllRemovedStillWorks = false;
    // With a single unnecessary constraint the joint run would only repeat its own test. With two
    // it can differ: for winner 0,0 and rival 1,1 either constraint may go, but without both the
    // rival ties.
    if (UnnecessaryCount >= 2) {
        for (long j = 1; j <= N; ++j) removed(j) = !Necessary(j);
        TestCopies copies =
            BuildTestCopies(state, removed, WinnerViolations, NumberOfRivals, RivalViolations);
        AllRemovedStillWorks = RankingExists(state, useAPriori, NumberOfRivals, copies);
    }

    // Grows the shared array only when it is too short and keeps what it holds; the loop then
    // overwrites entries 1 to N.
    if (data.Faithfulness.UBound() < N) data.Faithfulness.ReDimPreserve(N);
    for (long k = 1; k <= N; ++k) {
        data.Faithfulness(k) = FaithfulnessConstraint(ConstraintName(k));
        WinnerFaithfulnessShown(k) = false;
        if (!data.Faithfulness(k)) continue;
        // One violation by any winner is enough. The flag changes only how an unnecessary
        // constraint is listed, not whether it counts as unnecessary.
        for (long f = 1; f <= data.NumberOfForms; ++f)
            if (WinnerViolations(f, k) > 0) WinnerFaithfulnessShown(k) = true;
    }

    const long TmpFile = state.Results.TmpFile, DocFile = state.Results.DocFile,
               HTMFile = state.Results.HTMFile;
    FileChannels& files = state.Files();
    // A file number of 0 or less means that this output is not being written, so the line is
    // dropped.
    auto draft = [&](const std::string& text) {
        if (TmpFile > 0) files.PrintLine(static_cast<int>(TmpFile), text);
    };
    auto quality = [&](const std::string& text) {
        if (DocFile > 0) files.PrintLine(static_cast<int>(DocFile), text);
    };

    PrintLevel1Header(state, DocFile, TmpFile, HTMFile, SectionHeading);
    long Width = 0;
    for (long k = 1; k <= N; ++k) Width = std::max(Width, CharLength(Abbrev(k)));
    quality("\\ts2");
    quality("\\ntConstraint\tStatus");
    // Column first, then row: a heading row and one row for each constraint. The three listing
    // loops below must reach each constraint exactly once for row to end at N + 1.
    Array2<std::string> table(2, N + 1);
    table(1, 1) = "Constraint";
    table(2, 1) = "Status";
    long row = 1;

    auto list = [&](long k, const std::string& status) {
        quality(state.SmallCapsTag1 + ConstraintName(k) + state.SmallCapsTag2 + "\t" + status);
        // Width and the padding are both measured with CharLength, so the status texts line up.
        // With Width 6, an abbreviation of 4 gets 4 spaces. The lower bound of 0 keeps a negative
        // length out of the unsigned cast.
        std::string padding(static_cast<size_t>(std::max(0L, Width + 2 - CharLength(Abbrev(k)))), ' ');
        if (status == WinnerFaithfulnessStatus) {
            draft("   " + Abbrev(k) + padding + WinnerFaithfulnessStatusFirstLine);
            // The status starts after Width + 5 characters, so Width + 8 sets the continuation
            // three further in.
            draft(std::string(static_cast<size_t>(Width + 8), ' ') + WinnerFaithfulnessStatusSecondLine);
        } else {
            draft("   " + Abbrev(k) + padding + status);
        }
        ++row;
        table(1, row) = ConstraintName(k);
        table(2, row) = status;
    };
    // The conditions of the three loops exclude one another and together cover all cases, which
    // groups the list by status and keeps input order within each group.
    for (long k = 1; k <= N; ++k)
        if (Necessary(k)) list(k, NecessaryStatus);
    for (long k = 1; k <= N; ++k)
        if (!Necessary(k) && WinnerFaithfulnessShown(k)) list(k, WinnerFaithfulnessStatus);
    for (long k = 1; k <= N; ++k)
        if (!Necessary(k) && !WinnerFaithfulnessShown(k)) list(k, UnnecessaryStatus);
    draft("");
    quality("\\te");
    // The names are the input file's text: escaped in the HTML file.
    if (HTMFile > 0) PrintHTMLTable(state, table, HTMFile, true, false, false, true);

    if (UnnecessaryCount >= 2) {
        if (AllRemovedStillWorks) {
            PrintParagraph(state, DocFile, TmpFile, HTMFile,
                           "A check has determined that the grammar will still work even if the "
                           "PARAconstraints marked above as unnecessary are removed en masse.");
        } else {
            draft("");
            PrintParagraph(state, DocFile, TmpFile, HTMFile,
                           "A check has determined that, although the grammar will still work with the"
                           "PARAremoval of ANY ONE of the constraints marked above as unnecessary, the"
                           "PARAgrammar will NOT work if they are removed en masse.");
        }
    }
}

}  // namespace kestov
