// The gradual learners on grammar files, for the side-by-side measure against Praat (bench/peers): for
// every Kestov input file (*.txt without ".OTGrammar" or ".PairDistribution" in its name) in the folder
// named by KESTOV_PEER_GRAMMARS, one GLA run and one Noisy HG run of the default schedule over
// KESTOV_PEER_TRIALS trials (400000 when unset), and each learner's grammar test of
// KESTOV_PEER_TEST_CYCLES cycles (10000 when unset) after a run; and each learner as a user runs it
// (GLAProgram/NAME, NoisyHGProgram/NAME): the file opened, "Compute ranking" with the learner chosen,
// which reads the file and hands it to the learner window, the Run press with the shipped settings
// but for the trials and a final plasticity of 0.002, to the written and closed result files, less
// the same with 4 trials, so that what does not grow with the trials is taken out. Without
// KESTOV_PEER_GRAMMARS it has nothing to measure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GradualBench.h"
#include "data/CurrentFile.h"
#include "data/ReadInputFile.h"
#include "learners/gradual/GradualLearnerRun.h"
#include "learners/gradual/GrammarTest.h"
#include "learners/gradual/LearnerResults.h"
#include "ranking/LearnerWindows.h"
#include "ranking/Rank.h"
#include "settings/UserChoices.h"
#include "settings/VersionAndFileNames.h"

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

// A learner window without widgets: it takes the hand-over of "Compute ranking" as the window's Main
// does and writes the run header as the windows write it.
class HeadlessLearnerWindow : public LearnerWindows, public GradualLearnerWindow {
  public:
    HeadlessLearnerWindow(KestovState& state, LearnerKind kind) : State(state), Learner(kind) {
        Learner.Window = this;
        RestoreDesignState(Learner, Window);
    }
    void GLAMain(const DataSet& d, long TmpFile, long DocFile, long HTMFile) override {
        if (Learner.IsGLA()) LearnerMain(State, Learner, Window, d, TmpFile, DocFile, HTMFile);
    }
    void NoisyHarmonicGrammarMain(const DataSet& d, long TmpFile, long DocFile, long HTMFile) override {
        if (!Learner.IsGLA()) LearnerMain(State, Learner, Window, d, TmpFile, DocFile, HTMFile);
    }
    void MyMaxEntMain(const DataSet&, long, long, long) override {}
    void PrintAHeader(const std::string& name) override { kestov::PrintAHeader(State, Learner, name); }

    KestovState& State;
    GradualLearner Learner;
    GradualWindowControls Window;
};

// A folder of the system's temporary folder, removed with the object.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestov-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// One run as a user starts it, from a program started with the shipped settings in `safePlace`: the
// file at `path` opened, "Compute ranking" with the learner of `kind`, the Run press with `trials`
// trials, and the closing of the window's files. Its seconds, or a negative number with `error` set
// when the run did not complete.
double ProgramRun(LearnerKind kind, const std::string& path, const std::string& safePlace, long trials,
                  std::string& error) {
    BenchPlatform p;
    KestovState& state = p.State;
    p.UI.Answer = MsgBoxResult::No;
    state.SafePlace = safePlace;
    // Appended rather than added to a literal, which g++ 12 misreads as an overlapping copy.
    std::filesystem::copy_file(std::string(KESTOV_RESOURCES_FOLDER).append("/").append(UserChoicesFileName),
                               safePlace + "/" + UserChoicesFileName,
                               std::filesystem::copy_options::overwrite_existing);
    ReadKestovIni(state);
    state.Settings.NumberOfCycles = trials;
    state.Settings.FinalPlasticity = 0.002;
    MainWindowOptions& o = state.Options;
    o.optConstraintDemotion = o.optFaithfulnessLow = o.optCDZentorOlbrin = o.optMaximumEntropy = false;
    o.optGLA = kind == LearnerKind::GLA;
    o.optNoisyHarmonicGrammar = kind == LearnerKind::NoisyHarmonicGrammar;
    HeadlessLearnerWindow window(state, kind);
    state.Learners = &window;

    const auto start = std::chrono::steady_clock::now();
    LetWindowsDictateTheFile(state.File, path, "", p.UI);
    Rank(state);
    const bool handedOver = window.Window.HandOverCount == 1;
    const GradualRunOutcome outcome =
        handedOver ? RunGradualLearner(state, window.Learner, window.Window) : GradualRunOutcome::Refused;
    CloseGradualLearnerFiles(state, window.Learner);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (outcome == GradualRunOutcome::Completed) return seconds;
    error = p.UI.LastMessage.empty() ? "the run did not complete" : p.UI.LastMessage;
    return -1;
}

void RunAsAUser(benchmark::State& state, LearnerKind kind, const std::string& source) {
    // The file and its result files in a folder of their own.
    ScratchFolder scratch;
    if (scratch.Path().empty()) {
        state.SkipWithError("no temporary folder could be made");
        return;
    }
    const std::string path = scratch.Path() + "/" + std::filesystem::path(source).filename().string();
    const std::string safePlace = scratch.Path() + "/safe";
    std::filesystem::copy_file(source, path);
    std::filesystem::create_directories(safePlace);
    const long trials = Setting("KESTOV_PEER_TRIALS", 400000);
    for (auto _ : state) {
        std::string error;
        const double few = ProgramRun(kind, path, safePlace, 4, error);
        const double all = few < 0 ? few : ProgramRun(kind, path, safePlace, trials, error);
        if (all < 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(std::max(0.0, all - few));
    }
    state.SetItemsProcessed(state.iterations() * trials);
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
            benchmark::RegisterBenchmark((std::string(learner) + "Program/" + name).c_str(),
                                         [=](benchmark::State& s) { RunAsAUser(s, kind, path); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
        }
    }
    return true;
}();

}  // namespace
