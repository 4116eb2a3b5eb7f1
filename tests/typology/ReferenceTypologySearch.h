// The straightforward typology search, kept as the reference that the fast search must match:
// every rankability test reruns Recursive Constraint Demotion from scratch over every candidate of
// the forms tested, setting aside shifts the candidate lists at each candidate removed, and the
// patterns are built form by form from a copy of the previous table.
#pragma once

#include <algorithm>
#include <vector>

#include "typology/FactorialTypology.h"

namespace kestov::testing {

// Recursive Constraint Demotion over forms 1..FormsToTest, the chosen candidate of each form its
// winner and its other candidates its rivals, with the strata kept; a failed pass puts every
// constraint still unplaced into the current stratum.
inline PatternRanking ReferenceDemotion(long FormsToTest, const Array1<long>& NumberOfCandidates,
                                        const Array1<long>& Chosen, const Array3<long>& V,
                                        long NumberOfConstraints, const Array2<bool>* APriori) {
    const long N = NumberOfConstraints;
    PatternRanking ranking;
    std::vector<long> stratum(static_cast<size_t>(N + 1), 0);
    std::vector<std::vector<char>> pending(static_cast<size_t>(FormsToTest + 1));
    for (long f = 1; f <= FormsToTest; ++f) {
        pending[static_cast<size_t>(f)].assign(static_cast<size_t>(NumberOfCandidates(f) + 1), 1);
        pending[static_cast<size_t>(f)][static_cast<size_t>(Chosen(f))] = 0;
    }
    const long aprioriBound = APriori ? std::min({APriori->UBound(1), APriori->UBound(2), N}) : 0;
    std::vector<char> demote(static_cast<size_t>(N + 1));
    long currentStratum = 0;
    for (;;) {
        std::fill(demote.begin(), demote.end(), 0);
        for (long f = 1; f <= FormsToTest; ++f)
            for (long r = 1; r <= NumberOfCandidates(f); ++r) {
                if (!pending[static_cast<size_t>(f)][static_cast<size_t>(r)]) continue;
                for (long c = 1; c <= N; ++c)
                    if (stratum[static_cast<size_t>(c)] == 0 && V(f, r, c) < V(f, Chosen(f), c))
                        demote[static_cast<size_t>(c)] = 1;
            }
        for (long j = 1; j <= aprioriBound; ++j) {
            if (stratum[static_cast<size_t>(j)] != 0) continue;
            for (long k = 1; k <= aprioriBound; ++k)
                if ((*APriori)(j, k)) demote[static_cast<size_t>(k)] = 1;
        }
        ++currentStratum;
        std::vector<long> placedNow;
        long demoted = 0;
        for (long c = 1; c <= N; ++c) {
            if (stratum[static_cast<size_t>(c)] != 0) continue;
            if (demote[static_cast<size_t>(c)]) {
                ++demoted;
            } else {
                stratum[static_cast<size_t>(c)] = currentStratum;
                placedNow.push_back(c);
            }
        }
        if (demoted == 0) {
            ranking.ConvergenceFlag = true;
            break;
        }
        if (placedNow.empty()) {
            for (long c = 1; c <= N; ++c)
                if (stratum[static_cast<size_t>(c)] == 0) stratum[static_cast<size_t>(c)] = currentStratum;
            break;
        }
        for (long f = 1; f <= FormsToTest; ++f)
            for (long r = 1; r <= NumberOfCandidates(f); ++r) {
                char& p = pending[static_cast<size_t>(f)][static_cast<size_t>(r)];
                for (long c : placedNow)
                    if (p && V(f, Chosen(f), c) < V(f, r, c)) p = 0;
            }
    }
    ranking.NumberOfStrata = currentStratum;
    ranking.Stratum.ReDim(std::max(1000L, N));
    for (long c = 1; c <= N; ++c) ranking.Stratum(c) = stratum[static_cast<size_t>(c)];
    return ranking;
}

inline bool ReferenceIsRankable(const Typology& t, long FormsToTest, const Array1<long>& Chosen) {
    const DataSet& d = t.Data;
    return ReferenceDemotion(FormsToTest, d.NumberOfRivals, Chosen, d.RivalViolations, d.NumberOfConstraints,
                             t.UseAPrioriRankings ? &t.APrioriRankingsTable : nullptr)
        .ConvergenceFlag;
}

// Each candidate in turn, tested against every other candidate still listed; one that fails is
// appended to the set-aside list and the candidates after it move up one place.
inline void ReferenceSetAside(Typology& t) {
    DataSet& d = t.Data;
    const long N = d.NumberOfConstraints;
    for (long f = 1; f <= d.NumberOfForms; ++f) {
        long j = 1;
        bool firstTest = true;
        while (j <= d.NumberOfRivals(f)) {
            Array1<long> oneCount(1), oneChosen(1);
            oneCount(1) = d.NumberOfRivals(f);
            oneChosen(1) = j;
            Array3<long> rows(1, d.NumberOfRivals(f), N);
            for (long c = 1; c <= d.NumberOfRivals(f); ++c)
                for (long k = 1; k <= N; ++k) rows(1, c, k) = d.RivalViolations(f, c, k);
            const bool canWin = ReferenceDemotion(1, oneCount, oneChosen, rows, N,
                                                  t.UseAPrioriRankings ? &t.APrioriRankingsTable : nullptr)
                                    .ConvergenceFlag;
            if (canWin) {
                ++j;
            } else {
                if (firstTest && j == 1) t.WinnerSetAside(f) = true;
                SetAsideCandidate aside;
                aside.Name = d.Rival(f, j);
                aside.Frequency = d.RivalFrequency(f, j);
                aside.Violations.assign(static_cast<size_t>(N + 1), 0);
                for (long k = 1; k <= N; ++k)
                    aside.Violations[static_cast<size_t>(k)] = d.RivalViolations(f, j, k);
                t.SetAside[static_cast<size_t>(f)].push_back(std::move(aside));
                for (long position = j; position < d.NumberOfRivals(f); ++position) {
                    d.Rival(f, position) = d.Rival(f, position + 1);
                    d.RivalFrequency(f, position) = d.RivalFrequency(f, position + 1);
                    for (long k = 1; k <= N; ++k)
                        d.RivalViolations(f, position, k) = d.RivalViolations(f, position + 1, k);
                }
                d.NumberOfRivals(f) -= 1;
            }
            firstTest = false;
        }
    }
}

// Every pattern of forms 1..t - 1 extended by every candidate of form t that passes the test.
inline void ReferenceBuildPatterns(Typology& t) {
    const DataSet& d = t.Data;
    const long F = d.NumberOfForms;
    OutputPatternTable& patterns = t.Patterns;
    patterns.Reset(F);
    if (F < 1) return;
    for (long p = 1; p <= d.NumberOfRivals(1); ++p) patterns(1, patterns.AddPattern()) = p;
    Array1<long> chosen(F);
    for (long form = 2; form <= F; ++form) {
        const OutputPatternTable previous = patterns;
        patterns.Clear();
        for (long p = 1; p <= previous.NumberOfOutputPatterns; ++p) {
            for (long f = 1; f < form; ++f) chosen(f) = previous(f, p);
            for (long k = 1; k <= d.NumberOfRivals(form); ++k) {
                chosen(form) = k;
                if (!ReferenceIsRankable(t, form, chosen)) continue;
                const long added = patterns.AddPattern();
                for (long f = 1; f < form; ++f) patterns(f, added) = previous(f, p);
                patterns(form, added) = k;
            }
        }
    }
}

// The strata of one complete pattern over all candidates listed.
inline PatternRanking ReferenceRanking(const Typology& t, const Array1<long>& Chosen) {
    const DataSet& d = t.Data;
    return ReferenceDemotion(d.NumberOfForms, d.NumberOfRivals, Chosen, d.RivalViolations,
                             d.NumberOfConstraints, t.UseAPrioriRankings ? &t.APrioriRankingsTable : nullptr);
}

}  // namespace kestov::testing
