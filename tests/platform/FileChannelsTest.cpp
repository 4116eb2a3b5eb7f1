// File channels: free numbers, line ends read and written, the "already open" refusal, error numbers.
#include "platform/FileChannels.h"

#include <gtest/gtest.h>

#include "platform/RunTimeError.h"
#include "support/TestState.h"

namespace kestov {
namespace {

using testing::ReadBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;

int ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunTimeError& error) {
        return error.Number();
    }
    return 0;
}

TEST(FileChannels, FreeFileCountsFromOneAndReusesClosedNumbers) {
    TemporaryFolder folder;
    FileChannels files;
    EXPECT_EQ(files.FreeFile(), 1);
    files.OpenForOutput(1, folder.Path() + "a.txt");
    files.OpenForOutput(2, folder.Path() + "b.txt");
    EXPECT_EQ(files.FreeFile(), 3);
    files.Close(1);
    EXPECT_EQ(files.FreeFile(), 1);
}

TEST(FileChannels, WritesCrLfAndReadsEveryLineEnd) {
    TemporaryFolder folder;
    FileChannels files;
    files.OpenForOutput(1, folder.Path() + "out.txt");
    files.Print(1, "a");
    files.PrintLine(1, "b");
    files.PrintLine(1);
    files.Close(1);
    EXPECT_EQ(ReadBytes(folder.Path() + "out.txt"), "ab\r\n\r\n");

    WriteBytes(folder.Path() + "in.txt", "one\r\ntwo\nthree\rfour");
    files.OpenForInput(1, folder.Path() + "in.txt");
    std::vector<std::string> lines;
    while (!files.Eof(1)) lines.push_back(files.LineInput(1));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_EQ(ErrorOf([&] { files.LineInput(1); }), ErrorNumber::InputPastEndOfFile);
}

TEST(FileChannels, DecodesWindows1252AndDropsTheByteOrderMark) {
    TemporaryFolder folder;
    FileChannels files;
    WriteBytes(folder.Path() + "latin.txt", "caf\xE9 \x80");
    files.OpenForInput(1, folder.Path() + "latin.txt");
    EXPECT_EQ(files.LineInput(1), "caf\xC3\xA9 \xE2\x82\xAC");
    WriteBytes(folder.Path() + "bom.txt", "\xEF\xBB\xBFx\xC9\x99");
    files.OpenForInput(2, folder.Path() + "bom.txt");
    EXPECT_EQ(files.LineInput(2), "x\xC9\x99");
}

TEST(FileChannels, RefusesToReopenAFileThatIsOpenForOutput) {
    TemporaryFolder folder;
    FileChannels files;
    files.OpenForOutput(1, folder.Path() + "r.txt");
    files.PrintLine(1, "kept");
    EXPECT_EQ(ErrorOf([&] { files.OpenForOutput(2, folder.Path() + "r.txt"); }), ErrorNumber::PermissionDenied);
    EXPECT_EQ(ErrorOf([&] { files.OpenForInput(2, folder.Path() + "./r.txt"); }), ErrorNumber::PermissionDenied);
    files.Close(1);
    EXPECT_EQ(ReadBytes(folder.Path() + "r.txt"), "kept\r\n");
}

TEST(FileChannels, MapsFailuresToErrorNumbers) {
    TemporaryFolder folder;
    FileChannels files;
    EXPECT_EQ(ErrorOf([&] { files.OpenForInput(1, folder.Path() + "missing.txt"); }), ErrorNumber::FileNotFound);
    EXPECT_EQ(ErrorOf([&] { files.OpenForOutput(1, folder.Path() + "no/such/x.txt"); }), ErrorNumber::PathNotFound);
    EXPECT_EQ(ErrorOf([&] { files.OpenForOutput(1, folder.Path()); }), ErrorNumber::PathFileAccessError);
    EXPECT_EQ(ErrorOf([&] { files.PrintLine(9, "x"); }), ErrorNumber::BadFileNumber);
    EXPECT_EQ(ErrorOf([&] { MakeFolder(folder.Path()); }), ErrorNumber::PathFileAccessError);
    EXPECT_EQ(ErrorOf([&] { MakeFolder(folder.Path() + "a/b"); }), ErrorNumber::PathNotFound);
}

TEST(FileChannels, ReadsCommaSeparatedItems) {
    TemporaryFolder folder;
    FileChannels files;
    WriteBytes(folder.Path() + "items.txt", "Input:  ba, \"x,y\"\r\n  last\r\n");
    files.OpenForInput(1, folder.Path() + "items.txt");
    EXPECT_EQ(files.InputItem(1), "Input:  ba");
    EXPECT_EQ(files.InputItem(1), "x,y");
    EXPECT_EQ(files.InputItem(1), "last");
    EXPECT_TRUE(files.Eof(1));
}

TEST(FileChannels, CloseAllOwnedBySparesOtherWriters) {
    TemporaryFolder folder;
    FileChannels files;
    files.OpenForOutput(1, folder.Path() + "a.txt", "viewer");
    files.OpenForOutput(2, folder.Path() + "b.txt", "learner");
    files.CloseAllOwnedBy("viewer");
    EXPECT_FALSE(files.IsOpen(1));
    EXPECT_TRUE(files.IsOpen(2));
}

TEST(FileSystem, AFolderIsNotAnExistingFile) {
    TemporaryFolder folder;
    EXPECT_FALSE(FileExists(folder.Path()));
    WriteBytes(folder.Path() + "f", "1234");
    EXPECT_TRUE(FileExists(folder.Path() + "f"));
    EXPECT_EQ(FileLength(folder.Path() + "f"), 4);
    EXPECT_EQ(FileLength(folder.Path() + "g"), -1);
}

}  // namespace
}  // namespace kestov
