// Every export and Save as on a full disk: its message names the file and the folder, the program
// goes on, the input file and every file written before are as they were, and the same command
// works once the disk has room again; and on an output folder whose name a file has taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "data/ExportForPraat.h"
#include "data/ExportForR.h"
#include "data/TabDelimitedTestSupport.h"
#include "support/FolderSnapshot.h"
#include "support/FullDisk.h"

namespace kestov::testing {
namespace {

// Two candidates per input with whole frequencies, so that every export takes it.
const std::string kBinary = CrLfLines({
    "\t\t\tNoCoda\tMax",
    "\t\t\tNC\tM",
    "/pat/\tpat\t2\t1\t",
    "\tpa\t1\t\t1",
    "/tak/\ttak\t1\t1\t",
    "\tta\t3\t\t1",
});

struct Command {
    const char* Name;
    std::function<void(KestovState&)> Run;
    const char* Written;  // the file it writes, in its folder; empty: the input file itself
};

// Every file of both folders with its bytes.
std::map<std::string, std::string> EverythingIn(const TestState& test) {
    std::map<std::string, std::string> all;
    for (const auto& [name, bytes] : FolderSnapshot(test.Folder.Path())) all[name] = bytes;
    for (const auto& [name, bytes] : FolderSnapshot(test.Folder.Path() + "FilesForBinary/"))
        all["FilesForBinary/" + name] = bytes;
    return all;
}

TEST(ExportsOnAFullDisk, SayTheDiskIsFullKeepEveryFileAndWorkOnceThereIsRoom) {
    const std::vector<Command> commands = {
        {"Save as Praat", [](KestovState& s) { SaveAsPraat(s); },
         "FilesForBinary/BinaryForPraat.OTGrammar.txt"},
        {"Save as R", [](KestovState& s) { SaveAsR(s); }, "FilesForBinary/BinaryForR.txt"},
        {"Save as .txt", [](KestovState& s) { EXPECT_TRUE(SaveCurrentFileAsTabDelimited(s)); }, ""},
    };
    // No room at all: the backup written by the re-read fails first; a little room: the backup is
    // written and the command's own file fails.
    for (const Command& command : commands) {
        for (long long room : {0LL, 120LL}) {
            SCOPED_TRACE(std::string(command.Name) + ", room " + std::to_string(room));
            TestState test;
            UseFileWith(test, "Binary.txt", kBinary);
            std::filesystem::create_directories(test.Folder.Path() + "FilesForBinary");
            const std::string written = *command.Written ? test.Folder.Path() + command.Written : "";
            if (!written.empty()) WriteBytes(written, "earlier\r\n");
            const auto before = EverythingIn(test);
            test.UI.AnswerAllWithDefault();
            {
                FullDisk full(room);
                EXPECT_NO_THROW(command.Run(test.State));
            }
            ASSERT_FALSE(test.UI.Boxes.empty());
            const std::string& message = test.UI.Boxes.back().Text;
            EXPECT_NE(std::string::npos, message.find("the disk is full")) << message;
            std::string folder = test.Folder.Path();
            folder.pop_back();
            EXPECT_NE(std::string::npos, message.find(" in the folder " + folder)) << message;
            const auto after = EverythingIn(test);
            for (const auto& [name, bytes] : before) {
                auto found = after.find(name);
                ASSERT_NE(found, after.end()) << name;
                EXPECT_EQ(bytes, found->second) << name;
            }
            for (const auto& [name, bytes] : after) EXPECT_EQ(std::string::npos, name.find(".draft")) << name;
            EXPECT_TRUE(test.Files.OpenNumbers().empty());

            test.UI.Boxes.clear();
            command.Run(test.State);
            if (!written.empty()) {
                EXPECT_NE("earlier\r\n", ReadBytes(written));
            }
            for (const RecordedBox& box : test.UI.Boxes)
                EXPECT_EQ(std::string::npos, box.Text.find("disk is full")) << box.Text;
        }
    }
}

// An output folder whose name a file has taken: every export and Save as says so, the program
// goes on, and the input file and that file are as they were.
TEST(ExportsAndTheOutputFolder, AnOutputFolderNameTakenByAFileIsSaidSo) {
    const std::vector<std::function<void(KestovState&)>> commands = {
        [](KestovState& s) { SaveAsPraat(s); }, [](KestovState& s) { SaveAsR(s); },
        [](KestovState& s) { SaveCurrentFileAsTabDelimited(s); }};
    for (size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        TestState test;
        UseFileWith(test, "Binary.txt", kBinary);
        WriteBytes(test.Folder.Path() + "FilesForBinary", "a file\r\n");
        test.UI.AnswerAllWithDefault();
        EXPECT_NO_THROW(commands[i](test.State));
        ASSERT_FALSE(test.UI.Boxes.empty());
        EXPECT_NE(std::string::npos, test.UI.Boxes[0].Text.find("that name belongs to a file, not a folder"))
            << test.UI.Boxes[0].Text;
        EXPECT_EQ("a file\r\n", ReadBytes(test.Folder.Path() + "FilesForBinary"));
        // Save as .txt writes the data over the input file itself, which is the command.
        if (i != 2) {
            EXPECT_EQ(kBinary, ReadBytes(test.Folder.Path() + "Binary.txt"));
        }
        EXPECT_TRUE(test.Files.OpenNumbers().empty());
    }
}

}  // namespace
}  // namespace kestov::testing
