// The sampling exploration of the typology: the file byte for byte with a seeded generator, the
// statistics against probabilities computed by hand, and the edge cases of its input.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "learners/LearnerWindowClosing.h"
#include "learners/maxent/MaxEntRun.h"
#include "learners/maxent/MaxEntTestSupport.h"
#include "learners/maxent/StochasticFactorialTypology.h"
#include "support/FolderSnapshot.h"
#include "support/FullDisk.h"

namespace kestov::testing {
namespace {

DataSet ThreeForms() {
    return MakeDataSet({"*Coda", "Max", "Dep"},
                       {{"/pat/", {{"pat", 3, {1, 0, 0}}, {"pa", 1, {0, 1, 0}}}},
                        {"/at/", {{"ta", 2, {0, 0, 1}}, {"at", 2, {1, 0, 0}}, {"a", 0, {0, 1, 0}}}},
                        {"/ta/", {{"ta", 5, {0, 0, 0}}}}});
}

struct SamplingFixture : MaxEntFixture {
    explicit SamplingFixture(const DataSet& data) : MaxEntFixture(data) {
        Session.SeedSamplingFromClock = false;
        T.TheRandom.Seed(2017);
    }
    bool Explore() { return ExploreFactorialTypologyThroughSampling(T.State, Session, Controls); }
    std::string File() { return Output("SampleStochasticFactorialTypology.txt"); }
    std::vector<std::string> Lines() {
        return ReadTextFileLines(T.State.File.OutputFolder + "SampleStochasticFactorialTypology.txt");
    }
};

TEST(StochasticFactorialTypology, FileByteForByteWithASeededGenerator) {
    SamplingFixture fx(ThreeForms());
    fx.Controls.Precision = "2500";
    fx.Controls.WeightMinimum = "0";
    fx.Controls.WeightMaximum = "5";
    fx.T.UI.Answer(MsgBoxResult::OK);
    EXPECT_TRUE(fx.Explore());
    ExpectGolden("ThreeForms.StochasticFactorialTypology.txt", fx.File());
    ASSERT_EQ(1u, fx.T.UI.Boxes.size());
    EXPECT_EQ("Maxent factorial typology complete.  You can find the results in the output file folder (" +
                  fx.T.State.File.OutputFolder + " under the name SampleStochasticFactorialTypology.txt.",
              fx.T.UI.Boxes[0].Text);
    EXPECT_EQ(MsgBoxIcon::None, fx.T.UI.Boxes[0].Icon);
    // The progress box after sample 2000; the sampling yields at each progress report (the test's
    // clock stands still, so never in between).
    EXPECT_EQ((std::vector<std::string>{"Completed learning cycle # 2000", "xxxxx", "xxxxx", "xxxxx", "xxxxx",
                                        "", "", "", ""}),
              fx.Controls.Progress);
    EXPECT_EQ(2, fx.T.UI.DoEventsCalls);
    EXPECT_EQ((std::vector<std::string>{"Cancel", "&Run Maxent"}), fx.Controls.RunCaptions);
    // Nothing is written to the result files, which stay open until the window unloads.
    EXPECT_EQ("", fx.Draft());
    EXPECT_EQ(3u, fx.T.Files.OpenNumbers().size());
}

// Sampling writes no result files: when the window closes after it, the earlier results are as
// they were. On a full disk it says so, the earlier sampling file stays whole, and the window can
// sample again.
TEST(StochasticFactorialTypology, TheEarlierResultsStayAndAFullDiskKeepsTheEarlierFile) {
    SamplingFixture fx(ThreeForms());
    fx.Controls.Precision = "200";
    const auto earlier = WriteEarlierResults(fx.T.State.File);
    const std::string path = fx.T.State.File.OutputFolder + "SampleStochasticFactorialTypology.txt";
    WriteBytes(path, "earlier sampling\r\n");
    {
        FullDisk full(100);
        // The settings file cannot be saved either; that has its own message.
        fx.T.UI.AnswerAllWithDefault();
        EXPECT_FALSE(fx.Explore());
        fx.T.UI.AnswerAllWithDefault(false);
    }
    ASSERT_FALSE(fx.T.UI.Boxes.empty());
    EXPECT_EQ(
        "I can't write the file SampleStochasticFactorialTypology.txt in the folder " +
            fx.T.State.File.OutputFolder.substr(0, fx.T.State.File.OutputFolder.size() - 1) +
            ": the disk is full.  Nothing has been changed.  Please make room on the disk, then try again.",
        fx.T.UI.Boxes.back().Text);
    EXPECT_EQ("earlier sampling\r\n", ReadBytes(path));
    EXPECT_EQ(3u, fx.T.Files.OpenNumbers().size());

    fx.T.UI.Answer(MsgBoxResult::OK);
    EXPECT_TRUE(fx.Explore());
    EXPECT_EQ(0u, fx.File().find("Maxima and minima:"));
    CloseMaxEntFiles(fx.T.State);
    EXPECT_TRUE(fx.T.Files.OpenNumbers().empty());
    auto now = ResultFilesSnapshot(fx.T.State.File);
    EXPECT_EQ(earlier, now);
}

// The pair statistics keep the pairs i < j only, row after row: for M candidates, M (M - 1) / 2
// numbers each instead of an M by M table.
TEST(StochasticFactorialTypology, ThePairStatisticsKeepOnlyTheTriangleOfPairs) {
    SamplingFixture fx(ThreeForms());
    StochasticTypologyStatistics t;
    FormCandidatesInOneArray(fx.Session, t);
    ASSERT_EQ(6, t.M);
    EXPECT_EQ(15, t.MinimumDifference.NumberOfPairs());
    EXPECT_EQ(15, t.MaximumDifference.NumberOfPairs());
    long expected = 0;
    for (long i = 1; i < t.M; ++i)
        for (long j = i + 1; j <= t.M; ++j)
            EXPECT_EQ(expected++, t.MinimumDifference.Place(i, j)) << i << ", " << j;
}

TEST(StochasticFactorialTypology, EqualLimitsGiveTheProbabilitiesOfThoseWeights) {
    SamplingFixture fx(ThreeForms());
    fx.Controls.Precision = "3";
    fx.Controls.DecimalPlaces = "6";
    fx.Controls.WeightMinimum = "1.5";
    fx.Controls.WeightMaximum = "1.5";
    fx.T.UI.Answer(MsgBoxResult::OK);
    EXPECT_TRUE(fx.Explore());
    std::vector<std::string> lines = fx.Lines();
    // /pat/ candidates have one violation each: one half each; /at/ three candidates alike: a third.
    EXPECT_EQ("/pat/\tpat\t0.500000\t0.500000\t0.500000", lines[2]);
    EXPECT_EQ("/at/\ta\t0.333333\t0.333333\t0.333333", lines[6]);
    // A form with a single candidate has probability 1 in every sample.
    EXPECT_EQ("/ta/\tta\t1.000000\t1.000000\t1.000000", lines[7]);
    // A difference that is the same in every sample: its range is 0.
    EXPECT_EQ("/pat/-->pat\t/ta/-->ta\t-0.500000\t-0.500000\t0.000000", lines[15]);
}

TEST(StochasticFactorialTypology, ExtremesAndAveragesAgreeWithTheSampledWeights) {
    // One constraint: p(b) = 1 / (1 + e^w) for w drawn in [lo, hi].
    SamplingFixture fx(
        MakeDataSet({"C"}, {{"/a/", {{"a", 1, {1}}, {"b", 1, {0}}}}, {"/c/", {{"c", 1, {0}}}}}));
    fx.Controls.Precision = "400";
    fx.Controls.DecimalPlaces = "";
    // An upper limit below the lower one: the weights fall between the two all the same.
    fx.Controls.WeightMinimum = "2";
    fx.Controls.WeightMaximum = "-1";
    fx.T.UI.Answer(MsgBoxResult::OK);
    EXPECT_TRUE(fx.Explore());
    std::vector<std::string> lines = fx.Lines();
    auto field = [&](size_t line, int n) {
        std::string text = lines[line];
        for (int i = 0; i < n; ++i) text = text.substr(text.find('\t') + 1);
        return std::stod(text.substr(0, text.find('\t')));
    };
    // p(a) = e^-w / (1 + e^-w), between its values at w = 2 and w = -1.
    auto p = [](double w) { return std::exp(-w) / (1 + std::exp(-w)); };
    EXPECT_GE(field(2, 2), p(2));
    EXPECT_LE(field(2, 3), p(-1));
    EXPECT_LT(field(2, 2), p(1.9));  // 400 samples come near both ends
    EXPECT_GT(field(2, 3), p(-0.9));
    EXPECT_NEAR(1, field(2, 4) + field(3, 4), 1e-12);  // the two averages of one form add up to 1
}

TEST(StochasticFactorialTypology, OneInputFormGivesOnlyTheHeadingOfTheDifferences) {
    SamplingFixture fx(MakeDataSet({"C"}, {{"/a/", {{"a", 1, {1}}, {"b", 1, {0}}}}}));
    fx.Controls.Precision = "10";
    fx.T.UI.Answer(MsgBoxResult::OK);
    EXPECT_TRUE(fx.Explore());
    std::vector<std::string> lines = fx.Lines();
    ASSERT_EQ(8u, lines.size());
    EXPECT_EQ("Differences:", lines[5]);
    EXPECT_EQ("1st IO Pair\t2nd IO pair\tMin diff.\tMax diff.\tRange", lines[7]);
}

TEST(StochasticFactorialTypology, NoSampleToDrawShowsAMessageAndWritesNothing) {
    for (const char* box : {"0", "", "-4", "none"}) {
        SamplingFixture fx(ThreeForms());
        fx.Controls.Precision = box;
        fx.T.UI.Answer(MsgBoxResult::OK);
        EXPECT_FALSE(fx.Explore());
        ASSERT_EQ(1u, fx.T.UI.Boxes.size());
        EXPECT_EQ(
            "Please enter the number of samples to draw (1 or more) in the box for the number of iterations.",
            fx.T.UI.Boxes[0].Text);
        EXPECT_FALSE(
            std::filesystem::exists(fx.T.State.File.OutputFolder + "SampleStochasticFactorialTypology.txt"));
    }
}

TEST(StochasticFactorialTypology, RefusedWhileLearning) {
    SamplingFixture fx(ThreeForms());
    fx.Session.LearningInProgress = true;
    EXPECT_FALSE(fx.Explore());
    EXPECT_TRUE(fx.T.UI.Boxes.empty());
    EXPECT_FALSE(
        std::filesystem::exists(fx.T.State.File.OutputFolder + "SampleStochasticFactorialTypology.txt"));
}

// Run is the sampling's Cancel and Exit stops it too, both heard between samples: nothing is written,
// the window is ready again and its result files stay open.
TEST(StochasticFactorialTypology, CancelAndExitStopTheSamplingBetweenSamples) {
    for (bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "Exit" : "Cancel");
        SamplingFixture fx(ThreeForms());
        fx.Controls.Precision = "1000000000";
        bool unloadWhenRunEnds = false;
        fx.T.UI.OnDoEvents = [&] {
            if (exit)
                EXPECT_FALSE(MayUnloadNow(fx.Session.LearningInProgress, unloadWhenRunEnds));
            else
                EXPECT_EQ(MaxEntRunOutcome::CancelRequested,
                          MaxEntRunPress(fx.T.State, fx.Session, fx.Controls));
        };
        EXPECT_FALSE(fx.Explore());
        EXPECT_EQ(1, fx.T.UI.DoEventsCalls);
        EXPECT_TRUE(fx.T.UI.Boxes.empty());
        EXPECT_EQ(std::vector<std::string>{"Sampling Cancelled."}, fx.Controls.Progress);
        EXPECT_EQ((std::vector<std::string>{"Cancel", "&Run Maxent"}), fx.Controls.RunCaptions);
        EXPECT_FALSE(fx.Session.LearningInProgress);
        EXPECT_EQ(exit, unloadWhenRunEnds);
        EXPECT_FALSE(std::filesystem::exists(fx.File()));
        EXPECT_EQ(3u, fx.T.Files.OpenNumbers().size());
    }
}

// The differences between the probabilities of every two candidates take M (M - 1) numbers: more
// than the process can take is refused before the first sample, with the figures.
TEST(StochasticFactorialTypology, StatisticsBeyondTheMemoryAvailableAreRefusedBeforeTheFirstSample) {
    std::vector<MiniForm> forms;
    for (int f = 1; f <= 2500; ++f)
        forms.push_back({"/i" + std::to_string(f) + "/", {{"a", 1, {0}}, {"b", 1, {1}}}});
    SamplingFixture fx(MakeDataSet({"C"}, forms));
    TemporaryFolder fake;
    fx.T.State.MemoryInformation = {fake.Path() + "proc", fake.Path() + "cgroup"};
    std::filesystem::create_directories(fake.Path() + "proc/self");
    WriteBytes(fake.Path() + "proc/meminfo", "MemAvailable: 100000 kB\n");
    fx.Controls.Precision = "10";
    fx.T.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(fx.Explore());
    ASSERT_EQ(1u, fx.T.UI.Boxes.size());
    EXPECT_EQ(
        "Sorry, but to sample the typology of your 5000 candidates I would need 0.3 GB of memory for the "
        "differences between their probabilities, and this computer has 0.1 GB.  Click OK to continue.",
        fx.T.UI.Boxes[0].Text);
    EXPECT_TRUE(fx.Controls.RunCaptions.empty());
    EXPECT_TRUE(fx.Controls.Progress.empty());
    EXPECT_FALSE(std::filesystem::exists(fx.File()));
}

TEST(StochasticFactorialTypology, SecondCommandListsEveryCandidateOnce) {
    SamplingFixture fx(ThreeForms());
    fx.Controls.Precision = "5";
    fx.T.UI.Answer(MsgBoxResult::OK);
    fx.T.UI.Answer(MsgBoxResult::OK);
    EXPECT_TRUE(fx.Explore());
    const size_t first = fx.Lines().size();
    fx.HandOver();
    EXPECT_TRUE(fx.Explore());
    EXPECT_EQ(first, fx.Lines().size());
    EXPECT_EQ(2u + 6 + 4 + 11, first);  // 6 candidates; 2x3 + 2x1 + 3x1 = 11 pairs of different forms
}

}  // namespace
}  // namespace kestov::testing
