// Fusional Reduction on generated consistent ERC sets of 6 to 20 constraints, for the Skeletal and
// the Most Informative Basis, without details (no result files). Every ERC agrees with a hidden
// total ranking, so the search never fails and explores its whole tree of residues. The number of
// constraints is the complexity variable.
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

void RunFusionalReduction(benchmark::State& bench, bool skeletal) {
    const long n = bench.range(0);
    const std::vector<Erc> set = ConsistentErcSet(n, 2 * n, 20170117u + static_cast<unsigned>(n));
    BenchPlatform platform;
    KestovState& state = platform.State;
    size_t basisSize = 0;
    for (auto _ : bench) {
        FredUnit unit;
        unit.NumberOfConstraints = n;
        unit.Abbrev.ReDim(n);
        unit.SkeletalBasis = skeletal;
        FusionalReduction(state, unit, set, "1", 0);
        basisSize = unit.Basis.size();
        benchmark::DoNotOptimize(unit.Basis.data());
    }
    bench.counters["ercs"] = static_cast<double>(set.size());
    bench.counters["basis"] = static_cast<double>(basisSize);
    bench.SetComplexityN(n);
}

void BM_SkeletalBasis(benchmark::State& bench) { RunFusionalReduction(bench, true); }
void BM_MostInformativeBasis(benchmark::State& bench) { RunFusionalReduction(bench, false); }

BENCHMARK(BM_SkeletalBasis)->DenseRange(6, 20, 2)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_MostInformativeBasis)->DenseRange(6, 20, 2)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
