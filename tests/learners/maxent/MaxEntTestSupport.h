// Helpers for the maximum entropy tests: the window's boxes and progress box as plain members, a
// small data set written as forms and candidates, and a test state whose current file has its
// three result files open as "Compute ranking" leaves them for the window.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/CurrentFile.h"
#include "data/DataSet.h"
#include "data/DataSetSizing.h"
#include "learners/maxent/MaxEntRun.h"
#include "learners/maxent/MaxEntSession.h"
#include "results/ResultFiles.h"
#include "support/TestState.h"

namespace kestov::testing {

struct FakeMaxEntControls : MaxEntControls {
    std::string Precision = "5", DecimalPlaces = "3", WeightMinimum = "0", WeightMaximum = "50";
    std::vector<std::string> Progress;  // the progress box's lines since it was last cleared
    std::vector<std::string> RunCaptions;

    std::string txtPrecisionText() const override { return Precision; }
    std::string txtDecimalPlacesText() const override { return DecimalPlaces; }
    std::string txtWeightMinimumText() const override { return WeightMinimum; }
    std::string txtWeightMaximumText() const override { return WeightMaximum; }
    void ClearProgressWindow() override { Progress.clear(); }
    void PrintToProgressWindow(const std::string& line) override { Progress.push_back(line); }
    void SetRunCaption(const std::string& caption) override { RunCaptions.push_back(caption); }
};

struct MiniCandidate {
    std::string Name;
    double Frequency;
    std::vector<long> Violations;  // one count per constraint
};

struct MiniForm {
    std::string Input;
    std::vector<MiniCandidate> Candidates;  // the first one is the winner
};

// A data set with the given constraints (name = abbreviation unless given) and forms.
inline DataSet MakeDataSet(const std::vector<std::string>& constraints, const std::vector<MiniForm>& forms,
                           const std::vector<std::string>& abbreviations = {}) {
    DataSet d;
    const long nc = static_cast<long>(constraints.size());
    const long nf = static_cast<long>(forms.size());
    long maxRivals = 0;
    for (const MiniForm& form : forms)
        maxRivals = std::max(maxRivals, static_cast<long>(form.Candidates.size()) - 1);
    DimensionDataSet(d, nf, maxRivals, nc);
    for (long k = 1; k <= nc; ++k) {
        d.ConstraintName(k) = constraints[k - 1];
        d.Abbrev(k) = abbreviations.empty() ? constraints[k - 1] : abbreviations[k - 1];
    }
    for (long f = 1; f <= nf; ++f) {
        const MiniForm& form = forms[f - 1];
        d.InputForm(f) = form.Input;
        d.NumberOfRivals(f) = static_cast<long>(form.Candidates.size()) - 1;
        for (long c = 0; c <= d.NumberOfRivals(f); ++c) {
            const MiniCandidate& candidate = form.Candidates[c];
            for (long k = 1; k <= nc; ++k) {
                const long v = candidate.Violations[k - 1];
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
    return d;
}

// A test state whose current file is "<temp>/Sample.txt", with the result files open in its
// output folder under the window's name, and a session that has taken them over with `data`.
struct MaxEntFixture {
    explicit MaxEntFixture(const DataSet& data) : Data(data) {
        T.UseFile("Sample.txt");
        CreateAFolderForOutputFiles(T.State.File, T.UI, T.State.SupportContact);
        OpenResultFiles(T.State, MaxEntFileOwner);
        T.State.AlgorithmName = "Maximum Entropy";
        HandOver();
    }
    void HandOver() {
        const ResultFileNumbers& r = T.State.Results;
        CopyDataSetIntoWindow(Session, Data, r.TmpFile, r.DocFile, r.HTMFile);
    }
    std::string Output(const std::string& name) { return ReadBytes(T.State.File.OutputFolder + name); }
    std::string Draft() { return Output("SampleDraftOutput.txt"); }
    std::string Quality() { return Output("SampleQualityOutput.txt"); }
    std::string Html() { return Output("ResultsForSample.htm"); }

    TestState T;
    DataSet Data;
    MaxEntSession Session;
    FakeMaxEntControls Controls;
};

// The expected contents of a golden file beside the tests.
inline std::string MaxEntGolden(const std::string& name) {
    return ReadBytes(std::string(KESTOV_TEST_SOURCE_DIR) + "/learners/maxent/golden/" + name);
}

// Writes `bytes` as the golden file `name` when KESTOV_WRITE_GOLDEN is set (to review a layout
// change by its diff), and compares them with it.
inline void ExpectGolden(const std::string& name, const std::string& bytes) {
    if (std::getenv("KESTOV_WRITE_GOLDEN")) {
        std::filesystem::create_directories(std::string(KESTOV_TEST_SOURCE_DIR) + "/learners/maxent/golden");
        WriteBytes(std::string(KESTOV_TEST_SOURCE_DIR) + "/learners/maxent/golden/" + name, bytes);
    }
    EXPECT_EQ(MaxEntGolden(name), bytes) << name;
}

}  // namespace kestov::testing
