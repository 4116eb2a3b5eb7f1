// Speed of the maximum entropy learner: learning cycles and sampled probabilities on a data set
// of 40 inputs with 12 candidates each and 20 constraints, and the sampling report (the stochastic
// factorial typology file) of 84 inputs with 12 candidates each, 1,008 candidates in all.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>

#include "BenchData.h"
#include "data/CurrentFile.h"
#include "learners/maxent/MaxEntLearning.h"
#include "learners/maxent/MaxEntRun.h"
#include "learners/maxent/StochasticFactorialTypology.h"

namespace kestov {
namespace {

using bench::BenchPlatform;
using bench::DimensionGeneratedDataSet;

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
    DataSet d;
    DimensionGeneratedDataSet(d, forms, candidates - 1, constraints);
    for (long f = 1; f <= forms; ++f) {
        d.NumberOfRivals(f) = candidates - 1;
        d.WinnerFrequency(f) = static_cast<double>(frequency(random) + 1);
        for (long k = 1; k <= constraints; ++k) d.WinnerViolations(f, k) = violations(random);
        for (long c = 1; c < candidates; ++c) {
            d.RivalFrequency(f, c) = static_cast<double>(frequency(random));
            for (long k = 1; k <= constraints; ++k) d.RivalViolations(f, c, k) = violations(random);
        }
    }
    MaxEntSession s;
    CopyDataSetIntoWindow(s, d, 0, 0, 0);
    s.WeightMinimum = 0;
    s.WeightMaximum = 50;
    ReDimWorkingArrays(s);
    MaxEntPreliminaries(state, s);
    return s;
}

void BM_LearningCycles(benchmark::State& bench) {
    BenchPlatform b;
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
    BenchPlatform b;
    MaxEntSession s = MakeSession(b.State, 40, 12, 20);
    for (auto _ : bench) {
        for (long k = 1; k <= s.NumberOfConstraints; ++k) s.Weight(k) = 50 * b.TheRandom.Next();
        CalculatePredictedRivalProportions(s);
        benchmark::DoNotOptimize(s.PredictedRivalProportions(1, 0));
    }
}
BENCHMARK(BM_ProbabilitiesOfOneSample);

// The window's boxes for a sampling: 100 samples between 0 and 50, the decimals box as given.
class SamplingControls : public QuietControls {
  public:
    explicit SamplingControls(std::string decimals) : decimals_(std::move(decimals)) {}
    std::string txtPrecisionText() const override { return "100"; }
    std::string txtDecimalPlacesText() const override { return decimals_; }

  private:
    std::string decimals_;
};

// The whole sampling report: the samples and the file with every candidate and every pair of
// candidates of different inputs (about 460,000 pair lines for 1,008 candidates). Argument 0:
// the decimals box blank (the full-precision digits); argument 3: three decimals.
void BM_SamplingReport(benchmark::State& bench) {
    BenchPlatform b;
    std::string pattern = (std::filesystem::temp_directory_path() / "kestov-bench-XXXXXX").string();
    const std::string folder = std::string(mkdtemp(pattern.data())) + "/";
    LetWindowsDictateTheFile(b.State.File, folder + "Sampling.txt", "", b.UI);
    MaxEntSession s = MakeSession(b.State, 84, 12, 20);
    s.SeedSamplingFromClock = false;
    s.LearningInProgress = true;  // as the window's button sets it; without it the sampling is cancelled
    SamplingControls controls(bench.range(0) == 0 ? "" : std::to_string(bench.range(0)));
    for (auto _ : bench) {
        StochasticTypologyStatistics t;
        FormCandidatesInOneArray(s, t);
        if (!ComputeFactorialTypology(b.State, s, controls, t)) {
            bench.SkipWithError(("the sampling was refused: " + b.UI.LastMessage).c_str());
            break;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SamplingReport)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestov
