// What "View Hasse diagram" may show after runs, file changes and replots: only a picture that dot
// drew, to its end and with success, from the current file's last ranking. Fake dot programs
// (small shell scripts named in DotLocation) play a slow dot, a failing dot and a dot that writes
// nothing; a run or a change of file that leaves no new picture leaves no old one to be shown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "arguments/Fred.h"
#include "arguments/HasseDrawing.h"
#include "arguments/HasseMenu.h"
#include "arguments/HasseSourceFile.h"
#include "mainwindow/FileMenu.h"
#include "mainwindow/RecentFiles.h"
#include "ranking/Rank.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// Whether `path` is there, or comes within `seconds`.
bool AppearsWithin(const std::string& path, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!FileExists(path)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

const std::string CannotPlot = "Sorry, I can't plot a Hasse diagram.";
const std::string NoSuitableRanking =
    "You haven't run a suitable ranking algorithm yet, so I can't show you a Hasse diagram.";
const std::string PictureOnDisk =
    "You haven't run a suitable ranking algorithm yet, so the Hasse diagram I'm about to show, if any, is "
    "one already on your disk drive.";

// Fake dot programs: each writes into the file named after -o, its fourth argument.
const std::string GoodDot = "printf 'GIF89a-new-picture' > \"$4\"\nexit 0\n";
const std::string SlowDot =
    "printf 'GIF89a-first-20-byte' > \"$4\"\nsleep 1\nprintf -- '-and-the-rest' >> \"$4\"\nexit 0\n";
const std::string SlowPicture = "GIF89a-first-20-byte-and-the-rest";
const std::string FailingDot = "exit 1\n";
const std::string PartThenFailingDot = "printf 'GIF89a-broken' > \"$4\"\nexit 1\n";
const std::string SilentDot = "exit 0\n";

// Tab-delimited input files: one ranking argument (NoCoda >> Max); none (no constraint prefers a
// loser); and a ranking that fails (the two forms want opposite rankings).
const std::string OneArgument = "\t\t\tNoCoda\tMax\r\n/pat/\tpa\t1\t\t1\r\n\tpat\t0\t1\t\r\n";
const std::string NoArgument = "\t\t\tNoCoda\tMax\r\n/ta/\tta\t1\t\t\r\n\tt\t0\t\t1\r\n";
const std::string FailingRanking =
    "\t\t\tNoCoda\tMax\r\n/pat/\tpa\t1\t\t1\r\n\tpat\t0\t1\t\r\n/pit/\tpit\t1\t1\t\r\n\tpi\t0\t\t1\r\n";

class HasseFreshPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseInput("Codas.txt", OneArgument);
        State().Options.chkArguerOn = true;
        State().Options.chkDetailedArguments = false;
        ClockFollowsRealTime();
    }
    KestovState& State() { return T.State; }

    // Writes `lines` as the input file `name` and makes it the current file.
    void UseInput(const std::string& name, const std::string& lines) {
        WriteBytes(T.Folder.Path() + name, lines);
        T.UseFile(name);
        CreateAFolderForOutputFiles(State().File, T.UI, State().SupportContact);
    }

    // A shell script in the test's folder, named in DotLocation.
    void FakeDot(const std::string& body) {
        const std::string path = T.Folder.Path() + "fake-dot-" + std::to_string(++dots_);
        WriteBytes(path, "#!/bin/sh\n" + body);
        chmod(path.c_str(), 0755);
        State().DotLocation = path;
    }

    // Every yield lets real time pass, and the test clock with it.
    void ClockFollowsRealTime() {
        T.UI.OnDoEvents = [this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            T.TheClock.Seconds += 0.005;
        };
    }

    // A good drawing of the current file, as a run leaves it.
    void DrawnEarlier() {
        FakeDot(GoodDot);
        WriteBytes(Source(), "digraph G {\r\n   1 [label=\"A\",fontsize = 14]\r\n}\r\n");
        RunATTDot(State());
        ASSERT_TRUE(State().HassePictureAvailable);
        ASSERT_TRUE(FileExists(Picture()));
    }

    // "View Hasse diagram": whether the viewer would open, and the texts of the boxes shown.
    bool View() {
        T.UI.AnswerAllWithDefault();
        const size_t before = T.UI.Boxes.size();
        const bool shown = ViewHasseDiagram(State());
        Shown.clear();
        for (size_t b = before; b < T.UI.Boxes.size(); ++b) Shown.push_back(T.UI.Boxes[b].Text);
        return shown;
    }
    // The first paragraph of each box `View` saw.
    std::vector<std::string> ShownFirstParagraphs() const {
        std::vector<std::string> firsts;
        for (const std::string& text : Shown) firsts.push_back(text.substr(0, text.find("\n\n")));
        return firsts;
    }

    void RankCurrentFile() {
        State().File.InputFileDigested = false;
        Rank(State());
    }

    std::string Source() { return HasseSourcePath(State()); }
    std::string Picture() { return HassePicturePath(State()); }
    std::string PostScript() { return HassePostScriptPath(State()); }
    double Now() const { return T.TheClock.Seconds; }

    TestState T;
    std::vector<std::string> Shown;
    int dots_ = 0;
};

// dot's exit decides: the picture counts only when dot ends with status 0 and leaves a non-empty
// picture; a failing dot is told at once, not when the time limit is up; a failing dot's part of a
// picture is not left behind.
TEST_F(HasseFreshPictureTest, ThePictureCountsOnlyWhenDotEndsWell) {
    struct Case {
        const char* Name;
        const std::string& Dot;
        bool Drawn;
        std::string Picture;  // what is left under the picture's name; "" for nothing
    };
    const Case cases[] = {
        {"slow dot", SlowDot, true, SlowPicture},
        {"dot failing at once", FailingDot, false, ""},
        {"dot failing after writing part", PartThenFailingDot, false, ""},
        {"dot writing nothing", SilentDot, false, ""},
    };
    WriteBytes(Source(), "digraph G {\r\n}\r\n");
    for (const Case& c : cases) {
        WriteBytes(Picture(), "GIF89a-old");
        State().HassePictureAvailable = true;
        State().HasseInputFileEdited = true;
        T.UI.Boxes.clear();
        FakeDot(c.Dot);
        if (!c.Drawn) T.UI.Answer(MsgBoxResult::OK);
        const double start = Now();
        RunATTDot(State());
        EXPECT_EQ(State().HassePictureAvailable, c.Drawn) << c.Name;
        EXPECT_EQ(State().HasseInputFileEdited, !c.Drawn) << c.Name;
        if (c.Drawn) {
            EXPECT_TRUE(T.UI.Boxes.empty()) << c.Name;
            EXPECT_EQ(ReadBytes(Picture()), c.Picture) << c.Name;  // the whole picture, not its first part
        } else {
            ASSERT_EQ(T.UI.Boxes.size(), 1u) << c.Name;
            EXPECT_EQ(T.UI.Boxes[0].Text, CannotPlot) << c.Name;
            EXPECT_LT(Now() - start, 5) << c.Name << ": told only when the time limit was up";
            EXPECT_FALSE(FileExists(Picture())) << c.Name;
        }
    }
}

// A dot still running at the time limit: the drawing says so and leaves it; a replot waits longer,
// and the picture counts when dot then ends well.
TEST_F(HasseFreshPictureTest, ReplotAwaitsASlowDotBeyondTheDrawingsLimit) {
    WriteBytes(Source(), "digraph G {\r\n}\r\n");
    FakeDot(SlowDot);
    // Until the drawing's message, every yield lets a whole second pass on the test clock.
    T.UI.OnDoEvents = [this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(T.UI.Boxes.empty() ? 1 : 5));
        T.TheClock.Seconds += T.UI.Boxes.empty() ? 1 : 0.005;
    };
    State().HasseInputFileEdited = true;
    T.UI.Answer(MsgBoxResult::OK);
    ReplotHasse(State());
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(T.UI.Boxes[0].Text, CannotPlot);
    EXPECT_TRUE(State().HassePictureAvailable);
    EXPECT_FALSE(State().HasseInputFileEdited);
    EXPECT_EQ(ReadBytes(Picture()), SlowPicture);
}

// A replot whose dot fails says so once, at once.
TEST_F(HasseFreshPictureTest, ReplotWhoseDotFailsSaysSoOnceAtOnce) {
    WriteBytes(Source(), "digraph G {\r\n}\r\n");
    FakeDot(PartThenFailingDot);
    State().HassePictureAvailable = true;
    T.UI.Answer(MsgBoxResult::OK);
    const double start = Now();
    ReplotHasse(State());
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(T.UI.Boxes[0].Text, CannotPlot);
    EXPECT_LT(Now() - start, 5);
    EXPECT_FALSE(State().HassePictureAvailable);
    EXPECT_FALSE(FileExists(Picture()));
}

// A replot without its source file says what is missing, and the old picture is no longer current.
TEST_F(HasseFreshPictureTest, ReplotWithoutTheSourceFileSaysSo) {
    DrawnEarlier();
    std::filesystem::remove(Source());
    T.UI.Answer(MsgBoxResult::OK);
    ReplotHasse(State());
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(T.UI.Boxes[0].Text, "I can't find the text file \n\n" + Source() +
                                      "\n\nthat underlies your Hasse diagram.  You may have to rank your "
                                      "constraints again in order to obtain this file.");
    EXPECT_EQ(T.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_FALSE(State().HassePictureAvailable);
    EXPECT_TRUE(View());
    EXPECT_EQ(ShownFirstParagraphs(), (std::vector<std::string>{PictureOnDisk}));
}

// A ranking of the same file that draws no picture leaves no picture of the earlier ranking: not
// when it finds no ranking argument, not when the ranking fails, not when ranking arguments are off.
TEST_F(HasseFreshPictureTest, ARunThatDrawsNoPictureLeavesNoOldOne) {
    struct Case {
        const char* Name;
        const std::string& Input;
        bool Arguments;
    };
    const Case cases[] = {
        {"no ranking argument", NoArgument, true},
        {"ranking fails", FailingRanking, true},
        {"ranking arguments off", OneArgument, false},
    };
    for (const Case& c : cases) {
        T.UI.Boxes.clear();
        UseInput("Codas.txt", OneArgument);
        State().Options.chkArguerOn = true;
        FakeDot(GoodDot);
        RankCurrentFile();
        ASSERT_TRUE(State().HassePictureAvailable) << c.Name;
        ASSERT_TRUE(FileExists(Picture())) << c.Name;
        // The PostScript drawing is not awaited by the program: on a slow machine it may still be
        // at work when the ranking ends.
        ASSERT_TRUE(AppearsWithin(PostScript(), 20.0)) << c.Name;
        const std::string graph = ReadBytes(Source());
        ASSERT_NE(graph.find("   1 -> 2 [fontsize = 11]"), std::string::npos) << c.Name;

        UseInput("Codas.txt", c.Input);
        State().Options.chkArguerOn = c.Arguments;
        RankCurrentFile();
        EXPECT_TRUE(T.UI.Boxes.empty()) << c.Name;
        EXPECT_FALSE(State().HassePictureAvailable) << c.Name;
        EXPECT_FALSE(FileExists(Picture())) << c.Name;
        EXPECT_FALSE(FileExists(PostScript())) << c.Name;
        // The source file is never left half-written: a run that found no ranking argument replaces
        // it with one holding only its first line; a run that did not state arguments leaves the
        // earlier graph whole.
        EXPECT_EQ(ReadBytes(Source()), c.Input == NoArgument ? "digraph G {\r\n" : graph) << c.Name;
        EXPECT_FALSE(View()) << c.Name;
        EXPECT_EQ(ShownFirstParagraphs(), (std::vector<std::string>{NoSuitableRanking})) << c.Name;
    }
}

// A ranking with no ranking argument after one with arguments: Replot then draws the new data's
// (empty) graph, never the earlier data's diagram.
TEST_F(HasseFreshPictureTest, ReplotAfterARunWithoutArgumentsDrawsNoEarlierGraph) {
    const std::string drawn = T.Folder.Path() + "drawn-source";
    FakeDot("cp \"$2\" '" + drawn + "'\n" + GoodDot);
    RankCurrentFile();
    ASSERT_NE(ReadBytes(Source()).find("   1 -> 2 [fontsize = 11]"), std::string::npos);
    UseInput("Codas.txt", NoArgument);
    RankCurrentFile();
    T.UI.AnswerAllWithDefault();
    ReplotHasse(State());
    EXPECT_EQ(ReadBytes(drawn), "digraph G {\r\n");
}

// File A ranks with a picture; then file B becomes current (and its ranking fails): "View Hasse
// diagram" says there is no suitable ranking, instead of showing A's picture or calling it a
// program error.
TEST_F(HasseFreshPictureTest, AChangeOfFileLeavesNoPictureCurrent) {
    FakeDot(GoodDot);
    RankCurrentFile();
    ASSERT_TRUE(State().HassePictureAvailable);
    State().HasseInputFileEdited = true;  // A's source file was being edited

    WriteBytes(T.Folder.Path() + "Other.txt", FailingRanking);
    State().RecentlyOpenedFile[1] = T.Folder.Path() + "Other.txt";
    OpenRecentFile(State(), 1);
    ASSERT_EQ(State().File.FileName, "Other");
    EXPECT_FALSE(State().HassePictureAvailable);
    EXPECT_FALSE(State().HasseInputFileEdited);
    EXPECT_FALSE(View());
    EXPECT_EQ(ShownFirstParagraphs(), (std::vector<std::string>{NoSuitableRanking}));

    RankCurrentFile();
    EXPECT_FALSE(View());
    EXPECT_EQ(ShownFirstParagraphs(), (std::vector<std::string>{NoSuitableRanking}));
}

// Reading the current file again makes its picture an old one: View warns before showing it.
TEST_F(HasseFreshPictureTest, ReloadMakesThePictureAnOldOne) {
    FakeDot(GoodDot);
    RankCurrentFile();
    ASSERT_TRUE(State().HassePictureAvailable);
    ReloadCurrentInputFile(State());
    EXPECT_FALSE(State().HassePictureAvailable);
    EXPECT_TRUE(View());
    EXPECT_EQ(ShownFirstParagraphs(), (std::vector<std::string>{PictureOnDisk}));
}

// The Hasse source file is written whole or not at all: while a run writes it, and after a run that
// gives up on it, the file on disk is the earlier whole one, and no partial file is left beside it.
TEST_F(HasseFreshPictureTest, TheSourceFileIsWrittenWholeOrNotAtAll) {
    const std::string earlier = "digraph G {\r\n   1 [label=\"A\",fontsize = 14]\r\n}\r\n";
    WriteBytes(Source(), earlier);
    FredUnit unit;
    PrintFRedHeader(State(), unit);
    ASSERT_TRUE(unit.HasseFileOpen);
    EXPECT_EQ(ReadBytes(Source()), earlier);
    DiscardHasseSourceFile(State(), unit);
    EXPECT_EQ(ReadBytes(Source()), earlier);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(State().File.OutputFolder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"CodasHasse.txt"}));
}

// True while the process numbered `pid` exists (a zombie not yet reaped counts).
bool ProcessExists(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

// A fake dot that notes its process number in `pids` and then takes `seconds` before it writes
// its late picture.
std::string DotThatNotesItselfAndTakes(const std::string& pids, int seconds, const std::string& late) {
    return "echo $$ >> '" + pids + "'\nsleep " + std::to_string(seconds) + "\nprintf '" + late +
           "' > \"$4\"\nexit 0\n";
}

std::vector<pid_t> NotedProcesses(const std::string& pids) {
    std::vector<pid_t> noted;
    std::istringstream lines(FileExists(pids) ? ReadBytes(pids) : "");
    for (long pid = 0; lines >> pid;) noted.push_back(static_cast<pid_t>(pid));
    return noted;
}

// A drawing given up at its time limit ends both dot processes (PostScript and GIF), so no dot is
// left running and none can write data A's late picture over the picture of data B drawn since.
TEST_F(HasseFreshPictureTest, ADrawingGivenUpEndsItsDotsAndNoLatePictureFollows) {
    const std::string pids = T.Folder.Path() + "dot-pids";
    WriteBytes(Source(), "digraph G {\r\n   1 [label=\"A\",fontsize = 14]\r\n}\r\n");
    FakeDot(DotThatNotesItselfAndTakes(pids, 2, "GIF89a-late-picture-of-A"));
    // The test clock stands still until both dots have started (five seconds at most), then
    // every yield is a second.
    int yields = 0;
    T.UI.OnDoEvents = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (NotedProcesses(pids).size() >= 2 || ++yields > 2500) T.TheClock.Seconds += 1;
    };
    T.UI.Answer(MsgBoxResult::OK);
    RunATTDot(State());
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(T.UI.Boxes[0].Text, CannotPlot);
    EXPECT_FALSE(State().HassePictureAvailable);
    const std::vector<pid_t> noted = NotedProcesses(pids);
    ASSERT_EQ(noted.size(), 2u);
    for (pid_t pid : noted) EXPECT_FALSE(ProcessExists(pid)) << pid;

    // Data B are drawn at once; A's dots would have written their picture a little later.
    ClockFollowsRealTime();
    WriteBytes(Source(), "digraph G {\r\n   1 [label=\"B\",fontsize = 14]\r\n}\r\n");
    FakeDot(GoodDot);
    RunATTDot(State());
    EXPECT_TRUE(State().HassePictureAvailable);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(ReadBytes(Picture()), "GIF89a-new-picture");
    for (pid_t pid : noted)
        if (ProcessExists(pid)) kill(pid, SIGKILL);  // only when the test failed
}

// A PostScript drawing still at work when the program ends is ended with it.
TEST_F(HasseFreshPictureTest, NoDotOutlivesTheProgram) {
    const std::string pids = T.Folder.Path() + "dot-pids";
    WriteBytes(Source(), "digraph G {\r\n}\r\n");
    FakeDot("if [ \"$1\" = -Tps ]; then echo $$ >> '" + pids + "'; exec sleep 5; fi\n" + GoodDot);
    RunATTDot(State());
    ASSERT_TRUE(State().HassePictureAvailable);
    for (int wait = 0; wait < 500 && NotedProcesses(pids).empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::vector<pid_t> noted = NotedProcesses(pids);
    ASSERT_EQ(noted.size(), 1u);
    EXPECT_TRUE(ProcessExists(noted[0]));
    EndDotDrawings();
    EXPECT_FALSE(ProcessExists(noted[0]));
    if (ProcessExists(noted[0])) kill(noted[0], SIGKILL);  // only when the test failed
}

}  // namespace
}  // namespace kestov::testing
