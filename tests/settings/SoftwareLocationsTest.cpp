// The auxiliary software locations file: keys, values, the shipped file and the two failures.
#include <gtest/gtest.h>

#include <string>

#include "settings/SoftwareLocations.h"
#include "support/SettingsFilesTestSupport.h"

namespace kestov::testing {
namespace {

// Exercises ReadSoftwareLocations on a text file where a key line is followed by a line holding a
// program's path. Tests write the bytes into the fixture's program folder, call the reader, then
// check the location strings in the state, the recorded message boxes and the open file numbers. A
// test that expects a box queues its answer before the call. The last test reads from the folder
// given by KESTOV_RESOURCES instead of the fixture's.
struct LocationsFixture : SettingsFilesFixture {
    void WriteLocations(const std::string& bytes) {
        WriteBytes(InProgramFolder("KestovAuxiliarySoftwareLocations.txt"), bytes);
    }
    KestovState& S() { return T.State; }
};

// Blanks inside a value and its quotation marks belong to the path, so the value is not split at
// spaces. Blanks around it go: the word processor line loses three at either end.
TEST(SoftwareLocations, KeysInAnyCaseAndValuesTrimmedAndTakenWhole) {
    LocationsFixture f;
    f.WriteLocations(
        "Locations of the programs Kestov starts.\r\n"
        "\r\n"
        "   Location of your word processor:\r\n"
        "   /opt/My Office/bin/writer \"beta\"   \r\n"
        "LOCATION OF EXCEL OR OTHER SPREADSHEET PROGRAM:\r\n"
        "/usr/bin/libreoffice\r\n"
        "a comment between the pairs\r\n"
        "location of paint or other graphics editing program:\r\n"
        "/usr/bin/eog\r\n"
        "Location of dot.exe, part of ATT GraphViz software:\r\n"
        "/usr/local/bin/\r\n");
    ReadSoftwareLocations(f.S());
    EXPECT_EQ(f.S().WordProcessorLocation, "/opt/My Office/bin/writer \"beta\"");
    EXPECT_EQ(f.S().SpreadsheetProgramLocation, "/usr/bin/libreoffice");
    EXPECT_EQ(f.S().PaintProgramLocation, "/usr/bin/eog");
    EXPECT_EQ(f.S().DotLocation, "/usr/local/bin/");
    EXPECT_TRUE(f.T.UI.Boxes.empty());
    EXPECT_TRUE(f.T.Files.OpenNumbers().empty());
}

// A later pair overwrites an earlier one, so /usr/bin/abiword gives way to /usr/bin/libreoffice. A
// key must match in full, not by its beginning.
TEST(SoftwareLocations, MissingKeysLeaveTheirLocationsEmptyAndTheLastOfARepeatedKeyCounts) {
    LocationsFixture f;
    f.WriteLocations(
        "Location of your word processor:\r\n/usr/bin/abiword\r\n"
        "Location of dot.exe\r\n/usr/bin/\r\n"  // shortened key: neither it nor its value is taken
        "Location of your word processor:\r\n/usr/bin/libreoffice\r\n");
    ReadSoftwareLocations(f.S());
    EXPECT_EQ(f.S().WordProcessorLocation, "/usr/bin/libreoffice");
    EXPECT_EQ(f.S().SpreadsheetProgramLocation, "");
    EXPECT_EQ(f.S().PaintProgramLocation, "");
    EXPECT_EQ(f.S().DotLocation, "");
}

// The box must be recorded before ProgramEnded is thrown.
TEST(SoftwareLocations, MissingFileEndsTheProgramAfterItsMessage) {
    LocationsFixture f;
    f.T.UI.Answer(MsgBoxResult::OK);
    EXPECT_THROW(ReadSoftwareLocations(f.S()), ProgramEnded);
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    // The folder path is joined to the file name with nothing between, so it must end in a
    // separator.
    EXPECT_EQ(f.T.UI.Boxes[0].Text,
              "I can't find the file\n\n" + f.ProgramFolderPath +
                  "KestovAuxiliarySoftwareLocations.txt.\n\nMake sure your installation of "
                  "Kestov has this file, then restart.");
    EXPECT_EQ(f.T.UI.Boxes[0].Icon, MsgBoxIcon::Critical);
    EXPECT_FALSE(FileExists(f.Working("KestovRememberUserChoices.txt")));  // nothing saved
}

// The file stops right after the last key, so reading its value hits the end of the file. The
// reader then shows the box and returns without throwing, and the earlier pair stays applied.
TEST(SoftwareLocations, KeyWithoutItsValueLineShowsTheProgramErrorAndKeepsWhatWasRead) {
    LocationsFixture f;
    f.S().SupportContact = "Ann <ann@example.org>";
    f.WriteLocations(
        "Location of your word processor:\r\n/usr/bin/libreoffice\r\n"
        "Location of dot.exe, part of ATT GraphViz software:");
    f.T.UI.Answer(MsgBoxResult::OK);
    ReadSoftwareLocations(f.S());
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        f.T.UI.Boxes[0].Text,
        "Program error.  Please notify me at Ann <ann@example.org>, enclosing a copy of your input file.  "
        "Specify location 49820.");
    EXPECT_EQ(f.T.UI.Boxes[0].Icon, MsgBoxIcon::Critical);
    EXPECT_EQ(f.S().WordProcessorLocation, "/usr/bin/libreoffice");
    // The file number must be released on the failing path too.
    EXPECT_TRUE(f.T.Files.OpenNumbers().empty());
}

TEST(SoftwareLocations, ShippedFileNamesTheLinuxPrograms) {
    TestState t;
    ScopedEnvironment program("KESTOV_RESOURCES", KESTOV_RESOURCES);
    ReadSoftwareLocations(t.State);
    EXPECT_TRUE(t.UI.Boxes.empty());
    EXPECT_EQ(t.State.WordProcessorLocation, "/usr/bin/libreoffice");
    EXPECT_EQ(t.State.SpreadsheetProgramLocation, "/usr/bin/libreoffice");
    EXPECT_EQ(t.State.PaintProgramLocation, "/usr/bin/xdg-open");
    EXPECT_EQ(t.State.DotLocation, "/usr/bin/");
    // The shipped file keeps the file format: CR LF line ends.
    std::string bytes = ReadBytes(std::string(KESTOV_RESOURCES) + "/KestovAuxiliarySoftwareLocations.txt");
    // The checks above see values without their line ends, so CR LF has to be looked for in the
    // raw bytes.
    EXPECT_NE(bytes.find("Location of your word processor:\r\n/usr/bin/libreoffice\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kestov::testing
