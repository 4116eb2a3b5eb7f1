// Printing every tableau of a generated data set (up to 500 inputs x 20 candidates x 30 constraints)
// into the three result files, normal and with switched axes, with and without the harmony sort.
// The form count is the complexity variable: the time per form should stay flat.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "data/DataSet.h"
#include "data/KestovState.h"
#include "platform/Clock.h"
#include "platform/FileChannels.h"
#include "platform/Random.h"
#include "platform/UserInterface.h"
#include "results/PrintTableaux.h"

namespace {

using namespace kestov;

// A user interface that answers nothing and shows nothing.
class SilentUserInterface : public UserInterface {
  public:
    MsgBoxResult MsgBox(const std::string&, MsgBoxButtons, MsgBoxIcon, const std::string&) override {
        return MsgBoxResult::OK;
    }
    void DoEvents() override {}
    [[noreturn]] void EndProgram() override { std::abort(); }
    void ShowProgress(const std::string&, LabelAlignment, int) override {}
    void EnableComputeButtons(bool) override {}
    void HighlightViewResults(bool) override {}
    void SetMenuChecked(const std::string&, bool) override {}
    void SetMenuVisible(const std::string&, bool) override {}
    void EditCurrentFile() override {}
    [[noreturn]] void RunExitCommand() override { std::abort(); }
};

constexpr long kCandidates = 20;
constexpr long kConstraints = 30;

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
    data.NumberOfForms = forms;
    data.NumberOfConstraints = kConstraints;
    data.MaximumNumberOfRivals = rivals + 2;
    data.ConstraintName.ReDim(kConstraints);
    data.Abbrev.ReDim(kConstraints);
    data.InputForm.ReDim(forms);
    data.Winner.ReDim(forms);
    data.WinnerFrequency.ReDim(forms);
    data.WinnerViolations.ReDim(forms, kConstraints);
    data.NumberOfRivals.ReDim(forms);
    data.Rival.ReDim(forms, rivals + 2);
    data.RivalFrequency.ReDim(forms, rivals + 2);
    data.RivalViolations.ReDim(forms, rivals + 2, kConstraints);
    for (long c = 1; c <= kConstraints; ++c) {
        data.Abbrev(c) = "C" + std::to_string(c);
        data.ConstraintName(c) = "Constraint" + std::to_string(c);
    }
    for (long f = 1; f <= forms; ++f) {
        data.InputForm(f) = name(6);
        data.Winner(f) = name(6);
        data.WinnerFrequency(f) = 1;
        data.NumberOfRivals(f) = rivals;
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
    for (long c = 1; c <= kConstraints; ++c) strata(c) = 1 + (kConstraints - c) / 4;
    return strata;
}

void PrintTableauxOfGeneratedData(benchmark::State& bench, bool switchAll, bool sortByHarmony) {
    const long forms = bench.range(0);
    const DataSet data = GenerateDataSet(forms);
    const Array1<long> strata = GenerateStrata();

    SilentUserInterface ui;
    FileChannels files;
    SystemClock clock;
    Random random;
    KestovState state(Platform{ui, files, clock, random});
    state.AlgorithmName = "Recursive Constraint Demotion";
    state.Options.optNeverSwitchAxes = !switchAll;
    state.Options.optSwitchAll = switchAll;
    state.Options.mnuSortCandidatesByHarmony = sortByHarmony;

    std::string pattern = (std::filesystem::temp_directory_path() / "kestov-bench-XXXXXX").string();
    const std::string folder = std::string(mkdtemp(pattern.data())) + "/";

    for (auto _ : bench) {
        files.OpenForOutput(1, folder + "draft.txt");
        files.OpenForOutput(2, folder + "quality.txt");
        files.OpenForOutput(3, folder + "results.htm");
        PrintAllTableaux(state, data, strata, 1, 2, 3, state.AlgorithmName, false, 0, true, true,
                         SortedCopyRequest::DoNotWrite);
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
