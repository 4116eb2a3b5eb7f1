// Small helpers for the tests of the tab-delimited input file and of the read.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "data/DataSet.h"
#include "data/ReadInputFile.h"
#include "data/TabDelimitedInputFile.h"
#include "support/TestState.h"

namespace kestov::testing {

// The lines joined with CR LF after each.
inline std::string CrLfLines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

inline std::string Fixture(const std::string& name) { return std::string(KESTOV_FIXTURES) + "/data/" + name; }

// Writes `bytes` as `name` in the test's folder and makes it the current file.
inline void UseFileWith(TestState& test, const std::string& name, const std::string& bytes) {
    WriteBytes(test.Folder.Path() + name, bytes);
    test.UseFile(name);
}

// Pre-scan and reader only: the candidates are all still in Rival.
inline bool ReadWithoutWinners(TestState& test) {
    if (!RedimensionTheArrays(test.State)) return false;
    return DigestTabDelimitedTextFile(test.State, test.State.File.FileName, test.State.File.FileSuffix);
}

// Asserts that two data sets hold the same names, inputs, candidates, frequencies and violations.
inline void ExpectSameData(const DataSet& a, const DataSet& b) {
    ASSERT_EQ(a.NumberOfConstraints, b.NumberOfConstraints);
    ASSERT_EQ(a.NumberOfForms, b.NumberOfForms);
    for (long k = 1; k <= a.NumberOfConstraints; ++k) {
        EXPECT_EQ(a.ConstraintName(k), b.ConstraintName(k)) << "constraint " << k;
        EXPECT_EQ(a.Abbrev(k), b.Abbrev(k)) << "constraint " << k;
    }
    for (long f = 1; f <= a.NumberOfForms; ++f) {
        EXPECT_EQ(a.InputForm(f), b.InputForm(f));
        EXPECT_EQ(a.Winner(f), b.Winner(f));
        EXPECT_EQ(a.WinnerFrequency(f), b.WinnerFrequency(f));
        for (long k = 1; k <= a.NumberOfConstraints; ++k)
            EXPECT_EQ(a.WinnerViolations(f, k), b.WinnerViolations(f, k));
        ASSERT_EQ(a.NumberOfRivals(f), b.NumberOfRivals(f)) << "form " << f;
        for (long r = 1; r <= a.NumberOfRivals(f); ++r) {
            EXPECT_EQ(a.Rival(f, r), b.Rival(f, r));
            EXPECT_EQ(a.RivalFrequency(f, r), b.RivalFrequency(f, r));
            for (long k = 1; k <= a.NumberOfConstraints; ++k)
                EXPECT_EQ(a.RivalViolations(f, r, k), b.RivalViolations(f, r, k))
                    << "form " << f << " rival " << r;
        }
    }
}

}  // namespace kestov::testing
