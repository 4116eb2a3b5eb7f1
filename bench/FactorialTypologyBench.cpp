// Speed of the factorial typology: the search alone (winners inserted, candidates that can never
// win set aside, the patterns built input by input, the set-aside candidates put back) and the
// whole "Compute factorial typology" command (the search, the report with the complete listing of
// the patterns and their grammars, FTSum, CompactSum, the t-order and their files).
//
// Two kinds of generated data set:
// - random: every candidate's violations drawn from 0..2 (the growth with the inputs, at 10
//   constraints and 6 candidates per input, and small cases at 4 candidates per input);
// - large grammars, built as linguists' data sets often are: four kinds of input, each kind with
//   fifty candidates of random violations 0..2 (some thirty of which can win) and many more that
//   one of those bounds (the same violations plus one to three more); every input takes the
//   candidates of one kind, with violations shifted by a constant of its own per constraint (which
//   changes no comparison) and in an order of its own. The input file's winner is whichever
//   candidate comes first. With 12 constraints, 60 inputs and 250 candidates per input this gives
//   several thousand patterns (4,487).
// The patterns found are shown as a counter; for the command, the megabytes it wrote as well.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BenchData.h"
#include "data/CurrentFile.h"
#include "typology/ComputeFactorialTypology.h"
#include "typology/FactorialTypology.h"
#include "typology/TypologySideFiles.h"

namespace {

using namespace kestov;
using namespace kestov::bench;

// A prefix and a number, as the names of generated inputs and candidates.
std::string Named(const char* prefix, long number) {
    std::string name = prefix;
    name += std::to_string(number);
    return name;
}

// `forms` inputs of `candidates` candidates each with violations 0..2.
void GenerateDataSet(DataSet& d, long constraints, long forms, long candidates, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> count(0, 2);
    const long rivals = candidates - 1;
    DimensionGeneratedDataSet(d, forms, rivals + 2, constraints);
    for (long f = 1; f <= forms; ++f) {
        d.InputForm(f) = Named("i", f);
        d.Winner(f) = Named("w", f);
        for (long k = 1; k <= constraints; ++k) d.WinnerViolations(f, k) = count(random);
        d.NumberOfRivals(f) = rivals;
        for (long r = 1; r <= rivals; ++r) {
            d.Rival(f, r) = Named("r", f) + Named("_", r);
            for (long k = 1; k <= constraints; ++k) d.RivalViolations(f, r, k) = count(random);
        }
    }
}

constexpr long KindsOfInput = 4;
constexpr long CandidatesThatCanWinPerKind = 50;

// A large grammar as described at the top; no input has two candidates with the same violations.
void GenerateLargeGrammar(DataSet& d, long constraints, long forms, long candidates, unsigned seed) {
    std::mt19937 random(seed);
    auto below = [&](long n) { return std::uniform_int_distribution<long>(0, n - 1)(random); };
    using Profile = std::vector<long>;
    std::vector<std::vector<Profile>> kinds(KindsOfInput);
    for (std::vector<Profile>& kind : kinds) {
        std::set<Profile> seen;
        while (static_cast<long>(kind.size()) < candidates) {
            Profile p(static_cast<size_t>(constraints));
            const long made = static_cast<long>(kind.size());
            if (made < CandidatesThatCanWinPerKind) {
                for (long& v : p) v = below(3);
            } else {
                p = kind[static_cast<size_t>(below(CandidatesThatCanWinPerKind))];
                for (long more = 1 + below(3); more > 0; --more) ++p[static_cast<size_t>(below(constraints))];
            }
            if (seen.insert(p).second) kind.push_back(p);
        }
    }
    DimensionGeneratedDataSet(d, forms, candidates + 1, constraints);
    for (long f = 1; f <= forms; ++f) {
        std::vector<Profile> own = kinds[static_cast<size_t>(below(KindsOfInput))];
        Profile shift(static_cast<size_t>(constraints));
        for (long& s : shift) s = below(2);
        std::shuffle(own.begin(), own.end(), random);
        auto violations = [&](long c, long k) {
            return own[static_cast<size_t>(c)][static_cast<size_t>(k - 1)] +
                   shift[static_cast<size_t>(k - 1)];
        };
        const std::string tag = Named("f", f) + "c";
        d.InputForm(f) = Named("input", f);
        d.Winner(f) = tag + "1";
        d.WinnerFrequency(f) = 1;
        for (long k = 1; k <= constraints; ++k) d.WinnerViolations(f, k) = violations(0, k);
        d.NumberOfRivals(f) = candidates - 1;
        for (long r = 1; r < candidates; ++r) {
            d.Rival(f, r) = tag + std::to_string(r + 1);
            for (long k = 1; k <= constraints; ++k) d.RivalViolations(f, r, k) = violations(r, k);
        }
    }
}

Typology Search(KestovState& state, const DataSet& data) {
    Typology t = CopyDataSetForTypology(data, 0, 0, 0);
    InsertWinnersAmongCandidates(t);
    SetAsideCandidatesThatCanNeverWin(t);
    BuildOutputPatterns(state, t);
    PutBackSetAsideCandidates(t);
    return t;
}

void TimeTheSearch(benchmark::State& s, const DataSet& data) {
    BenchPlatform b;
    long patterns = 0;
    for (auto _ : s) {
        Typology t = Search(b.State, data);
        patterns = t.Patterns.NumberOfOutputPatterns;
        benchmark::DoNotOptimize(patterns);
    }
    s.counters["patterns"] = static_cast<double>(patterns);
}

// Arguments: constraints, inputs; 4 candidates per input.
void BM_FactorialTypologySearch(benchmark::State& s) {
    DataSet data;
    GenerateDataSet(data, s.range(0), s.range(1), 4, 42);
    TimeTheSearch(s, data);
}
BENCHMARK(BM_FactorialTypologySearch)
    ->Args({4, 5})
    ->Args({6, 10})
    ->Args({8, 10})
    ->Args({8, 20})
    ->Unit(benchmark::kMillisecond);

// Random data sets of 10 constraints and 6 candidates per input: the growth with the inputs.
void BM_RandomSearchByInputs(benchmark::State& s) {
    DataSet data;
    GenerateDataSet(data, 10, s.range(0), 6, 42);
    TimeTheSearch(s, data);
}
BENCHMARK(BM_RandomSearchByInputs)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

// Arguments: constraints, inputs, candidates per input.
void BM_LargeGrammarSearch(benchmark::State& s) {
    DataSet data;
    GenerateLargeGrammar(data, s.range(0), s.range(1), s.range(2), 2017);
    TimeTheSearch(s, data);
}
BENCHMARK(BM_LargeGrammarSearch)
    // The growth with the inputs.
    ->Args({12, 10, 250})
    ->Args({12, 20, 250})
    ->Args({12, 40, 250})
    ->Args({12, 60, 250})
    // The growth with the constraints.
    ->Args({8, 40, 250})
    ->Args({10, 40, 250})
    ->Args({12, 40, 250})
    ->Args({14, 40, 250})
    ->Args({16, 40, 250})
    ->Unit(benchmark::kMillisecond);

// The whole command on a large grammar already read, into a fresh temporary folder. Arguments:
// constraints, inputs, candidates per input.
void BM_LargeGrammarCommand(benchmark::State& s) {
    BenchPlatform b;
    KestovState& state = b.State;
    std::string pattern = (std::filesystem::temp_directory_path() / "kestov-bench-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    state.SafePlace = folder;
    LetWindowsDictateTheFile(state.File, folder + "/Large.txt", "", b.UI);
    GenerateLargeGrammar(state.Data, s.range(0), s.range(1), s.range(2), 2017);
    state.File.InputFileDigested = true;
    state.Options.mnuIncludeRankingInFTResults = true;
    state.Options.mnuFTSumFile = true;
    state.Options.mnuCompactFTFile = true;
    for (auto _ : s) {
        state.ResultsProduced = false;
        ComputeFactorialTypology(state);
        if (!state.ResultsProduced) {
            s.SkipWithError(("the command did not finish: " + b.UI.LastMessage).c_str());
            break;
        }
    }
    double bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(state.File.OutputFolder))
        bytes += static_cast<double>(entry.file_size());
    s.counters["MB written"] = bytes / 1e6;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LargeGrammarCommand)
    ->Args({12, 60, 250})
    ->Args({14, 40, 250})
    ->Args({16, 40, 250})
    ->Unit(benchmark::kMillisecond);

void BM_TOrder(benchmark::State& s) {
    BenchPlatform b;
    DataSet data;
    GenerateDataSet(data, s.range(0), s.range(1), 4, 42);
    const Typology t = Search(b.State, data);
    for (auto _ : s) {
        TOrderResult order = FindTOrder(t);
        benchmark::DoNotOptimize(order.Implications.data());
    }
    s.counters["patterns"] = static_cast<double>(t.Patterns.NumberOfOutputPatterns);
}
BENCHMARK(BM_TOrder)->Args({6, 10})->Args({8, 20})->Unit(benchmark::kMillisecond);

}  // namespace
