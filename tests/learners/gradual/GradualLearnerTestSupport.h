// Small gradual-learner fixtures: a learner made from a compact description of forms and
// candidates (the winner first), a recording window, result files in a temporary folder, and
// byte-exact reading of the files written.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CurrentFile.h"
#include "data/DataSetSizing.h"
#include "learners/gradual/GradualLearnerData.h"
#include "platform/FileChannels.h"
#include "support/TestState.h"

namespace kestov::testing::gradual {
using kestov::testing::ReadBytes;
using kestov::testing::TestState;
using kestov::testing::WriteBytes;
}  // namespace kestov::testing::gradual

namespace kestov::testing::gradual {

// Turns short lists of forms and candidates into a learner that is ready to run, and gives tests a
// place to observe it. Cand and Form build the descriptions, FillLearner copies them from 0-based
// vectors into the 1-based arrays of a data set and hands that to the learner, and the fixture's
// Make ties the result to a recording window. Tests then open channels, run the code and read the
// files back through Contents, which closes the channel first.
struct LearnerCandidate {
    std::string Name;
    double Frequency;
    // One count per constraint, in the order of the constraint names. A shorter list makes
    // FillLearner throw through at(); extra entries are ignored.
    std::vector<long> Violations;
};

struct LearnerForm {
    std::string Input;
    std::vector<LearnerCandidate> Candidates;  // the winner first
};

inline LearnerCandidate Cand(const std::string& name, double frequency, std::vector<long> violations) {
    LearnerCandidate c;
    c.Name = name;
    c.Frequency = frequency;
    c.Violations = std::move(violations);
    return c;
}

inline LearnerForm Form(const std::string& input, std::vector<LearnerCandidate> candidates) {
    LearnerForm f;
    f.Input = input;
    f.Candidates = std::move(candidates);
    return f;
}

// A window that records what the core shows.
class RecordingWindow : public GradualLearnerWindow {
  public:
    // Only Progress is emptied; AllProgress keeps the lines printed before the clear.
    void ClearProgressWindow() override { Progress.clear(); }
    void PrintToProgressWindow(const std::string& line) override {
        Progress.push_back(line);
        AllProgress.push_back(line);
    }
    // The two unnamed values are not recorded. Entries at the same index in the three vectors come
    // from the same call.
    void ReportProgress(long CycleIndex, double PlastMark, double, double NoiseMark, double) override {
        Reports.push_back(CycleIndex);
        ReportedPlasticity.push_back(PlastMark);
        ReportedNoise.push_back(NoiseMark);
    }
    void PrintAHeader(const std::string& name) override { Headers.push_back(name); }
    void RunATTDot() override { DotRuns += 1; }
    void ControlChanged(const std::string& name) override { Changed.push_back(name); }

    std::vector<std::string> Progress, AllProgress, Headers, Changed;
    std::vector<long> Reports;
    std::vector<double> ReportedPlasticity, ReportedNoise;
    int DotRuns = 0;
};

inline void FillLearner(GradualLearner& learner, const std::vector<std::string>& constraints,
                        const std::vector<LearnerForm>& forms) {
    const long C = static_cast<long>(constraints.size()), F = static_cast<long>(forms.size());
    // The rival arrays are sized for the form with the most candidates: forms with 4 and 2
    // candidates give R = 3.
    long R = 0;
    for (const LearnerForm& form : forms) R = std::max(R, static_cast<long>(form.Candidates.size()) - 1);
    DataSet d;
    DimensionDataSet(d, F, R, C);
    // Name and abbreviation start out equal; a test that needs them to differ sets them
    // afterwards.
    for (long k = 1; k <= C; ++k) d.ConstraintName(k) = d.Abbrev(k) = constraints[k - 1];
    for (long f = 1; f <= F; ++f) {
        const LearnerForm& form = forms[f - 1];
        d.InputForm(f) = form.Input;
        // The winner is not counted as a rival. A form without candidates gets -1, so the loop
        // below does not run for it.
        d.NumberOfRivals(f) = static_cast<long>(form.Candidates.size()) - 1;
        for (long c = 0; c <= d.NumberOfRivals(f); ++c) {
            const LearnerCandidate& candidate = form.Candidates[c];
            for (long k = 1; k <= C; ++k) {
                const long v = candidate.Violations.at(k - 1);
                if (c == 0)
                    d.WinnerViolations(f, k) = v;
                else
                    d.RivalViolations(f, c, k) = v;
            }
            if (c == 0) {
                d.Winner(f) = candidate.Name;
                d.WinnerFrequency(f) = candidate.Frequency;
            } else {
                d.Rival(f, c) = candidate.Name;
                d.RivalFrequency(f, c) = candidate.Frequency;
            }
        }
    }
    // The order matters: DimensionRunArrays is given only the learner, so the learner must already
    // hold the sizes taken from the data set.
    TakeOverDataSet(learner, d, 0, 0, 0);
    DimensionRunArrays(learner);
    // Without a seed from the clock, the random draws do not differ from one test run to the next
    // on that account.
    learner.SeedFromClockAtRunStart = false;
}

// A test state with a current file "Coda.txt" in a temporary folder, its output folder made, and a
// learner of the given kind whose window records.
class GradualLearnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        T.UseFile("Coda.txt");
        // The folder must exist before a test opens a result file in it, and its path is read from
        // the state that UseFile prepares.
        MakeFolder(T.State.File.OutputFolder);
        T.State.SmallCapsTag1 = "\\sc";
        T.State.SmallCapsTag2 = "\\ec";
    }
    KestovState& State() { return T.State; }
    FileChannels& Files() { return T.Files; }
    // The suffix follows the file name directly, so any separator or extension has to be part of
    // it.
    std::string Out(const std::string& suffix) {
        return T.State.File.OutputFolder + T.State.File.FileName + suffix;
    }

    GradualLearner& Make(LearnerKind kind, const std::vector<std::string>& constraints,
                         const std::vector<LearnerForm>& forms) {
        // A second call destroys the earlier learner, so references returned before it become
        // invalid. The window is shared and not cleared, so its records add up over all learners
        // of a test.
        learner_ = std::make_unique<GradualLearner>(kind);
        FillLearner(*learner_, constraints, forms);
        learner_->Window = &Window;
        return *learner_;
    }

    // Opens draft, quality and HTML files for the learner on channels 1, 2 and 3.
    void OpenResultFilesFor(GradualLearner& learner) {
        Files().OpenForOutput(1, T.Folder.Path() + "draft.txt");
        Files().OpenForOutput(2, T.Folder.Path() + "quality.txt");
        Files().OpenForOutput(3, T.Folder.Path() + "html.htm");
        learner.TmpFile = 1;
        learner.DocFile = 2;
        learner.HTMFile = 3;
    }
    std::string Contents(int number, const std::string& path) {
        // Closing first makes sure that buffered output has reached the file. A later call finds
        // the channel closed and just reads again.
        if (Files().IsOpen(number)) Files().Close(number);
        return ReadBytes(path);
    }
    std::string Draft() { return Contents(1, T.Folder.Path() + "draft.txt"); }
    std::string Quality() { return Contents(2, T.Folder.Path() + "quality.txt"); }
    std::string Html() { return Contents(3, T.Folder.Path() + "html.htm"); }

    TestState T;
    RecordingWindow Window;
    // Declared after Window and therefore destroyed before it, so the learner's pointer to the
    // window stays valid for its whole life.
    std::unique_ptr<GradualLearner> learner_;
};

// Lines joined with CR LF after each.
inline std::string CrLf(const std::vector<std::string>& lines) {
    // The last line gets its line end too: {"a", "b"} gives "a\r\nb\r\n", and an empty list gives
    // an empty text.
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace kestov::testing::gradual
