// "Compute ranking" with a learner selected hands the data set and the open result files to that
// learner's window, which then owns them until its run ends.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "learners/gradual/qt/GLA.h"
#include "learners/gradual/qt/NoisyHarmonicGrammar.h"
#include "learners/maxent/qt/MyMaxEnt.h"
#include "mainwindow/qt/Form1TestSupport.h"
#include "mainwindow/qt/LearnerWindowHost.h"
#include "platform/FileChannels.h"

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
        {"optMaximumEntropy", "MyMaxEnt", "Maximum Entropy", [](LearnerWindowHost& h) -> QWidget* { return h.MyMaxEntWindow(); }},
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
    EXPECT_NE(testing::ReadBytes(l.Data.Path() + "FilesForTwoForms/TwoFormsDraftOutput.txt").find("Maximum Entropy"),
              std::string::npos);
}

}  // namespace
}  // namespace kestov
