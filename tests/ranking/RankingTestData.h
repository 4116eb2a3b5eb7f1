// Small data sets for the ranking tests, built straight into a DataSet: constraints with their
// abbreviations, and forms each with a winner and its rivals and their violation counts.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "data/DataSet.h"
#include "data/KestovState.h"

namespace kestov::testing {

struct TestCandidate {
    std::string Name;
    std::vector<long> Violations;
};

struct TestForm {
    std::string Input;
    TestCandidate Winner;
    std::vector<TestCandidate> Rivals;
};

struct TestDataSet {
    std::vector<std::string> Names;
    std::vector<std::string> Abbrevs;
    std::vector<TestForm> Forms;
};

// Fills `d` as a read of the input file would: arrays from index 1, the a priori table cleared.
inline void FillDataSet(DataSet& d, const TestDataSet& t) {
    const long constraints = static_cast<long>(t.Names.size());
    const long forms = static_cast<long>(t.Forms.size());
    long rivals = 0;
    for (const TestForm& f : t.Forms) rivals = std::max(rivals, static_cast<long>(f.Rivals.size()));
    d.NumberOfConstraints = constraints;
    d.NumberOfForms = forms;
    d.MaximumNumberOfConstraints = constraints;
    d.MaximumNumberOfForms = forms + constraints;
    d.MaximumNumberOfRivals = rivals + 2;
    d.ConstraintName.ReDim(constraints);
    d.Abbrev.ReDim(constraints);
    d.Faithfulness.ReDim(constraints);
    for (long k = 1; k <= constraints; ++k) {
        d.ConstraintName(k) = t.Names[k - 1];
        d.Abbrev(k) = t.Abbrevs.empty() ? t.Names[k - 1] : t.Abbrevs[k - 1];
    }
    d.InputForm.ReDim(d.MaximumNumberOfForms);
    d.Winner.ReDim(d.MaximumNumberOfForms);
    d.WinnerFrequency.ReDim(d.MaximumNumberOfForms);
    d.WinnerViolations.ReDim(d.MaximumNumberOfForms, constraints);
    d.NumberOfRivals.ReDim(d.MaximumNumberOfForms);
    d.Rival.ReDim(d.MaximumNumberOfForms, d.MaximumNumberOfRivals);
    d.RivalFrequency.ReDim(d.MaximumNumberOfForms, d.MaximumNumberOfRivals);
    d.RivalViolations.ReDim(d.MaximumNumberOfForms, d.MaximumNumberOfRivals, constraints);
    for (long f = 1; f <= forms; ++f) {
        const TestForm& form = t.Forms[f - 1];
        d.InputForm(f) = form.Input;
        d.Winner(f) = form.Winner.Name;
        d.WinnerFrequency(f) = 1;
        for (long k = 1; k <= constraints; ++k) d.WinnerViolations(f, k) = form.Winner.Violations[k - 1];
        d.NumberOfRivals(f) = static_cast<long>(form.Rivals.size());
        for (long r = 1; r <= d.NumberOfRivals(f); ++r) {
            d.Rival(f, r) = form.Rivals[r - 1].Name;
            for (long k = 1; k <= constraints; ++k)
                d.RivalViolations(f, r, k) = form.Rivals[r - 1].Violations[k - 1];
        }
    }
    d.APrioriRankingsTable.ReDim(constraints, constraints);
    d.NumberOfAPrioriRankingPairs = 0;
}

// Lines joined by CR LF, each line ended by CR LF: the bytes of a written text file.
inline std::string FileLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Three constraints; /pat/ -> [pa] over [pat] and [pata]. NoCoda and Dep rank above Max.
inline TestDataSet CodaDeletion() {
    return {{"NoCoda", "Max(C)", "Dep"},
            {"NoCoda", "Max", "Dep"},
            {{"pat", {"pa", {0, 1, 0}}, {{"pat", {1, 0, 0}}, {"pata", {0, 0, 1}}}}}};
}

// CodaDeletion plus /tak/ -> [tak] over [ta]: NoCoda and Max now contradict each other.
inline TestDataSet ContradictoryCodas() {
    TestDataSet t = CodaDeletion();
    t.Forms.push_back({"tak", {"tak", {1, 0, 0}}, {{"ta", {0, 1, 0}}}});
    return t;
}

}  // namespace kestov::testing
