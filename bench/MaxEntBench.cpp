// Speed of the maximum entropy learner: learning cycles and sampled probabilities on a data set
// of 40 inputs with 12 candidates each and 20 constraints.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "data/KestovState.h"
#include "learners/maxent/MaxEntLearning.h"
#include "learners/maxent/MaxEntRun.h"

namespace kestov {
namespace {

class QuietUserInterface : public UserInterface {
  public:
    MsgBoxResult MsgBox(const std::string&, MsgBoxButtons, MsgBoxIcon, const std::string&) override {
        return MsgBoxResult::OK;
    }
    void DoEvents() override {}
    [[noreturn]] void EndProgram() override { throw ProgramEnded{}; }
    void ShowProgress(const std::string&, LabelAlignment, int) override {}
    void EnableComputeButtons(bool) override {}
    void HighlightViewResults(bool) override {}
    void SetMenuChecked(const std::string&, bool) override {}
    void SetMenuVisible(const std::string&, bool) override {}
    void EditCurrentFile() override {}
    [[noreturn]] void RunExitCommand() override { throw ProgramEnded{}; }
};

class QuietControls : public MaxEntControls {
  public:
    std::string txtPrecisionText() const override { return "1000"; }
    std::string txtDecimalPlacesText() const override { return "3"; }
    std::string txtWeightMinimumText() const override { return "0"; }
    std::string txtWeightMaximumText() const override { return "50"; }
    void ClearProgressWindow() override {}
    void PrintToProgressWindow(const std::string&) override {}
    void SetRunCaption(const std::string&) override {}
};

// A random data set in the window's layout, prepared for learning.
MaxEntSession MakeSession(KestovState& state, long forms, long candidates, long constraints) {
    std::mt19937 random(7);
    std::uniform_int_distribution<long> violations(0, 3), frequency(0, 20);
    MaxEntSession s;
    s.NumberOfForms = forms;
    s.NumberOfConstraints = constraints;
    s.MaximumNumberOfRivals = candidates - 1;
    s.ConstraintName.ReDim(constraints);
    s.Abbrev.ReDim(constraints);
    for (long k = 1; k <= constraints; ++k) s.ConstraintName(k) = s.Abbrev(k) = "C" + std::to_string(k);
    s.InputForm.ReDim(forms);
    s.Winner.ReDim(forms);
    s.WinnerFrequency.ReDim(forms);
    s.WinnerViolations.ReDim(forms, constraints);
    s.NumberOfRivals.ReDim(forms);
    s.Rival.ReDim(forms, candidates - 1);
    s.RivalFrequency.ReDim(forms, candidates - 1);
    s.RivalViolations.ReDim(forms, candidates - 1, constraints);
    for (long f = 1; f <= forms; ++f) {
        s.NumberOfRivals(f) = candidates - 1;
        s.WinnerFrequency(f) = static_cast<double>(frequency(random) + 1);
        for (long k = 1; k <= constraints; ++k) s.WinnerViolations(f, k) = violations(random);
        for (long c = 1; c < candidates; ++c) {
            s.RivalFrequency(f, c) = static_cast<double>(frequency(random));
            for (long k = 1; k <= constraints; ++k) s.RivalViolations(f, c, k) = violations(random);
        }
    }
    s.WeightMinimum = 0;
    s.WeightMaximum = 50;
    ReDimWorkingArrays(s);
    MaxEntPreliminaries(state, s);
    return s;
}

struct BenchState {
    QuietUserInterface UI;
    FileChannels Files;
    SystemClock TheClock;
    Random TheRandom;
    KestovState State{Platform{UI, Files, TheClock, TheRandom}};
};

void BM_LearningCycles(benchmark::State& bench) {
    BenchState b;
    b.State.Settings.NumberOfCycles = 100;
    MaxEntSession s = MakeSession(b.State, 40, 12, 20);
    s.TmpFile = s.DocFile = s.HTMFile = 0;  // the printout after the loop writes nowhere
    QuietControls controls;
    for (auto _ : bench) {
        s.LearningInProgress = true;
        MaxEntCore(b.State, s, controls);
        benchmark::DoNotOptimize(s.Weight(1));
    }
    bench.SetItemsProcessed(bench.iterations() * 100);
}
BENCHMARK(BM_LearningCycles)->Unit(benchmark::kMillisecond);

void BM_ProbabilitiesOfOneSample(benchmark::State& bench) {
    BenchState b;
    MaxEntSession s = MakeSession(b.State, 40, 12, 20);
    for (auto _ : bench) {
        for (long k = 1; k <= s.NumberOfConstraints; ++k) s.Weight(k) = 50 * b.TheRandom.Next();
        CalculatePredictedRivalProportions(s);
        benchmark::DoNotOptimize(s.PredictedRivalProportions(1, 0));
    }
}
BENCHMARK(BM_ProbabilitiesOfOneSample);

}  // namespace
}  // namespace kestov
