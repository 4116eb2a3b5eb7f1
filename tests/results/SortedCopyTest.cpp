// The sorted copy of the input file: its bytes, which calls of the tableau printer write it, and
// reading it back as an input file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "data/ReadInputFile.h"
#include "platform/RunTimeError.h"
#include "results/PrintTableaux.h"
#include "results/ResultFiles.h"
#include "results/SortedCopy.h"
#include "results/TableauTestData.h"

namespace kestov::testing {
namespace {

// While it lasts, no file of this process may grow beyond `bytes`: a write past that fails as on a
// full disk (the signal that would end the process is ignored, so the write reports an error).
class FullDiskAt {
  public:
    explicit FullDiskAt(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDiskAt() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FullDiskAt(const FullDiskAt&) = delete;
    FullDiskAt& operator=(const FullDiskAt&) = delete;

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

class SortedCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        T.UseFile("Sample.txt");
        OpenResultFiles(T.State);
        T.State.HTMLTableTag = kHTMLTableTag;
    }
    void TearDown() override { T.Files.CloseAll(); }

    std::string SortedCopyPath() { return T.State.File.OutputFolder + "SampleSorted.txt"; }

    void PrintTableaux(const DataSet& data, const Array1<long>& strata, SortedCopyRequest request) {
        const ResultFileNumbers& files = T.State.Results;
        PrintAllTableaux(T.State, data, strata, files.TmpFile, files.DocFile, files.HTMFile, "", false, 0,
                         true, true, request);
    }

    TestState T;
};

// Constraints A, B, C in strata 2, 2, 1; a winner with frequency 0; a form without rivals.
DataSet ThreeConstraints() {
    return MakeDataSet({"A", "B", "C"},
                       {{"in1", {"w1", {0, 1, 0}, 0}, {{"r1", {1, 0, 12}, 2.5}, {"r2", {0, 0, 1}, 0.25}}},
                        {"in2", {"w2", {0, 0, 0}, 3}, {}}});
}

TEST_F(SortedCopyTest, WritesTheWorkingCopiesInTheTabDelimitedLayout) {
    DataSet data = ThreeConstraints();
    // Working copies as the printer leaves them: columns C, B, A.
    Array1<std::string> names(3), abbrevs(3);
    Array1<long> strata(3);
    Array2<long> winnerCounts(2, 3);
    Array3<long> rivalCounts(2, 3, 3);
    const long order[] = {0, 3, 2, 1};
    for (long c = 1; c <= 3; ++c) {
        names(c) = data.ConstraintName(order[c]);
        abbrevs(c) = data.Abbrev(order[c]);
        for (long f = 1; f <= 2; ++f) {
            winnerCounts(f, c) = data.WinnerViolations(f, order[c]);
            for (long r = 1; r <= 2; ++r) rivalCounts(f, r, c) = data.RivalViolations(f, r, order[c]);
        }
    }
    SaveSortedCopyOfInputFile(T.State, 3, names, abbrevs, strata, 2, data.InputForm, data.Winner,
                              winnerCounts, data.NumberOfRivals, data.Rival, rivalCounts,
                              data.WinnerFrequency, data.RivalFrequency);
    EXPECT_FALSE(T.Files.IsOpen(4));
    EXPECT_EQ(ReadBytes(SortedCopyPath()),
              "\t\t\tFullC\tFullB\tFullA\r\n"
              "\t\t\tC\tB\tA\r\n"
              "in1\tw1\t\t\t 1 \t\r\n"
              "\tr1\t 2.5 \t 12 \t\t 1 \r\n"
              "\tr2\t .25 \t 1 \t\t\r\n"
              "in2\tw2\t 3 \t\t\t\r\n");
}

TEST_F(SortedCopyTest, TheRankingsTableauxWriteItInStratumAndHarmonyOrder) {
    T.State.Options.mnuSaveAsTxtSortedByRank = true;
    T.State.Options.mnuSortCandidatesByHarmony = true;
    DataSet data = ThreeConstraints();
    PrintTableaux(data, MakeStrata({2, 2, 1}), SortedCopyRequest::WriteWhenOptionChecked);
    // r2 has fewer violations of C, the top column, and moves up with its own frequency.
    EXPECT_EQ(ReadBytes(SortedCopyPath()),
              "\t\t\tFullC\tFullB\tFullA\r\n"
              "\t\t\tC\tB\tA\r\n"
              "in1\tw1\t\t\t 1 \t\r\n"
              "\tr2\t .25 \t 1 \t\t\r\n"
              "\tr1\t 2.5 \t 12 \t\t 1 \r\n"
              "in2\tw2\t 3 \t\t\t\r\n");
    EXPECT_EQ(data.Rival(1, 1), "r1");  // the caller's arrays are not changed
}

TEST_F(SortedCopyTest, NotWrittenWhenTheOptionIsOff) {
    PrintTableaux(ThreeConstraints(), MakeStrata({2, 2, 1}), SortedCopyRequest::WriteWhenOptionChecked);
    EXPECT_FALSE(FileExists(SortedCopyPath()));
}

TEST_F(SortedCopyTest, LaterTableauxOfTheSameRunLeaveTheRankingsCopyAlone) {
    T.State.Options.mnuSaveAsTxtSortedByRank = true;
    PrintTableaux(ThreeConstraints(), MakeStrata({2, 2, 1}), SortedCopyRequest::WriteWhenOptionChecked);
    const std::string written = ReadBytes(SortedCopyPath());
    // A diagnosis, a mini-tableau of the arguments, a typology pattern or a learner's tableaux.
    DataSet other = MakeDataSet({"X"}, {{"in9", {"w9", {0}, 1}, {{"r9", {1}, 0}}}});
    PrintTableaux(other, MakeStrata({1}), SortedCopyRequest::DoNotWrite);
    EXPECT_EQ(ReadBytes(SortedCopyPath()), written);
}

TEST_F(SortedCopyTest, NoFormsAndNoConstraintsGiveTheTwoHeaderRows) {
    T.State.Options.mnuSaveAsTxtSortedByRank = true;
    DataSet empty = MakeDataSet({}, {});
    PrintTableaux(empty, MakeStrata({}), SortedCopyRequest::WriteWhenOptionChecked);
    EXPECT_EQ(ReadBytes(SortedCopyPath()), "\t\t\r\n\t\t\r\n");
}

TEST_F(SortedCopyTest, ReadsBackAsTheSameDataSetInStratumOrder) {
    T.State.Options.mnuSaveAsTxtSortedByRank = true;
    // Each winner has the highest frequency, so reading back picks the same winners.
    DataSet data = MakeDataSet(
        {"A", "B", "C"}, {{"in1", {"w1", {0, 1, 0}, 5}, {{"r1", {1, 0, 12}, 2.5}, {"r2", {0, 0, 1}, 0.25}}},
                          {"in2", {"w2", {0, 0, 0}, 3}, {}}});
    PrintTableaux(data, MakeStrata({2, 2, 1}), SortedCopyRequest::WriteWhenOptionChecked);
    T.Files.CloseAll();

    TestState reader;
    LetWindowsDictateTheFile(reader.State.File, SortedCopyPath(), "", reader.UI);
    ASSERT_TRUE(DigestTheInputFile(reader.State));
    const DataSet& back = reader.State.Data;
    const long order[] = {0, 3, 2, 1};  // column c of the copy is constraint order[c] of the data
    ASSERT_EQ(back.NumberOfConstraints, 3);
    ASSERT_EQ(back.NumberOfForms, 2);
    for (long c = 1; c <= 3; ++c) {
        EXPECT_EQ(back.ConstraintName(c), data.ConstraintName(order[c]));
        EXPECT_EQ(back.Abbrev(c), data.Abbrev(order[c]));
    }
    for (long f = 1; f <= 2; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(back.InputForm(f), data.InputForm(f));
        EXPECT_EQ(back.Winner(f), data.Winner(f));
        EXPECT_EQ(back.WinnerFrequency(f), data.WinnerFrequency(f));
        ASSERT_EQ(back.NumberOfRivals(f), data.NumberOfRivals(f));
        for (long c = 1; c <= 3; ++c)
            EXPECT_EQ(back.WinnerViolations(f, c), data.WinnerViolations(f, order[c]));
        for (long r = 1; r <= data.NumberOfRivals(f); ++r) {
            EXPECT_EQ(back.Rival(f, r), data.Rival(f, r));
            EXPECT_EQ(back.RivalFrequency(f, r), data.RivalFrequency(f, r));
            for (long c = 1; c <= 3; ++c)
                EXPECT_EQ(back.RivalViolations(f, r, c), data.RivalViolations(f, r, order[c]));
        }
    }
}

// The disk fills while the copy is written: the error reaches the caller, and a good older copy
// stays as it was instead of becoming a truncated file.
TEST_F(SortedCopyTest, AWriteThatFailsPartWayLeavesTheOlderCopyAsItWas) {
    const std::string older = "\t\t\tFullA\r\n\t\t\tA\r\nin\tw\t 1 \t\r\n";
    WriteBytes(SortedCopyPath(), older);
    std::vector<FormSpec> forms;
    for (int f = 1; f <= 2000; ++f)
        forms.push_back({"input" + std::to_string(f), {"winner", {0, 1, 0}, 1}, {{"rival", {1, 0, 2}, 2}}});
    const DataSet data = MakeDataSet({"A", "B", "C"}, forms);
    const std::vector<int> before = T.Files.OpenNumbers();
    {
        FullDiskAt full(16384);
        try {
            SaveSortedCopyOfInputFile(T.State, 3, data.ConstraintName, data.Abbrev, MakeStrata({1, 1, 1}),
                                      2000, data.InputForm, data.Winner, data.WinnerViolations,
                                      data.NumberOfRivals, data.Rival, data.RivalViolations,
                                      data.WinnerFrequency, data.RivalFrequency);
            ADD_FAILURE() << "no error";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.Number(), ErrorNumber::DeviceError);
        }
    }
    EXPECT_EQ(ReadBytes(SortedCopyPath()), older);
    EXPECT_FALSE(std::filesystem::exists(SortedCopyPath() + ".saving"));
    EXPECT_EQ(T.Files.OpenNumbers(), before);
}

TEST_F(SortedCopyTest, AMissingOutputFolderReachesTheCallerAndLeavesNoFileOpen) {
    T.State.Options.mnuSaveAsTxtSortedByRank = true;
    T.State.File.OutputFolder = T.Folder.Path() + "NoSuchFolder/";
    const std::vector<int> before = T.Files.OpenNumbers();
    try {
        PrintTableaux(ThreeConstraints(), MakeStrata({2, 2, 1}), SortedCopyRequest::WriteWhenOptionChecked);
        FAIL() << "no error";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.Number(), ErrorNumber::PathNotFound);
    }
    EXPECT_EQ(T.Files.OpenNumbers(), before);
}

}  // namespace
}  // namespace kestov::testing
