// Small data sets for the tableau tests, written as a list of constraints and of forms, and the
// reading of golden files that hold a result file's expected bytes.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/DataSet.h"
#include "data/DataSetSizing.h"
#include "data/KestovArray.h"
#include "support/TestState.h"

namespace kestov::testing {

struct CandidateSpec {
    std::string Name;
    std::vector<long> Violations;
    double Frequency = 0;
};

struct FormSpec {
    std::string Input;
    CandidateSpec Winner;
    std::vector<CandidateSpec> Rivals;
};

// A data set with the given abbreviations (full names "Full" & abbreviation) and forms; the rival
// axis is one longer than the largest rival count, as the readers size it.
inline DataSet MakeDataSet(const std::vector<std::string>& abbrevs, const std::vector<FormSpec>& forms) {
    DataSet data;
    const long N = static_cast<long>(abbrevs.size());
    const long F = static_cast<long>(forms.size());
    long maxRivals = 0;
    for (const FormSpec& form : forms) maxRivals = std::max(maxRivals, static_cast<long>(form.Rivals.size()));
    DimensionDataSet(data, F, maxRivals + 1, N);
    for (long c = 1; c <= N; ++c) {
        data.Abbrev(c) = abbrevs[static_cast<size_t>(c - 1)];
        data.ConstraintName(c) = "Full" + data.Abbrev(c);
    }
    for (long f = 1; f <= F; ++f) {
        const FormSpec& form = forms[static_cast<size_t>(f - 1)];
        data.InputForm(f) = form.Input;
        data.Winner(f) = form.Winner.Name;
        data.WinnerFrequency(f) = form.Winner.Frequency;
        for (long c = 1; c <= N && c <= static_cast<long>(form.Winner.Violations.size()); ++c)
            data.WinnerViolations(f, c) = form.Winner.Violations[static_cast<size_t>(c - 1)];
        data.NumberOfRivals(f) = static_cast<long>(form.Rivals.size());
        for (long r = 1; r <= data.NumberOfRivals(f); ++r) {
            const CandidateSpec& rival = form.Rivals[static_cast<size_t>(r - 1)];
            data.Rival(f, r) = rival.Name;
            data.RivalFrequency(f, r) = rival.Frequency;
            for (long c = 1; c <= N && c <= static_cast<long>(rival.Violations.size()); ++c)
                data.RivalViolations(f, r, c) = rival.Violations[static_cast<size_t>(c - 1)];
        }
    }
    return data;
}

inline Array1<long> MakeStrata(const std::vector<long>& strata) {
    Array1<long> result(static_cast<long>(strata.size()));
    for (size_t i = 0; i < strata.size(); ++i) result(static_cast<long>(i + 1)) = strata[i];
    return result;
}

// The opening tag of HTML tables as the main window builds it at start-up.
inline const std::string kHTMLTableTag = "<TABLE BORDER CELLSPACING=\"1\"CELLPADDING = \"; 1; \" > ";

inline std::string Golden(const std::string& name) {
    return ReadBytes(std::string(KESTOV_TEST_SOURCE_DIR) + "/results/golden/" + name);
}

}  // namespace kestov::testing
