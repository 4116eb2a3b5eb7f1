// Reading a large generated tab-delimited input file through DigestTheInputFile: pre-scan,
// reader, winner choice and backup copy. The input count is the complexity variable (20 candidates
// and 50 constraints per input): the time per input should stay flat.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "BenchData.h"
#include "data/CurrentFile.h"
#include "data/ReadInputFile.h"

namespace {

using namespace kestov;
using namespace kestov::bench;

constexpr long kCandidates = 20;
constexpr long kConstraints = 50;

// Writes the file in the tab-delimited layout: names, abbreviations, then per input its candidate
// rows with frequencies and sparse violation counts.
void GenerateInputFile(const std::string& path, long inputs) {
    std::mt19937 generator(20170117);
    std::ofstream out(path, std::ios::binary);
    out << "\t\t";
    for (long k = 1; k <= kConstraints; ++k) out << "\tConstraint number " << k;
    out << "\r\n\t\t";
    for (long k = 1; k <= kConstraints; ++k) out << "\tC" << k;
    out << "\r\n";
    for (long f = 1; f <= inputs; ++f) {
        for (long j = 1; j <= kCandidates; ++j) {
            if (j == 1) out << "/input" << f << "/";
            out << "\tcandidate" << j << "\t";
            if (generator() % 4 == 0) out << generator() % 50;
            for (long k = 1; k <= kConstraints; ++k) {
                out << "\t";
                if (generator() % 3 == 0) out << generator() % 4;
            }
            out << "\r\n";
        }
    }
}

void BM_DigestTheInputFile(benchmark::State& benchState) {
    const long inputs = benchState.range(0);
    std::string pattern = (std::filesystem::temp_directory_path() / "kestov-bench-XXXXXX").string();
    std::string folder = std::string(mkdtemp(pattern.data())) + "/";
    GenerateInputFile(folder + "Large.txt", inputs);

    BenchPlatform platform;
    KestovState& state = platform.State;
    LetWindowsDictateTheFile(state.File, folder + "Large.txt", "", platform.UI);
    for (auto _ : benchState) {
        bool read = DigestTheInputFile(state);
        if (!read) {
            benchState.SkipWithError(("the generated file was refused: " + platform.UI.LastMessage).c_str());
            break;
        }
        benchmark::DoNotOptimize(state.Data.NumberOfForms);
    }
    benchState.SetComplexityN(inputs);
    benchState.SetItemsProcessed(benchState.iterations() * inputs * kCandidates);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

BENCHMARK(BM_DigestTheInputFile)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
