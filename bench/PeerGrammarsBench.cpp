// The gradual learners on grammar files, for the side-by-side measure against Praat (bench/peers): for
// every Kestov input file (*.txt without ".OTGrammar" or ".PairDistribution" in its name) in the folder
// named by KESTOV_PEER_GRAMMARS, one GLA run and one Noisy HG run of the default schedule over
// KESTOV_PEER_TRIALS trials (400000 when unset), and each learner's grammar test of
// KESTOV_PEER_TEST_CYCLES cycles (10000 when unset) after a run. Without KESTOV_PEER_GRAMMARS it has
// nothing to measure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GradualBench.h"
#include "data/CurrentFile.h"
#include "data/ReadInputFile.h"
#include "learners/gradual/GrammarTest.h"

namespace {

using namespace kestov;
using namespace kestov::bench;

long Setting(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atol(text) : fallback;
}

// A learner of `kind` on the data read from `path`; false, with the reader's message, if it was refused.
bool ReadInto(GradualBench& b, const std::string& path, benchmark::State& state) {
    LetWindowsDictateTheFile(b.State.File, path, "", b.UI);
    if (!DigestTheInputFile(b.State)) {
        state.SkipWithError(("the file was refused: " + b.UI.LastMessage).c_str());
        return false;
    }
    b.TakeOver(b.State.Data);
    return true;
}

void Learn(benchmark::State& state, LearnerKind kind, const std::string& path) {
    GradualBench b(kind);
    if (!ReadInto(b, path, state)) return;
    const long trials = Setting("KESTOV_PEER_TRIALS", 400000);
    for (auto _ : state) b.Learn(trials);
    state.SetItemsProcessed(state.iterations() * trials);
}

void TestGrammar(benchmark::State& state, LearnerKind kind, const std::string& path) {
    GradualBench b(kind);
    if (!ReadInto(b, path, state)) return;
    b.Learn(Setting("KESTOV_PEER_TRIALS", 400000));
    b.Learner.LearningInProgress = true;
    const long cycles = Setting("KESTOV_PEER_TEST_CYCLES", 10000);
    for (auto _ : state) {
        if (b.Learner.IsGLA())
            benchmark::DoNotOptimize(
                GLATestGrammar(b.State, b.Learner, b.Learner.RankingValue, false, cycles));
        else
            benchmark::DoNotOptimize(NHGTestGrammar(b.State, b.Learner, false, cycles));
    }
    state.SetItemsProcessed(state.iterations() * cycles);
}

// Registers the cases before the benchmark library's main runs.
const bool Registered = [] {
    const char* folder = std::getenv("KESTOV_PEER_GRAMMARS");
    if (!folder || !*folder || !std::filesystem::is_directory(folder)) return false;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".txt" && name.find(".OTGrammar") == std::string::npos &&
            name.find(".PairDistribution") == std::string::npos)
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string path = file.string(), name = file.stem().string();
        for (auto [kind, learner] :
             {std::pair{LearnerKind::GLA, "GLA"}, std::pair{LearnerKind::NoisyHarmonicGrammar, "NoisyHG"}}) {
            benchmark::RegisterBenchmark((std::string(learner) + "/" + name).c_str(),
                                         [=](benchmark::State& s) { Learn(s, kind, path); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((std::string(learner) + "GrammarTest/" + name).c_str(),
                                         [=](benchmark::State& s) { TestGrammar(s, kind, path); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
