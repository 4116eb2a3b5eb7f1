// Recursive Constraint Demotion and its ranking log.
#include "ranking/RecursiveConstraintDemotion.h"

#include <utility>
#include <vector>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "platform/RunTimeError.h"
#include "ranking/APrioriRankings.h"
#include "ranking/RankingLog.h"
#include "results/IPAToPlainText.h"

namespace kestov {

namespace {

constexpr const char* TitleLine = "******Application of Constraint Demotion******";

bool DominatesAPriori(const Array2<bool>& table, long d, long e) {
    return d <= table.UBound(1) && e <= table.UBound(2) && table(d, e);
}

// One run of the ranker; run-time errors go to the caller.
std::string RunConstraintDemotion(KestovState& state, int& logFile, long NumberOfForms,
                                  const Array1<std::string>& InputForm, const Array1<long>& NumberOfRivals,
                                  const Array2<long>& WinnerViolations, const Array2<std::string>& Rival,
                                  const Array3<long>& RivalViolations, long NumberOfConstraints,
                                  const Array1<std::string>& Abbrev,
                                  const Array1<std::string>& ConstraintName) {
    FileChannels& files = state.Files();

    // Fresh working state.
    Array1<long> Stratum(NumberOfConstraints);
    Array1<bool> Faithfulness(NumberOfConstraints);
    Array1<bool> Excluded(NumberOfConstraints);
    // The still unexplained pairs (form, rival), forms ascending and rivals ascending within a
    // form; a pair leaves the list once a ranked constraint prefers its winner, so later strata
    // visit only the pairs that can still exclude a constraint.
    std::vector<std::pair<long, long>> unexplained;
    for (long f = 1; f <= NumberOfForms; ++f)
        for (long r = 1; r <= NumberOfRivals(f); ++r) unexplained.emplace_back(f, r);

    // The log and its title.
    logFile = OpenRankingLog(state, TitleLine);

    // The a priori rankings, when asked for.
    bool& useAPriori = state.Options.mnuConstrainAlgorithmsByAPrioriRankings;
    if (useAPriori && !ReadAPrioriRankings(state, NumberOfConstraints, Abbrev)) {
        useAPriori = false;
        state.UI().SetMenuChecked("mnuConstrainAlgorithmsByAPrioriRankings", false);
    }
    const Array2<bool>& table = state.Data.APrioriRankingsTable;

    // Faithfulness flags, for the "Results so far:" block.
    for (long k = 1; k <= NumberOfConstraints; ++k)
        Faithfulness(k) = FaithfulnessConstraint(ConstraintName(k));

    std::vector<long> unranked;
    for (long k = 1; k <= NumberOfConstraints; ++k) unranked.push_back(k);

    // The strata, top first.
    for (long s = 1;; ++s) {
        PrintStratumHeading(files, logFile, s);
        for (long k = 1; k <= NumberOfConstraints; ++k) Excluded(k) = false;

        // Loser preferences: each constraint is reported once, with the first pair it blocks.
        bool wroteLine = false;
        size_t stillEligible = unranked.size();
        for (const auto& [f, r] : unexplained) {
            if (stillEligible == 0) break;  // nothing more can be excluded or reported
            for (long k : unranked) {
                if (Excluded(k) || !PrefersLoser(WinnerViolations(f, k), RivalViolations(f, r, k))) continue;
                files.PrintLine(logFile, "  " + Abbrev(k) + " is excluded from stratum; prefers loser *[" +
                                             IPAToPlainText(state, Rival(f, r)) + "] for /" +
                                             IPAToPlainText(state, InputForm(f)) + "/.");
                Excluded(k) = true;
                --stillEligible;
                wroteLine = true;
            }
        }
        if (!wroteLine)
            files.PrintLine(logFile, "  Search found no unranked constraints that prefer losers.");
        files.PrintLine(logFile);

        // A priori rankings: a constraint dominated by one yet to be ranked must wait.
        if (useAPriori) {
            wroteLine = false;
            for (long d : unranked) {
                for (long e = 1; e <= NumberOfConstraints; ++e) {
                    if (!DominatesAPriori(table, d, e) || Excluded(e)) continue;
                    files.PrintLine(logFile, "  " + Abbrev(e) + " is excluded from stratum.");
                    files.PrintLine(logFile, "    It is dominated a priori by " + Abbrev(d) +
                                                 ", which has yet to be ranked.");
                    Excluded(e) = true;
                    wroteLine = true;
                }
            }
            if (!wroteLine)
                files.PrintLine(
                    logFile,
                    "  Search found no constraints that must be demoted due to an a priori ranking.");
            files.PrintLine(logFile);
        }

        // Joining.
        std::vector<long> joined, stayedOut;
        for (long k : unranked) {
            if (Excluded(k)) {
                stayedOut.push_back(k);
            } else {
                Stratum(k) = s;
                joined.push_back(k);
                files.PrintLine(logFile, "  " + Abbrev(k) + " favors no losers, joins new stratum.");
            }
        }

        if (stayedOut.empty()) {
            // Success.
            PrintResultsOfRankingSoFar(state, s, Stratum, logFile, Faithfulness);
            PrintRankingLogClosing(files, logFile, SuccessfulRankingLine);
            files.Close(logFile);
            logFile = 0;
            return RankerResultText(true, s, Stratum, NumberOfConstraints);
        }
        if (joined.empty()) {
            // Failure: the unranked constraints carry the failing stratum's number.
            for (long k : unranked) Stratum(k) = s;
            PrintRankingLogClosing(files, logFile, "Ranking has failed.  ");
            files.PrintLine(
                logFile, useAPriori ? "At least under the a priori rankings specified, this constraint set "
                                      "cannot derive only winners."
                                    : "This constraint set cannot derive only winners.");
            files.Close(logFile);
            logFile = 0;
            return RankerResultText(false, s, Stratum, NumberOfConstraints);
        }

        // The new stratum explains every pair whose winner one of its constraints prefers.
        std::vector<std::pair<long, long>> left;
        left.reserve(unexplained.size());
        for (const auto& [f, r] : unexplained) {
            bool explained = false;
            for (long k : joined)
                if (PrefersWinner(WinnerViolations(f, k), RivalViolations(f, r, k))) {
                    explained = true;
                    break;
                }
            if (!explained) left.emplace_back(f, r);
        }
        unexplained = std::move(left);
        unranked = std::move(stayedOut);
        PrintResultsOfRankingSoFar(state, s, Stratum, logFile, Faithfulness);
    }
}

}  // namespace

std::string RankByConstraintDemotion(KestovState& state, long NumberOfForms,
                                     const Array1<std::string>& InputForm, const Array1<long>& NumberOfRivals,
                                     const Array2<long>& WinnerViolations, const Array2<std::string>& Rival,
                                     const Array3<long>& RivalViolations, long NumberOfConstraints,
                                     const Array1<std::string>& Abbrev,
                                     const Array1<std::string>& ConstraintName) {
    int logFile = 0;
    try {
        return RunConstraintDemotion(state, logFile, NumberOfForms, InputForm, NumberOfRivals,
                                     WinnerViolations, Rival, RivalViolations, NumberOfConstraints, Abbrev,
                                     ConstraintName);
    } catch (const RunTimeError& error) {
        if (error.Number() == ErrorNumber::PathFileAccessError) {
            state.UI().MsgBox(
                "Error.  I conjecture that the file called HowIRanked" + state.File.FileName +
                    ".txt already exists in " + state.File.OutputFolder +
                    " as a Read-Only file.  Try deleting this file (or right click, Properties, "
                    "decheck Read-Only) and rerunning Kestov.",
                MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            state.UI().EndProgram();
        }
        if (error.Number() == ErrorNumber::DiskFull) {
            if (logFile > 0 && state.Files().IsOpen(logFile)) state.Files().CloseQuietly(logFile);
            state.UI().MsgBox(DiskFullMessage(error.Path()), MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            return "";
        }
    } catch (const std::exception&) {
        // Falls through to the program error below.
    }
    // An unexpected error: the log is closed as far as it was written, so that it is not left
    // open (and locked against the next run) until some later closing of all files.
    if (logFile > 0 && state.Files().IsOpen(logFile)) state.Files().CloseQuietly(logFile);
    state.UI().MsgBox(
        "Program error.  You can ask for help at " + state.SupportContact +
            ".  Please send a copy of your input file with your message, specifying error number 72078.",
        MsgBoxButtons::OK, MsgBoxIcon::Critical);
    return "";
}

}  // namespace kestov
