// Editing the current input file in an outside program, the spreadsheet fallback, and Reload.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/KestovState.h"
#include "mainwindow/FileMenu.h"
#include "platform/FileChannels.h"
#include "platform/Launcher.h"
#include "support/TestState.h"

namespace kestov {
namespace {

// Records program starts; xdg-open ends with `OpenerExit`.
class EditLauncher : public Launcher {
  public:
    // The handle is the count of starts so far: the first program gets 1, the second 2, which
    // keeps them apart.
    StartResult Start(const std::string& program, const std::vector<std::string>& arguments) override {
        Programs.push_back(program);
        Arguments.push_back(arguments);
        return {static_cast<ProcessHandle>(Programs.size()), 0};
    }
    // OpenerExit applies to whichever program is polled, not to xdg-open alone, and the end is
    // reported at the first query.
    std::optional<ProcessEnd> Poll(ProcessHandle) override { return ProcessEnd{OpenerExit, 0}; }
    void Release(ProcessHandle) override {}
    std::vector<std::string> Programs;
    std::vector<std::vector<std::string>> Arguments;
    int OpenerExit = 0;
};

// Bundles the state and the recording launcher. The order of the members matters: Installed is
// built from Launch, so Launch must be declared before it, and is then also destroyed after it.
struct EditFixture {
    EditFixture() : Installed(Launch) {}
    // Looks for the exact entry in the window's event log, so it tells whether the menu item was
    // shown at some point, not whether it is visible now.
    bool ReloadShown() const {
        return std::find(T.UI.Events.begin(), T.UI.Events.end(), "SetMenuVisible mnuReload true") !=
               T.UI.Events.end();
    }
    testing::TestState T;
    EditLauncher Launch;
    ScopedProgramLauncher Installed;
};

TEST(EditCurrentInputFile, OpensTheFileAndShowsReload) {
    EditFixture f;
    f.T.UseFile("My Data.txt");
    // The file must exist, or the command stops with the message tested below; its content plays
    // no part.
    testing::WriteBytes(f.T.State.File.FullPath(), "x");
    EditCurrentInputFile(f.T.State);
    // Fails the test at once if the start did not happen, because the next line indexes the first
    // argument list.
    ASSERT_EQ(f.Launch.Programs, std::vector<std::string>{"xdg-open"});
    EXPECT_EQ(f.Launch.Arguments[0], std::vector<std::string>{f.T.State.File.FullPath()});
    EXPECT_TRUE(f.ReloadShown());
    EXPECT_NE(
        std::find(f.T.UI.Events.begin(), f.T.UI.Events.end(), "SetCaption mnuReload Reload My Data.txt"),
        f.T.UI.Events.end());
}

TEST(EditCurrentInputFile, AMissingFileIsReportedAndReloadStaysAsItWas) {
    EditFixture f;
    f.T.UseFile("Gone.txt");
    // The answer is queued before the call, since the box is shown and answered inside it.
    f.T.UI.Answer(MsgBoxResult::OK);
    EditCurrentInputFile(f.T.State);
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    EXPECT_EQ(f.T.UI.Boxes[0].Text,
              "Sorry, I can't find the file you're trying to edit, which is:\n\n" +
                  f.T.State.File.FullPath() +
                  "\n\nYou can try to locate this file yourself by clicking on the Work With "
                  "Different File button.");
    EXPECT_FALSE(f.ReloadShown());
    // The check for the file comes before the launch, so no program may have been started.
    EXPECT_TRUE(f.Launch.Programs.empty());
}

TEST(EditCurrentInputFile, ALegacyFileEndsTheProgram) {
    EditFixture f;
    f.T.UseFile("Old.in");
    testing::WriteBytes(f.T.State.File.FullPath(), "x");
    f.T.UI.Answer(MsgBoxResult::OK);
    // The end of the program arrives here as an exception, which lets the test go on and look at
    // the box shown before it.
    EXPECT_THROW(EditCurrentInputFile(f.T.State), ProgramEnded);
    EXPECT_EQ(
        f.T.UI.Boxes[0].Text.rfind("Sorry, but I'm unable to call up a Windows editor for this file.", 0),
        0u);
    // The spreadsheet fallback does not refuse it.
    EditFixture g;
    g.T.UseFile("Old.in");
    EditTheInputFileWithSpreadsheet(g.T.State);
    EXPECT_TRUE(g.ReloadShown());
}

TEST(EditCurrentInputFile, WithoutAnAssociatedProgramTheSpreadsheetProgramTakesIt) {
    EditFixture f;
    f.T.UseFile("Data.txt");
    testing::WriteBytes(f.T.State.File.FullPath(), "x");
    f.T.State.SpreadsheetProgramLocation = f.T.Folder.Path() + "calc";
    // An empty file is enough to stand for the spreadsheet program: EditLauncher records the start
    // and runs nothing.
    testing::WriteBytes(f.T.State.SpreadsheetProgramLocation, "");
    f.Launch.OpenerExit = 3;  // xdg-open: no program for this kind of file
    EditCurrentInputFile(f.T.State);
    // Two starts are expected: xdg-open first, then the spreadsheet program after the opener has
    // reported exit code 3.
    ASSERT_EQ(f.Launch.Programs.size(), 2u);
    EXPECT_EQ(f.Launch.Programs[1], f.T.State.SpreadsheetProgramLocation);
    EXPECT_EQ(f.Launch.Arguments[1], std::vector<std::string>{f.T.State.File.FullPath()});
    // The fallback counts as a successful edit, so Reload is offered just as when the opener takes
    // the file.
    EXPECT_TRUE(f.ReloadShown());
}

TEST(EditCurrentInputFile, AnotherFailureOfTheOpenerSaysWhereTheFileIs) {
    EditFixture f;
    f.T.UseFile("Data.txt");
    testing::WriteBytes(f.T.State.File.FullPath(), "x");
    // Exit code 2 is the opener's report of a file not found. It must not lead to the spreadsheet
    // program, though the file exists here, and the user gets a message instead.
    f.Launch.OpenerExit = 2;
    f.T.UI.Answer(MsgBoxResult::OK);
    EditCurrentInputFile(f.T.State);
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    EXPECT_EQ(f.T.UI.Boxes[0].Text.rfind(
                  "Sorry, I can't find your input file, which is supposed to be located at\n\n", 0),
              0u);
    EXPECT_FALSE(f.ReloadShown());
}

TEST(ReloadCurrentInputFile, ReadsAgainAndClearsResultsProduced) {
    testing::TestState t;
    t.UseFile("TwoForms.txt");
    testing::WriteBytes(t.State.File.FullPath(),
                        testing::ReadBytes(std::string(KESTOV_FIXTURES) + "/mainwindow/TwoForms.txt"));
    // Set by hand to stand for an earlier run, so that the reload has something to clear.
    t.State.ResultsProduced = true;
    // Opened without an owner name, as a file left over from a run that has ended; the reload must
    // close it.
    t.Files.OpenForOutput(1, t.Folder.Path() + "left open.txt");
    ReloadCurrentInputFile(t.State);
    EXPECT_FALSE(t.State.ResultsProduced);
    EXPECT_TRUE(t.Files.OpenNumbers().empty());
    // Both counts come from the copied TwoForms.txt and show that the data was really read, not
    // just that the flags were reset.
    EXPECT_EQ(t.State.Data.NumberOfForms, 2);
    EXPECT_EQ(t.State.Data.NumberOfConstraints, 2);
}

// The result files a learner window holds for its run, and every file of a ranking or typology
// run still under way, outlast a Reload; files of ended runs are closed.
TEST(ReloadCurrentInputFile, SparesTheFilesOfRunsStillUnderWay) {
    struct Case {
        bool runInProgress;
        // The channel numbers expected to be open after the reload. Number 1 is the one that
        // depends on runInProgress; 2 to 4 stay open in both cases.
        std::vector<int> open;
    } cases[] = {{false, {2, 3, 4}}, {true, {1, 2, 3, 4}}};
    for (const Case& c : cases) {
        testing::TestState t;
        t.UseFile("TwoForms.txt");
        testing::WriteBytes(t.State.File.FullPath(),
                            testing::ReadBytes(std::string(KESTOV_FIXTURES) + "/mainwindow/TwoForms.txt"));
        t.Files.OpenForOutput(1, t.Folder.Path() + "left open.txt");
        // The third argument names the owner of the channel. The three owners used here are what
        // spares these files even when runInProgress is false.
        t.Files.OpenForOutput(2, t.Folder.Path() + "gla.txt", "GLA");
        t.Files.OpenForOutput(3, t.Folder.Path() + "nhg.txt", "NoisyHarmonicGrammar");
        t.Files.OpenForOutput(4, t.Folder.Path() + "maxent.txt", "MyMaxEnt");
        t.State.RunInProgress = c.runInProgress;
        // The reload has to read its input while the spared channels stay taken, so it can't
        // simply close everything first.
        ReloadCurrentInputFile(t.State);
        EXPECT_EQ(c.open, t.Files.OpenNumbers()) << c.runInProgress;
        EXPECT_EQ(t.State.Data.NumberOfForms, 2);
        // The spared files can still be written.
        t.Files.PrintLine(2, "more of the run");
    }
}

}  // namespace
}  // namespace kestov
