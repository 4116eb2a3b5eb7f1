// Fixtures for the gradual learner windows' hand-over, run driver, menus and multiple runs without a
// display: a small data set, a window stand-in that records what the core shows, a headless window
// (learner, window controls, hand-over and run with the unloading after a completed run), the
// learner windows that Rank hands over to, and a test state whose current file is "Coda.txt".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/CurrentFile.h"
#include "data/DataSet.h"
#include "data/DataSetSizing.h"
#include "data/KestovState.h"
#include "learners/gradual/GradualLearnerData.h"
#include "learners/gradual/GradualLearnerRun.h"
#include "learners/gradual/LearnerResults.h"
#include "learners/gradual/MultipleRuns.h"
#include "platform/FileChannels.h"
#include "ranking/LearnerWindows.h"
#include "ranking/Rank.h"
#include "support/TestState.h"

namespace kestov::testing::gradualwindows {

using kestov::testing::ReadBytes;
using kestov::testing::TestState;
using kestov::testing::WriteBytes;

struct CandidateSpec {
    std::string Name;
    double Frequency;
    std::vector<long> Violations;
};

struct FormSpec {
    std::string Input;
    std::vector<CandidateSpec> Candidates;  // the winner first
};

inline DataSet BuildDataSet(const std::vector<std::string>& constraints, const std::vector<FormSpec>& forms) {
    DataSet d;
    const long nc = static_cast<long>(constraints.size()), nf = static_cast<long>(forms.size());
    long nr = 0;
    for (const FormSpec& form : forms) nr = std::max(nr, static_cast<long>(form.Candidates.size()) - 1);
    DimensionDataSet(d, nf, nr, nc);
    d.Faithfulness.ReDim(nc);
    for (long k = 1; k <= nc; ++k) d.ConstraintName(k) = d.Abbrev(k) = constraints[k - 1];
    for (long f = 1; f <= nf; ++f) {
        const FormSpec& form = forms[f - 1];
        d.InputForm(f) = form.Input;
        d.NumberOfRivals(f) = static_cast<long>(form.Candidates.size()) - 1;
        for (long c = 0; c <= d.NumberOfRivals(f); ++c) {
            const CandidateSpec& cand = form.Candidates[c];
            for (long k = 1; k <= nc; ++k) {
                if (c == 0)
                    d.WinnerViolations(f, k) = cand.Violations[k - 1];
                else
                    d.RivalViolations(f, c, k) = cand.Violations[k - 1];
            }
            if (c == 0) {
                d.Winner(f) = cand.Name;
                d.WinnerFrequency(f) = cand.Frequency;
            } else {
                d.Rival(f, c) = cand.Name;
                d.RivalFrequency(f, c) = cand.Frequency;
            }
        }
    }
    return d;
}

// Three constraints, two forms of two candidates each.
inline DataSet CodaData() {
    return BuildDataSet({"*Coda", "Max", "Dep"}, {{"/pat/", {{"pa", 3, {0, 1, 0}}, {"pat", 1, {1, 0, 0}}}},
                                                  {"/at/", {{"ta", 2, {0, 0, 1}}, {"at", 2, {0, 0, 0}}}}});
}

// What the core shows in the window, recorded; the run header is written as the windows write it.
class RecordingView : public GradualLearnerWindow {
  public:
    void PrintAHeader(const std::string& name) override {
        if (State && Learner) kestov::PrintAHeader(*State, *Learner, name);
    }
    void ClearProgressWindow() override { Progress.clear(); }
    void PrintToProgressWindow(const std::string& line) override { Progress.push_back(line); }
    void ControlChanged(const std::string& name) override { Changed.push_back(name); }
    std::vector<std::string> Progress, Changed;
    KestovState* State = nullptr;
    const GradualLearner* Learner = nullptr;
};

// A learner window without widgets: the hand-over as GLA.Main does it (a closed window first back in
// its design state), and the Run button with the unloading after a completed run.
struct HeadlessLearnerWindow : GLASeriesWindow {
    HeadlessLearnerWindow(KestovState& state, LearnerKind kind) : State(state), L(kind) {
        L.Window = &View;
        View.State = &state;
        View.Learner = &L;
        L.SeedFromClockAtRunStart = false;
        RestoreDesignState(L, W);
    }
    void Main(const DataSet& d, long TmpFile, long DocFile, long HTMFile) {
        if (!Loaded) {
            RestoreDesignState(L, W);
            Loaded = true;
        }
        LearnerMain(State, L, W, d, TmpFile, DocFile, HTMFile);
    }
    GradualRunOutcome Run() {
        const GradualRunOutcome outcome = RunGradualLearner(State, L, W);
        if (outcome == GradualRunOutcome::Completed) {
            CloseGradualLearnerFiles(State, L);
            Loaded = false;
            ++Unloads;
        }
        return outcome;
    }
    GradualLearner& Learner() override { return L; }
    GradualWindowControls& WindowControls() override { return W; }
    GradualRunOutcome RunGLA() override { return Run(); }

    KestovState& State;
    GradualLearner L;
    GradualWindowControls W;
    RecordingView View;
    bool Loaded = false;
    int Unloads = 0;
};

// The learner windows the ranking driver hands over to.
class HeadlessLearnerWindows : public LearnerWindows {
  public:
    HeadlessLearnerWindows(HeadlessLearnerWindow& gla, HeadlessLearnerWindow& nhg) : gla_(gla), nhg_(nhg) {}
    void GLAMain(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) override {
        gla_.Main(Data, TmpFile, DocFile, HTMFile);
    }
    void NoisyHarmonicGrammarMain(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) override {
        nhg_.Main(Data, TmpFile, DocFile, HTMFile);
    }
    void MyMaxEntMain(const DataSet&, long, long, long) override {}

  private:
    HeadlessLearnerWindow& gla_;
    HeadlessLearnerWindow& nhg_;
};

// The current file "Coda.txt" with its data in memory, short learning settings, and both learner
// windows registered with the state; ComputeRanking is "Compute ranking" with a learner selected.
class GradualWindowTest : public ::testing::Test {
  protected:
    GradualWindowTest()
        : GLAWindow(T.State, LearnerKind::GLA),
          NHGWindow(T.State, LearnerKind::NoisyHarmonicGrammar),
          Learners(GLAWindow, NHGWindow) {
        T.UseFile("Coda.txt");
        WriteBytes(T.Folder.Path() + "Coda.txt", "input file stand-in\r\n");
        T.State.Data = CodaData();
        T.State.File.InputFileDigested = true;
        UserSettings& s = T.State.Settings;
        s.NumberOfCycles = 50;
        s.InitialPlasticity = 2;
        s.FinalPlasticity = 0.002;
        s.CyclesToTest = 200;
        s.ReportingFrequency = 20;
        s.IncludeTableauxInGLAOutput = true;
        T.State.Learners = &Learners;
    }
    void ComputeRanking(LearnerKind kind) {
        MainWindowOptions& o = T.State.Options;
        o.optConstraintDemotion = false;
        o.optGLA = kind == LearnerKind::GLA;
        o.optNoisyHarmonicGrammar = kind == LearnerKind::NoisyHarmonicGrammar;
        Rank(T.State);
    }
    HeadlessLearnerWindow& WindowOf(LearnerKind kind) {
        return kind == LearnerKind::GLA ? GLAWindow : NHGWindow;
    }
    std::string Out(const std::string& name) { return ReadBytes(T.State.File.OutputFolder + name); }
    std::string Draft() { return Out(T.State.File.FileName + "DraftOutput.txt"); }
    std::string Html() { return Out("ResultsFor" + T.State.File.FileName + ".htm"); }
    bool HasEvent(const std::string& event) const {
        return std::find(T.UI.Events.begin(), T.UI.Events.end(), event) != T.UI.Events.end();
    }
    long OpenFileCount() const { return static_cast<long>(T.Files.OpenNumbers().size()); }

    TestState T;
    HeadlessLearnerWindow GLAWindow, NHGWindow;
    HeadlessLearnerWindows Learners;
};

inline long CountOf(const std::string& text, const std::string& part) {
    long n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace kestov::testing::gradualwindows
