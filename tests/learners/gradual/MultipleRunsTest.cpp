// The GLA window's multiple runs: one output folder per run under the prefixed name, the collated
// runs file with its "G" and "O" lines, and the series' ways out.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "learners/gradual/GradualWindowTestSupport.h"
#include "learners/gradual/MultipleRuns.h"
#include "platform/NumberFormat.h"

namespace kestov::testing::gradualwindows {
namespace {

using Kind = LearnerKind;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return lines;
}

std::vector<std::string> FieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

class MultipleRunsTest : public GradualWindowTest {
  protected:
    void SetUp() override {
        // The window as "Compute ranking" with the GLA option leaves it before the series.
        ComputeRanking(Kind::GLA);
    }
    std::string Collated() { return ReadBytes(T.Folder.Path() + "CollateRuns.txt"); }
};

TEST_F(MultipleRunsTest, TenRunsEachInTheirOwnFolderAndSeventyCollatedLinesInRunOrder) {
    const std::string outputFolder = T.State.File.OutputFolder;
    T.State.HassePictureAvailable = false;
    MultipleRuns(T.State, GLAWindow, 10);
    EXPECT_FALSE(T.State.HassePictureAvailable);
    EXPECT_EQ("Coda", T.State.File.FileName);
    // The current file's output folder again, where the Hasse menu looks for its files.
    EXPECT_EQ(outputFolder, T.State.File.OutputFolder);
    EXPECT_EQ(T.Folder.Path() + "FilesForCoda/", T.State.File.OutputFolder);
    EXPECT_EQ(0, OpenFileCount());
    const std::vector<std::string> lines = LinesOf(Collated());
    ASSERT_EQ(70u, lines.size());
    for (long k = 1; k <= 10; ++k) {
        const std::string folder = T.Folder.Path() + "FilesFor" + std::to_string(k) + "Coda/";
        EXPECT_TRUE(FileExists(folder + std::to_string(k) + "CodaDraftOutput.txt")) << k;
        EXPECT_TRUE(FileExists(folder + "ResultsFor" + std::to_string(k) + "Coda.htm")) << k;
        const size_t first = static_cast<size_t>((k - 1) * 7);
        const std::vector<std::string> names = {"*Coda", "Max", "Dep"};
        for (size_t i = 0; i < 3; ++i) {
            const std::vector<std::string> g = FieldsOf(lines[first + i]);
            ASSERT_EQ(4u, g.size());
            EXPECT_EQ("G", g[0]);
            EXPECT_EQ(std::to_string(k), g[1]);
            EXPECT_EQ(names[i], g[2]);
            EXPECT_EQ(' ', g[3].back());
        }
        for (size_t o = 3; o < 7; ++o) {
            const std::vector<std::string> f = FieldsOf(lines[first + o]);
            ASSERT_EQ(8u, f.size());
            EXPECT_EQ("O", f[0]);
            EXPECT_EQ(std::to_string(k), f[1]);
        }
    }
    // The winner of form 1 in run 2.
    EXPECT_EQ(0u, lines[10].find("O\t2\t 1 \t/pat/\t 0 \tpa\t 3 \t"));
    EXPECT_EQ(0u, lines[11].find("O\t2\t 1 \t/pat/\t 1 \tpat\t 1 \t"));
    EXPECT_EQ(0u, lines[13].find("O\t2\t 2 \t/at/\t 1 \tat\t 2 \t"));
}

TEST_F(MultipleRunsTest, ARunsLinesGiveItsFinalValuesAndGeneratedProportions) {
    MultipleRuns(T.State, GLAWindow, 1);
    const GradualLearner& l = GLAWindow.L;
    std::ostringstream expected;
    expected << "G\t1\t*Coda\t" << PrintForm(l.RankingValue(1)) << "\r\n"
             << "G\t1\tMax\t" << PrintForm(l.RankingValue(2)) << "\r\n"
             << "G\t1\tDep\t" << PrintForm(l.RankingValue(3)) << "\r\n"
             << "O\t1\t 1 \t/pat/\t 0 \tpa\t 3 \t" << PrintForm(l.GeneratedProportion(1, 0)) << "\r\n"
             << "O\t1\t 1 \t/pat/\t 1 \tpat\t 1 \t" << PrintForm(l.GeneratedProportion(1, 1)) << "\r\n"
             << "O\t1\t 2 \t/at/\t 0 \tta\t 2 \t" << PrintForm(l.GeneratedProportion(2, 0)) << "\r\n"
             << "O\t1\t 2 \t/at/\t 1 \tat\t 2 \t" << PrintForm(l.GeneratedProportion(2, 1)) << "\r\n";
    EXPECT_EQ(expected.str(), Collated());
    EXPECT_DOUBLE_EQ(1.0, l.GeneratedProportion(1, 0) + l.GeneratedProportion(1, 1));
}

TEST_F(MultipleRunsTest, ASecondSeriesEmptiesTheCollatedFileFirst) {
    MultipleRuns(T.State, GLAWindow, 2);
    EXPECT_EQ(14u, LinesOf(Collated()).size());
    ComputeRanking(Kind::GLA);
    MultipleRuns(T.State, GLAWindow, 1);
    EXPECT_EQ(7u, LinesOf(Collated()).size());
}

TEST_F(MultipleRunsTest, ACancelledRunWritesNoLinesAndTheSeriesGoesOn) {
    T.State.Settings.NumberOfCycles = 2000;
    long runs = 0;
    T.UI.OnDoEvents = [&] {
        // Cancel the second run while it learns.
        if (GLAWindow.L.LearningInProgress && T.State.File.FileName == "2Coda") {
            GLAWindow.Run();
            ++runs;
        }
    };
    MultipleRuns(T.State, GLAWindow, 3);
    T.UI.OnDoEvents = nullptr;
    EXPECT_EQ(1, runs);
    const std::vector<std::string> lines = LinesOf(Collated());
    ASSERT_EQ(14u, lines.size());
    EXPECT_EQ(0u, lines[0].find("G\t1\t"));
    EXPECT_EQ(0u, lines[7].find("G\t3\t"));
    EXPECT_EQ("Coda", T.State.File.FileName);
    EXPECT_EQ(0, OpenFileCount());
}

TEST_F(MultipleRunsTest, TheSeriesIsRefusedDuringARunAndEndsWhenRankHandsNothingOver) {
    GLAWindow.L.LearningInProgress = true;
    MultipleRuns(T.State, GLAWindow, 10);
    EXPECT_FALSE(FileExists(T.Folder.Path() + "CollateRuns.txt"));
    GLAWindow.L.LearningInProgress = false;

    // With a strict ranker selected Rank ranks instead of handing the data over.
    T.State.Options.optGLA = false;
    T.State.Options.optConstraintDemotion = true;
    T.UI.AnswerAllWithDefault();
    MultipleRuns(T.State, GLAWindow, 10);
    EXPECT_EQ("", Collated());
    EXPECT_EQ("Coda", T.State.File.FileName);
    EXPECT_FALSE(FileExists(T.Folder.Path() + "FilesFor2Coda"));
}

// After duplicate candidates are merged, each candidate's input frequency is the one of its own
// slot: a merged candidate's summed frequency, and a later candidate's own frequency, as the run's
// tabbed output file gives them.
TEST_F(MultipleRunsTest, TheInputFrequencyAfterAMergeIsTheCandidatesOwn) {
    T.State.Data = BuildDataSet(
        {"*Coda", "Max", "Dep"},
        {{"/iti/",
          {{"iti", 22, {0, 0, 0}}, {"it", 5, {1, 0, 0}}, {"iti2", 3, {0, 0, 0}}, {"i", 1, {0, 1, 0}}}}});
    T.UI.Answer(MsgBoxResult::Yes);  // merge the duplicates
    MultipleRuns(T.State, GLAWindow, 1);
    const std::vector<std::string> lines = LinesOf(Collated());
    ASSERT_EQ(6u, lines.size());
    const GradualLearner& l = GLAWindow.L;
    EXPECT_EQ("O\t1\t 1 \t/iti/\t 0 \titi & iti2\t 25 \t" + PrintForm(l.GeneratedProportion(1, 0)), lines[3]);
    EXPECT_EQ("O\t1\t 1 \t/iti/\t 1 \tit\t 5 \t" + PrintForm(l.GeneratedProportion(1, 1)), lines[4]);
    EXPECT_EQ("O\t1\t 1 \t/iti/\t 2 \ti\t 1 \t" + PrintForm(l.GeneratedProportion(1, 2)), lines[5]);
    // The run's own tabbed output file gives the same frequencies.
    const std::string tabbed = ReadBytes(T.Folder.Path() + "FilesFor1Coda/1CodaTabbedOutput.txt");
    EXPECT_NE(std::string::npos, tabbed.find("\t 2 \ti\t 1 \t")) << tabbed;
    EXPECT_NE(std::string::npos, tabbed.find("\titi & iti2\t 25 \t")) << tabbed;
}

// A setting that refuses the run refuses the whole series: one message, not one per run.
TEST_F(MultipleRunsTest, ARefusedRunEndsTheSeriesWithOneMessage) {
    // Every run's hand-over shows the setting in the window's box.
    T.State.Settings.InitialPlasticity = -2;
    T.UI.Answer(MsgBoxResult::OK);
    MultipleRuns(T.State, GLAWindow, 10);
    ASSERT_EQ(1u, T.UI.Boxes.size());
    EXPECT_EQ("Please enter a number of zero or more in the box labeled \"Initial plasticity\"",
              T.UI.Boxes[0].Text);
    EXPECT_EQ("", Collated());
    EXPECT_EQ("Coda", T.State.File.FileName);
    EXPECT_FALSE(FileExists(T.Folder.Path() + "FilesFor2Coda"));
}

}  // namespace
}  // namespace kestov::testing::gradualwindows
