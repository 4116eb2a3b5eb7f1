// Learning trials per second of the two gradual learners (GLA; Noisy HG with noise by constraint and
// by tableau cell) and test cycles per second of their grammar tests, on generated grammars of three
// sizes: 20 constraints x 50 inputs x 8 candidates, 9 x 36 x 4 (144 candidates in all), and
// 12 x 60 x 250; and learning on 36 inputs of 4 and 16 candidates with 32 to 100 constraints. Learning runs
// the default schedule: four stages, plasticities 2, 0.2, 0.02, 0.002, noise 2, a report every 200 trials.
// The 20-million-trial cases are the long runs.
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "GradualBench.h"
#include "learners/gradual/GLALearningCore.h"
#include "learners/gradual/GradualLearnerData.h"
#include "learners/gradual/GrammarTest.h"
#include "learners/gradual/LearnerPreparation.h"
#include "learners/gradual/NoisyHarmonicGrammarLearningCore.h"

namespace {

using namespace kestov;
using namespace kestov::bench;

struct GrammarSize {
    const char* Name;
    long Constraints, Forms, Candidates;  // candidates per input, the winner included
};

const GrammarSize Grammars[] = {
    {"20x50x8", 20, 50, 8},   {"9x36x4", 9, 36, 4},     {"12x60x250", 12, 60, 250}, {"32x36x4", 32, 36, 4},
    {"33x36x4", 33, 36, 4},   {"50x36x4", 50, 36, 4},   {"50x36x16", 50, 36, 16},   {"64x36x4", 64, 36, 4},
    {"64x36x16", 64, 36, 16}, {"100x36x4", 100, 36, 4}, {"100x36x16", 100, 36, 16}};

// A generated grammar: violations 0 to 2; the winner has a frequency of 1 to 10, three rivals in ten
// one of 1 (the law of bench/peers/make-grammars.py, which writes such grammars for Kestov and Praat).
struct Bench : GradualBench {
    Bench(LearnerKind kind, const GrammarSize& size) : GradualBench(kind) {
        TheRandom.Seed(1);
        const long C = size.Constraints, F = size.Forms, R = size.Candidates - 1;
        DataSet d;
        DimensionGeneratedDataSet(d, F, R, C);
        for (long f = 1; f <= F; ++f) {
            d.InputForm(f) = std::string("i") + std::to_string(f);
            d.Winner(f) = "w";
            d.WinnerFrequency(f) = 1 + static_cast<long>(TheRandom.Next() * 10);
            d.NumberOfRivals(f) = R;
            for (long k = 1; k <= C; ++k) d.WinnerViolations(f, k) = static_cast<long>(TheRandom.Next() * 3);
            for (long c = 1; c <= R; ++c) {
                d.Rival(f, c) = std::string("r") + std::to_string(c);
                d.RivalFrequency(f, c) = TheRandom.Next() < 0.3 ? 1 : 0;
                for (long k = 1; k <= C; ++k)
                    d.RivalViolations(f, c, k) = static_cast<long>(TheRandom.Next() * 3);
            }
        }
        TakeOver(d);
    }
};

const GrammarSize& SizeOf(const benchmark::State& state) { return Grammars[state.range(0)]; }

void Learn(benchmark::State& state, LearnerKind kind, bool byCell) {
    Bench b(kind, SizeOf(state));
    b.Learner.Controls.chkNoiseAppliesToTableauCells = byCell;
    const long trials = state.range(1);
    for (auto _ : state) b.Learn(trials);
    state.SetItemsProcessed(state.iterations() * trials);
    state.SetLabel(SizeOf(state).Name);
}

void BM_GLA(benchmark::State& state) { Learn(state, LearnerKind::GLA, false); }
void BM_NoisyHGByConstraint(benchmark::State& state) {
    Learn(state, LearnerKind::NoisyHarmonicGrammar, false);
}
void BM_NoisyHGByCell(benchmark::State& state) { Learn(state, LearnerKind::NoisyHarmonicGrammar, true); }

// Arguments: the grammar (index into Grammars) and the trials of one run.
BENCHMARK(BM_GLA)->Args({0, 400000})->Args({1, 400000})->Args({2, 100000})->Unit(benchmark::kMillisecond);
// Many constraints: 32 (the last with a sorting network of its own), 33, 50, 64 and 100.
BENCHMARK(BM_GLA)
    ->Name("BM_GLAManyConstraints")
    ->Args({3, 400000})
    ->Args({4, 400000})
    ->Args({5, 100000})
    ->Args({6, 100000})
    ->Args({7, 100000})
    ->Args({8, 100000})
    ->Args({9, 40000})
    ->Args({10, 40000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoisyHGByConstraint)
    ->Name("BM_NoisyHGManyConstraints")
    ->Args({3, 400000})
    ->Args({5, 100000})
    ->Args({7, 100000})
    ->Args({9, 40000})
    ->Args({10, 40000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoisyHGByConstraint)
    ->Args({0, 400000})
    ->Args({1, 400000})
    ->Args({2, 100000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoisyHGByCell)
    ->Args({0, 40000})
    ->Args({1, 400000})
    ->Args({2, 4000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GLA)->Name("BM_GLALongRun")->Args({1, 20000000})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoisyHGByConstraint)
    ->Name("BM_NoisyHGByConstraintLongRun")
    ->Args({1, 20000000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The grammar test after learning, without printing; arguments: the grammar and the test cycles.
void TestGrammar(benchmark::State& state, LearnerKind kind) {
    Bench b(kind, SizeOf(state));
    b.Learn(40000);
    b.Learner.LearningInProgress = true;
    const long cycles = state.range(1);
    for (auto _ : state) {
        if (kind == LearnerKind::GLA)
            benchmark::DoNotOptimize(
                GLATestGrammar(b.State, b.Learner, b.Learner.RankingValue, false, cycles));
        else
            benchmark::DoNotOptimize(NHGTestGrammar(b.State, b.Learner, false, cycles));
    }
    state.SetItemsProcessed(state.iterations() * cycles);
    state.SetLabel(SizeOf(state).Name);
}

void BM_GLAGrammarTest(benchmark::State& state) { TestGrammar(state, LearnerKind::GLA); }
void BM_NoisyHGGrammarTest(benchmark::State& state) { TestGrammar(state, LearnerKind::NoisyHarmonicGrammar); }

BENCHMARK(BM_GLAGrammarTest)
    ->Args({0, 1000})
    ->Args({1, 10000})
    ->Args({2, 100})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoisyHGGrammarTest)
    ->Args({0, 1000})
    ->Args({1, 10000})
    ->Args({2, 100})
    ->Unit(benchmark::kMillisecond);

}  // namespace
