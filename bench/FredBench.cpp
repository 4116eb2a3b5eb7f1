// The Fusional Reduction search, without details (no result files), on four kinds of consistent
// ERC sets of growing size: N independent pairs (Mi >> Fi and nothing else, whose residues can be
// taken in every order), the same pairs sharing a constraint that every winner violates, chains (C1 >> C2 >>
// ... >> CN) and random sets over N constraints (2N ERCs that agree with a hidden total ranking), for the
// Skeletal and the Most Informative Basis.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "BenchData.h"
#include "arguments/Fred.h"
#include "arguments/FusionalReduction.h"

namespace {

using namespace kestov;
using namespace kestov::bench;

// `count` distinct ERCs over `n` constraints, each with a "W" and an "L", all satisfied by one
// hidden total ranking (the highest constraint that is not "e" is always "W").
std::vector<Erc> ConsistentErcSet(long n, long count, unsigned seed) {
    std::mt19937 generator(seed);
    std::vector<int> ranking(static_cast<size_t>(n));
    std::iota(ranking.begin(), ranking.end(), 0);
    std::shuffle(ranking.begin(), ranking.end(), generator);
    std::uniform_int_distribution<int> letter(0, 3);
    std::vector<Erc> set;
    for (int attempt = 0; attempt < 100000 && static_cast<long>(set.size()) < count; ++attempt) {
        Erc erc(static_cast<size_t>(n), 'e');
        for (long k = 0; k < n; ++k) erc[static_cast<size_t>(k)] = "WLee"[letter(generator)];
        // Make the highest-ranked lettered constraint a "W".
        for (int k : ranking) {
            if (erc[static_cast<size_t>(k)] == 'e') continue;
            erc[static_cast<size_t>(k)] = 'W';
            break;
        }
        if (ClassifyErc(erc) != 3 || std::find(set.begin(), set.end(), erc) != set.end()) continue;
        set.push_back(erc);
    }
    return set;
}

// Mi >> Fi for i = 1 .. pairs, the constraints in the order M1, F1, M2, F2, ...
std::vector<Erc> IndependentPairs(long pairs) {
    std::vector<Erc> set;
    for (long i = 0; i < pairs; ++i) {
        Erc erc(static_cast<size_t>(2 * pairs), 'e');
        erc[static_cast<size_t>(2 * i)] = 'W';
        erc[static_cast<size_t>(2 * i + 1)] = 'L';
        set.push_back(erc);
    }
    return set;
}

// Mi >> { Fi, X } for i = 1 .. pairs: the pairs with one more constraint X, last, that every
// winner violates more than its rival (a faithfulness constraint every winner gives up, say).
std::vector<Erc> PairsSharingALoser(long pairs) {
    std::vector<Erc> set = IndependentPairs(pairs);
    for (Erc& erc : set) erc += 'L';
    return set;
}

// Ci >> Ci+1 for i = 1 .. n - 1.
std::vector<Erc> Chain(long n) {
    std::vector<Erc> set;
    for (long i = 0; i + 1 < n; ++i) {
        Erc erc(static_cast<size_t>(n), 'e');
        erc[static_cast<size_t>(i)] = 'W';
        erc[static_cast<size_t>(i + 1)] = 'L';
        set.push_back(erc);
    }
    return set;
}

void RunSearch(benchmark::State& bench, const std::vector<Erc>& set, long n, bool skeletal) {
    BenchPlatform platform;
    KestovState& state = platform.State;
    size_t basisSize = 0;
    for (auto _ : bench) {
        FredUnit unit;
        unit.NumberOfConstraints = n;
        unit.Abbrev.ReDim(n);
        unit.SkeletalBasis = skeletal;
        SearchForBasis(state, unit, set);
        basisSize = unit.Basis.size();
        benchmark::DoNotOptimize(unit.Basis.data());
    }
    bench.counters["ercs"] = static_cast<double>(set.size());
    bench.counters["basis"] = static_cast<double>(basisSize);
    bench.SetComplexityN(bench.range(0));
}

void BM_IndependentPairs(benchmark::State& bench) {
    RunSearch(bench, IndependentPairs(bench.range(0)), 2 * bench.range(0), true);
}
void BM_PairsSharingALoser(benchmark::State& bench) {
    RunSearch(bench, PairsSharingALoser(bench.range(0)), 2 * bench.range(0) + 1, true);
}
void BM_Chain(benchmark::State& bench) { RunSearch(bench, Chain(bench.range(0)), bench.range(0), true); }
void BM_RandomSkeletalBasis(benchmark::State& bench) {
    const long n = bench.range(0);
    RunSearch(bench, ConsistentErcSet(n, 2 * n, 20170117u + static_cast<unsigned>(n)), n, true);
}
void BM_RandomMostInformativeBasis(benchmark::State& bench) {
    const long n = bench.range(0);
    RunSearch(bench, ConsistentErcSet(n, 2 * n, 20170117u + static_cast<unsigned>(n)), n, false);
}

BENCHMARK(BM_IndependentPairs)
    ->Arg(4)
    ->Arg(8)
    ->Arg(12)
    ->Arg(16)
    ->Arg(20)
    ->Arg(30)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairsSharingALoser)
    ->Arg(4)
    ->Arg(8)
    ->Arg(12)
    ->Arg(16)
    ->Arg(20)
    ->Arg(30)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Chain)->RangeMultiplier(4)->Range(4, 256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomSkeletalBasis)->DenseRange(6, 20, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomMostInformativeBasis)->DenseRange(6, 20, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
