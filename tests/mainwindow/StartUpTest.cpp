// Start-up's GUI-free steps: fitting the window, the per-user working folder, the sample file and
// the start-up file's precedence, the temporary files, the HTML table tag and the captions.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/KestovState.h"
#include "mainwindow/StartUp.h"
#include "platform/FileChannels.h"
#include "support/SettingsFilesTestSupport.h"
#include "support/TestState.h"

namespace kestov {
namespace {

using testing::ScopedEnvironment;
using testing::TestState;
using testing::WriteBytes;

TEST(FitWindowToScreen, CutsToTheScreenLessFourHundredAndCentres) {
    struct Case {
        double w, h, screenW, screenH;
        WindowRect expected;
    } cases[] = {
        // Room enough: the size stays, the window is centred.
        {10785, 8055, 19200, 14400, {(19200 - 10785) / 2.0, (14400 - 8055) / 2.0, 10785, 8055}},
        // Exactly 400 to spare: still untouched.
        {10785, 8055, 11185, 8455, {200, 200, 10785, 8055}},
        // Too narrow and too low: 400 less than the screen, 200 free on either side.
        {10785, 8055, 9600, 7200, {200, 200, 9200, 6800}},
        // Only too narrow.
        {10785, 8055, 10000, 14400, {200, (14400 - 8055) / 2.0, 9600, 8055}},
    };
    for (const Case& c : cases) {
        const WindowRect r = FitWindowToScreen(c.w, c.h, c.screenW, c.screenH);
        EXPECT_DOUBLE_EQ(r.Width, c.expected.Width) << c.screenW;
        EXPECT_DOUBLE_EQ(r.Height, c.expected.Height) << c.screenW;
        EXPECT_DOUBLE_EQ(r.Left, c.expected.Left) << c.screenW;
        EXPECT_DOUBLE_EQ(r.Top, c.expected.Top) << c.screenW;
    }
}

// A test state with its own per-user data folder and program folder (set through the environment).
struct StartUpFixture {
    StartUpFixture()
        : Home(T.Folder.Path() + "home"),
          Program(T.Folder.Path() + "program/"),
          HomeVariable("XDG_DATA_HOME", Home),
          ProgramVariable("KESTOV_RESOURCES", Program) {
        std::filesystem::create_directories(Program);
        WriteBytes(Program + SampleTextFileName, "sample\r\n");
    }
    std::string WorkingFolder() const { return Home + "/kestov"; }

    TestState T;
    std::string Home, Program;
    ScopedEnvironment HomeVariable, ProgramVariable;
};

TEST(FindSafePlace, ThePerUserFolderWithoutItsSeparator) {
    StartUpFixture f;
    EXPECT_FALSE(FindSafePlace(f.T.State));  // a first run: no user choices file yet
    EXPECT_EQ(f.T.State.SafePlace, f.WorkingFolder());
    EXPECT_TRUE(FolderExists(f.WorkingFolder()));
    WriteBytes(f.WorkingFolder() + "/" + UserChoicesFileName, "");
    EXPECT_TRUE(FindSafePlace(f.T.State));
}

TEST(FindSafePlace, AFolderInTheChoicesFilesPlaceIsNoChoicesFile) {
    StartUpFixture f;
    std::filesystem::create_directories(f.WorkingFolder() + "/" + UserChoicesFileName);
    EXPECT_FALSE(FindSafePlace(f.T.State));
}

TEST(FindSafePlace, AWorkingFolderThatCannotBeMadeGivesTheProgramFolder) {
    TestState t;
    WriteBytes(t.Folder.Path() + "blocked", "a file where the data folder should be");
    ScopedEnvironment home("XDG_DATA_HOME", t.Folder.Path() + "blocked");
    ScopedEnvironment program("KESTOV_RESOURCES", t.Folder.Path() + "program/");
    EXPECT_FALSE(FindSafePlace(t.State));
    EXPECT_EQ(t.State.SafePlace, t.Folder.Path() + "program");
}

TEST(GiveUserAFileToRun, InstallsTheSampleAndMakesItCurrent) {
    StartUpFixture f;
    FindSafePlace(f.T.State);
    f.T.State.File.InputFileDigested = true;
    GiveUserAFileToRun(f.T.State, true);
    const CurrentFile& file = f.T.State.File;
    EXPECT_EQ(testing::ReadBytes(f.WorkingFolder() + "/" + SampleTextFileName), "sample\r\n");
    EXPECT_EQ(file.FullPath(), f.WorkingFolder() + "/TinyIllustrativeFile.txt");
    EXPECT_EQ(file.OutputFolder, f.WorkingFolder() + "/FilesForTinyIllustrativeFile/");
    EXPECT_FALSE(file.InputFileDigested);
    // No spreadsheet sample ships: none is installed, and the text sample still is.
    EXPECT_FALSE(FileExists(f.WorkingFolder() + "/" + SampleSpreadsheetFileName));
}

TEST(GiveUserAFileToRun, ReplacesAnEarlierCopyAndCopiesTheSpreadsheetSampleWhenShipped) {
    StartUpFixture f;
    FindSafePlace(f.T.State);
    WriteBytes(f.Program + SampleSpreadsheetFileName, "xls");
    WriteBytes(f.WorkingFolder() + "/" + SampleTextFileName, "old");
    GiveUserAFileToRun(f.T.State, false);
    EXPECT_EQ(testing::ReadBytes(f.WorkingFolder() + "/" + SampleTextFileName), "sample\r\n");
    EXPECT_EQ(testing::ReadBytes(f.WorkingFolder() + "/" + SampleSpreadsheetFileName), "xls");
    EXPECT_EQ(f.T.State.File.FullPath(), "");  // installed, not made current
}

TEST(GiveUserAFileToRun, AMissingSampleLeavesTheCurrentFile) {
    StartUpFixture f;
    FindSafePlace(f.T.State);
    std::filesystem::remove(f.Program + SampleTextFileName);
    f.T.UseFile("mine.txt");
    GiveUserAFileToRun(f.T.State, true);
    EXPECT_EQ(f.T.State.File.FullPath(), f.T.Folder.Path() + "mine.txt");
    EXPECT_TRUE(f.T.UI.Boxes.empty());
}

// Which file is current at the end of start-up.
TEST(TakeStartUpFile, PrecedenceOfCommandLineSettingsAndSample) {
    struct Case {
        const char* commandLine;
        bool firstRun;
        const char* expectedName;  // "sample", "settings" or the command line's file
    } cases[] = {
        {"", false, "settings"},
        {"/data/French.txt", false, "/data/French.txt"},
        {"\"/data/My French.txt\"", false, "/data/My French.txt"},
        {"", true, "sample"},
        // A file named on the command line stays the user's choice on a first run too.
        {"/data/French.txt", true, "/data/French.txt"},
        // A bare name cannot be taken: the sample is the file to work on.
        {"French.txt", true, "sample"},
    };
    for (const Case& c : cases) {
        StartUpFixture f;
        const bool found = FindSafePlace(f.T.State);
        ASSERT_FALSE(found);
        f.T.State.File = CurrentFile{"/settings/", "Last", ".txt", "/settings/FilesForLast/", false};
        f.T.State.CommandLine = c.commandLine;
        TakeStartUpFile(f.T.State, c.firstRun);
        std::string expected = c.expectedName;
        if (expected == "sample") expected = f.WorkingFolder() + "/TinyIllustrativeFile.txt";
        if (expected == "settings") expected = "/settings/Last.txt";
        EXPECT_EQ(f.T.State.File.FullPath(), expected) << c.commandLine << " " << c.firstRun;
        // A first run installs the sample whatever becomes current.
        EXPECT_EQ(FileExists(f.WorkingFolder() + "/" + SampleTextFileName), c.firstRun) << c.commandLine;
    }
}

TEST(DeleteTmpFiles, RemovesTheTemporaryFilesAndKeepsTheResults) {
    TestState t;
    t.UseFile("x.txt");
    CreateAFolderForOutputFiles(t.State.File, t.UI, "help");
    const std::string out = t.State.File.OutputFolder;
    for (const char* name :
         {"xDraftOutput.txt", "xHasse.txt", "x.sav", "xQualityOutput.txt", "ResultsForx.htm"})
        WriteBytes(out + name, "text");
    DeleteTmpFiles(t.State.File);
    EXPECT_FALSE(FileExists(out + "xDraftOutput.txt"));
    EXPECT_FALSE(FileExists(out + "xHasse.txt"));
    EXPECT_FALSE(FileExists(out + "x.sav"));
    EXPECT_TRUE(FileExists(out + "xQualityOutput.txt"));
    EXPECT_TRUE(FileExists(out + "ResultsForx.htm"));
    DeleteTmpFiles(t.State.File);  // nothing left to delete: no complaint
    EXPECT_TRUE(t.UI.Boxes.empty());
}

TEST(DeleteTmpFiles, WithoutACurrentFileTouchesNothing) {
    TestState t;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(t.Folder.Path());
    std::filesystem::create_directories("FilesFor");
    WriteBytes("FilesFor/DraftOutput.txt", "keep");
    DeleteTmpFiles(CurrentFile{});
    EXPECT_TRUE(FileExists("FilesFor/DraftOutput.txt"));
    std::filesystem::current_path(before);
}

TEST(BuildHTMLTableTag, HasItsExactCharacters) {
    EXPECT_EQ(BuildHTMLTableTag(), "<TABLE BORDER CELLSPACING=\"1\"CELLPADDING = \"; 1; \" > ");
}

TEST(ResetStartUpFlags, ClearsTheRunFlagsAndBuildsTheTag) {
    TestState t;
    t.State.Data.FactorialTypologyAlreadyRunOnThisFile = true;
    t.State.RunningFactorialTypology = true;
    t.State.TestWugOnly = true;
    t.State.Data.MoreThanOneWinner = true;
    ResetStartUpFlags(t.State);
    EXPECT_FALSE(t.State.Data.FactorialTypologyAlreadyRunOnThisFile);
    EXPECT_FALSE(t.State.RunningFactorialTypology);
    EXPECT_FALSE(t.State.TestWugOnly);
    EXPECT_TRUE(t.State.Data.MoreThanOneWinner);  // left alone
    EXPECT_EQ(t.State.HTMLTableTag, BuildHTMLTableTag());
}

TEST(Captions, NameTheCurrentFile) {
    const CurrentFile file{"/home/u/", "French", ".txt", "/home/u/FilesForFrench/", false};
    EXPECT_EQ(RankButtonCaption(file), "Rank French.txt");
    EXPECT_EQ(FactorialTypologyButtonCaption(file), "Factorial typology for French.txt");
    EXPECT_EQ(MainWindowCaption(file), "Kestov 2.5 - /home/u/French.txt");
    EXPECT_EQ(EditCurrentFileCaption(file), "Edit the input file French.txt");
    EXPECT_EQ(ReloadCaption(file), "Reload French.txt");
    const CurrentFile none;
    EXPECT_EQ(RankButtonCaption(none), "Rank ");
    EXPECT_EQ(FactorialTypologyButtonCaption(none), "Factorial typology for ");
    EXPECT_EQ(EditCurrentFileCaption(none), "Edit the input file ");
    EXPECT_EQ(MainWindowCaption(none), "Kestov 2.5 - ");
}

}  // namespace
}  // namespace kestov
