// The Hasse menu's commands and the viewer's commands without their windows: the warnings before
// viewing, editing and replotting the source file, what the viewer shows at load, handing the
// picture to the graphics program, leaving Kestov from the viewer, and the viewer's geometry.
#include <gtest/gtest.h>

#include <filesystem>

#include "arguments/FredTestSupport.h"
#include "arguments/HasseDrawing.h"
#include "arguments/HasseMenu.h"
#include "platform/Paths.h"

namespace kestov::testing {
namespace {

// Checks which message each Hasse command gives, which program it starts and which flags it
// leaves, with no real window or program. A test prepares files, paths and flags, queues the
// answers to the coming boxes, calls a command, then reads what T.UI and Launcher recorded. Two
// flags link the commands: editing sets HasseInputFileEdited, and a warning or a replot clears it;
// a successful drawing sets HassePictureAvailable, and a dot that yields no picture clears it.
// Boxes and starts pile up within a test, so later counts include the earlier steps.
class HasseMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        T.UseFile("Codas.txt");
        // The output folder is derived from the current file, so UseFile must come first. The
        // picture, source and draft files that the tests write lie in this folder.
        CreateAFolderForOutputFiles(T.State.File, T.UI, T.State.SupportContact);
        // This contact and the address below are quoted word for word in the expected messages, so
        // a change here must be repeated there.
        T.State.SupportContact = "Help Desk (help@example.org)";
        T.State.GraphVizDownloadAddress = "https://example.org/graphviz";
    }
    KestovState& State() { return T.State; }

    // Creates an empty file and returns its full path. Being present is enough for a program here,
    // because the recording launcher takes the start and nothing is executed.
    std::string MakeProgram(const std::string& name) {
        const std::string folder = T.Folder.Path() + "bin/";
        std::filesystem::create_directories(folder);
        WriteBytes(folder + name, "");
        return folder + name;
    }
    void DotIsInstalled() {
        // DotLocation gets the folder, not the program: parent_path drops both the file name and
        // the slash before it, so the slash is put back.
        State().DotLocation = std::filesystem::path(MakeProgram("dot")).parent_path().string() + "/";
    }
    // Plays a dot that finishes its picture the moment it is started. The arguments are -Tgif, the
    // source, -o and the target, so arguments[3] is the file to write; the PostScript start, with
    // -Tps, writes nothing. The bytes are captured by value because the callback runs after this
    // method has returned.
    void DotWrites(const std::string& bytes) {
        Launcher.OnStart = [bytes](const std::string&, const std::vector<std::string>& arguments) {
            if (arguments.size() == 4 && arguments[0] == "-Tgif") WriteBytes(arguments[3], bytes);
        };
    }
    // Ties the test clock to the yields of a waiting loop, so that a wait of many seconds reaches
    // its limit without taking real time.
    void SecondsPassOnEveryYield() {
        T.UI.OnDoEvents = [this] { T.TheClock.Seconds += 1; };
    }

    std::string Picture() { return HassePicturePath(State()); }
    std::string Source() { return HasseSourcePath(State()); }
    std::string LocationsFile() { return ProgramFolder() + "KestovAuxiliarySoftwareLocations.txt"; }

    TestState T;
    RecordingLauncher Launcher;
    // Must stay below Launcher: it is built from it, and members are destroyed in reverse order,
    // so it goes while Launcher still exists.
    ScopedProgramLauncher Scoped{Launcher};
};

TEST_F(HasseMenuTest, ViewAfterAnEditWarnsOnceAndThenShowsTheOldPicture) {
    DotIsInstalled();
    WriteBytes(Picture(), "GIF89a");
    // With a picture both on disk and marked as available, the edit is the one thing left to warn
    // about.
    State().HassePictureAvailable = true;
    State().HasseInputFileEdited = true;
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(ViewHasseDiagram(State()));
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        T.UI.Boxes[0].Text,
        "You've just edited the Hasse input file.  Please select the option Replot Hasse Diagram from the "
        "Hasse "
        "menu before inspecting your Hasse diagram.\n\nYou can view the old Hasse diagram anyway if you like "
        "simply by clicking View Hasse diagram again.");
    // The warning itself clears the flag. That is what lets the second call through, with no new
    // box and no further answer queued.
    EXPECT_FALSE(State().HasseInputFileEdited);
    EXPECT_TRUE(ViewHasseDiagram(State()));
    EXPECT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(T.UI.Events.front(), "EnableComputeButtons true");
}

TEST_F(HasseMenuTest, ViewWithoutDotOffersTheDownloadPage) {
    // Nothing exists at this path, so the command takes dot to be absent and offers the download
    // instead of speaking of a missing ranking.
    State().DotLocation = T.Folder.Path() + "nowhere/dot";
    T.UI.Answer(MsgBoxResult::Yes);
    EXPECT_FALSE(ViewHasseDiagram(State()));
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        T.UI.Boxes[0].Text,
        "Kestov did not generate a graphics file for the Hasse diagram.\n\nI conjecture that this because "
        "Kestov was unable to access the necessary ATT GraphViz software.\n\nIf you have already installed "
        "GraphViz, open the file\n\n" +
            LocationsFile() +
            ".\n\nand alter it to tell Kestov where the crucial program of GraphViz, dot, resides on "
            "your computer (the folder /usr/bin/ once the Debian package graphviz is installed).  \n\nIf "
            "you have not installed GraphViz, install the Debian package graphviz (sudo apt-get install "
            "graphviz), or download it for free from https://example.org/graphviz.\n\nNote that you can "
            "still view your results without the Hasse "
            "diagram.\n\nIf you're connected to the Web, click Yes to try to download GraphViz, else click "
            "No to "
            "return to the main Kestov screen.");
    EXPECT_EQ(T.UI.Boxes[0].Buttons, MsgBoxButtons::YesNo);
    ASSERT_EQ(Launcher.Starts.size(), 1u);
    // Yes starts a program with the address as its single argument. The command still returns
    // false, since there is no picture to view.
    EXPECT_EQ(Launcher.Starts[0].Arguments, (std::vector<std::string>{"https://example.org/graphviz"}));

    T.UI.Answer(MsgBoxResult::No);
    EXPECT_FALSE(ViewHasseDiagram(State()));
    // The offer is made again on the second call, but No starts nothing: the count is still the
    // one from the Yes above.
    EXPECT_EQ(Launcher.Starts.size(), 1u);
}

TEST_F(HasseMenuTest, ViewBeforeAnyDrawing) {
    // Dot has to be found here, or the message about GraphViz would come instead of the one about
    // ranking.
    DotIsInstalled();
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(ViewHasseDiagram(State()));
    EXPECT_EQ(
        T.UI.Boxes.back().Text,
        "You haven't run a suitable ranking algorithm yet, so I can't show you a Hasse diagram.\n\nTo get a "
        "Hasse "
        "diagram, either \n\n   Run the Gradual Learning Algorithm on your file, or\n   Run any of the other "
        "ranking algorithms, checking Include Ranking Arguments first.");

    // A picture left on disk by an earlier start of Kestov is shown after a warning.
    WriteBytes(Picture(), "GIF89a");
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_TRUE(ViewHasseDiagram(State()));
    EXPECT_EQ(
        T.UI.Boxes.back().Text,
        "You haven't run a suitable ranking algorithm yet, so the Hasse diagram I'm about to show, if any, "
        "is one "
        "already on your disk drive.\n\nIf you want a fresh Hasse diagram, either \n\n   Run the Gradual "
        "Learning Algorithm, requesting Pairwise Ranking Probabilities on the options menu, or\n   Run any "
        "of "
        "the other ranking algorithms, checking Include Ranking Arguments first.");

    // After a drawing in this run of Kestov there is nothing to warn about.
    State().HassePictureAvailable = true;
    EXPECT_TRUE(ViewHasseDiagram(State()));
    EXPECT_EQ(T.UI.Boxes.size(), 2u);
}

TEST_F(HasseMenuTest, EditOpensTheSourceFileInTheWordProcessor) {
    // No source file has been written yet, so the first call ends in a message and must leave the
    // edited flag unset.
    T.UI.Answer(MsgBoxResult::OK);
    EditHasseTextFile(State());
    EXPECT_EQ(T.UI.Boxes.back().Text, "I can't find the text file \n\n" + Source() +
                                          "\n\nthat underlies your Hasse diagram.  You may have to rank your "
                                          "constraints again in order to obtain this file.");
    EXPECT_FALSE(State().HasseInputFileEdited);

    WriteBytes(Source(), "digraph G {\r\n}\r\n");
    State().WordProcessorLocation = MakeProgram("editor");
    EditHasseTextFile(State());
    ASSERT_EQ(Launcher.Starts.size(), 1u);
    EXPECT_EQ(Launcher.Starts[0].Program, State().WordProcessorLocation);
    EXPECT_EQ(Launcher.Starts[0].Arguments, (std::vector<std::string>{Source()}));
    // The flag is set once an editor has been started, whether or not the user changes the text.
    // It is what makes the next view warn.
    EXPECT_TRUE(State().HasseInputFileEdited);
}

TEST_F(HasseMenuTest, EditFallsBackOnTheAssociatedProgram) {
    WriteBytes(Source(), "digraph G {\r\n}\r\n");
    // The configured editor does not exist, so the file is handed to xdg-open, which picks the
    // program associated with it.
    State().WordProcessorLocation = T.Folder.Path() + "no-editor";
    EditHasseTextFile(State());
    ASSERT_EQ(Launcher.Starts.size(), 1u);
    EXPECT_EQ(Launcher.Starts[0].Program, "xdg-open");
    EXPECT_TRUE(State().HasseInputFileEdited);

    // No program at all: explained, and the file is not marked as edited.
    State().HasseInputFileEdited = false;
    // A nonzero exit code makes xdg-open count as having failed, which leaves no program to try.
    // The flag was reset just before, so the last check shows that this failed call does not set
    // it.
    Launcher.ExitCode = 3;
    T.UI.Answer(MsgBoxResult::OK);
    EditHasseTextFile(State());
    EXPECT_EQ(T.UI.Boxes.back().Text,
              "I can't show you the source file for your Hasse diagram because I can't find your word "
              "processor.\n\n"
              "Please open the file \n\n" +
                  LocationsFile() + "\n\nand type in the location of your word processor.");
    EXPECT_FALSE(State().HasseInputFileEdited);
}

TEST_F(HasseMenuTest, ReplotDrawsTheEditedFileAgain) {
    DotIsInstalled();
    WriteBytes(Source(), "digraph G {\r\n}\r\n");
    State().HasseInputFileEdited = true;
    // The picture is written during the start itself, so the replot finds it without the clock
    // having to move.
    DotWrites("GIF89a");
    ReplotHasse(State());
    EXPECT_TRUE(State().HassePictureAvailable);
    EXPECT_FALSE(State().HasseInputFileEdited);
    EXPECT_TRUE(T.UI.Boxes.empty());
    // The replot cleared the edited flag and set the available one, so viewing succeeds at once
    // with no answer queued.
    EXPECT_TRUE(ViewHasseDiagram(State()));
}

// A dot that has ended without a picture is told once: no further wait can bring one.
TEST_F(HasseMenuTest, ReplotWhoseDotDrawsNothingSaysSoOnce) {
    DotIsInstalled();
    WriteBytes(Source(), "digraph G {\r\n}\r\n");
    // Starts as true so that the false at the end can come only from the failed replot, not from
    // an initial value.
    State().HassePictureAvailable = true;
    DotWrites("");  // an empty picture is no picture
    SecondsPassOnEveryYield();
    T.UI.Answer(MsgBoxResult::OK);
    ReplotHasse(State());
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(T.UI.Boxes[0].Text, "Sorry, I can't plot a Hasse diagram.");
    EXPECT_FALSE(State().HassePictureAvailable);
}

// A dot still drawing at the drawing's limit is told, awaited 30 seconds more, told again and
// left running.
TEST_F(HasseMenuTest, ReplotGivesASlowDotThirtySecondsMore) {
    DotIsInstalled();
    WriteBytes(Source(), "digraph G {\r\n}\r\n");
    // Keeps dot running for the whole test, so both waits run to their limits.
    Launcher.Running = true;
    SecondsPassOnEveryYield();
    double told = 0;
    T.UI.Answer(MsgBoxResult::OK);
    T.UI.Answer(MsgBoxResult::OK);
    // Times are measured from here, so the checks do not depend on where the test clock starts.
    const double start = T.TheClock.Seconds;
    // Each yield adds a second, and the first yield that sees one box notes the time elapsed; the
    // test for zero keeps later yields from overwriting it. The callback refers to locals of this
    // test, so it must not run after the body ends.
    T.UI.OnDoEvents = [&] {
        T.TheClock.Seconds += 1;
        if (T.UI.Boxes.size() == 1 && told == 0) told = T.TheClock.Seconds - start;
    };
    ReplotHasse(State());
    ASSERT_EQ(T.UI.Boxes.size(), 2u);
    EXPECT_EQ(T.UI.Boxes[1].Text, "Sorry, I can't plot a Hasse diagram.");
    // The drawing waits a little over ten seconds, and told is read one yield after the box
    // appears, which gives about 12.
    EXPECT_NEAR(told, 12, 1);
    // The second wait adds about 31 seconds to those 12, so the whole replot takes about 43
    // seconds, within 2 either way.
    EXPECT_NEAR(T.TheClock.Seconds - start, 12 + 31, 2);
    EXPECT_FALSE(State().HassePictureAvailable);
    EXPECT_EQ(Launcher.Released.size(), 2u);  // the PostScript drawing at once, the GIF drawing at the end
}

TEST_F(HasseMenuTest, ReplotWithoutDotExplains) {
    // No source file is written here either, yet the message is about dot.
    T.UI.Answer(MsgBoxResult::OK);
    ReplotHasse(State());
    EXPECT_EQ(T.UI.Boxes.back().Text,
              "I can't replot your Hasse diagram because I can't find the ATT GraphViz software "
              "needed.\n\nPlease make "
              "sure this software is installed (the Debian package graphviz, or a download from "
              "https://example.org/graphviz), then open the file\n\n" +
                  LocationsFile() +
                  "\n\nand type in the location of the GraphViz program called dot (on Debian, /usr/bin/).");
    EXPECT_TRUE(Launcher.Starts.empty());
}

TEST_F(HasseMenuTest, ViewerLoadExplainsAMissingPicture) {
    DotIsInstalled();
    // Dot is present and the picture is not, so this option decides between the two messages: off,
    // the user is told to switch it on; on, the absence has no known cause and is shown as a
    // critical error.
    State().Options.chkArguerOn = false;
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_EQ(HassePictureToShow(State()), "");
    EXPECT_EQ(
        T.UI.Boxes.back().Text,
        "Kestov did not generate a graphics file for the Hasse diagram.\n\nTo generate such a file, you must "
        "check the Include Ranking Arguments box before you rank.\n\nNote that you can still view your "
        "results "
        "without the Hasse diagram.");
    EXPECT_EQ(T.UI.Boxes.back().Icon, MsgBoxIcon::Exclamation);

    State().Options.chkArguerOn = true;
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_EQ(HassePictureToShow(State()), "");
    EXPECT_EQ(T.UI.Boxes.back().Text,
              "For undiagnosed reasons, Kestov did not generate a graphics file for the Hasse "
              "diagram.\n\nPlease report "
              "this error to Help Desk (help@example.org), specifying error #88555.\n\nNote that you can "
              "still view "
              "your results without the Hasse diagram.");
    EXPECT_EQ(T.UI.Boxes.back().Icon, MsgBoxIcon::Critical);

    WriteBytes(Picture(), "GIF89a");
    // A path is returned without a box, so the count below stays at the two from the earlier
    // calls.
    EXPECT_EQ(HassePictureToShow(State()), Picture());
    EXPECT_EQ(T.UI.Boxes.size(), 2u);

    // The picture written above is still on disk, yet the result is empty: a missing dot is
    // reported even when there is a picture to show.
    State().DotLocation = "";
    T.UI.Answer(MsgBoxResult::OK);
    EXPECT_EQ(HassePictureToShow(State()), "");
    EXPECT_EQ(
        T.UI.Boxes.back().Text,
        "Kestov did not generate a graphics file for the Hasse diagram.\n\nI conjecture that this because "
        "Kestov "
        "was unable to access the necessary ATT GraphViz software.\n\nIf you have already installed "
        "GraphViz, "
        "open the file " +
            LocationsFile() +
            ", in the Kestov folder, and alter it to tell Kestov where the crucial program of GraphViz, "
            "dot, resides on your computer (the folder /usr/bin/ once the Debian package graphviz is "
            "installed).\n\nIf you have not installed GraphViz, install the Debian package graphviz, or "
            "download it for free from https://example.org/graphviz.\n\nNote that you can still view your "
            "results "
            "without the Hasse diagram.\n\nClick OK to proceed further.");
}

TEST_F(HasseMenuTest, PaintShowsThePictureOrOffersAnotherProgram) {
    State().PaintProgramLocation = MakeProgram("viewer");
    ViewHasseWithPaint(State());
    ASSERT_EQ(Launcher.Starts.size(), 1u);
    EXPECT_EQ(Launcher.Starts[0].Program, State().PaintProgramLocation);
    // The path is passed on although this test never writes a picture, so the command does not
    // insist that the file exists.
    EXPECT_EQ(Launcher.Starts[0].Arguments, (std::vector<std::string>{Picture()}));

    State().PaintProgramLocation = T.Folder.Path() + "no-viewer";
    T.UI.Answer(MsgBoxResult::No);
    ViewHasseWithPaint(State());
    EXPECT_EQ(T.UI.Boxes.back().Buttons, MsgBoxButtons::YesNo);
    EXPECT_NE(T.UI.Boxes.back().Text.find("(and not finding it) in this location:\n\n" +
                                          State().PaintProgramLocation + "\n\nPlease open the file\n\n"),
              std::string::npos);
    // After No the command ends there, and the one start counted is that of the existing viewer
    // above.
    EXPECT_EQ(Launcher.Starts.size(), 1u);

    T.UI.Answer(MsgBoxResult::Yes);
    ViewHasseWithPaint(State());
    ASSERT_EQ(Launcher.Starts.size(), 2u);
    EXPECT_EQ(Launcher.Starts[1].Program, "xdg-open");

    Launcher.ExitCode = 3;
    // Two boxes follow, so two answers are queued in that order: Yes accepts the other program,
    // and OK closes the error shown when that program fails too.
    T.UI.Answer(MsgBoxResult::Yes);
    T.UI.Answer(MsgBoxResult::OK);
    ViewHasseWithPaint(State());
    EXPECT_EQ(
        T.UI.Boxes.back().Text,
        "Sorry, I can't still am having trouble displaying your Hasse file.\n\nPlease report this program "
        "error "
        "to Help Desk (help@example.org), specifying error #70046.\n\nClick OK to return to the main Kestov "
        "screen.");
}

TEST_F(HasseMenuTest, ExitFromTheViewerSavesAndDeletesWhenAsked) {
    State().Options.mnuDeleteTmpFiles = true;
    const std::string draft = State().File.OutputFolder + "CodasDraftOutput.txt";
    // The draft must exist beforehand, or its absence afterwards would prove nothing.
    WriteBytes(draft, "x");
    // Leaving the program arrives here as an exception, so the test can go on and look at the
    // disk. Saving the choices and deleting the draft must both be done before it is thrown.
    EXPECT_THROW(ExitFromHasseViewer(State()), ProgramEnded);
    EXPECT_FALSE(FileExists(draft));
    EXPECT_TRUE(FileExists(State().SafePlace + "/KestovRememberUserChoices.txt"));
}

TEST(HasseViewerGeometry, OriginalSizeAndFitToScreen) {
    // The window is the picture plus 500 in width and 800 in height, set against the right edge of
    // the screen: 3000 + 500 = 3500, and 20000 - 3500 = 16500.
    HasseViewerGeometry g = OriginalSizeGeometry(3000, 2000, 20000);
    EXPECT_EQ(g.WindowWidth, 3500);
    EXPECT_EQ(g.WindowHeight, 2800);
    EXPECT_EQ(g.WindowLeft, 16500);
    EXPECT_EQ(g.WindowTop, 0);
    EXPECT_EQ(g.ImageLeft, 200);
    EXPECT_EQ(g.ImageWidth, 3000);

    // Wider than the screen: the left edge is off the screen until the picture is fitted.
    g = OriginalSizeGeometry(30000, 20000, 20000);
    // The window is 30500 wide, so its left edge falls at 20000 - 30500 = -10500.
    EXPECT_EQ(g.WindowLeft, -10500);
    // The width 30500 is cut to the screen's 20000, and the height 20800 to 15000 - 200 = 14800.
    // The image then gets what the margins leave: 20000 - 500 = 19500 by 14800 - 600 = 14200.
    g = FitToScreenGeometry(g.WindowWidth, g.WindowHeight, 20000, 15000);
    EXPECT_EQ(g.WindowWidth, 20000);
    EXPECT_EQ(g.WindowHeight, 14800);
    EXPECT_EQ(g.WindowLeft, 0);
    EXPECT_EQ(g.ImageWidth, 19500);
    EXPECT_EQ(g.ImageHeight, 14200);

    // A window that fits keeps its size.
    g = FitToScreenGeometry(3500, 2800, 20000, 15000);
    EXPECT_EQ(g.WindowWidth, 3500);
    EXPECT_EQ(g.WindowLeft, 16500);
    // Fitting takes 600 from the window height where the original size added 800, so the image
    // becomes 2800 - 600 = 2200 high instead of 2000.
    EXPECT_EQ(g.ImageHeight, 2200);
}

}  // namespace
}  // namespace kestov::testing
