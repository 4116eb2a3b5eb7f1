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
// The patterns found are shown as a counter; for the command, the megabytes it wrote as well. The
// search also shows the most memory it held at once, above what was held when it began, per
// pattern found ("peak bytes/pattern"), counted by this program's own operator new and delete.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BenchData.h"
#include "data/CurrentFile.h"
#include "typology/ComputeFactorialTypology.h"
#include "typology/FactorialTypology.h"
#include "typology/TypologySideFiles.h"

// The bytes allocated now and the most allocated at once since the last reset. Each block carries
// its size in front of it, so that delete knows what it gives back.
std::atomic<long long> BytesInUse{0}, MostBytesInUse{0};
constexpr std::size_t SizeRoom = alignof(std::max_align_t);

void* CountedAllocation(std::size_t size) {
    void* block = std::malloc(size + SizeRoom);
    if (!block) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const long long now = BytesInUse += static_cast<long long>(size);
    long long most = MostBytesInUse.load();
    while (now > most && !MostBytesInUse.compare_exchange_weak(most, now)) {
    }
    return static_cast<char*>(block) + SizeRoom;
}

void CountedRelease(void* p) {
    if (!p) return;
    void* block = static_cast<char*>(p) - SizeRoom;
    BytesInUse -= static_cast<long long>(*static_cast<std::size_t*>(block));
    std::free(block);
}

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void operator delete(void* p) noexcept { CountedRelease(p); }
void operator delete[](void* p) noexcept { CountedRelease(p); }
void operator delete(void* p, std::size_t) noexcept { CountedRelease(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedRelease(p); }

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
    long long peak = 0;
    for (auto _ : s) {
        const long long base = BytesInUse.load();
        MostBytesInUse = base;
        Typology t = Search(b.State, data);
        patterns = t.Patterns.NumberOfOutputPatterns;
        peak = std::max(peak, MostBytesInUse.load() - base);
        benchmark::DoNotOptimize(patterns);
    }
    s.counters["patterns"] = static_cast<double>(patterns);
    s.counters["peak bytes/pattern"] =
        static_cast<double>(peak) / static_cast<double>(std::max(1L, patterns));
}

// `d` with `added` constraints that no candidate violates after its own; the typology is the same.
void AddConstraintsNeverViolated(DataSet& d, long added) {
    const long N = d.NumberOfConstraints, F = d.NumberOfForms;
    DataSet wider;
    long slots = 0;
    for (long f = 1; f <= F; ++f) slots = std::max(slots, d.NumberOfRivals(f));
    DimensionGeneratedDataSet(wider, F, slots + 1, N + added);
    for (long f = 1; f <= F; ++f) {
        wider.InputForm(f) = d.InputForm(f);
        wider.Winner(f) = d.Winner(f);
        wider.WinnerFrequency(f) = d.WinnerFrequency(f);
        for (long k = 1; k <= N; ++k) wider.WinnerViolations(f, k) = d.WinnerViolations(f, k);
        wider.NumberOfRivals(f) = d.NumberOfRivals(f);
        for (long r = 1; r <= d.NumberOfRivals(f); ++r) {
            wider.Rival(f, r) = d.Rival(f, r);
            for (long k = 1; k <= N; ++k) wider.RivalViolations(f, r, k) = d.RivalViolations(f, r, k);
        }
    }
    d = std::move(wider);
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
    // The same at 16 constraints, where each pattern has the most rows.
    ->Args({16, 10, 250})
    ->Args({16, 20, 250})
    // The growth with the constraints.
    ->Args({8, 40, 250})
    ->Args({10, 40, 250})
    ->Args({12, 40, 250})
    ->Args({14, 40, 250})
    ->Args({16, 40, 250})
    ->Unit(benchmark::kMillisecond);

// A large grammar of 20 constraints and its twins with never-violated constraints added, to 64
// constraints (the most that one word holds), 65 and 128. Arguments: constraints in all, inputs.
void BM_TwinsOfATwentyConstraintGrammar(benchmark::State& s) {
    DataSet data;
    GenerateLargeGrammar(data, 20, s.range(1), 250, 2017);
    AddConstraintsNeverViolated(data, s.range(0) - 20);
    TimeTheSearch(s, data);
}
BENCHMARK(BM_TwinsOfATwentyConstraintGrammar)
    ->Args({20, 8})
    ->Args({64, 8})
    ->Args({65, 8})
    ->Args({128, 8})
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
    ->Args({16, 10, 250})
    ->Args({16, 20, 250})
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
