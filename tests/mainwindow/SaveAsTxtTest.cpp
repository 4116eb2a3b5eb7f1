// Save as .txt from the File menu: a legacy file's a priori rankings kept beside the tab-delimited file.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/KestovState.h"
#include "data/ReadInputFile.h"
#include "mainwindow/FileMenu.h"
#include "ranking/APrioriRankings.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// A tab-delimited file cannot hold the a priori rankings of a ".in" file: Save as .txt writes them
// beside it as the a priori rankings file, which the saved file's runs read, and says so; a rankings
// file of the user's own is kept as it was, and the message says that too.
TEST(SaveAsTxt, TheAPrioriRankingsOfALegacyFileAreKeptBesideTheTabDelimitedFile) {
    const std::string legacy =
        "User name:  Ann\r\nConstraint:  *Coda\r\n  Abbreviation:  *C\r\nConstraint:  Max\r\n"
        "  Abbreviation:  M\r\na priori ranking:\r\n  1 \r\n  2 \r\nInput:  /pat/\r\n  Winner:  pa\r\n"
        "    *C,      0 \r\n    M,       1 \r\n  Rival:  pat\r\n    *C,      1 \r\n    M,       0 \r\n";
    for (bool ownFile : {false, true}) {
        SCOPED_TRACE(ownFile);
        TestState t;
        WriteBytes(t.Folder.Path() + "codas.in", legacy);
        t.UseFile("codas.in");
        const std::string rankings = t.Folder.Path() + "FilesForcodas/codasAPriori.txt";
        if (ownFile) {
            std::filesystem::create_directories(t.Folder.Path() + "FilesForcodas");
            WriteBytes(rankings, "the user's own");
        }
        t.UI.Answer(MsgBoxResult::OK);
        SaveCurrentInputFileAsTxt(t.State);
        ASSERT_TRUE(std::filesystem::exists(t.Folder.Path() + "codas.txt"));
        ASSERT_EQ(t.UI.Boxes.size(), 1u);
        const std::string opening = "The tab-delimited file " + t.Folder.Path() +
                                    "codas.txt cannot hold the a priori rankings of " + t.Folder.Path() +
                                    "codas.in";
        EXPECT_EQ(t.UI.Boxes[0].Icon, MsgBoxIcon::Information);
        if (ownFile) {
            EXPECT_EQ(t.UI.Boxes[0].Text,
                      opening + ".  I have not written them into the a priori rankings file " + rankings +
                          ", because that file exists already and I keep it as it is; your a "
                          "priori rankings remain in " +
                          t.Folder.Path() + "codas.in.");
            EXPECT_EQ(ReadBytes(rankings), "the user's own");
            continue;
        }
        EXPECT_EQ(t.UI.Boxes[0].Text,
                  opening + ", so I have written them into the a priori rankings file " + rankings +
                      ".  Kestov uses them with " + t.Folder.Path() +
                      "codas.txt when \"Rank constraints constrained by a priori rankings\" is "
                      "checked.");
        EXPECT_EQ(ReadBytes(rankings), "\t*C\tM\r\n*C\t\t1\r\nM\t\t\r\n");
        // The saved file, read in its turn, has the same a priori rankings in force.
        t.UseFile("codas.txt");
        ASSERT_TRUE(DigestTheInputFile(t.State));
        ASSERT_TRUE(ReadAPrioriRankings(t.State, t.State.Data.NumberOfConstraints, t.State.Data.Abbrev));
        EXPECT_TRUE(t.State.Data.APrioriRankingsTable(1, 2));
        EXPECT_FALSE(t.State.Data.APrioriRankingsTable(2, 1));
    }
}

// A ".in" file without a priori rankings is saved without a word.
TEST(SaveAsTxt, WithoutAPrioriRankingsNothingIsSaid) {
    TestState t;
    WriteBytes(
        t.Folder.Path() + "plain.in",
        "Constraint:  Max\r\n  Abbreviation:  M\r\nInput:  /a/\r\n  Winner:  a\r\n    M,       0 \r\n");
    t.UseFile("plain.in");
    SaveCurrentInputFileAsTxt(t.State);
    EXPECT_TRUE(std::filesystem::exists(t.Folder.Path() + "plain.txt"));
    EXPECT_TRUE(t.UI.Boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(t.Folder.Path() + "FilesForplain/plainAPriori.txt"));
}

}  // namespace
}  // namespace kestov::testing
