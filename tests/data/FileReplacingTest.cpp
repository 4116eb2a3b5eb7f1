// Replacing a file through a temporary file beside it: a temporary name taken over beforehand (a
// symbolic link planted there, a file left by an earlier failure) is never written through.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/FileReplacing.h"
#include "platform/FileChannels.h"
#include "support/TestState.h"

namespace kestov {
namespace {

using testing::ReadBytes;
using testing::TestState;
using testing::WriteBytes;

TEST(WriteFileReplacing, WritesAFileOfItsOwnWhateverLiesUnderTheTemporaryName) {
    struct Case {
        const char* Name;
        bool Link;  // a symbolic link to another file, else a stale temporary file
    };
    for (const Case c : {Case{"planted link", true}, Case{"stale temporary file", false}}) {
        TestState test;
        const std::string target = test.Folder.Path() + "outHasse.txt";
        const std::string other = test.Folder.Path() + "someone-else.txt";
        WriteBytes(target, "older");
        WriteBytes(other, "not ours");
        if (c.Link)
            std::filesystem::create_symlink(other, target + ".saving");
        else
            WriteBytes(target + ".saving", "left from a failure, longer than the new file");
        EXPECT_TRUE(WriteFileReplacing(test.Files, target, [&](int number) {
            test.Files.PrintLine(number, "new");
            return true;
        })) << c.Name;
        EXPECT_EQ(ReadBytes(target), "new\r\n") << c.Name;
        EXPECT_EQ(ReadBytes(other), "not ours") << c.Name;
        EXPECT_FALSE(std::filesystem::is_symlink(target)) << c.Name;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target + ".saving"))) << c.Name;
    }
}

TEST(FileReplacing, QuotedTextsAndBackupNames) {
    EXPECT_EQ(QuotedText("pa\"ta"), "\"pa\"\"ta\"");
    EXPECT_EQ(QuotedText(""), "\"\"");
    EXPECT_TRUE(EndsInBackup("CodasBackUP"));
    EXPECT_TRUE(EndsInBackup("backup"));
    EXPECT_FALSE(EndsInBackup("ackup"));
    EXPECT_FALSE(EndsInBackup("Codas"));
}

}  // namespace
}  // namespace kestov
