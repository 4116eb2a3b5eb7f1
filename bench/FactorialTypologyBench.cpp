// Speed of the factorial typology search (setting aside, then building the patterns input by
// input with a demotion test for every extension) on generated data sets of 4 to 8 constraints and
// 5 to 20 inputs, and of the t-order over the patterns found.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "BenchData.h"
#include "typology/FactorialTypology.h"
#include "typology/TypologySideFiles.h"

namespace {

using namespace kestov;
using namespace kestov::bench;

// `forms` inputs of `candidates` candidates each with violations 0..2.
void GenerateDataSet(DataSet& d, long constraints, long forms, long candidates, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> count(0, 2);
    const long rivals = candidates - 1;
    DimensionGeneratedDataSet(d, forms, rivals + 2, constraints);
    for (long f = 1; f <= forms; ++f) {
        d.InputForm(f) = "i" + std::to_string(f);
        d.Winner(f) = "w" + std::to_string(f);
        for (long k = 1; k <= constraints; ++k) d.WinnerViolations(f, k) = count(random);
        d.NumberOfRivals(f) = rivals;
        for (long r = 1; r <= rivals; ++r) {
            d.Rival(f, r) = "r" + std::to_string(f) + "_" + std::to_string(r);
            for (long k = 1; k <= constraints; ++k) d.RivalViolations(f, r, k) = count(random);
        }
    }
}

struct Bench : BenchPlatform {
    DataSet data;
};

Typology Search(Bench& b) {
    Typology t = CopyDataSetForTypology(b.data, 0, 0, 0);
    InsertWinnersAmongCandidates(t);
    SetAsideCandidatesThatCanNeverWin(t);
    BuildOutputPatterns(b.State, t);
    PutBackSetAsideCandidates(t);
    return t;
}

void BM_FactorialTypologySearch(benchmark::State& s) {
    Bench b;
    GenerateDataSet(b.data, s.range(0), s.range(1), 4, 42);
    long patterns = 0;
    for (auto _ : s) {
        Typology t = Search(b);
        patterns = t.Patterns.NumberOfOutputPatterns;
        benchmark::DoNotOptimize(patterns);
    }
    s.counters["patterns"] = static_cast<double>(patterns);
}
BENCHMARK(BM_FactorialTypologySearch)
    ->Args({4, 5})
    ->Args({6, 10})
    ->Args({8, 10})
    ->Args({8, 20})
    ->Unit(benchmark::kMillisecond);

void BM_TOrder(benchmark::State& s) {
    Bench b;
    GenerateDataSet(b.data, s.range(0), s.range(1), 4, 42);
    const Typology t = Search(b);
    for (auto _ : s) {
        TOrderResult order = FindTOrder(t);
        benchmark::DoNotOptimize(order.Implications.data());
    }
    s.counters["patterns"] = static_cast<double>(t.Patterns.NumberOfOutputPatterns);
}
BENCHMARK(BM_TOrder)->Args({6, 10})->Args({8, 20})->Unit(benchmark::kMillisecond);

}  // namespace
