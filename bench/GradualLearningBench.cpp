// Learning trials per second of the two gradual learners (GLA; Noisy HG with noise by constraint and
// by tableau cell) and test cycles per second of their grammar tests, on generated grammars of three
// sizes: 20 constraints x 50 inputs x 8 candidates, 9 x 36 x 4 (144 candidates in all), and
// 12 x 60 x 250; and learning on 36 inputs of 4 and 16 candidates with 32 to 100 constraints. Learning runs
// the default schedule: four stages, plasticities 2, 0.2, 0.02, 0.002, noise 2, a report every 200 trials.
// The 20-million-trial cases are the long runs.
#include <benchmark/benchmark.h>

#include "BenchData.h"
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

struct Bench : BenchPlatform {
    GradualLearner Learner;

    // Violations 0 to 2; the winner has a frequency of 1 to 10, three rivals in ten one of 1.
    Bench(LearnerKind kind, const GrammarSize& size) : Learner(kind) {
        UI.Answer = MsgBoxResult::No;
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
        TakeOverDataSet(Learner, d, 0, 0, 0);
        DimensionRunArrays(Learner);
        Learner.SeedFromClockAtRunStart = false;
        for (long k = 1; k <= C; ++k) Learner.Faithfulness(k) = k % 3 == 0;
        InstallWinnerAsRival(Learner);
        FrequencyThresholds(Learner);
        SetStartingValues(State, Learner);
        State.Settings.ReportingFrequency = 200;
    }

    // The default schedule over `trials` trials, from the starting values.
    void Schedule(long trials) {
        GradualLearner& l = Learner;
        SetStartingValues(State, l);
        l.NumberOfLearningStages = 4;
        for (auto* a : {&l.StagePlastMark, &l.StagePlastFaith, &l.StageNoiseMark, &l.StageNoiseFaith})
            a->ReDim(4);
        l.StageTrials.ReDim(4);
        const double plasticity[] = {2, 0.2, 0.02, 0.002};
        for (long s = 1; s <= 4; ++s) {
            l.StageTrials(s) = trials / 4;
            l.StagePlastMark(s) = l.StagePlastFaith(s) = plasticity[s - 1];
            l.StageNoiseMark(s) = l.StageNoiseFaith(s) = 2;
        }
        l.TotalLearningCycles = trials;
        l.LearningInProgress = true;
    }
};

const GrammarSize& SizeOf(const benchmark::State& state) { return Grammars[state.range(0)]; }

void Learn(benchmark::State& state, LearnerKind kind, bool byCell) {
    Bench b(kind, SizeOf(state));
    b.Learner.Controls.chkNoiseAppliesToTableauCells = byCell;
    const long trials = state.range(1);
    for (auto _ : state) {
        b.Schedule(trials);
        if (kind == LearnerKind::GLA)
            GLACore(b.State, b.Learner);
        else
            NoisyHarmonicGrammarCore(b.State, b.Learner);
    }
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
    b.Schedule(40000);
    if (kind == LearnerKind::GLA)
        GLACore(b.State, b.Learner);
    else
        NoisyHarmonicGrammarCore(b.State, b.Learner);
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
