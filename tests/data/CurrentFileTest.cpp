// Taking a new current file, the output folder, the rival maximum and the Faithfulness test.
#include <gtest/gtest.h>

#include "data/CurrentFile.h"
#include "platform/FileChannels.h"
#include "support/TestState.h"

namespace kestov {
namespace {

TEST(LetWindowsDictateTheFile, SplitsAPathTable) {
    struct Case {
        const char* text;
        const char* folder;
        const char* name;
        const char* suffix;
    } cases[] = {
        {"\"C:\\data\\My File.TXT\"", "C:\\data\\", "My File", ".txt"},
        {"D:/work/x.in", "D:/work/", "x", ".in"},
        {"/home/u/old.files/data", "/home/u/old.files/", "data", ""},  // a dot in a folder is no suffix
        {"/home/u/a.b.xls", "/home/u/", "a.b", ".xls"},
    };
    for (const Case& c : cases) {
        testing::ScriptedUserInterface ui;
        CurrentFile file;
        // The third path has no suffix, so this old one must give way to an empty suffix instead
        // of staying.
        file.FileSuffix = ".txt";
        // Starts as true so that the last check of the loop shows that taking a new file clears
        // it.
        file.InputFileDigested = true;
        LetWindowsDictateTheFile(file, c.text, "", ui);
        EXPECT_EQ(file.InputFilePath, c.folder) << c.text;
        EXPECT_EQ(file.FileName, c.name) << c.text;
        EXPECT_EQ(file.FileSuffix, c.suffix) << c.text;
        // The output folder ends in a forward slash even where the path has backslashes: the first
        // case gives "C:\data\FilesForMy File/".
        EXPECT_EQ(file.OutputFolder, std::string(c.folder) + "FilesFor" + c.name + "/");
        EXPECT_FALSE(file.InputFileDigested);
    }
}

TEST(LetWindowsDictateTheFile, ABareNameOrNothingChangesNothing) {
    testing::ScriptedUserInterface ui;
    CurrentFile file{"/a/", "b", ".txt", "/a/FilesForb/", true};
    LetWindowsDictateTheFile(file, "data.txt", "", ui);
    LetWindowsDictateTheFile(file, "", "", ui);
    EXPECT_EQ(file.FullPath(), "/a/b.txt");
    EXPECT_TRUE(file.InputFileDigested);
    LetWindowsDictateTheFile(file, "", "/c/d.in", ui);  // the command line stands in for an empty name
    EXPECT_EQ(file.FullPath(), "/c/d.in");
}

TEST(CreateAFolderForOutputFiles, MakesTheFolderAndIgnoresOneThatExists) {
    testing::TestState t;
    t.UseFile("x.txt");
    CreateAFolderForOutputFiles(t.State.File, t.UI, "help");
    // The second call meets the folder made by the first and must take it as it is, without a
    // message box.
    CreateAFolderForOutputFiles(t.State.File, t.UI, "help");
    EXPECT_TRUE(FolderExists(t.Folder.Path() + "FilesForx"));
    EXPECT_TRUE(t.UI.Boxes.empty());
}

TEST(FaithfulnessConstraint, TellsByTheFirstLetters) {
    for (const char* name :
         {"Ident(voice)", "IDENT-IO", "Id(nasal)", "Max", "DEP-IO", "*Map", "Faith", "F:Nasal"})
        EXPECT_TRUE(FaithfulnessConstraint(name)) << name;
    // Case counts: "F:Nasal" passes above but "f:Nasal" does not. A leading star does not decide
    // it either, since "*Map" passes and "*NC" does not.
    for (const char* name : {"f:Nasal", "*NC", "NoCoda", "", "id", "M"})
        EXPECT_FALSE(FaithfulnessConstraint(name)) << name;
}

TEST(FindMaximumNumberOfRivals, LooksFromIndexOne) {
    Array1<long> counts(3);
    // The largest value stands at index 0, so a search that began there would give 99 instead of
    // 7.
    counts(0) = 99;
    counts(1) = 3;
    counts(2) = 7;
    counts(3) = 2;
    EXPECT_EQ(FindMaximumNumberOfRivals(counts), 7);
    // With an upper bound of 0 there is no index from 1 on, so nothing is compared and the result
    // is 0.
    Array1<long> zeros(2), onlyZero(0);
    EXPECT_EQ(FindMaximumNumberOfRivals(zeros), 0);
    EXPECT_EQ(FindMaximumNumberOfRivals(onlyZero), 0);
}

TEST(KestovArray, CheckedIndexThrowsInDebugBuilds) {
#ifdef KESTOV_CHECKED_ARRAYS
    // The bounds are the highest valid indexes, not sizes: (2, 3) is the last element, and row 3
    // or column 4 throws.
    Array2<long> a(2, 3);
    a(2, 3) = 1;
    EXPECT_THROW(a(3, 0), RunTimeError);
    EXPECT_THROW(a(0, 4), RunTimeError);
    Array1<bool> flags(1);
    flags(1) = true;
    Array1<bool> copy = flags;
    EXPECT_TRUE(copy(1));
#else
    GTEST_SKIP();
#endif
}

}  // namespace
}  // namespace kestov
