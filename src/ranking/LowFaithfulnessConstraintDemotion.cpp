// Low-Faithfulness Constraint Demotion, stratum by stratum, with its ranking log.
#include "ranking/LowFaithfulnessConstraintDemotion.h"

#include <vector>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "platform/NumberFormat.h"
#include "ranking/APrioriRankings.h"
#include "ranking/RankingLog.h"
#include "results/IPAToPlainText.h"

namespace kestov {

namespace {

// Ranks the constraints into strata from the top down and logs the reason for each decision. For
// every stratum all unranked constraints start as candidates, and a fixed series of filters
// excludes some of them; when a filter settles the matter, the later ones are skipped. RankStrata
// then places whatever was not excluded, marks the pairs this explains and starts the next
// stratum. Stratum and Unexplained carry over from one stratum to the next, whereas the exclusion
// marks and helper counts are reset each time. The run ends when all constraints are placed or
// when a stratum would stay empty.
const char* const TitleLine = "******Application of Low Faithfulness Constraint Demotion******";
const char* const FailureLine = "Ranking has failed.  This constraint set is unable to derive only winners.";

std::string Digits(long n) { return std::to_string(n); }

// State of a single run. The input arrays are held by reference, so the object must not outlive
// the call that supplies them.
struct LowFaithfulnessRun {
    LowFaithfulnessRun(KestovState& state_, long numberOfForms, const Array1<std::string>& inputForm,
                       const Array1<long>& numberOfRivals, const Array2<long>& winnerViolations,
                       const Array2<std::string>& rival, const Array3<long>& rivalViolations,
                       long numberOfConstraints, const Array1<std::string>& abbrev,
                       const Array1<std::string>& constraintName)
        : state(state_),
          files(state_.Files()),
          NumberOfForms(numberOfForms),
          InputForm(inputForm),
          NumberOfRivals(numberOfRivals),
          WinnerViolations(winnerViolations),
          Rival(rival),
          RivalViolations(rivalViolations),
          NumberOfConstraints(numberOfConstraints),
          Abbrev(abbrev),
          ConstraintName(constraintName) {}

    KestovState& state;
    FileChannels& files;
    long NumberOfForms;
    const Array1<std::string>& InputForm;
    const Array1<long>& NumberOfRivals;
    const Array2<long>& WinnerViolations;
    const Array2<std::string>& Rival;
    const Array3<long>& RivalViolations;
    long NumberOfConstraints;
    const Array1<std::string>& Abbrev;
    const Array1<std::string>& ConstraintName;

    // Set by Run just before ranking starts; Line must not be called earlier.
    int log = 0;
    bool useAPriori = false;
    // 0 while a constraint is unranked, afterwards the number of its stratum.
    Array1<long> Stratum;
    // True until a ranked constraint prefers the winner of the pair; it is never set back to true.
    Array2<bool> Unexplained;
    // Excluded, PrefersLoserFlag and Active hold for the current stratum only, while Faithfulness
    // is fixed for the whole run.
    Array1<bool> Faithfulness, Excluded, PrefersLoserFlag, Active;
    // Fewest helpers found for the constraint in this stratum; 10000 stands for no pair found yet.
    Array1<long> HelperCount;
    // (c, d) is true when c is violated somewhere and no candidate violates c more often than d.
    Array2<bool> MoreSpecific;

    void Line(const std::string& text = {}) { files.PrintLine(log, text); }
    bool Unranked(long k) const { return Stratum(k) == 0; }
    bool Winning(long f, long r, long k) const {
        return PrefersWinner(WinnerViolations(f, k), RivalViolations(f, r, k));
    }
    bool Losing(long f, long r, long k) const {
        return PrefersLoser(WinnerViolations(f, k), RivalViolations(f, r, k));
    }
    bool Bounded(long f, long r) const {
        return WinnerBoundsRival(f, r, RivalViolations, WinnerViolations, NumberOfConstraints);
    }
    std::string RivalText(long f, long r) const { return IPAToPlainText(state, Rival(f, r)); }
    std::string InputText(long f) const { return IPAToPlainText(state, InputForm(f)); }

    void AvoidPreferenceForLosers() {
        Line("Avoid Preference For Losers:");
        bool written = false;
        for (long f = 1; f <= NumberOfForms; ++f)
            for (long r = 1; r <= NumberOfRivals(f); ++r) {
                if (!Unexplained(f, r)) continue;
                for (long k = 1; k <= NumberOfConstraints; ++k) {
                    // The test of Excluded makes each constraint appear in the log once, with the
                    // first pair in which it prefers the rival.
                    if (!Unranked(k) || !Losing(f, r, k) || Excluded(k)) continue;
                    Line("  " + Abbrev(k) + " is excluded from stratum; prefers loser *[" + RivalText(f, r) +
                         "] for /" + InputText(f) + "/.");
                    Excluded(k) = true;
                    // Keeps the reason apart from Excluded, which other filters set as well.
                    PrefersLoserFlag(k) = true;
                    written = true;
                }
            }
        if (!written) Line("  Search found no unranked constraints that prefer losers.");
        Line();
    }

    // Returns true when every unranked constraint is now excluded.
    bool EnforceAPrioriRankings() {
        const Array2<bool>& table = state.Data.APrioriRankingsTable;
        Line("Enforce a priori rankings:");
        bool written = false;
        for (long d = 1; d <= NumberOfConstraints; ++d) {
            if (!Unranked(d)) continue;
            for (long e = 1; e <= NumberOfConstraints; ++e) {
                // No test that e is unranked is needed: as long as d waits, this same rule has
                // kept e out of every earlier stratum.
                if (!table(d, e) || Excluded(e)) continue;
                Line("  " + Abbrev(e) + " is excluded from stratum.");
                Line("    It is dominated a priori by " + Abbrev(d) + ", which has yet to be ranked.");
                Excluded(e) = true;
                written = true;
            }
        }
        if (!written) Line("  Search found no constraints that must be demoted due to an a priori ranking.");
        Line();
        // If no candidate is left, the true result skips the other filters, the stratum stays
        // empty and RankStrata reports failure.
        for (long k = 1; k <= NumberOfConstraints; ++k)
            if (Unranked(k) && !Excluded(k)) return false;
        return true;
    }

    // Returns true when markedness constraints settle the stratum.
    bool FavorMarkedness() {
        Line("Favor Markedness:");
        bool written = false;
        for (long k = 1; k <= NumberOfConstraints; ++k) {
            // Whatever is not marked as Faithfulness counts as Markedness here. Such constraints
            // are not placed yet; they join because nothing excludes them afterwards.
            if (!Unranked(k) || Excluded(k) || Faithfulness(k)) continue;
            Line("  " + Abbrev(k) + " is a Markedness constraint that favors no losers, joins new stratum.");
            written = true;
        }
        if (written) {
            // One eligible Markedness constraint is enough to hold back all Faithfulness
            // constraints. Ranked ones get the mark too, which has no effect because placement
            // looks only at unranked constraints.
            for (long k = 1; k <= NumberOfConstraints; ++k)
                if (Faithfulness(k)) Excluded(k) = true;
            Line("  Faithfulness constraints are excluded from stratum.");
            return true;
        }
        Line("  There are no rankable Markedness constraints.");
        Line();
        return false;
    }

    // Returns true when only inactive Faithfulness constraints are left, which then all join.
    bool FavorActiveness() {
        Line("Favor Activeness:");
        bool someActive = false;
        for (long m = 1; m <= NumberOfConstraints; ++m) {
            // This filter runs only when no Markedness constraint is eligible, so the remaining
            // candidates are all Faithfulness constraints.
            if (!Unranked(m) || !Faithfulness(m) || Excluded(m)) continue;
            for (long f = 1; f <= NumberOfForms && !Active(m); ++f)
                for (long r = 1; r <= NumberOfRivals(f); ++r) {
                    // A pair proves activity only if it is still unexplained, m prefers its winner
                    // and at least one constraint prefers its rival. A bounded rival does not
                    // count, since no constraint favors it and it therefore gives no reason to
                    // rank m high.
                    if (!Unexplained(f, r) || !Winning(f, r, m) || Bounded(f, r)) continue;
                    Active(m) = true;
                    someActive = true;
                    Line("  " + Abbrev(m) + " is shown to be active by ruling out *[" + RivalText(f, r) +
                         "] for /" + InputText(f) + "/.");
                    // Leaves the rival loop, and the Active test in the form loop ends the search,
                    // so one pair is logged for each active constraint.
                    break;
                }
        }
        // This also happens when every candidate was excluded before. Then the list below is
        // empty, none joins, and RankStrata ends the run as failed.
        if (!someActive) {
            Line("  Only remaining rankable constraints are inactive Faithfulness constraints.  ");
            Line("  All of them join the current stratum:");
            for (long k = 1; k <= NumberOfConstraints; ++k)
                if (Unranked(k) && Faithfulness(k) && !PrefersLoserFlag(k) && !Excluded(k))
                    Line("    " + Abbrev(k));
            return true;
        }
        bool written = false;
        // Clears out the inactive constraints, so that the specificity and autonomy filters
        // compare active ones only. At least one active constraint remains at this point.
        for (long k = 1; k <= NumberOfConstraints; ++k) {
            if (!Unranked(k) || !Faithfulness(k) || Active(k)) continue;
            Excluded(k) = true;
            Line("  " + Abbrev(k) + " is excluded from stratum because it is inactive.");
            written = true;
        }
        if (!written) Line("  All unranked Faithfulness constraints are active.");
        Line();
        return false;
    }

    // Excludes a candidate h when another candidate o is more specific. Exclusions take effect at
    // once, and an excluded o can no longer push out others, so at least one candidate survives.
    // If constraints 1 and 2 have equal counts, each is more specific than the other: 1 is
    // excluded first and 2 stays.
    void FavorSpecificity() {
        Line("Favor Specificity:");
        bool written = false;
        for (long h = 1; h <= NumberOfConstraints; ++h) {
            if (!Unranked(h) || Excluded(h) || !Active(h) || !Faithfulness(h)) continue;
            for (long o = 1; o <= NumberOfConstraints; ++o) {
                if (o == h || !Unranked(o) || !Faithfulness(o) || Excluded(o) || !MoreSpecific(o, h))
                    continue;
                Excluded(h) = true;
                Line("  " + Abbrev(h) + " is excluded from stratum because " + Abbrev(o) +
                     " is more specific.");
                written = true;
            }
        }
        if (!written) Line("  (no cases found)");
        Line();
    }

    // Gives each candidate the smallest number of helpers it has in any pair that could show it
    // active, and leaves only the candidates with the lowest number. A helper is another
    // constraint that prefers the same winner, so a low number means that the candidate does the
    // work more nearly alone.
    void FavorAutonomy() {
        Line("Favor Autonomy:");
        for (long f = 1; f <= NumberOfForms; ++f)
            for (long r = 1; r <= NumberOfRivals(f); ++r) {
                if (!Unexplained(f, r)) continue;
                for (long u = 1; u <= NumberOfConstraints; ++u) {
                    if (!Unranked(u) || Excluded(u) || !Winning(f, r, u) || !Faithfulness(u) || Bounded(f, r))
                        continue;
                    std::vector<long> helpers;
                    for (long w = 1; w <= NumberOfConstraints; ++w) {
                        // A ranked constraint cannot turn up as a helper, because it would already
                        // have explained the pair. Constraints excluded from this stratum do
                        // count.
                        if (w == u || !Winning(f, r, w)) continue;
                        // A Faithfulness constraint that u is more specific than is not counted,
                        // so a general version of u does not make u look less autonomous.
                        if (Faithfulness(w) && MoreSpecific(u, w)) continue;
                        helpers.push_back(w);
                    }
                    const long j = static_cast<long>(helpers.size());
                    // Only a strictly smaller number replaces the old one. On equal numbers the
                    // first pair stands, and the log shows a falling series for each constraint.
                    if (j >= HelperCount(u)) continue;
                    HelperCount(u) = j;
                    const std::string basis =
                        ", based on /" + InputText(f) + "/ -/-> *[" + RivalText(f, r) + "].";
                    std::string line = "  " + Abbrev(u) + " is assigned " + Digits(j) + " helper";
                    if (j == 1)
                        line += basis + "  The helper is:";
                    else if (j >= 2)
                        line += "s" + basis + "  The helpers are:";
                    else
                        line += "s" + basis;
                    Line(line);
                    for (long w : helpers) Line("    " + Abbrev(w));
                }
            }
        // 9999 lies above the real counts and below the 10000 of a constraint without a pair.
        // Ranked constraints still hold 10000 here, so they cannot lower the minimum although the
        // loop does not test for them.
        long e = 9999;
        for (long k = 1; k <= NumberOfConstraints; ++k)
            if (Faithfulness(k) && !Excluded(k) && HelperCount(k) < e) e = HelperCount(k);
        Line();
        if (e > 9998)
            Line("  (none found; no non-superset Faithfulness constraint favors a winner)");
        else
            Line("  Lowest number of helpers:  " + PrintForm(static_cast<double>(e)));
        // All candidates that share the lowest number join together: with counts 1, 1 and 3 the
        // first two join and the third is excluded below. This loop only logs; RankStrata does the
        // placing.
        for (long t = 1; t <= NumberOfConstraints; ++t)
            if (Unranked(t) && !Excluded(t) && HelperCount(t) == e)
                Line("  Constraint " + Abbrev(t) + " joins the current stratum, having " +
                     Digits(HelperCount(t)) + " helpers.");
        for (long t = 1; t <= NumberOfConstraints; ++t)
            if (Unranked(t) && !Excluded(t) && HelperCount(t) > e) {
                Excluded(t) = true;
                Line("  Constraint " + Abbrev(t) + " is excluded from stratum because it has " +
                     Digits(HelperCount(t)) + (HelperCount(t) == 1 ? " helper." : " helpers."));
            }
    }

    std::string Run() {
        const long maxRivals = FindMaximumNumberOfRivals(NumberOfRivals);
        // The run relies on ReDim leaving zeros here, since 0 is what marks a constraint as
        // unranked.
        Stratum.ReDim(NumberOfConstraints);
        Unexplained.ReDim(NumberOfForms, maxRivals);
        for (long f = 1; f <= NumberOfForms; ++f)
            for (long r = 1; r <= maxRivals; ++r) Unexplained(f, r) = true;
        Faithfulness.ReDim(NumberOfConstraints);
        Excluded.ReDim(NumberOfConstraints);
        PrefersLoserFlag.ReDim(NumberOfConstraints);
        Active.ReDim(NumberOfConstraints);
        HelperCount.ReDim(NumberOfConstraints);

        // If the a priori rankings cannot be read, the option and its menu mark are switched off
        // and the run goes on without them. The setting stays off after the run.
        if (state.Options.mnuConstrainAlgorithmsByAPrioriRankings &&
            !ReadAPrioriRankings(state, NumberOfConstraints, Abbrev)) {
            state.Options.mnuConstrainAlgorithmsByAPrioriRankings = false;
            state.UI().SetMenuChecked("mnuConstrainAlgorithmsByAPrioriRankings", false);
        }
        useAPriori = state.Options.mnuConstrainAlgorithmsByAPrioriRankings;
        // Computed once, because the violation counts do not change during the run.
        MoreSpecific = FindSpecificityRelations(NumberOfForms, WinnerViolations, NumberOfRivals,
                                                RivalViolations, NumberOfConstraints);
        // Opened after the setup, so that a failure in the steps above leaves no open log behind.
        log = OpenRankingLog(state, TitleLine);
        try {
            return RankStrata();
        } catch (...) {
            // The log is not left open, so the next run can write it again.
            if (files.IsOpen(log)) files.Close(log);
            throw;
        }
    }

    std::string RankStrata() {
        for (long k = 1; k <= NumberOfConstraints; ++k)
            Faithfulness(k) = FaithfulnessConstraint(ConstraintName(k));
        // Each round either places at least one constraint or returns, so the loop ends after at
        // most one round per constraint, or after the first if there are none.
        for (long s = 1;; ++s) {
            PrintStratumHeading(files, log, s);
            for (long k = 1; k <= NumberOfConstraints; ++k) {
                Excluded(k) = PrefersLoserFlag(k) = Active(k) = false;
                HelperCount(k) = 10000;
            }
            AvoidPreferenceForLosers();
            // The order matters: losers and a priori rankings are dealt with before Markedness is
            // favored, and specificity and autonomy are weighed only if no earlier filter has
            // settled the stratum.
            bool settled = useAPriori && EnforceAPrioriRankings();
            if (!settled) settled = FavorMarkedness();
            if (!settled) settled = FavorActiveness();
            if (!settled) {
                FavorSpecificity();
                FavorAutonomy();
            }

            bool someJoined = false, someLeft = false;
            // The only place where filters turn into a ranking: every unranked constraint that
            // none of them excluded joins stratum s.
            for (long k = 1; k <= NumberOfConstraints; ++k) {
                if (!Unranked(k) || Excluded(k)) continue;
                Stratum(k) = s;
                someJoined = true;
            }
            for (long k = 1; k <= NumberOfConstraints; ++k)
                if (Unranked(k)) someLeft = true;
            // Tested before someJoined, so that an empty constraint set counts as a success and
            // not as a failure.
            if (!someLeft) {
                std::string result = RankerResultText(true, s, Stratum, NumberOfConstraints);
                PrintResultsOfRankingSoFar(state, s, Stratum, log, Faithfulness);
                PrintRankingLogClosing(files, log, SuccessfulRankingLine);
                files.Close(log);
                return result;
            }
            if (!someJoined) {
                // The constraints that could not be ranked are gathered in stratum s, so each one
                // has a stratum number when the result text is built. In a failed result the last
                // stratum is thus the unrankable remainder.
                for (long k = 1; k <= NumberOfConstraints; ++k)
                    if (Unranked(k)) Stratum(k) = s;
                std::string result = RankerResultText(false, s, Stratum, NumberOfConstraints);
                PrintRankingLogClosing(files, log, FailureLine);
                files.Close(log);
                return result;
            }
            // Pairs are marked as explained only once the stratum is complete, so all its filters
            // judged by the same set of pairs. Looking at stratum s is enough, as earlier strata
            // were handled in their own round.
            for (long k = 1; k <= NumberOfConstraints; ++k) {
                if (Stratum(k) != s) continue;
                for (long f = 1; f <= NumberOfForms; ++f)
                    for (long r = 1; r <= NumberOfRivals(f); ++r)
                        if (Winning(f, r, k)) Unexplained(f, r) = false;
            }
            PrintResultsOfRankingSoFar(state, s, Stratum, log, Faithfulness);
        }
    }
};

}  // namespace

// True when no constraint gives the rival fewer violations than the winner. Equal counts do not
// break it, so a tied rival is bounded too. Winner 0,1 bounds rival 2,1 but not rival 2,0.
bool WinnerBoundsRival(long f, long r, const Array3<long>& RivalViolations,
                       const Array2<long>& WinnerViolations, long NumberOfConstraints) {
    for (long k = 1; k <= NumberOfConstraints; ++k)
        if (RivalViolations(f, r, k) < WinnerViolations(f, k)) return false;
    return true;
}

Array2<bool> FindSpecificityRelations(long NumberOfForms, const Array2<long>& WinnerViolations,
                                      const Array1<long>& NumberOfRivals, const Array3<long>& RivalViolations,
                                      long NumberOfConstraints) {
    Array2<bool> MoreSpecific(NumberOfConstraints, NumberOfConstraints);
    Array1<bool> violatedSomewhere(NumberOfConstraints);
    // A constraint without any violation would pass the comparison below against every other one.
    // Leaving it out keeps it from counting as more specific than all of them.
    for (long c = 1; c <= NumberOfConstraints; ++c)
        for (long f = 1; f <= NumberOfForms && !violatedSomewhere(c); ++f) {
            if (WinnerViolations(f, c) > 0) violatedSomewhere(c) = true;
            for (long r = 1; r <= NumberOfRivals(f); ++r)
                if (RivalViolations(f, r, c) > 0) violatedSomewhere(c) = true;
        }
    for (long c = 1; c <= NumberOfConstraints; ++c) {
        if (!violatedSomewhere(c)) continue;
        for (long d = 1; d <= NumberOfConstraints; ++d) {
            if (d == c) continue;
            // Compares c with d on every winner and rival. Counts 0,1,0 for c and 1,1,0 for d make
            // c more specific than d but not the reverse; equal counts make the relation hold both
            // ways, which FavorSpecificity has to cope with.
            bool holds = true;
            for (long f = 1; f <= NumberOfForms && holds; ++f) {
                if (WinnerViolations(f, c) > WinnerViolations(f, d)) {
                    holds = false;
                    break;
                }
                for (long r = 1; r <= NumberOfRivals(f); ++r)
                    if (RivalViolations(f, r, c) > RivalViolations(f, r, d)) {
                        holds = false;
                        break;
                    }
            }
            MoreSpecific(c, d) = holds;
        }
    }
    return MoreSpecific;
}

std::string RankByLowFaithfulnessConstraintDemotion(
    KestovState& state, long NumberOfForms, const Array1<std::string>& InputForm,
    const Array1<long>& NumberOfRivals, const Array2<long>& WinnerViolations,
    const Array2<std::string>& Rival, const Array3<long>& RivalViolations, long NumberOfConstraints,
    const Array1<std::string>& Abbrev, const Array1<std::string>& ConstraintName) {
    // The run object lives only for this call, which keeps its references to the caller's arrays
    // valid throughout.
    LowFaithfulnessRun run(state, NumberOfForms, InputForm, NumberOfRivals, WinnerViolations, Rival,
                           RivalViolations, NumberOfConstraints, Abbrev, ConstraintName);
    return run.Run();
}

}  // namespace kestov
