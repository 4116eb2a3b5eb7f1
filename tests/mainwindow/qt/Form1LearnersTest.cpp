// "Compute ranking" with a learner selected hands the data set and the open result files to that
// learner's window, which then owns them until its run ends.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "learners/gradual/qt/GLA.h"
#include "learners/gradual/qt/NoisyHarmonicGrammar.h"
#include "learners/maxent/qt/MyMaxEnt.h"
#include "mainwindow/qt/Form1TestSupport.h"
#include "mainwindow/qt/LearnerWindowHost.h"
#include "platform/FileChannels.h"
#include "support/FolderSnapshot.h"

namespace kestov {
namespace {

using testing::Form1Fixture;

struct LearnerFixture {
    LearnerFixture() : F("\"" + Data.Path() + "TwoForms.txt\"") {
        std::filesystem::copy_file(std::string(KESTOV_FIXTURES) + "/mainwindow/TwoForms.txt",
                                   Data.Path() + "TwoForms.txt");
        F.Window->Form_Load();
        F.Script.AnswerAll = true;  // the learners' cautions about the data are not what is tested here
    }
    // The result files still open, and who holds them.
    std::vector<std::string> Owners() {
        std::vector<std::string> owners;
        for (int n : F.State().Files().OpenNumbers()) owners.push_back(F.State().Files().OwnerOf(n));
        return owners;
    }
    testing::TemporaryFolder Data;
    Form1Fixture F;
};

TEST(Form1Learners, EachLearnerWindowTakesOverTheRun) {
    struct Case {
        const char* option;
        const char* owner;
        const char* algorithm;
        std::function<QWidget*(LearnerWindowHost&)> window;
    } cases[] = {
        {"optGLA", "GLA", "GLA", [](LearnerWindowHost& h) -> QWidget* { return h.GLAWindow(); }},
        {"optNoisyHarmonicGrammar", "NoisyHarmonicGrammar", "Noisy Harmonic Grammar",
         [](LearnerWindowHost& h) -> QWidget* { return h.NoisyHarmonicGrammarWindow(); }},
        {"optMaximumEntropy", "MyMaxEnt", "Maximum Entropy",
         [](LearnerWindowHost& h) -> QWidget* { return h.MyMaxEntWindow(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        LearnerFixture l;
        Form1& w = *l.F.Window;
        w.findChild<QRadioButton*>(c.option)->click();
        w.cmdRank->click();
        QWidget* window = c.window(w.Learners());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        // The three result files stay open for the learner, and the compute buttons are free.
        EXPECT_EQ(l.Owners(), (std::vector<std::string>{c.owner, c.owner, c.owner}));
        EXPECT_TRUE(w.cmdRank->isEnabled());
        EXPECT_EQ(l.F.State().AlgorithmName, c.algorithm);
    }
}

TEST(Form1Learners, AMaximumEntropyRunEndsTheRunInTheMainWindow) {
    LearnerFixture l;
    Form1& w = *l.F.Window;
    w.optMaximumEntropy->click();
    w.cmdRank->click();
    MyMaxEnt* maxEnt = w.Learners().MyMaxEntWindow();
    ASSERT_NE(maxEnt, nullptr);
    maxEnt->cmdRun->click();
    EXPECT_EQ(w.lblProgressWindow->text(), "I'm done.");
    EXPECT_TRUE(l.F.State().ResultsProduced);
    EXPECT_TRUE(l.F.State().Files().OpenNumbers().empty());
    EXPECT_FALSE(maxEnt->isVisible());
    EXPECT_NE(testing::ReadBytes(l.Data.Path() + "FilesForTwoForms/TwoFormsDraftOutput.txt")
                  .find("Maximum Entropy"),
              std::string::npos);
}

// A learner window that is handed the data and left without a run (by its Exit button, or after
// MaxEnt's sampling, which writes a file of its own) leaves the results of the run before it as
// they were, byte for byte.
TEST(Form1Learners, AWindowLeftWithoutARunKeepsTheEarlierResults) {
    struct Case {
        const char* option;
        std::function<void(LearnerWindowHost&)> leave;
    } cases[] = {
        {"optGLA", [](LearnerWindowHost& h) { h.GLAWindow()->cmdExit->click(); }},
        {"optNoisyHarmonicGrammar",
         [](LearnerWindowHost& h) { h.NoisyHarmonicGrammarWindow()->cmdExit->click(); }},
        {"optMaximumEntropy", [](LearnerWindowHost& h) { h.MyMaxEntWindow()->cmdExit->click(); }},
        {"optMaximumEntropy",
         [](LearnerWindowHost& h) {
             h.MyMaxEntWindow()->txtPrecision->setText("50");
             h.MyMaxEntWindow()->mnuExploreFactoricalTypology->trigger();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        LearnerFixture l;
        Form1& w = *l.F.Window;
        w.cmdRank->click();
        const auto earlier = testing::ResultFilesSnapshot(l.F.State().File);
        ASSERT_EQ(3u, earlier.size());
        ASSERT_NE(std::string::npos, earlier.at("ResultsForTwoForms.htm").find("</BODY>"));
        w.findChild<QRadioButton*>(c.option)->click();
        w.cmdRank->click();
        c.leave(w.Learners());
        EXPECT_TRUE(l.F.State().Files().OpenNumbers().empty());
        EXPECT_EQ(earlier, testing::ResultFilesSnapshot(l.F.State().File));
    }
}

}  // namespace
}  // namespace kestov
