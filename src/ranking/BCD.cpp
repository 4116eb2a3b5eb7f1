// Biased Constraint Demotion with its ranking log, the subset search over active Faithfulness
// constraints, and the caution about arbitrary choices among tied subsets.
#include "ranking/BCD.h"

#include <vector>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "ranking/LowFaithfulnessConstraintDemotion.h"
#include "ranking/RankingLog.h"

namespace kestov {

namespace {

const char* const TitleLine = "******Application of Biased Constraint Demotion******";
const char* const VariantLine =
    "Version of BCD used:  modified, gives priority to more specific Faithfulness constraints";
const char* const FailureLine = "Ranking has failed.  This constraint set cannot derive only winners.";

std::string APrioriNotImplementedMessage(const std::string& supportContact) {
    return "Sorry, you've selected the use of a priori rankings, but Kestov doesn't implement a priori "
           "rankings for "
           "Biased Constraint Demotion.  Please contact me (" +
           supportContact + ") if this capacity is important to you." + "\n\n" +
           "Click Yes to continue without the use of a priori rankings, No to exit Kestov.";
}

const char* const TieCaution =
    "Caution:  The BCD algorithm has selected arbitrarily among tied Faithfulness constraint subsets.\n\n"
    "You may wish to try changing the order of the Faithfulness constraints in the input file, to see "
    "whether this "
    "results in a different ranking.\n\n"
    "For diagnosis, click OK, then select Show How Ranking Was Done from the View menu.";

std::string Digits(long n) { return std::to_string(n); }

// Holds one ranking run. RankStrata builds one stratum a round: FindPreferences looks at the pairs
// not yet explained, FaithfulnessDelay installs the markedness constraints it can, and only if
// there are none are Faithfulness constraints considered. Stratum and Unexplained carry the
// progress from round to round, with stratum 0 meaning not yet ranked. The preference flags hold
// for one round only.
class BiasedRun {
  public:
    BiasedRun(KestovState& state, long numberOfForms, const Array1<long>& numberOfRivals,
              const Array2<long>& winnerViolations, const Array3<long>& rivalViolations,
              long numberOfConstraints, const Array1<std::string>& abbrev,
              const Array1<std::string>& constraintName)
        : state_(state),
          files_(state.Files()),
          NumberOfForms(numberOfForms),
          NumberOfRivals(numberOfRivals),
          WinnerViolations(winnerViolations),
          RivalViolations(rivalViolations),
          NumberOfConstraints(numberOfConstraints),
          Abbrev(abbrev),
          ConstraintName(constraintName) {}

    std::string Run() {
        // Every pair starts out unexplained. The array is as wide as the longest list of rivals,
        // so a form with fewer rivals has unused entries that stay true; loops over pairs must
        // stop at NumberOfRivals(f) and not at the array's bound.
        maxRivals_ = FindMaximumNumberOfRivals(NumberOfRivals);
        Stratum.ReDim(NumberOfConstraints);
        Unexplained.ReDim(NumberOfForms, maxRivals_);
        for (long f = 1; f <= NumberOfForms; ++f)
            for (long r = 1; r <= maxRivals_; ++r) Unexplained(f, r) = true;
        Faithfulness.ReDim(NumberOfConstraints);
        PrefersLoserFlag.ReDim(NumberOfConstraints);
        PrefersWinnerFlag.ReDim(NumberOfConstraints);
        SpecificityExcluded.ReDim(NumberOfConstraints);

        // The question is asked only when the a priori option is on, and before the log is opened.
        // Answering Yes goes on without those rankings: the run never looks at the table, and the
        // option itself is left as it was.
        if (state_.Options.mnuConstrainAlgorithmsByAPrioriRankings &&
            state_.UI().MsgBox(APrioriNotImplementedMessage(state_.SupportContact), MsgBoxButtons::YesNo,
                               MsgBoxIcon::Exclamation) == MsgBoxResult::No)
            state_.UI().EndProgram();

        variant_ = state_.Options.mnuSpecificBCD;
        log_ = OpenRankingLog(state_, TitleLine);
        try {
            return RankStrata();
        } catch (...) {
            // The log is not left open, so the next run can write it again.
            if (files_.IsOpen(log_)) files_.Close(log_);
            throw;
        }
    }

  private:
    KestovState& state_;
    FileChannels& files_;
    long NumberOfForms;
    // The input arrays are kept as references, so they must outlive this object.
    // RankByBiasedConstraintDemotion builds it and runs it within a single call, while the
    // caller's arrays are still there.
    const Array1<long>& NumberOfRivals;
    const Array2<long>& WinnerViolations;
    const Array3<long>& RivalViolations;
    long NumberOfConstraints;
    const Array1<std::string>& Abbrev;
    const Array1<std::string>& ConstraintName;

    int log_ = 0;
    long maxRivals_ = 0;
    bool variant_ = false;
    Array1<long> Stratum;
    Array2<bool> Unexplained;
    Array1<bool> Faithfulness, PrefersLoserFlag, PrefersWinnerFlag, SpecificityExcluded;
    Array2<bool> MoreSpecific;
    bool TieRetained = false, TieWarning = false;

    void Line(const std::string& text = {}) { files_.PrintLine(log_, text); }
    bool Winning(long f, long r, long k) const {
        return PrefersWinner(WinnerViolations(f, k), RivalViolations(f, r, k));
    }
    bool Losing(long f, long r, long k) const {
        return PrefersLoser(WinnerViolations(f, k), RivalViolations(f, r, k));
    }

    // Every constraint of stratum `level` marks as explained each pair whose winner it prefers.
    void MarkExplained(const Array1<long>& strata, Array2<bool>& unexplained, long level) const {
        // Only the given level is looked at, so the strata must be passed in one after another as
        // they are filled. A pair once explained is never set back. The arrays are parameters so
        // that the subset search can use this on its own copies.
        for (long k = 1; k <= NumberOfConstraints; ++k) {
            if (strata(k) != level) continue;
            for (long f = 1; f <= NumberOfForms; ++f)
                for (long r = 1; r <= NumberOfRivals(f); ++r)
                    if (Winning(f, r, k)) unexplained(f, r) = false;
        }
    }

    std::string RankStrata() {
        if (variant_) {
            Line(VariantLine);
            Line();
        }
        // The kind of a constraint is decided from its full name, not from its abbreviation, and
        // stays fixed for the whole run.
        for (long k = 1; k <= NumberOfConstraints; ++k)
            Faithfulness(k) = FaithfulnessConstraint(ConstraintName(k));
        // MoreSpecific is filled only for the variant, so FavorSpecificity, which reads it, must
        // not be called without the variant.
        if (variant_)
            MoreSpecific = FindSpecificityRelationsForBCD(NumberOfForms, WinnerViolations, NumberOfRivals,
                                                          RivalViolations, NumberOfConstraints);
        TieRetained = TieWarning = false;

        // A round that goes on to the next one has placed at least one constraint, since a round
        // that places none ends the run below. There are thus never more rounds than constraints,
        // apart from the single round of an empty set.
        for (long s = 1;; ++s) {
            PrintStratumHeading(files_, log_, s);
            if (TieRetained) TieWarning = true;
            FindPreferences();
            bool markednessInstalled = FaithfulnessDelay(s);
            if (!markednessInstalled) {
                Line("  No rankable markedness constraints are available for this stratum.");
                Line();
                // Active means unranked, preferring no loser, and preferring the winner of at
                // least one unexplained pair. A Faithfulness constraint that prefers neither has
                // nothing to contribute yet and is held back as long as an active one exists.
                bool someActive = false;
                for (long k = 1; k <= NumberOfConstraints; ++k)
                    if (Stratum(k) == 0 && Faithfulness(k) && !PrefersLoserFlag(k) && PrefersWinnerFlag(k))
                        someActive = true;
                if (!someActive) {
                    Line("  No active Faithfulness constraints are available for this stratum.");
                    for (long k = 1; k <= NumberOfConstraints; ++k) {
                        // The kind is not tested because it is already settled: FaithfulnessDelay
                        // has just found no markedness constraint without a loser preference, so
                        // whatever passes this test is a Faithfulness constraint.
                        if (Stratum(k) != 0 || PrefersLoserFlag(k)) continue;
                        Stratum(k) = s;
                        Line("Faithfulness constraint " + Abbrev(k) + " joins stratum #" + Digits(s) +
                             " by default.");
                    }
                    PrintResultsOfRankingSoFar(state_, s, Stratum, log_, Faithfulness);
                } else {
                    if (variant_) FavorSpecificity();
                    Line("Avoid The Inactive:");
                    Line(
                        "  Here are the active, as-yet-unranked Faithfulness constraints available for this "
                        "stratum:");
                    FindSmallestEffectiveFaithfulnessSet(s);
                }
            }

            bool someUnranked = false, someInStratum = false;
            for (long k = 1; k <= NumberOfConstraints; ++k) {
                if (Stratum(k) == 0) someUnranked = true;
                if (Stratum(k) == s) someInStratum = true;
            }
            // Tested before the empty stratum, so a round that placed the last constraints counts
            // as a success.
            if (!someUnranked) {
                PrintRankingLogClosing(files_, log_, SuccessfulRankingLine);
                std::string result = RankerResultText(true, s, Stratum, NumberOfConstraints);
                CloseBCDLogAndWarnOfTies();
                return result;
            }
            // All that is left prefers some loser, so no further ranking is possible. The rest is
            // put together in this last stratum so that the result text has a stratum for every
            // constraint even after a failure.
            if (!someInStratum) {
                for (long k = 1; k <= NumberOfConstraints; ++k)
                    if (Stratum(k) == 0) Stratum(k) = s;
                PrintRankingLogClosing(files_, log_, FailureLine);
                std::string result = RankerResultText(false, s, Stratum, NumberOfConstraints);
                CloseBCDLogAndWarnOfTies();
                return result;
            }
            // Pairs are marked only after the whole stratum is settled, so the choices within one
            // round all rest on the same set of unexplained pairs.
            MarkExplained(Stratum, Unexplained, s);
            PrintResultsOfRankingSoFar(state_, s, Stratum, log_, Faithfulness);
        }
    }

    void FindPreferences() {
        // The flags are built anew each round, because a pair explained by the last stratum no
        // longer counts. A constraint that preferred only that pair's loser becomes free to be
        // ranked.
        for (long k = 1; k <= NumberOfConstraints; ++k)
            PrefersLoserFlag(k) = PrefersWinnerFlag(k) = SpecificityExcluded(k) = false;
        for (long f = 1; f <= NumberOfForms; ++f)
            for (long r = 1; r <= NumberOfRivals(f); ++r) {
                if (!Unexplained(f, r)) continue;
                for (long k = 1; k <= NumberOfConstraints; ++k) {
                    if (Stratum(k) != 0) continue;
                    // The two flags do not exclude each other: a constraint can prefer the loser
                    // of one pair and the winner of another. The loser flag then decides, since
                    // every place that installs a constraint by choice asks for it to be off.
                    if (Losing(f, r, k))
                        PrefersLoserFlag(k) = true;
                    else if (Winning(f, r, k))
                        PrefersWinnerFlag(k) = true;
                }
            }
    }

    // Installs the markedness constraints that prefer no loser; true when there was one.
    bool FaithfulnessDelay(long s) {
        Line("Faithfulness Delay:");
        bool installed = false;
        for (long k = 1; k <= NumberOfConstraints; ++k) {
            // All markedness constraints that qualify go in together. Installing one cannot bar
            // another in the same round, as the flags are not worked out again in between.
            if (Stratum(k) != 0 || PrefersLoserFlag(k) || Faithfulness(k)) continue;
            Stratum(k) = s;
            Line("  Markedness constraint " + Abbrev(k) + " prefers no losers, joins stratum #" + Digits(s) +
                 ".");
            installed = true;
        }
        if (installed) Line("  Faithfulness constraints are excluded from stratum.");
        return installed;
    }

    void FavorSpecificity() {
        Line("Favor Specificity:");
        bool written = false;
        for (long i = 1; i <= NumberOfConstraints; ++i) {
            if (Stratum(i) != 0 || !Faithfulness(i)) continue;
            for (long j = 1; j <= NumberOfConstraints; ++j) {
                // The more specific constraint j bars i merely by being an unranked Faithfulness
                // constraint; it need not be active, and it may itself prefer a loser. That is why
                // all candidates can end up barred, a case FindSmallestEffectiveFaithfulnessSet
                // handles.
                if (j == i || Stratum(j) != 0 || !Faithfulness(j) || !MoreSpecific(j, i)) continue;
                SpecificityExcluded(i) = true;
                Line("  " + Abbrev(i) + " cannot be installed in this stratum, because " + Abbrev(j) +
                     " is more specific.");
                written = true;
            }
        }
        if (!written) Line("  (no cases found)");
        Line();
    }

    void FindSmallestEffectiveFaithfulnessSet(long s) {
        // The candidates are the active constraints that are not barred. The caller comes here
        // only when an active one exists, so the list is never empty after the second pass below.
        // SpecificityExcluded is still false throughout when the variant is off.
        std::vector<long> Candidates;
        for (long k = 1; k <= NumberOfConstraints; ++k)
            if (Stratum(k) == 0 && Faithfulness(k) && PrefersWinnerFlag(k) && !PrefersLoserFlag(k) &&
                !SpecificityExcluded(k))
                Candidates.push_back(k);
        if (Candidates.empty()) {
            // Every active constraint is barred by a more specific one that cannot be installed
            // itself; barring them all would stop a ranking that exists, so none is barred here.
            Line(
                "  (every one of them is barred by a more specific constraint, so none is barred in this "
                "stratum)");
            for (long k = 1; k <= NumberOfConstraints; ++k)
                if (Stratum(k) == 0 && Faithfulness(k) && PrefersWinnerFlag(k) && !PrefersLoserFlag(k))
                    Candidates.push_back(k);
        }
        for (long k : Candidates) Line("  " + Abbrev(k));
        Line();
        Line("Smallest Effective Faithfulness Sets");
        Line("  Evaluating subsets of increasing size:");

        // A tie matters only within this search: an earlier stratum's tie says nothing about this one.
        TieRetained = false;
        long BestFreedCount = 0;
        std::vector<long> BestSubset;
        const long count = static_cast<long>(Candidates.size());
        long size = 0;
        // Sizes are tried from 1 upwards, and the search stops after the first size at which some
        // subset frees a markedness constraint. All subsets of that size are still compared. The
        // work can grow fast: 20 candidates give 20 subsets of size 1, 190 of size 2 and 1140 of
        // size 3.
        do {
            ++size;
            Line("    Subset size = " + Digits(size));
            // One entry more than the size, because depths count from 1 and entry 0 is not used.
            std::vector<long> CurrentSubset(static_cast<size_t>(size) + 1, 0);
            TryFaithfulnessSubsets(count, size, 1, 0, CurrentSubset, BestSubset, BestFreedCount, Candidates,
                                   s);
        } while (BestFreedCount == 0 && size < count);
        // Not even the full set of candidates freed anything, so no smaller set can be preferred
        // over another and all candidates are installed together. This also makes sure that the
        // round places something.
        if (BestFreedCount == 0) {
            BestSubset = Candidates;
            Line("  No subset released any markedness constraints.");
        }
        Line();
        for (long k : BestSubset) {
            Stratum(k) = s;
            Line("  Faithfulness constraint " + Abbrev(k) + " joins stratum #" + Digits(s) +
                 " as member of best subset.");
            if (TieRetained) Line("  Note:  This is an arbitrary choice, arising from the tie noted above.");
        }
        if (TieRetained) TieWarning = true;
    }

    // Positions depth..size of CurrentSubset (positions into Candidates, from 1) in lexicographic order.
    void TryFaithfulnessSubsets(long count, long size, long depth, long lastPosition,
                                std::vector<long>& CurrentSubset, std::vector<long>& BestSubset,
                                long& BestFreedCount, const std::vector<long>& Candidates, long s) {
        // The upper limit leaves room for the positions still to be chosen. With 4 candidates and
        // size 2, the first position runs from 1 to 3 and the second up to 4, giving 1-2, 1-3,
        // 1-4, 2-3, 2-4 and 3-4. Starting after lastPosition means no subset comes up twice.
        for (long position = lastPosition + 1; position <= count - size + depth; ++position) {
            CurrentSubset[static_cast<size_t>(depth)] = position;
            if (depth < size) {
                TryFaithfulnessSubsets(count, size, depth + 1, position, CurrentSubset, BestSubset,
                                       BestFreedCount, Candidates, s);
                continue;
            }
            std::vector<long> members;
            for (long p = 1; p <= size; ++p)
                members.push_back(Candidates[static_cast<size_t>(CurrentSubset[p] - 1)]);
            long n = CountFreedMarkednessConstraints(members, s);
            // On equal counts the earlier subset stays, so the outcome depends on the order of the
            // constraints in the input. Subsets that free nothing are not ties. With counts 0, 2,
            // 2, 3, the third is noted as a tie, and the fourth then clears it because it beats
            // both.
            if (n == BestFreedCount && BestFreedCount > 0) {
                TieRetained = true;
                Line("      This subset is in a tie with the previous best, which is retained.");
            }
            if (n > BestFreedCount) {
                TieRetained = false;
                Line("      This subset is an improvement.");
                BestFreedCount = n;
                BestSubset = members;
            }
        }
    }

    long CountFreedMarkednessConstraints(const std::vector<long>& members, long s) {
        // Works on copies, so trying out a subset leaves the real ranking and the real set of
        // unexplained pairs as they were. Only the log keeps a trace of the trial.
        Array1<long> strata = Stratum;
        Array2<bool> unexplained = Unexplained;
        long level = s;
        for (long k : members) strata(k) = s;
        if (members.size() == 1) {
            Line("    Subset under consideration:  " + Abbrev(members[0]));
        } else {
            Line("    Subset under consideration:");
            for (long k : members) Line("      " + Abbrev(k));
        }
        long total = 0;
        Array1<bool> prefersLoser(NumberOfConstraints);
        // Follows the whole chain of effects and not just the first step. If the subset frees M1,
        // and M1 then explains the last pair whose loser M2 prefers, M2 is freed on the next level
        // and the count is 2. Other Faithfulness constraints are never added, so the count belongs
        // to this subset alone.
        for (;;) {
            MarkExplained(strata, unexplained, level);
            for (long k = 1; k <= NumberOfConstraints; ++k) prefersLoser(k) = false;
            for (long f = 1; f <= NumberOfForms; ++f)
                for (long r = 1; r <= NumberOfRivals(f); ++r) {
                    if (!unexplained(f, r)) continue;
                    for (long k = 1; k <= NumberOfConstraints; ++k)
                        if (strata(k) == 0 && Losing(f, r, k)) prefersLoser(k) = true;
                }
            // The freed constraints go one level below those whose pairs were just marked, so the
            // next pass marks only what the new ones explain. A pass that frees none ends the
            // loop.
            ++level;
            long freed = 0;
            for (long k = 1; k <= NumberOfConstraints; ++k) {
                if (strata(k) != 0 || Faithfulness(k) || prefersLoser(k)) continue;
                strata(k) = level;
                Line("        Markedness constraint freed up:  " + Abbrev(k));
                ++freed;
            }
            total += freed;
            if (freed == 0) break;
        }
        Line("      Number of markedness constraints freed up:  " + Digits(total));
        return total;
    }

    void CloseBCDLogAndWarnOfTies() {
        // The log is closed before the message appears, so it is complete when the caution sends
        // the user to look at it. The caution covers the whole run and is shown once, however many
        // strata had ties.
        files_.Close(log_);
        if (TieWarning) state_.UI().MsgBox(TieCaution, MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
    }
};

}  // namespace

Array2<bool> FindSpecificityRelationsForBCD(long NumberOfForms, const Array2<long>& WinnerViolations,
                                            const Array1<long>& NumberOfRivals,
                                            const Array3<long>& RivalViolations, long NumberOfConstraints) {
    return FindSpecificityRelations(NumberOfForms, WinnerViolations, NumberOfRivals, RivalViolations,
                                    NumberOfConstraints);
}

std::string RankByBiasedConstraintDemotion(KestovState& state, long NumberOfForms,
                                           const Array1<long>& NumberOfRivals,
                                           const Array2<long>& WinnerViolations,
                                           const Array3<long>& RivalViolations, long NumberOfConstraints,
                                           const Array1<std::string>& Abbrev,
                                           const Array1<std::string>& ConstraintName) {
    BiasedRun run(state, NumberOfForms, NumberOfRivals, WinnerViolations, RivalViolations,
                  NumberOfConstraints, Abbrev, ConstraintName);
    return run.Run();
}

}  // namespace kestov
