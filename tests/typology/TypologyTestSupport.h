// Helpers for the typology tests: the search run step by step on a data set, the patterns as
// tuples of candidate names, and an oracle that tries every total order of the constraints.
#pragma once

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ranking/BruteForceRanking.h"
#include "ranking/RankingTestData.h"
#include "support/TestState.h"
#include "typology/FactorialTypology.h"

namespace kestov::testing {

using NamePattern = std::vector<std::string>;  // one chosen candidate per input, in input order

// The search alone (no report): copy, winners inserted, candidates set aside, patterns built,
// set-aside candidates put back. `apriori`, when not empty, is the table in force ((i, j) from 1).
inline Typology SearchOnly(KestovState& state, const DataSet& data, bool merge = false,
                           const std::vector<std::pair<long, long>>& apriori = {}) {
    Typology t = CopyDataSetForTypology(data, 0, 0, 0);
    InsertWinnersAmongCandidates(t);
    if (!apriori.empty()) {
        t.UseAPrioriRankings = true;
        for (auto [i, j] : apriori) t.APrioriRankingsTable(i, j) = true;
    }
    if (merge) MergeDuplicateCandidates(t);
    SetAsideCandidatesThatCanNeverWin(t);
    BuildOutputPatterns(state, t);
    PutBackSetAsideCandidates(t);
    return t;
}

inline std::vector<NamePattern> PatternsByName(const Typology& t) {
    std::vector<NamePattern> result;
    for (long p = 1; p <= t.Patterns.NumberOfOutputPatterns; ++p) {
        NamePattern pattern;
        for (long f = 1; f <= t.Data.NumberOfForms; ++f) pattern.push_back(t.Data.Rival(f, t.Patterns(f, p)));
        result.push_back(pattern);
    }
    return result;
}

// Every pattern that some total order of the constraints derives (consistent with `apriori`, each
// pair (i, j) from 1 meaning i above j): under an order, a candidate is optimal when no candidate
// of its input beats it at the first constraint that tells them apart.
inline std::set<NamePattern> OraclePatterns(const TestDataSet& t,
                                            const std::vector<std::pair<long, long>>& apriori = {}) {
    const size_t n = t.Names.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::set<NamePattern> patterns;
    do {
        std::vector<size_t> place(n);
        for (size_t i = 0; i < n; ++i) place[order[i]] = i;
        bool consistent = true;
        for (auto [i, j] : apriori)
            if (place[static_cast<size_t>(i - 1)] > place[static_cast<size_t>(j - 1)]) consistent = false;
        if (!consistent) continue;
        std::vector<std::vector<std::string>> optimal;
        for (const TestForm& form : t.Forms) {
            std::vector<TestCandidate> all = {form.Winner};
            all.insert(all.end(), form.Rivals.begin(), form.Rivals.end());
            auto beats = [&](const TestCandidate& a, const TestCandidate& b) {
                for (size_t k : order)
                    if (a.Violations[k] != b.Violations[k]) return a.Violations[k] < b.Violations[k];
                return false;
            };
            std::vector<std::string> best;
            for (const TestCandidate& c : all) {
                bool beaten = false;
                for (const TestCandidate& other : all)
                    if (beats(other, c)) beaten = true;
                if (!beaten) best.push_back(c.Name);
            }
            optimal.push_back(best);
        }
        // Every combination of optimal candidates is a pattern of this order.
        std::vector<size_t> index(optimal.size(), 0);
        for (;;) {
            NamePattern pattern;
            for (size_t f = 0; f < optimal.size(); ++f) pattern.push_back(optimal[f][index[f]]);
            patterns.insert(pattern);
            size_t f = 0;
            while (f < optimal.size() && ++index[f] == optimal[f].size()) index[f++] = 0;
            if (f == optimal.size()) break;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    return patterns;
}

// `forms` inputs, each with a pair of constraints of its own and two candidates, each violating one
// of them: every combination of outputs is a pattern (2 to the power `forms`).
inline TestDataSet EveryCombinationOfOutputs(long forms) {
    TestDataSet data;
    for (long f = 1; f <= forms; ++f) {
        data.Names.push_back("M" + std::to_string(f));
        data.Names.push_back("F" + std::to_string(f));
    }
    for (long f = 1; f <= forms; ++f) {
        std::vector<long> a(static_cast<size_t>(2 * forms), 0), b = a;
        a[static_cast<size_t>(2 * f - 2)] = 1;
        b[static_cast<size_t>(2 * f - 1)] = 1;
        data.Forms.push_back(
            {"i" + std::to_string(f), {"a" + std::to_string(f), a}, {{"b" + std::to_string(f), b}}});
    }
    return data;
}

// A random data set of 2..maxConstraints constraints, 1..maxForms forms of 1..maxRivals rivals and
// violations 0..maxViolation; candidates may share violations.
inline TestDataSet RandomTypologyData(std::mt19937& random, long maxConstraints, long maxForms,
                                      long maxRivals, long maxViolation) {
    auto pick = [&](long low, long high) { return std::uniform_int_distribution<long>(low, high)(random); };
    TestDataSet t;
    const long constraints = pick(2, maxConstraints);
    for (long k = 1; k <= constraints; ++k) t.Names.push_back("C" + std::to_string(k));
    const long forms = pick(1, maxForms);
    for (long f = 1; f <= forms; ++f) {
        TestForm form;
        form.Input = "in" + std::to_string(f);
        form.Winner.Name = "w" + std::to_string(f);
        for (long k = 0; k < constraints; ++k) form.Winner.Violations.push_back(pick(0, maxViolation));
        const long rivals = pick(1, maxRivals);
        for (long r = 1; r <= rivals; ++r) {
            TestCandidate rival{"r" + std::to_string(f) + "_" + std::to_string(r), {}};
            for (long k = 0; k < constraints; ++k) rival.Violations.push_back(pick(0, maxViolation));
            form.Rivals.push_back(rival);
        }
        t.Forms.push_back(form);
    }
    return t;
}

}  // namespace kestov::testing
