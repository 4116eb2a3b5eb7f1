// The recently opened files list: adding, moving to the head, six entries, the file and the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwindow/RecentFiles.h"
#include "support/SettingsFilesTestSupport.h"

namespace kestov::testing {
namespace {

// Checks the recently opened files list through its three faces: the text file on disk, the
// entries held in the state and the menu captions. A case usually writes a list file with the
// fixture, makes some file current, then refreshes the list or opens an item and compares the
// resulting file byte for byte. Paths are stored one to a line, each ended by CR LF, in order from
// the head. The state's entries and the menu items count from 1 to 6.
struct RecentFixture : SettingsFilesFixture {
    std::string ListFile() const { return Working("KestovRecentlyOpenedFiles.txt"); }
    void WriteList(const std::vector<std::string>& paths) {
        std::string bytes;
        for (const std::string& p : paths) bytes += p + "\r\n";
        WriteBytes(ListFile(), bytes);
    }
    // Uses the same line form as WriteList, so a comparison with ReadBytes also catches a changed
    // line ending or a missing final one.
    std::string ListBytes(const std::vector<std::string>& paths) const {
        std::string bytes;
        for (const std::string& p : paths) bytes += p + "\r\n";
        return bytes;
    }
    void MakeCurrent(const std::string& path) { LetWindowsDictateTheFile(T.State.File, path, "", T.UI); }
    void RefreshWithCurrentFile() {
        // The starting text must be overwritten: the refresh hands back the current file's full
        // path through this argument, and that is empty when no file is current.
        std::string name = "ignored";
        RefreshRecentlyOpenedFiles(T.State, name);
        EXPECT_EQ(name, T.State.File.FullPath());
    }
};

TEST(RecentFiles, NewFileGoesAfterTheLastEntryThenMovesToTheHeadWhenChosen) {
    RecentFixture f;
    f.WriteList({"/data/A.txt", "/data/B.txt"});
    f.MakeCurrent("/data/C.txt");
    // Nothing has read the list into the state yet, so A and B can survive only if the refresh
    // takes them from disk first. Three of six places are then used, and C goes last.
    f.RefreshWithCurrentFile();
    EXPECT_EQ(ReadBytes(f.ListFile()), f.ListBytes({"/data/A.txt", "/data/B.txt", "/data/C.txt"}));

    // Item 2 is B. It moves to the head, A slides from first to second, and C, which stood below
    // B, stays third.
    OpenRecentFile(f.T.State, 2);
    EXPECT_EQ(f.T.State.File.FullPath(), "/data/B.txt");
    EXPECT_FALSE(f.T.State.File.InputFileDigested);
    EXPECT_EQ(ReadBytes(f.ListFile()), f.ListBytes({"/data/B.txt", "/data/A.txt", "/data/C.txt"}));
}

TEST(RecentFiles, FullListTakesANewFileAtTheHeadAndDropsTheSixth) {
    RecentFixture f;
    f.WriteList({"/d/A.txt", "/d/B.txt", "/d/C.txt", "/d/D.txt", "/d/E.txt", "/d/F.txt"});
    f.MakeCurrent("/d/G.txt");
    // With all six places taken there is no free place at the end, so G goes in first, A to E each
    // move down one, and F falls off.
    f.RefreshWithCurrentFile();
    EXPECT_EQ(ReadBytes(f.ListFile()),
              f.ListBytes({"/d/G.txt", "/d/A.txt", "/d/B.txt", "/d/C.txt", "/d/D.txt", "/d/E.txt"}));

    // A listed file moves to the head; the others keep their order.
    f.MakeCurrent("/d/D.txt");
    // D stood fifth in G, A, B, C, D, E. Only the four entries above it move down; E keeps the
    // sixth place and nothing is dropped.
    f.RefreshWithCurrentFile();
    EXPECT_EQ(ReadBytes(f.ListFile()),
              f.ListBytes({"/d/D.txt", "/d/G.txt", "/d/A.txt", "/d/B.txt", "/d/C.txt", "/d/E.txt"}));
}

TEST(RecentFiles, FullListAndNoCurrentFileLeavesTheListAsItIs) {
    RecentFixture f;
    const std::vector<std::string> six = {"/d/A.txt", "/d/B.txt", "/d/C.txt",
                                          "/d/D.txt", "/d/E.txt", "/d/F.txt"};
    f.WriteList(six);
    f.RefreshWithCurrentFile();
    EXPECT_EQ(ReadBytes(f.ListFile()), f.ListBytes(six));
    // The state's entries count from 1 and the vector from 0, hence k - 1.
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(f.T.State.RecentlyOpenedFile[k], six[k - 1]);
}

TEST(RecentFiles, BlankLineEndsTheListAndAtMostSixAreRead) {
    RecentFixture f;
    // The third line holds only spaces and ends the reading, so C is not taken and entry 3 stays
    // empty.
    WriteBytes(f.ListFile(), "/d/A.txt\r\n /d/B.txt\r\n   \r\n/d/C.txt\r\n");
    ReadTheRecentlyOpenedFilesFile(f.T.State);
    EXPECT_EQ(f.T.State.RecentlyOpenedFile[1], "/d/A.txt");
    EXPECT_EQ(f.T.State.RecentlyOpenedFile[2], " /d/B.txt");  // taken untrimmed
    EXPECT_EQ(f.T.State.RecentlyOpenedFile[3], "");

    f.WriteList({"/1", "/2", "/3", "/4", "/5", "/6", "/7"});
    ReadTheRecentlyOpenedFilesFile(f.T.State);
    EXPECT_EQ(f.T.State.RecentlyOpenedFile[6], "/6");
}

TEST(RecentFiles, MenuItemsShowTheirDigitAndTheEntryOrNothing) {
    RecentFixture f;
    f.WriteList({"/data/Ilokano.txt"});
    // The list was only written to disk, so the caption for item 1 shows that the menu update
    // reads the file itself. Items without an entry get an empty caption, with no digit.
    UpdateOpenRecentMenu(f.T.State);
    const std::vector<std::string> expected = {
        "SetCaption mnuOpenRecent1 &1 /data/Ilokano.txt",
        "SetCaption mnuOpenRecent2 ",
        "SetCaption mnuOpenRecent3 ",
        "SetCaption mnuOpenRecent4 ",
        "SetCaption mnuOpenRecent5 ",
        "SetCaption mnuOpenRecent6 ",
    };
    EXPECT_EQ(f.T.UI.Events, expected);
}

TEST(RecentFiles, EntryWithCapitalSuffixComesBackAsASecondEntryInSmallLetters) {
    RecentFixture f;
    f.WriteList({"/data/Finnish.TXT"});
    ReadTheRecentlyOpenedFilesFile(f.T.State);
    // The opened file's path ends in .txt, which does not match the listed .TXT, so it counts as a
    // new file and goes after the last entry.
    OpenRecentFile(f.T.State, 1);
    EXPECT_EQ(ReadBytes(f.ListFile()), f.ListBytes({"/data/Finnish.TXT", "/data/Finnish.txt"}));
}

TEST(RecentFiles, EmptyItemWithoutCommandLineKeepsTheCurrentFileAndMovesItToTheHead) {
    RecentFixture f;
    f.WriteList({"/d/A.txt", "/d/B.txt"});
    ReadTheRecentlyOpenedFilesFile(f.T.State);
    f.MakeCurrent("/d/B.txt");
    // Set beforehand so that the check below sees the opening turn it off.
    f.T.State.UseStrataForAPrioriRankingFile = true;
    // Drops earlier events, so that index 0 is the first one caused by OpenRecentFile.
    f.T.UI.Events.clear();
    OpenRecentFile(f.T.State, 5);
    EXPECT_EQ(f.T.State.File.FullPath(), "/d/B.txt");
    EXPECT_EQ(ReadBytes(f.ListFile()), f.ListBytes({"/d/B.txt", "/d/A.txt"}));
    // A chosen file starts with its a priori rankings file left alone; the captions that name the
    // current file are set, then the menu is re-captioned.
    EXPECT_FALSE(f.T.State.UseStrataForAPrioriRankingFile);
    // An assertion that stops the test, since the lines below index the first five events.
    ASSERT_GE(f.T.UI.Events.size(), 5u);
    EXPECT_EQ(f.T.UI.Events[0], "SetMenuChecked mnuSaveAPrioriRankings false");
    EXPECT_EQ(f.T.UI.Events[1], "SetCaption cmdFacType Factorial typology for B.txt");
    EXPECT_EQ(f.T.UI.Events[2], "SetCaption cmdRank Rank B.txt");
    EXPECT_EQ(f.T.UI.Events[3], "SetCaption Form1 Kestov 2.5 - /d/B.txt");
    EXPECT_EQ(f.T.UI.Events[4], "SetCaption mnuEditCurrentFile Edit the input file B.txt");
    EXPECT_EQ(f.T.UI.Events.back(), "SetCaption mnuOpenRecent6 ");
}

TEST(RecentFiles, SeedCopyIsInstalledWhenTheWorkingFolderHasNoList) {
    RecentFixture f;
    WriteBytes(f.InProgramFolder("KestovRecentlyOpenedFiles.txt"), "/shipped/Sample.txt\r\n");
    ReadTheRecentlyOpenedFilesFile(f.T.State);
    EXPECT_EQ(f.T.State.RecentlyOpenedFile[1], "/shipped/Sample.txt");
    EXPECT_EQ(ReadBytes(f.ListFile()), "/shipped/Sample.txt\r\n");
}

TEST(RecentFiles, NoListAnywhereGivesAnEmptyListAndTheFirstFileStartsIt) {
    RecentFixture f;
    // A leftover entry in memory must not outlive a read that finds no file.
    f.T.State.RecentlyOpenedFile[1] = "/stale/entry.txt";
    ReadTheRecentlyOpenedFilesFile(f.T.State);
    EXPECT_EQ(f.T.State.RecentlyOpenedFile[1], "");
    f.MakeCurrent("/d/First.txt");
    f.RefreshWithCurrentFile();
    EXPECT_EQ(ReadBytes(f.ListFile()), "/d/First.txt\r\n");
}

TEST(RecentFiles, ListThatCannotBeWrittenKeepsTheProgramGoing) {
    RecentFixture f;
    // The list lives in the working folder; pointing that at a folder that does not exist makes
    // the write fail.
    f.T.State.SafePlace = f.T.Folder.Path() + "missing folder";
    f.MakeCurrent("/d/A.txt");
    f.RefreshWithCurrentFile();
    EXPECT_TRUE(f.T.UI.Boxes.empty());
    // The failed write must leave no file number open, besides showing no message box.
    EXPECT_TRUE(f.T.Files.OpenNumbers().empty());
}

}  // namespace
}  // namespace kestov::testing
