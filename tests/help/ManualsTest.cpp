// Showing the manual: the PDF manual through the desktop's opener with its four outcomes, and the
// word-processor manual in the configured word processor or through the opener.
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <string>
#include <vector>

#include "help/Manuals.h"
#include "platform/Launcher.h"
#include "platform/RunTimeError.h"
#include "support/SettingsFilesTestSupport.h"

namespace kestov::testing {
namespace {

// Records every start; each started program ends at once with the next queued exit code (0 when
// none is queued). A start can be made to fail or to throw.
class RecordingLauncher : public Launcher {
  public:
    // Holds copies of the program and its arguments, because Start receives only references and
    // the tests compare them after the call has returned.
    struct Started {
        std::string Program;
        std::vector<std::string> Arguments;
    };
    // The order matters to the tests: a throwing start leaves no record, while a failing one is
    // recorded first and then returns handle 0 with ENOENT. A successful start returns the number
    // of starts so far, so the first handle is 1 and 0 stays free for failure.
    StartResult Start(const std::string& program, const std::vector<std::string>& arguments) override {
        if (ThrowOnStart) throw RunTimeError(ErrorNumber::OutOfMemory, "Out of memory");
        Starts.push_back({program, arguments});
        if (FailStart) return {0, ENOENT};
        return {static_cast<ProcessHandle>(Starts.size()), 0};
    }
    // Reports the end at the first poll, so code that waits for a program does not hang. The
    // handle is ignored: exit codes go out in the order of the polls, whichever program is asked
    // about.
    std::optional<ProcessEnd> Poll(ProcessHandle) override {
        ++Polls;
        ProcessEnd end;
        if (!ExitCodes.empty()) {
            end.ExitCode = ExitCodes.front();
            ExitCodes.pop_front();
        }
        return end;
    }
    void Release(ProcessHandle) override { ++Released; }

    // Must be filled before the call under test, since the opener is started and polled within
    // that call.
    std::deque<int> ExitCodes;
    bool FailStart = false;
    bool ThrowOnStart = false;
    std::vector<Started> Starts;
    // Shows whether the code under test waited for a program: it stays 0 when nobody asked for the
    // program's end.
    int Polls = 0;
    int Released = 0;
};

// Puts the recording launcher in place for as long as the fixture lives, so the manual functions
// reach it without being handed it. A test writes the manual files it needs, queues exit codes and
// box answers, makes one call and then looks at Launch and the recorded boxes.
struct ManualsFixture : SettingsFilesFixture {
    ManualsFixture() : Installed(Launch) {}
    std::string PDF() const { return ProgramFolderPath + "KestovManual_2.5.pdf"; }
    std::string Doc() const { return ProgramFolderPath + "KestovManual.odt"; }
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. With no box,
    // at(0) throws and the test fails there instead of reading past the end.
    const RecordedBox& OnlyBox() const {
        EXPECT_EQ(T.UI.Boxes.size(), 1u);
        return T.UI.Boxes.at(0);
    }
    RecordingLauncher Launch;
    // Must stay declared after Launch: members are built in this order and destroyed in reverse,
    // so Launch outlives the object that refers to it.
    ScopedProgramLauncher Installed;
};

TEST(Manuals, ManualPathsLieInTheProgramFolder) {
    ManualsFixture f;
    // Neither manual has been written here, so the paths are built without regard to whether the
    // files exist.
    EXPECT_EQ(PDFManualPath(), f.PDF());
    EXPECT_EQ(WordManualPath(), f.Doc());
}

TEST(Manuals, PDFManualOpensWithTheAssociatedProgram) {
    ManualsFixture f;
    // The file has to exist, or OpenHelpAsPDF would show the box for a missing manual and start
    // nothing. No exit code is queued, so the opener ends with 0 and no box may appear.
    WriteBytes(f.PDF(), "%PDF-1.4");
    OpenHelpAsPDF(f.T.State);
    ASSERT_EQ(f.Launch.Starts.size(), 1u);
    EXPECT_EQ(f.Launch.Starts[0].Program, "xdg-open");
    EXPECT_EQ(f.Launch.Starts[0].Arguments, std::vector<std::string>{f.PDF()});
    EXPECT_TRUE(f.T.UI.Boxes.empty());
}

TEST(Manuals, MissingPDFManualSaysWhereItShouldBe) {
    ManualsFixture f;
    f.T.UI.Answer(MsgBoxResult::OK);
    OpenHelpAsPDF(f.T.State);
    // The manual is looked for before the opener is started, so a missing file leads to no start
    // at all.
    EXPECT_TRUE(f.Launch.Starts.empty());
    const RecordedBox& box = f.OnlyBox();
    EXPECT_EQ(box.Text,
              "Sorry, I can't find\n\n" + f.PDF() +
                  ",\n\nwhich is the PDF version of the manual.\n\nYou may have better luck trying to open "
                  "this file outside of Kestov.\n\nClick OK to return to the main Kestov screen.");
    EXPECT_EQ(box.Icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(box.Buttons, MsgBoxButtons::OK);
}

TEST(Manuals, NoPDFReaderOffersTheDownloadPage) {
    const std::string offer =
        "I can't find a PDF viewer, needed to read the PDF version of the manual.\n\nIf you don't have "
        "one, install one, for example the Debian package evince (sudo apt-get install evince); it is "
        "described at\n\nhttps://packages.debian.org/stable/evince\n\nand try again.\n\nIf you do have a "
        "PDF viewer, then there is a program error.  Please contact the Kestov developers (see the README "
        "that comes with Kestov, and the manual under Help), specifying error #99457.\n\nClick Yes if you "
        "would like to see that page, No to return to the main Kestov screen.";
    for (MsgBoxResult answer : {MsgBoxResult::No, MsgBoxResult::Yes}) {
        // Each answer gets a fresh fixture, so the counts of starts and boxes begin at zero.
        ManualsFixture f;
        WriteBytes(f.PDF(), "%PDF-1.4");
        f.Launch.ExitCodes = {3};  // xdg-open: no program for this kind of file
        f.T.UI.Answer(answer);
        OpenHelpAsPDF(f.T.State);
        const RecordedBox& box = f.OnlyBox();
        EXPECT_EQ(box.Text, offer);
        EXPECT_EQ(box.Buttons, MsgBoxButtons::YesNo);
        EXPECT_EQ(box.Icon, MsgBoxIcon::Exclamation);
        // No leaves only the first start, the one for the manual. Yes adds a second start with the
        // page's address as its argument; the queued 3 is used up by then, so the second start
        // cannot bring up the offer again.
        if (answer == MsgBoxResult::No) {
            EXPECT_EQ(f.Launch.Starts.size(), 1u);
        } else {
            ASSERT_EQ(f.Launch.Starts.size(), 2u);
            EXPECT_EQ(f.Launch.Starts[1].Arguments,
                      std::vector<std::string>{"https://packages.debian.org/stable/evince"});
        }
    }
}

TEST(Manuals, OtherOpenerFailureIsAProgramError) {
    ManualsFixture f;
    WriteBytes(f.PDF(), "%PDF-1.4");
    // Exit code 3 leads to the offer of a viewer, but 1 ends in a plain error box. The number in
    // the text tells the two apart: #95457 here, #99457 there.
    f.Launch.ExitCodes = {1};
    f.T.UI.Answer(MsgBoxResult::OK);
    OpenHelpAsPDF(f.T.State);
    EXPECT_EQ(f.OnlyBox().Text,
              "Program error.  I can't open the PDF version of the manual.  Please contact "
              "the Kestov developers (see the README that comes with Kestov, and the manual under Help), "
              "specifying error #95457.\n\nClick OK to return to the main Kestov "
              "screen.");
}

TEST(Manuals, RunTimeErrorOnTheWayToThePDFManualNamesTheFile) {
    ManualsFixture f;
    WriteBytes(f.PDF(), "%PDF-1.4");
    // The exception leaves Start before any exit code exists. OpenHelpAsPDF has to catch it and
    // turn it into a box, since one that escaped would fail this test.
    f.Launch.ThrowOnStart = true;
    f.T.UI.Answer(MsgBoxResult::OK);
    OpenHelpAsPDF(f.T.State);
    EXPECT_EQ(
        f.OnlyBox().Text,
        "Program error.  For help contact the Kestov developers (see the README that comes with Kestov, "
        "and the manual under Help), enclosing a copy of your input file and specifying error #99376.\n\nYou "
        "can consult the Help file on your own if you like; use a PDF viewer (for example the Debian "
        "package evince, https://packages.debian.org/stable/evince) to open this file:\n\n   " +
            f.PDF() + "\n\nClick OK to return to the main Kestov screen.");
}

TEST(Manuals, MissingWordManualIsReportedEvenWithoutAWordProcessor) {
    ManualsFixture f;
    // Both the manual and the word processor are absent; the text expected below shows that the
    // check for the manual comes first.
    f.T.State.WordProcessorLocation = "";
    f.T.UI.Answer(MsgBoxResult::OK);
    ViewManual(f.T.State);
    EXPECT_TRUE(f.Launch.Starts.empty());
    EXPECT_EQ(
        f.OnlyBox().Text,
        "Currently, Help consists of showing you the manual (which has contents and links).\n\nBut I can't "
        "find "
        "the manual in its proper place, i.e. \n\n" +
            f.Doc() +
            "\n\nPlease check the folder in which you installed Kestov; if all else fails, you might try "
            "reinstalling Kestov to fix this problem.");
    EXPECT_EQ(f.OnlyBox().Icon, MsgBoxIcon::Exclamation);
}

TEST(Manuals, WordManualGoesToTheConfiguredWordProcessorWithoutWaiting) {
    ManualsFixture f;
    WriteBytes(f.Doc(), "manual");
    // The blank in the name checks that the location reaches the launcher as one program path,
    // neither split nor quoted.
    const std::string writer = f.T.Folder.Path() + "My Writer";
    // The program file must exist, because a location without a file sends the manual to xdg-open
    // instead.
    WriteBytes(writer, "");
    f.T.State.WordProcessorLocation = writer;
    ViewManual(f.T.State);
    ASSERT_EQ(f.Launch.Starts.size(), 1u);
    EXPECT_EQ(f.Launch.Starts[0].Program, writer);
    EXPECT_EQ(f.Launch.Starts[0].Arguments, std::vector<std::string>{f.Doc()});
    // No poll means ViewManual returns while the word processor may still be running. The route
    // through xdg-open does need the exit code to choose its message.
    EXPECT_EQ(f.Launch.Polls, 0);
    EXPECT_TRUE(f.T.UI.Boxes.empty());
}

TEST(Manuals, WordProcessorThatCannotStartShowsTheHelpFailure) {
    ManualsFixture f;
    WriteBytes(f.Doc(), "manual");
    const std::string writer = f.T.Folder.Path() + "writer";
    WriteBytes(writer, "");
    f.T.State.WordProcessorLocation = writer;
    // The writer file exists, so the failure comes from the start itself and not from the check of
    // the location. It is known from the start's result, without an exit code.
    f.Launch.FailStart = true;
    f.T.UI.Answer(MsgBoxResult::OK);
    ViewManual(f.T.State);
    EXPECT_EQ(
        f.OnlyBox().Text,
        "Sorry, I can't display Help.  For assistance contact the Kestov developers (see the README that "
        "comes with Kestov, and the manual under Help), specifying error #14773.  \n\nYou may be able to "
        "read the Help file simply by opening it in the following "
        "location:\n\n" +
            f.Doc() + "\n\nClick OK to return to the main Kestov menu.");
}

TEST(Manuals, WithoutAWordProcessorTheManualGoesToTheAssociatedProgram) {
    const std::string noProgram =
        "Currently, Help consists of using your word processor to show you the manual.\n\nBut I can't find "
        "your "
        "word processor for this purpose.  Please open this file:\n\n";
    // One row for each outcome of the opener: 0 stays silent, 2 reports a file that was not found,
    // and 3 asks the user to enter a word processor.
    const struct {
        int exitCode;
        bool box;
        const char* start;  // the message's opening words
    } cases[] = {
        {0, false, ""}, {2, true, "Sorry, I can't find\n\n"}, {3, true, "Currently, Help consists of using"}};
    for (const auto& c : cases) {
        ManualsFixture f;
        WriteBytes(f.Doc(), "manual");
        // A location that names no existing file counts as having no word processor, so xdg-open
        // gets the manual.
        f.T.State.WordProcessorLocation = f.T.Folder.Path() + "no-such-writer";
        f.Launch.ExitCodes = {c.exitCode};
        if (c.box) f.T.UI.Answer(MsgBoxResult::OK);
        ViewManual(f.T.State);
        ASSERT_EQ(f.Launch.Starts.size(), 1u);
        EXPECT_EQ(f.Launch.Starts[0].Program, "xdg-open");
        EXPECT_EQ(f.Launch.Starts[0].Arguments, std::vector<std::string>{f.Doc()});
        // Has to be an ASSERT, because the lines below index the first box. It leaves the whole
        // test, so later rows do not run after a failure here.
        ASSERT_EQ(f.T.UI.Boxes.size(), c.box ? 1u : 0u) << c.exitCode;
        if (!c.box) continue;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(f.T.UI.Boxes[0].Text.rfind(c.start, 0), 0u) << f.T.UI.Boxes[0].Text;
        // The manual was written above, yet code 2 still gives the message that it can't be found:
        // the opener's answer decides here, not a look at the disk.
        if (c.exitCode == 2)
            EXPECT_EQ(f.T.UI.Boxes[0].Text,
                      "Sorry, I can't find\n\n" + f.Doc() +
                          ",\n\nwhich is the Word version of the manual.\n\nYou may have better "
                          "luck trying to open this file outside of Kestov.\n\nClick OK to "
                          "return to the main Kestov screen.");
        else
            EXPECT_EQ(f.T.UI.Boxes[0].Text,
                      noProgram + f.ProgramFolderPath +
                          "KestovAuxiliarySoftwareLocations.txt\n\nand type in the name and "
                          "location of your word processor.  Then try Help again.");
    }
}

}  // namespace
}  // namespace kestov::testing
