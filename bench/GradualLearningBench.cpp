// Learning trials per second of the two gradual learners and their grammar tests, on a generated
// data set of 20 constraints and 50 forms of 8 candidates with random violations and frequencies.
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

struct Bench : BenchPlatform {
    GradualLearner Learner;

    explicit Bench(LearnerKind kind) : Learner(kind) {
        UI.Answer = MsgBoxResult::No;
        TheRandom.Seed(1);
        const long C = 20, F = 50, R = 7;
        DataSet d;
        DimensionGeneratedDataSet(d, F, R, C);
        for (long f = 1; f <= F; ++f) {
            d.InputForm(f) = "i" + std::to_string(f);
            d.Winner(f) = "w";
            d.WinnerFrequency(f) = 1 + static_cast<long>(TheRandom.Next() * 10);
            d.NumberOfRivals(f) = R;
            for (long k = 1; k <= C; ++k) d.WinnerViolations(f, k) = static_cast<long>(TheRandom.Next() * 3);
            for (long c = 1; c <= R; ++c) {
                d.Rival(f, c) = "r" + std::to_string(c);
                d.RivalFrequency(f, c) = TheRandom.Next() < 0.3 ? 1 : 0;
                for (long k = 1; k <= C; ++k)
                    d.RivalViolations(f, c, k) = static_cast<long>(TheRandom.Next() * 3);
            }
        }
        TakeOverDataSet(Learner, d.NumberOfForms, d.InputForm, d.Winner, d.WinnerFrequency,
                        d.WinnerViolations, d.NumberOfRivals, d.Rival, d.RivalFrequency, d.RivalViolations,
                        d.NumberOfConstraints, d.ConstraintName, d.Abbrev, 0, 0, 0);
        DimensionRunArrays(Learner);
        Learner.SeedFromClockAtRunStart = false;
        for (long k = 1; k <= C; ++k) Learner.Faithfulness(k) = false;
        InstallWinnerAsRival(Learner);
        FrequencyThresholds(Learner);
        SetStartingValues(State, Learner);
        State.Settings.ReportingFrequency = 1000;
    }

    void Stage(long trials) {
        GradualLearner& l = Learner;
        l.NumberOfLearningStages = 1;
        for (auto* a : {&l.StagePlastMark, &l.StagePlastFaith, &l.StageNoiseMark, &l.StageNoiseFaith}) {
            a->ReDim(1);
            (*a)(1) = a == &l.StageNoiseMark || a == &l.StageNoiseFaith ? 2 : 0.1;
        }
        l.StageTrials.ReDim(1);
        l.StageTrials(1) = trials;
        l.LearningInProgress = true;
    }
};

void BM_GLALearningTrials(benchmark::State& state) {
    Bench b(LearnerKind::GLA);
    const long trials = 10000;
    for (auto _ : state) {
        b.Stage(trials);
        GLACore(b.State, b.Learner);
    }
    state.SetItemsProcessed(state.iterations() * trials);
}
BENCHMARK(BM_GLALearningTrials)->Unit(benchmark::kMillisecond);

void BM_NoisyHarmonicGrammarLearningTrials(benchmark::State& state) {
    Bench b(LearnerKind::NoisyHarmonicGrammar);
    b.Learner.Controls.chkNoiseAppliesToTableauCells = state.range(0) != 0;
    const long trials = 10000;
    for (auto _ : state) {
        b.Stage(trials);
        NoisyHarmonicGrammarCore(b.State, b.Learner);
    }
    state.SetItemsProcessed(state.iterations() * trials);
}
BENCHMARK(BM_NoisyHarmonicGrammarLearningTrials)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GLAGrammarTest(benchmark::State& state) {
    Bench b(LearnerKind::GLA);
    b.Learner.LearningInProgress = true;
    const long cycles = 1000;
    for (auto _ : state)
        benchmark::DoNotOptimize(GLATestGrammar(b.State, b.Learner, b.Learner.RankingValue, false, cycles));
    state.SetItemsProcessed(state.iterations() * cycles);
}
BENCHMARK(BM_GLAGrammarTest)->Unit(benchmark::kMillisecond);

}  // namespace
