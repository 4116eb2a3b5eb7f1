// A ranking oracle for tests that shares no code with the rankers: it tries every total order of
// the constraints and asks whether each winner beats each of its rivals under strict domination.
// Also random small data sets to hold the rankers against it.
#pragma once

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "ranking/RankingTestData.h"

namespace kestov::testing {

// Under the order `order` (most important first) the winner beats the rival: at the first
// constraint that tells them apart the rival has more violations. Equal candidates do not count
// as beaten.
inline bool WinnerBeatsRival(const std::vector<long>& winner, const std::vector<long>& rival,
                             const std::vector<size_t>& order, const std::vector<bool>& removed) {
    for (size_t k : order) {
        if (removed[k]) continue;
        if (winner[k] != rival[k]) return winner[k] < rival[k];
    }
    return false;
}

// Some total order of the constraints not in `removed` makes every winner the only optimum.
inline bool RankingExistsByTotalOrder(const TestDataSet& t, std::vector<bool> removed = {}) {
    const size_t n = t.Names.size();
    if (removed.empty()) removed.assign(n, false);
    std::vector<size_t> order;
    for (size_t k = 0; k < n; ++k)
        if (!removed[k]) order.push_back(k);
    do {
        bool all = true;
        for (const TestForm& form : t.Forms) {
            for (const TestCandidate& rival : form.Rivals)
                if (!WinnerBeatsRival(form.Winner.Violations, rival.Violations, order, removed)) {
                    all = false;
                    break;
                }
            if (!all) break;
        }
        if (all) return true;
    } while (std::next_permutation(order.begin(), order.end()));
    return false;
}

// Strata (index 0 = constraint 1, 1 = highest) under which every winner beats every rival: for each
// pair the highest constraint preferring the winner stands above every constraint preferring the loser.
inline bool StrataExplainEveryPair(const TestDataSet& t, const std::vector<long>& strata) {
    for (const TestForm& form : t.Forms)
        for (const TestCandidate& rival : form.Rivals) {
            long bestForWinner = 1 << 30, bestForLoser = 1 << 30;
            for (size_t k = 0; k < t.Names.size(); ++k) {
                if (form.Winner.Violations[k] < rival.Violations[k])
                    bestForWinner = std::min(bestForWinner, strata[k]);
                if (rival.Violations[k] < form.Winner.Violations[k])
                    bestForLoser = std::min(bestForLoser, strata[k]);
            }
            if (bestForWinner >= bestForLoser) return false;
        }
    return true;
}

// A random data set of 2..maxConstraints constraints (markedness and Faithfulness names mixed),
// 1..4 forms of 1..3 rivals, violations 0..2, and no rival with exactly its winner's violations.
inline TestDataSet RandomDataSet(std::mt19937& random, size_t maxConstraints) {
    auto pick = [&](long low, long high) { return std::uniform_int_distribution<long>(low, high)(random); };
    TestDataSet t;
    const long constraints = pick(2, static_cast<long>(maxConstraints));
    for (long k = 1; k <= constraints; ++k)
        t.Names.push_back((pick(0, 1) ? "Max" : "NoCoda") + std::to_string(k));
    const long forms = pick(1, 4);
    for (long f = 1; f <= forms; ++f) {
        TestForm form;
        form.Input = "in" + std::to_string(f);
        form.Winner.Name = "w" + std::to_string(f);
        for (long k = 0; k < constraints; ++k) form.Winner.Violations.push_back(pick(0, 2));
        const long rivals = pick(1, 3);
        for (long r = 1; r <= rivals; ++r) {
            TestCandidate rival{"r" + std::to_string(f) + "_" + std::to_string(r), {}};
            do {
                rival.Violations.clear();
                for (long k = 0; k < constraints; ++k) rival.Violations.push_back(pick(0, 2));
            } while (rival.Violations == form.Winner.Violations);
            form.Rivals.push_back(rival);
        }
        t.Forms.push_back(form);
    }
    return t;
}

// The strata of a ranker result text ("True", TAB, n, then one field per constraint).
inline std::vector<long> StrataOfResult(const std::string& result) {
    std::vector<long> fields;
    size_t start = result.find('\t');
    start = result.find('\t', start + 1);
    while (start != std::string::npos) {
        size_t next = result.find('\t', start + 1);
        fields.push_back(std::stol(result.substr(start + 1, next - start - 1)));
        start = next;
    }
    return fields;
}

}  // namespace kestov::testing
