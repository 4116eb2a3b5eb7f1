// Printing every tableau of a generated data set (up to 500 inputs x 20 candidates x 30 constraints)
// into the three result files, normal and with switched axes, with and without the harmony sort.
// The form count is the complexity variable: the time per form should stay flat.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "BenchData.h"
#include "results/PrintTableaux.h"

namespace {

using namespace kestov;
using namespace kestov::bench;

// Times PrintAllTableaux on generated data. The data set and the strata are built once per case,
// before the timed loop, and the loop only reads them. Each pass opens three output channels in a
// scratch folder, prints every tableau to them and closes them, so opening and closing count in
// the measured time. Three thin wrappers choose the axes and the harmony sort and share everything
// else.
constexpr long kCandidates = 20;
constexpr long kConstraints = 30;

// The fixed seed gives all three benchmarks the same data for the same number of forms, so their
// times can be compared.
DataSet GenerateDataSet(long forms) {
    std::mt19937 generator(20170117);
    std::uniform_int_distribution<long> count(0, 3);
    std::uniform_int_distribution<int> letter('a', 'z');
    auto name = [&](int length) {
        std::string text;
        for (int i = 0; i < length; ++i) text += static_cast<char>(letter(generator));
        return text;
    };
    DataSet data;
    const long rivals = kCandidates - 1;
    DimensionGeneratedDataSet(data, forms, rivals + 2, kConstraints);
    for (long c = 1; c <= kConstraints; ++c) data.ConstraintName(c) = "Constraint" + std::to_string(c);
    for (long f = 1; f <= forms; ++f) {
        data.InputForm(f) = name(6);
        data.Winner(f) = name(6);
        data.WinnerFrequency(f) = 1;
        data.NumberOfRivals(f) = rivals;
        // Integer division turns the draws 0, 1, 2, 3 into 0, 0, 1, 1, so winners have at most one
        // violation per constraint while rivals have up to three. Nothing here makes the winner
        // optimal.
        for (long c = 1; c <= kConstraints; ++c) data.WinnerViolations(f, c) = count(generator) / 2;
        for (long r = 1; r <= rivals; ++r) {
            data.Rival(f, r) = name(4 + r % 5);
            for (long c = 1; c <= kConstraints; ++c) data.RivalViolations(f, r, c) = count(generator);
        }
    }
    return data;
}

Array1<long> GenerateStrata() {
    Array1<long> strata(kConstraints);
    // Strata run against the constraint numbers in groups of four: constraints 27 to 30 get 1 + 0
    // = stratum 1, while constraint 1 gets 1 + 29 / 4 = stratum 8, which it shares only with
    // constraint 2.
    for (long c = 1; c <= kConstraints; ++c) strata(c) = 1 + (kConstraints - c) / 4;
    return strata;
}

void PrintTableauxOfGeneratedData(benchmark::State& bench, bool switchAll, bool sortByHarmony) {
    const long forms = bench.range(0);
    const DataSet data = GenerateDataSet(forms);
    const Array1<long> strata = GenerateStrata();

    BenchPlatform platform;
    FileChannels& files = platform.Files;
    KestovState& state = platform.State;
    state.AlgorithmName = "Recursive Constraint Demotion";
    state.Options.optNeverSwitchAxes = !switchAll;
    state.Options.optSwitchAll = switchAll;
    state.Options.mnuSortCandidatesByHarmony = sortByHarmony;

    // mkdtemp replaces the X's inside the buffer it is given, so the pattern must be a modifiable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestov-bench-XXXXXX").string();
    const std::string folder = std::string(mkdtemp(pattern.data())) + "/";

    for (auto _ : bench) {
        files.OpenForOutput(1, folder + "draft.txt");
        files.OpenForOutput(2, folder + "quality.txt");
        files.OpenForOutput(3, folder + "results.htm");
        PrintAllTableaux(state, data, strata, 1, 2, 3, state.AlgorithmName, false, 0, true, true,
                         SortedCopyRequest::DoNotWrite);
        // The next pass opens the same three channel numbers again, so they must be closed inside
        // the loop.
        files.CloseAll();
    }
    bench.SetComplexityN(forms);
    bench.SetItemsProcessed(bench.iterations() * forms * kCandidates * kConstraints);
    std::filesystem::remove_all(folder);
}

void BM_NormalTableaux(benchmark::State& bench) { PrintTableauxOfGeneratedData(bench, false, false); }
void BM_SwitchedAxesTableaux(benchmark::State& bench) { PrintTableauxOfGeneratedData(bench, true, false); }
void BM_NormalTableauxSortedByHarmony(benchmark::State& bench) {
    PrintTableauxOfGeneratedData(bench, false, true);
}

// The multiplier must be set before Range, which uses it at once. The sizes run are 125, the
// powers of two between the ends (128 and 256), and 500.
BENCHMARK(BM_NormalTableaux)
    ->RangeMultiplier(2)
    ->Range(125, 500)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_SwitchedAxesTableaux)
    ->RangeMultiplier(2)
    ->Range(125, 500)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_NormalTableauxSortedByHarmony)
    ->RangeMultiplier(2)
    ->Range(125, 500)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
