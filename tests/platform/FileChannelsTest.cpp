// File channels: free numbers, line ends read and written, the "already open" refusal, error numbers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "platform/FileChannels.h"
#include "platform/RunTimeError.h"
#include "support/FullDisk.h"
#include "support/TestState.h"

namespace kestov {
namespace {

using testing::ReadBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;

// Runs FileChannels on real files in a temporary folder of each test's own and compares the bytes
// left on disk. Drafts follow a longer path than plain output: their text stays in a dot-named
// file beside the target, whose name carries the process id, until Commit puts it in place.
// Failures arrive as RunTimeError, and this helper turns them into a number to compare, with 0 for
// an action that ran through. Any other exception passes on and fails the test.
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
    // The lowest free number comes back, although 2 is still open.
    EXPECT_EQ(files.FreeFile(), 1);
}

TEST(FileChannels, WritesCrLfAndReadsEveryLineEnd) {
    TemporaryFolder folder;
    FileChannels files;
    files.OpenForOutput(1, folder.Path() + "out.txt");
    files.Print(1, "a");
    // Print ends no line, so "b" joins the "a" before it; the empty PrintLine then adds a bare
    // line end.
    files.PrintLine(1, "b");
    files.PrintLine(1);
    files.Close(1);
    EXPECT_EQ(ReadBytes(folder.Path() + "out.txt"), "ab\r\n\r\n");

    // The last line has no line end and must still be returned, with Eof turning true only after
    // it.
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
    // In Windows-1252, E9 is an accented e and 80 the euro sign. Neither byte is valid UTF-8 here,
    // and the line comes back as UTF-8.
    WriteBytes(folder.Path() + "latin.txt", "caf\xE9 \x80");
    files.OpenForInput(1, folder.Path() + "latin.txt");
    EXPECT_EQ(files.LineInput(1), "caf\xC3\xA9 \xE2\x82\xAC");
    // After the mark, C9 99 is one UTF-8 letter and must come through unchanged; read as
    // Windows-1252 it would become two characters.
    WriteBytes(folder.Path() + "bom.txt", "\xEF\xBB\xBFx\xC9\x99");
    files.OpenForInput(2, folder.Path() + "bom.txt");
    EXPECT_EQ(files.LineInput(2), "x\xC9\x99");
}

TEST(FileChannels, RefusesToReopenAFileThatIsOpenForOutput) {
    TemporaryFolder folder;
    FileChannels files;
    files.OpenForOutput(1, folder.Path() + "r.txt");
    files.PrintLine(1, "kept");
    EXPECT_EQ(ErrorOf([&] { files.OpenForOutput(2, folder.Path() + "r.txt"); }),
              ErrorNumber::PermissionDenied);
    // The same file under another spelling: the refusal has to compare files, not the text of
    // their paths.
    EXPECT_EQ(ErrorOf([&] { files.OpenForInput(2, folder.Path() + "./r.txt"); }),
              ErrorNumber::PermissionDenied);
    files.Close(1);
    EXPECT_EQ(ReadBytes(folder.Path() + "r.txt"), "kept\r\n");
}

TEST(FileChannels, MapsFailuresToErrorNumbers) {
    TemporaryFolder folder;
    FileChannels files;
    EXPECT_EQ(ErrorOf([&] { files.OpenForInput(1, folder.Path() + "missing.txt"); }),
              ErrorNumber::FileNotFound);
    // A missing folder on the way gets a different number from a missing file in a folder that
    // exists.
    EXPECT_EQ(ErrorOf([&] { files.OpenForOutput(1, folder.Path() + "no/such/x.txt"); }),
              ErrorNumber::PathNotFound);
    EXPECT_EQ(ErrorOf([&] { files.OpenForOutput(1, folder.Path()); }), ErrorNumber::PathFileAccessError);
    EXPECT_EQ(ErrorOf([&] { files.PrintLine(9, "x"); }), ErrorNumber::BadFileNumber);
    // The folder is already there, which is an error too, and MakeFolder doesn't create missing
    // parents.
    EXPECT_EQ(ErrorOf([&] { MakeFolder(folder.Path()); }), ErrorNumber::PathFileAccessError);
    EXPECT_EQ(ErrorOf([&] { MakeFolder(folder.Path() + "a/b"); }), ErrorNumber::PathNotFound);
}

TEST(FileChannels, ReadsCommaSeparatedItems) {
    TemporaryFolder folder;
    FileChannels files;
    // A comma or a line end closes an item, and quotes protect a comma inside one. Leading spaces
    // are dropped, as for "last", but the two spaces inside "Input:  ba" stay.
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

// Every file of a folder, drafts included, with its bytes.
std::map<std::string, std::string> FilesIn(const std::string& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        found[name] = ReadBytes(entry.path().string());
    }
    return found;
}

TEST(FileChannels, ADraftReplacesItsFileOnlyWhenCommitted) {
    TemporaryFolder folder;
    FileChannels files;
    const std::string a = folder.Path() + "a.txt", b = folder.Path() + "b.txt";
    WriteBytes(a, "old a");
    files.OpenDraftForOutput(1, a, "run");
    files.OpenDraftForOutput(2, b, "run");
    files.PrintLine(1, "new a");
    files.PrintLine(2, "new b");
    EXPECT_EQ(ReadBytes(a), "old a");
    EXPECT_FALSE(FileExists(b));
    // The channel reports the target's path, not the draft's, and the target counts as open for
    // output although its bytes are untouched so far.
    EXPECT_EQ(files.PathOf(1), a);
    EXPECT_EQ(ErrorOf([&] { files.OpenForOutput(3, a); }), ErrorNumber::PermissionDenied);
    files.Commit({1, 2});
    EXPECT_FALSE(files.IsOpen(1));
    // Comparing the whole folder also shows that no draft is left behind.
    EXPECT_EQ(FilesIn(folder.Path()),
              (std::map<std::string, std::string>{{"a.txt", "new a\r\n"}, {"b.txt", "new b\r\n"}}));
}

TEST(FileChannels, DraftsOfProgramsNoLongerRunningAreRemovedThoseOfRunningOnesKept) {
    TemporaryFolder folder;
    const std::string a = folder.Path() + "a.txt";
    // A child that ends at once and has been waited for leaves a process id that no longer belongs
    // to a running program. It leaves by _exit so that it runs none of the test program's exit
    // handlers.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string ended = ".a.txt." + std::to_string(child) + ".draft";
    // The parent process is still running while the test does, so its draft must be left alone.
    const std::string running = ".a.txt." + std::to_string(::getppid()) + ".draft";
    WriteBytes(folder.Path() + ended, "cut short");
    WriteBytes(folder.Path() + running, "being written");
    // This draft's program has ended too, but it belongs to b.txt; opening a draft of a.txt clears
    // up only a.txt's own leftovers.
    WriteBytes(folder.Path() + ".b.txt." + std::to_string(child) + ".draft", "another file's");
    FileChannels files;
    files.OpenDraftForOutput(1, a);
    files.PrintLine(1, "new a");
    files.Commit({1});
    const auto found = FilesIn(folder.Path());
    EXPECT_EQ(found.count(ended), 0u);
    EXPECT_EQ(found.count(running), 1u);
    EXPECT_EQ(found.count(".b.txt." + std::to_string(child) + ".draft"), 1u);
    EXPECT_EQ(found.at("a.txt"), "new a\r\n");
}

TEST(FileChannels, ADraftClosedOtherwiseIsDiscarded) {
    // Each way of closing a channel other than Commit, including the close by owner.
    const std::vector<std::function<void(FileChannels&)>> endings = {
        [](FileChannels& f) { f.Close(1); }, [](FileChannels& f) { f.CloseQuietly(1); },
        [](FileChannels& f) { f.CloseAll(); }, [](FileChannels& f) { f.CloseAllOwnedBy("run"); }};
    for (size_t i = 0; i < endings.size(); ++i) {
        TemporaryFolder folder;
        const std::string a = folder.Path() + "a.txt";
        WriteBytes(a, "old a");
        {
            FileChannels files;
            files.OpenDraftForOutput(1, a, "run");
            files.PrintLine(1, "new a");
            endings[i](files);
            EXPECT_FALSE(files.IsOpen(1)) << i;
        }
        EXPECT_EQ(FilesIn(folder.Path()), (std::map<std::string, std::string>{{"a.txt", "old a"}})) << i;
    }
}

TEST(FileChannels, ADraftThatCannotBeWrittenOutLeavesEveryFileAsItWas) {
    TemporaryFolder folder;
    FileChannels files;
    const std::string a = folder.Path() + "a.txt", b = folder.Path() + "b.txt";
    WriteBytes(a, "old a");
    WriteBytes(b, "old b");
    files.OpenDraftForOutput(1, a);
    files.OpenDraftForOutput(2, b);
    files.PrintLine(1, "new a");
    // With line ends, a's text is 7 bytes and b's 15. Commit must have both written out before it
    // replaces either file; otherwise a failure on b would leave the new a beside the old b.
    files.PrintLine(2, "new b, longer");
    int error = 0;
    {
        testing::FullDisk full(10);
        error = ErrorOf([&] { files.Commit({1, 2}); });
    }
    EXPECT_EQ(error, ErrorNumber::DiskFull);
    // A Commit that fails still closes its channels, so the caller has nothing left to clean up.
    EXPECT_TRUE(files.OpenNumbers().empty());
    EXPECT_EQ(FilesIn(folder.Path()),
              (std::map<std::string, std::string>{{"a.txt", "old a"}, {"b.txt", "old b"}}));
}

TEST(FileChannels, AFullDiskFailsTheWriteOrTheCloseOnceAndTheCleanupQuietly) {
    TemporaryFolder folder;
    FileChannels files;
    files.OpenForOutput(1, folder.Path() + "big.txt");
    files.OpenForOutput(2, folder.Path() + "small.txt");
    testing::FullDisk full(100);
    // A long text cannot wait in the channel: its write fails at once.
    EXPECT_EQ(ErrorOf([&] { files.Print(1, std::string(200000, 'x')); }), ErrorNumber::DiskFull);
    // The channel stays open after a failed write, and the next write to it fails as well.
    EXPECT_EQ(ErrorOf([&] { files.PrintLine(1, "more"); }), ErrorNumber::DiskFull);
    // A short text waits in the channel, so this call succeeds and the full disk shows only when
    // Close writes it out.
    files.PrintLine(2, "short");
    EXPECT_NO_THROW(files.CloseQuietly(1));
    EXPECT_EQ(ErrorOf([&] { files.Close(2); }), ErrorNumber::DiskFull);
    // The failed Close has already given up the number, so closing it again does nothing and
    // raises no second error.
    EXPECT_EQ(ErrorOf([&] { files.Close(2); }), 0);
    EXPECT_TRUE(files.OpenNumbers().empty());
}

TEST(FileChannels, ADraftIsNeverWrittenThroughAPlantedLinkNorOverAReadOnlyFile) {
    TemporaryFolder folder;
    FileChannels files;
    const std::string a = folder.Path() + "a.txt", elsewhere = folder.Path() + "elsewhere.txt";
    WriteBytes(elsewhere, "not yours");
    // Every name a draft of a.txt could take here.
    std::filesystem::create_symlink(elsewhere,
                                    folder.Path() + ".a.txt." + std::to_string(getpid()) + ".draft");
    // Opening the draft must not follow the link, or the new text would land in elsewhere.txt.
    files.OpenDraftForOutput(1, a);
    files.PrintLine(1, "new a");
    files.Commit({1});
    EXPECT_EQ(ReadBytes(elsewhere), "not yours");
    EXPECT_EQ(ReadBytes(a), "new a\r\n");

    const std::string locked = folder.Path() + "locked.txt";
    WriteBytes(locked, "kept");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    if (access(locked.c_str(), W_OK) != 0) {  // not so for a test run as root
        // Renaming over a file needs write permission on its folder, not on the file, so the
        // read-only mark has to be checked for. The refusal comes at opening, before any output is
        // produced.
        EXPECT_EQ(ErrorOf([&] { files.OpenDraftForOutput(2, locked); }), ErrorNumber::PathFileAccessError);
        EXPECT_EQ(ReadBytes(locked), "kept");
    }
}

TEST(FileSystem, AFolderIsNotAnExistingFile) {
    TemporaryFolder folder;
    EXPECT_FALSE(FileExists(folder.Path()));
    WriteBytes(folder.Path() + "f", "1234");
    EXPECT_TRUE(FileExists(folder.Path() + "f"));
    EXPECT_EQ(FileLength(folder.Path() + "f"), 4);
    // A missing file gives -1, which keeps it apart from an empty one of length 0.
    EXPECT_EQ(FileLength(folder.Path() + "g"), -1);
}

}  // namespace
}  // namespace kestov
