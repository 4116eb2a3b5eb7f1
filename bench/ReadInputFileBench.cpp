// Reading a large generated tab-delimited input file through DigestTheInputFile: pre-scan,
// reader, winner choice and backup copy. The input count is the complexity variable (20 candidates
// and 50 constraints per input): the time per input should stay flat.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "data/ReadInputFile.h"
#include "platform/Clock.h"
#include "platform/FileChannels.h"
#include "platform/Random.h"
#include "platform/UserInterface.h"

namespace {

using namespace kestov;

// A user interface that shows nothing; a message box means the generated file was refused.
class SilentUserInterface : public UserInterface {
  public:
    MsgBoxResult MsgBox(const std::string& text, MsgBoxButtons, MsgBoxIcon, const std::string&) override {
        Refusal = text;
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
    std::string Refusal;
};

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

    SilentUserInterface ui;
    FileChannels files;
    SystemClock clock;
    Random random;
    KestovState state(Platform{ui, files, clock, random});
    LetWindowsDictateTheFile(state.File, folder + "Large.txt", "", ui);
    for (auto _ : benchState) {
        bool read = DigestTheInputFile(state);
        if (!read) {
            benchState.SkipWithError(("the generated file was refused: " + ui.Refusal).c_str());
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
