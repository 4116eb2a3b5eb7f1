// Opening files and web addresses with their associated programs: xdg-open started with the path as
// its one argument, its exit codes mapped, the bounded wait that yields; and the real launcher.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "data/UseWindowsPrograms.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/RunTimeError.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// A launcher whose program ends after a number of polls with a given exit code, or never.
class FakeLauncher : public Launcher {
  public:
    int PollsBeforeEnd = 0;  // -1: the program keeps running
    // Handed out by Poll once the wait is over; left at its default, it stands for a normal exit
    // that counts as opened.
    ProcessEnd End;
    int StartErrno = 0;  // non-zero: the start fails so
    bool ThrowOnStart = false;

    std::string Program;
    std::vector<std::string> Arguments;
    int Polls = 0;
    std::vector<ProcessHandle> Released;

    StartResult Start(const std::string& program, const std::vector<std::string>& arguments) override {
        // Thrown before anything is recorded, so after such a start Program and Arguments keep
        // their old values.
        if (ThrowOnStart) throw RunTimeError(ErrorNumber::OutOfMemory, "Out of memory");
        Program = program;
        Arguments = arguments;
        StartResult result;
        if (StartErrno != 0) {
            result.Errno = StartErrno;
        } else {
            // An arbitrary handle that Poll checks for, which shows that the wait passes on the
            // handle it got from Start.
            result.Handle = 4242;
        }
        return result;
    }
    std::optional<ProcessEnd> Poll(ProcessHandle handle) override {
        EXPECT_EQ(handle, 4242);
        ++Polls;
        // Turns a wait without an end into a failure, so a broken time limit can't hang the test
        // run.
        if (Polls > 100000) throw std::runtime_error("the wait never ends");
        // The first PollsBeforeEnd queries find the program running and the next one gets End:
        // with 3, that is the fourth query.
        if (PollsBeforeEnd >= 0 && Polls > PollsBeforeEnd) return End;
        return std::nullopt;
    }
    void Release(ProcessHandle handle) override { Released.push_back(handle); }
};

// The fake must be declared before scoped, which is built from it and must be destroyed first.
struct OpenWithFixture {
    OpenWithFixture() : scoped(fake) {}
    TestState T;
    FakeLauncher fake;
    ScopedProgramLauncher scoped;
};

TEST(OpenWith, PathReachesXdgOpenAsOneArgumentUninterpreted) {
    OpenWithFixture f;
    // Holds spaces, both kinds of quotes and several characters that a shell would act on; passed
    // as one argument, all of them must arrive unchanged.
    const std::string path = "/home/ann/My Data/it's \"odd\"; rm -rf $HOME `x` & |.txt";
    EXPECT_EQ(OpenWithWindowsProgram(f.T.State, path), 55946);
    EXPECT_EQ(f.fake.Program, "xdg-open");
    EXPECT_EQ(f.fake.Arguments, std::vector<std::string>{path});
}

// A relative path that begins with "-" would reach the program as an option: every path is made
// absolute first; absolute paths and web addresses are handed over as they stand.
TEST(OpenWith, RelativePathsReachTheProgramsAbsoluteSoThatNoneIsTakenForAnOption) {
    OpenWithFixture f;
    ScopedWorkingDirectory here(f.T.Folder.Path());
    // Read after the change of folder, so the expected paths start from the folder the process is
    // really in.
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::string Given, Handed;
    };
    const Case cases[] = {
        {"-Tsvg/FilesForT/THasse.txt", cwd + "/-Tsvg/FilesForT/THasse.txt"},
        {"--help", cwd + "/--help"},
        {"data/a b.txt", cwd + "/data/a b.txt"},
        {"/home/ann/-x.txt", "/home/ann/-x.txt"},
        {"https://example.org/-x", "https://example.org/-x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbsolutePathForProgram(c.Given), c.Handed);
        f.fake.PollsBeforeEnd = 0;
        f.fake.Polls = 0;
        OpenWithWindowsProgram(f.T.State, c.Given);
        EXPECT_EQ(f.fake.Arguments, std::vector<std::string>{c.Handed}) << "opener";
        // StartProgram must make paths absolute in the same way as the opener does, so both are
        // tried with the same cases.
        EXPECT_TRUE(StartProgram("/usr/bin/libreoffice", {c.Given}));
        EXPECT_EQ(f.fake.Program, "/usr/bin/libreoffice");
        EXPECT_EQ(f.fake.Arguments, std::vector<std::string>{c.Handed}) << "started program";
    }
}

TEST(OpenWith, ExitCodesOfTheOpenerAreMappedForTheCallers) {
    struct Case {
        int exitCode;
        int signal;
        long expected;
    };
    // Callers see three kinds of result: 55946 for success, a small code for a known failure, and
    // 128 plus the signal number for a killed opener, here 128 + 9 = 137. Exit codes 3 and 4 both
    // become 31.
    const Case cases[] = {
        {0, 0, 55946},  // opened
        {2, 0, 2},      // file not found
        {3, 0, 31},     // no tool to open it with
        {4, 0, 31},     // the opening failed
        {1, 0, 1},      // another failure
        {0, 9, 137},    // killed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitCode);
        OpenWithFixture f;
        f.fake.PollsBeforeEnd = 3;
        f.fake.End = ProcessEnd{c.exitCode, c.signal};
        EXPECT_EQ(OpenWithWindowsProgram(f.T.State, "/data/a.txt"), c.expected);
        // With PollsBeforeEnd at 3 the fourth query finds the end, and each query has one yield
        // before it, hence 4.
        EXPECT_EQ(f.T.UI.DoEventsCalls, 4);  // one yield before each query
        // A program seen to end needs no release; the handle is given up when the wait runs out,
        // as tested further down.
        EXPECT_TRUE(f.fake.Released.empty());
    }
}

TEST(OpenWith, MissingOpenerMeansNoProgramAndNoWait) {
    OpenWithFixture f;
    f.fake.StartErrno = ENOENT;
    // The same 31 as for an opener that knows no fitting program, so callers handle both cases
    // alike.
    EXPECT_EQ(OpenWithWindowsProgram(f.T.State, "/data/a.txt"), 31);
    EXPECT_EQ(f.T.UI.DoEventsCalls, 0);
    EXPECT_EQ(f.fake.Polls, 0);
}

TEST(OpenWith, OpenerStillRunningAfterTwentySecondsIsLeftRunningAndCountsAsOpened) {
    OpenWithFixture f;
    f.fake.PollsBeforeEnd = -1;
    f.T.TheClock.Seconds = 50000.4;  // the start time rounds to 50000
    // The clock moves in the yield alone, half a second each time, so the test takes no real time
    // and the count is exact.
    f.T.UI.OnDoEvents = [&] { f.T.TheClock.Seconds += 0.5; };
    EXPECT_EQ(OpenWithWindowsProgram(f.T.State, "/data/a.txt"), 55946);
    // Looks at 50000.4, 50000.9, ...: the 41st look, at 50020.4, is past 20 seconds from 50000,
    // so 40 yields and queries came before it.
    EXPECT_EQ(f.T.UI.DoEventsCalls, 40);
    EXPECT_EQ(f.fake.Polls, 40);
    EXPECT_EQ(f.fake.Released, std::vector<ProcessHandle>{4242});
}

TEST(OpenWith, WaitAcrossMidnightStillEnds) {
    OpenWithFixture f;
    f.fake.PollsBeforeEnd = -1;
    f.T.TheClock.Seconds = 86390;
    f.T.UI.OnDoEvents = [&] {
        f.T.TheClock.Seconds += 1;
        // The clock counts seconds since midnight and starts again at 0, so a plain difference
        // from the start time would turn negative and the limit would not be reached.
        if (f.T.TheClock.Seconds >= 86400) f.T.TheClock.Seconds -= 86400;
    };
    EXPECT_EQ(OpenWithWindowsProgram(f.T.State, "/data/a.txt"), 55946);
    // From 86390 in steps of one second, 20 seconds is still within the limit and 21 is past it,
    // so 21 yields come before the last look.
    EXPECT_EQ(f.T.UI.DoEventsCalls, 21);
}

TEST(OpenWith, WebPageFailureShowsItsMessageOnlyForARunTimeError) {
    {
        OpenWithFixture f;
        f.fake.ThrowOnStart = true;
        f.T.UI.Answer(MsgBoxResult::OK);
        OpenWebPage(f.T.State, "https://graphviz.org/download/");
        ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
        EXPECT_EQ(f.T.UI.Boxes[0].Text, "Sorry, attempt to download from the Web failed.");
        EXPECT_EQ(f.T.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
        EXPECT_EQ(f.T.UI.Boxes[0].Title, "");
    }
    {
        OpenWithFixture f;
        // Exit code 4 comes back as a return value, not as a thrown error, so no message appears.
        f.fake.End = ProcessEnd{4, 0};
        OpenWebPage(f.T.State, "https://graphviz.org/download/");
        EXPECT_TRUE(f.T.UI.Boxes.empty());
        EXPECT_EQ(f.fake.Arguments, std::vector<std::string>{"https://graphviz.org/download/"});
    }
}

TEST(OpenWithLauncher, RealLauncherPassesEachArgumentWhole) {
    PosixLauncher launcher;
    SystemClock clock;
    const std::string tricky = "a b;$(touch /tmp/kestov-never) \"q\" 'r' `s` | t & *";
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    // The program "test" compares its first and third arguments and exits with 0 if they are
    // equal, 1 if not. Had the text been split or interpreted, it would see other arguments and
    // the first case would fail; the second shows that a non-zero code gets through.
    const Case cases[] = {
        {{tricky, "=", tricky}, 0},
        {{tricky, "=", "a"}, 1},
    };
    for (const Case& c : cases) {
        StartResult start = launcher.Start("test", c.arguments);
        ASSERT_TRUE(start.Started()) << start.Errno;
        std::optional<ProcessEnd> end = WaitForProgram(launcher, start.Handle, clock, 20, nullptr);
        // Must hold before end is used below: an empty result means the program was still running
        // after 20 seconds.
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->Signal, 0);
        EXPECT_EQ(end->ExitCode, c.exitCode);
    }
}

TEST(OpenWithLauncher, RealLauncherReportsAMissingProgram) {
    PosixLauncher launcher;
    StartResult start = launcher.Start("kestov-no-such-program-anywhere", {"x"});
    EXPECT_FALSE(start.Started());
    EXPECT_EQ(start.Errno, ENOENT);
    // StartProgram reduces the failed start to false, so its callers learn that nothing runs but
    // not why.
    EXPECT_FALSE(StartProgram("/nonexistent/folder/program", {"file.txt"}));
}

TEST(OpenWithLauncher, RealOpenerReportsAMissingFile) {
    // Depends on the machine: without the real opener the start itself would fail and give 31
    // instead of 2.
    if (!FileExists("/usr/bin/xdg-open")) GTEST_SKIP() << "xdg-open is not installed";
    TestState t;
    EXPECT_EQ(OpenWithWindowsProgram(t.State, t.Folder.Path() + "no such file.txt"), 2);
}

}  // namespace
}  // namespace kestov::testing
