// Speed of Recursive Constraint Demotion (with its ranking log) on generated data sets of up to
// 100 constraints and 2,000 candidates. Every data set is solvable: each winner is the optimum of
// its candidates under a hidden total order, so the ranking builds many strata.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "BenchData.h"
#include "data/CurrentFile.h"
#include "ranking/RecursiveConstraintDemotion.h"

namespace {

using namespace kestov;
using namespace kestov::bench;

// Fills `d` with `forms` inputs of `candidatesPerForm` candidates each (the winner among them).
void GenerateDataSet(DataSet& d, long constraints, long forms, long candidatesPerForm, unsigned seed) {
    // One generator feeds both the hidden order and the violations, so the same seed and sizes
    // give the same data set again.
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> count(0, 2);
    // Holds constraint numbers counted from 1, the highest-ranked first.
    std::vector<long> hiddenOrder(static_cast<size_t>(constraints));
    std::iota(hiddenOrder.begin(), hiddenOrder.end(), 1L);
    std::shuffle(hiddenOrder.begin(), hiddenOrder.end(), random);

    const long rivals = candidatesPerForm - 1;
    DimensionGeneratedDataSet(d, forms, rivals + 2, constraints);
    d.APrioriRankingsTable.ReDim(constraints, constraints);

    for (long f = 1; f <= forms; ++f) {
        std::vector<std::vector<long>> candidates(static_cast<size_t>(candidatesPerForm));
        for (auto& c : candidates) {
            // One extra slot lets k count from 1, as in the data set; slot 0 stays unused.
            c.resize(static_cast<size_t>(constraints) + 1);
            for (long k = 1; k <= constraints; ++k) c[k] = count(random);
        }
        // Compares two candidates by the first constraint of the hidden order on which they
        // differ. If the order starts with 3 and a has 2 violations there against 1 for b, b is
        // better whatever the rest says. Equal candidates give false both ways, as min_element
        // requires.
        auto better = [&](const std::vector<long>& a, const std::vector<long>& b) {
            for (long k : hiddenOrder)
                if (a[k] != b[k]) return a[k] < b[k];
            return false;
        };
        auto best = std::min_element(candidates.begin(), candidates.end(), better);
        // With the winner moved to slot 0, rival r is simply candidates[r]. Each rival loses to
        // the winner under the hidden order or has exactly the same violations.
        std::iter_swap(candidates.begin(), best);
        d.InputForm(f) = "in" + std::to_string(f);
        d.Winner(f) = "w" + std::to_string(f);
        d.NumberOfRivals(f) = rivals;
        for (long k = 1; k <= constraints; ++k) d.WinnerViolations(f, k) = candidates[0][k];
        for (long r = 1; r <= rivals; ++r) {
            d.Rival(f, r) = "r" + std::to_string(r);
            for (long k = 1; k <= constraints; ++k) d.RivalViolations(f, r, k) = candidates[r][k];
        }
    }
}

void BM_RankByConstraintDemotion(benchmark::State& bench) {
    const long constraints = bench.range(0);
    const long candidates = bench.range(1);
    const long candidatesPerForm = 4;

    BenchPlatform platform;
    KestovState& state = platform.State;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestov-rcd-bench";
    std::filesystem::create_directories(folder);
    // Bench.txt itself is not written here; the data set is filled in memory by the next call.
    LetWindowsDictateTheFile(state.File, (folder / "Bench.txt").string(), "", platform.UI);
    state.SymbolTag1 = "";
    // Four candidates per form turn 200 candidates into 50 forms and 2000 into 500. Candidate
    // counts should stay multiples of four, or the division drops the remainder.
    GenerateDataSet(state.Data, constraints, candidates / candidatesPerForm, candidatesPerForm, 17);
    const DataSet& d = state.Data;

    for (auto _ : bench) {
        std::string result = RankByConstraintDemotion(state, d.NumberOfForms, d.InputForm, d.NumberOfRivals,
                                                      d.WinnerViolations, d.Rival, d.RivalViolations,
                                                      d.NumberOfConstraints, d.Abbrev, d.ConstraintName);
        // Searching backwards from position 0 can match only at the start, so this tests whether
        // the result begins with "True".
        if (result.rfind("True", 0) != 0) bench.SkipWithError("the generated data set did not rank");
        benchmark::DoNotOptimize(result);
    }
    bench.SetComplexityN(candidates);
    bench.counters["candidates"] = static_cast<double>(candidates);
    std::filesystem::remove_all(folder);
}

// Runs all 12 pairings: the first list is range(0), the constraints, and the second is range(1),
// the candidates.
BENCHMARK(BM_RankByConstraintDemotion)
    ->ArgsProduct({{10, 50, 100}, {200, 500, 1000, 2000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
