// A long factorial typology run in the main window: the window's events are handled while it
// searches and while it writes its results, View Results says a run is under way, and closing the
// window during the run asks whether to stop it; a stopped run leaves its files closed and marked.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <fstream>

#include "mainwindow/qt/Form1TestSupport.h"
#include "platform/FileChannels.h"

namespace kestov {
namespace {

using testing::Form1Fixture;

// A window started on an input file of `forms` inputs, each with two candidates and a pair of
// constraints of its own: every combination of outputs is a pattern (2 to the power `forms`).
struct LongTypologyFixture {
    explicit LongTypologyFixture(long forms)
        : Input(Data.Path() + "Many.txt"), F("\"" + Data.Path() + "Many.txt\"") {
        std::ofstream file(Input, std::ios::binary);
        std::string names = "\t\t", abbreviations = "\t\t";
        for (long k = 1; k <= 2 * forms; ++k) {
            names += "\tConstraint" + std::to_string(k);
            abbreviations += "\tC" + std::to_string(k);
        }
        file << names << "\r\n" << abbreviations << "\r\n";
        for (long f = 1; f <= forms; ++f)
            for (int candidate = 0; candidate < 2; ++candidate) {
                std::string row = candidate == 0 ? "i" + std::to_string(f) : "";
                row += "\t" + std::string(candidate == 0 ? "a" : "b") + std::to_string(f);
                row += candidate == 0 ? "\t1" : "\t";
                for (long k = 1; k <= 2 * forms; ++k) row += k == 2 * f - 1 + candidate ? "\t1" : "\t";
                file << row << "\r\n";
            }
        file.close();
        F.Window->Form_Load();
    }
    std::string Output(const std::string& name) const { return Data.Path() + "FilesForMany/" + name; }
    testing::TemporaryFolder Data;
    std::string Input;
    Form1Fixture F;
};

const std::string StoppedLine = "The factorial typology was stopped before it was done.";

TEST(Form1TypologyRun, TheWindowAnswersWhileALongRunSearchesAndWritesItsResults) {
    LongTypologyFixture r(14);  // 16,384 patterns
    Form1& w = *r.F.Window;
    KestovState& state = r.F.State();
    state.Options.mnuFTSumFile = true;
    // A timer due at every turn of the event loop: each time it fires, the window answered.
    int searching = 0, writing = 0;
    bool viewed = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!state.RunningFactorialTypology) return;
        const QString label = w.lblProgressWindow->text();
        if (label == "Doing form #14 out of 14") {
            ++searching;
            if (!viewed) {
                viewed = true;
                w.cmdViewResults->click();
            }
        } else if (label == "Writing the results ..." || label == "Computing t-order ...") {
            ++writing;
        }
    });
    timer.start();
    r.F.Script.Answers.push_back(MsgBoxResult::OK);
    w.cmdFacType_Click();
    timer.stop();
    RecordProperty("searching", searching);
    RecordProperty("writing", writing);
    EXPECT_EQ(w.lblProgressWindow->text(), "I'm done.");
    // All patterns are found under the last form's label; the results take longer, and the run
    // used to yield only once while writing them (at the t-order). How often the window answers
    // in each part of the run depends on the machine's speed; how much work a yield waits for at
    // most is held in the search's own tests.
    EXPECT_GE(searching, 1);
    EXPECT_GE(writing, 2);
    ASSERT_EQ(r.F.Script.Boxes.size(), 1u);
    EXPECT_EQ(r.F.Script.Boxes[0].Text,
              "A factorial typology is being computed.  You can view its results when it is done.");
    EXPECT_TRUE(state.Files().OpenNumbers().empty());
}

TEST(Form1TypologyRun, ClosingTheWindowDuringARunAsksWhetherToStopIt) {
    LongTypologyFixture r(14);
    Form1& w = *r.F.Window;
    KestovState& state = r.F.State();
    state.Options.mnuFTSumFile = true;
    bool closed = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!closed && state.RunningFactorialTypology) {
            closed = true;
            w.close();
        }
    });
    timer.start();
    const std::string question =
        "A factorial typology is being computed.  Do you want to stop it and exit Kestov?";

    // No: the run goes on to its end, and the window stays.
    r.F.Script.Answers.push_back(MsgBoxResult::No);
    w.cmdFacType_Click();
    ASSERT_TRUE(closed);
    ASSERT_EQ(r.F.Script.Boxes.size(), 1u);
    EXPECT_EQ(r.F.Script.Boxes[0].Text, question);
    EXPECT_EQ(w.lblProgressWindow->text(), "I'm done.");
    EXPECT_EQ(testing::ReadBytes(r.Output("ManyDraftOutput.txt")).find(StoppedLine), std::string::npos);

    // Yes: the run stops, closes its files with the line that says so, and the program ends.
    closed = false;
    r.F.Script.Answers.push_back(MsgBoxResult::Yes);
    EXPECT_THROW(w.cmdFacType_Click(), ProgramEnded);
    timer.stop();
    ASSERT_EQ(r.F.Script.Boxes.size(), 2u);
    EXPECT_EQ(r.F.Script.Boxes[1].Text, question);
    EXPECT_TRUE(state.Files().OpenNumbers().empty());
    const std::string draft = testing::ReadBytes(r.Output("ManyDraftOutput.txt"));
    EXPECT_NE(draft.find(StoppedLine), std::string::npos);
    const std::string html = testing::ReadBytes(r.Output("ResultsForMany.htm"));
    EXPECT_NE(html.find(StoppedLine), std::string::npos);
    ASSERT_GE(html.size(), 9u);
    EXPECT_EQ(html.substr(html.size() - 9), "</BODY>\r\n");
}

}  // namespace
}  // namespace kestov
