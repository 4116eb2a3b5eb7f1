// The Hasse source file from a basis, drawing it with dot (a recording launcher in place of dot,
// and once the real dot when it is installed), and the Hasse section of the result files.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "arguments/FredTestSupport.h"
#include "arguments/HasseDrawing.h"
#include "arguments/HasseSourceFile.h"

namespace kestov::testing {
namespace {

class HasseTest : public FredTest {
  protected:
    // Opens the Hasse source file as the section header does and writes `basis` into it.
    std::string WriteHasse(const std::vector<std::string>& abbrevs, const std::vector<Erc>& basis) {
        Unit.NumberOfConstraints = static_cast<long>(abbrevs.size());
        Unit.Abbrev.ReDim(Unit.NumberOfConstraints);
        for (size_t k = 0; k < abbrevs.size(); ++k) Unit.Abbrev(static_cast<long>(k) + 1) = abbrevs[k];
        Unit.Basis = basis;
        Unit.DocFile = DocFile;
        Unit.HTMFile = HTMFile;
        OpenHasseSourceFile(State(), Unit);
        MakeHasseDiagramFromErcs(State(), Unit);
        return HasseSource();
    }

    // A folder holding a file called dot, as DotLocation names it.
    std::string FakeDotFolder() {
        const std::string folder = T.Folder.Path() + "graphviz/";
        std::filesystem::create_directories(folder);
        WriteBytes(folder + "dot", "");
        return folder;
    }

    // Plays dot's part: writes `gifBytes` to the file named after -o when asked for a GIF.
    void DotWrites(const std::string& gifBytes) {
        Launcher.OnStart = [gifBytes](const std::string&, const std::vector<std::string>& arguments) {
            if (arguments.size() == 4 && arguments[0] == "-Tgif") WriteBytes(arguments[3], gifBytes);
        };
    }

    // Each yield lets one second pass.
    void SecondsPassOnEveryYield() {
        T.UI.OnDoEvents = [this] { T.TheClock.Seconds = std::fmod(T.TheClock.Seconds + 1, 86400); };
    }

    std::string Source() { return HasseSourcePath(State()); }
    std::string Picture() { return HassePicturePath(State()); }

    RecordingLauncher Launcher;
    ScopedProgramLauncher Scoped{Launcher};
};

const std::string Nodes3 =
    "   1 [label=\"A\",fontsize = 14]\r\n   2 [label=\"B\",fontsize = 14]\r\n"
    "   3 [label=\"C\",fontsize = 14]\r\n";

TEST_F(HasseTest, EdgesOfEachKindOfBasis) {
    struct Case {
        std::vector<Erc> Basis;
        std::vector<std::string> Edges;
    };
    const std::string solid = " [fontsize = 11]", dotted = " [fontsize = 11,style=dotted,label=\"or\"]";
    const Case cases[] = {
        {{"WLL"}, {"   1 -> 2" + solid, "   1 -> 3" + solid}},
        {{"WWL"}, {"   1 -> 3" + dotted, "   2 -> 3" + dotted}},
        {{"WWL", "eWL"}, {"   1 -> 3" + dotted, "   2 -> 3" + solid}},
        {{"eWL", "WWL"}, {"   1 -> 3" + dotted, "   2 -> 3" + solid}},
        {{"WLe", "LLe"}, {"   1 -> 2" + solid}},  // a fused set without "W" after a failure adds nothing
        {{"eLW", "WLe"}, {"   1 -> 2" + solid, "   3 -> 2" + solid}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteHasse({"A", "B", "C"}, c.Basis),
                  "digraph G {\r\n" + Nodes3 + FileLines(c.Edges) + "}\r\n")
            << c.Basis[0];
    }
    EXPECT_FALSE(Unit.HasseFileOpen);
    EXPECT_FALSE(T.Files.IsOpen(static_cast<int>(State().HasseFile)));
}

TEST_F(HasseTest, ConstraintInNoErcStillHasItsNode) {
    EXPECT_EQ(WriteHasse({"A", "B", "C", "D"}, {"WLee"}),
              "digraph G {\r\n" + Nodes3 +
                  "   4 [label=\"D\",fontsize = 14]\r\n   1 -> 2 [fontsize = 11]\r\n}\r\n");
}

// Names with a double quote or a backslash are escaped, so the file stays valid for dot.
TEST_F(HasseTest, QuotesAndBackslashesInNamesAreEscaped) {
    EXPECT_EQ(DotQuoted("Max"), "\"Max\"");
    EXPECT_EQ(DotQuoted("say \"hi\""), "\"say \\\"hi\\\"\"");
    EXPECT_EQ(DotQuoted("a\\"), "\"a\\\\\"");
    EXPECT_EQ(HasseNodeLine(2, "*\"C\""), "   2 [label=\"*\\\"C\\\"\",fontsize = 14]");
}

TEST_F(HasseTest, FactorialTypologyWritesAndDrawsNothing) {
    State().RunningFactorialTypology = true;
    State().DotLocation = FakeDotFolder();
    Unit.NumberOfConstraints = 2;
    Unit.Abbrev.ReDim(2);
    Unit.Basis = {"WL"};
    MakeHasseDiagramFromErcs(State(), Unit);
    EXPECT_FALSE(FileExists(Source()));
    EXPECT_TRUE(Launcher.Starts.empty());
}

TEST_F(HasseTest, DotDrawsBothPicturesFromArgumentLists) {
    const std::string folder = FakeDotFolder();
    State().DotLocation = folder;
    State().HasseInputFileEdited = true;
    DotWrites("GIF89a");
    WriteHasse({"A", "B", "C"}, {"WLL"});
    ASSERT_EQ(Launcher.Starts.size(), 2u);
    const std::string out = State().File.OutputFolder + "Codas";
    EXPECT_EQ(Launcher.Starts[0].Program, folder + "dot");
    EXPECT_EQ(Launcher.Starts[0].Arguments,
              (std::vector<std::string>{"-Tps", Source(), "-o", out + "Hasse.ps"}));
    EXPECT_EQ(Launcher.Starts[1].Arguments,
              (std::vector<std::string>{"-Tgif", Source(), "-o", out + "Hasse.gif"}));
    EXPECT_TRUE(State().HassePictureAvailable);
    EXPECT_FALSE(State().HasseInputFileEdited);
    EXPECT_EQ(T.UI.ProgressTexts, (std::vector<std::string>{"Creating Hasse diagram..."}));
    EXPECT_TRUE(T.UI.Boxes.empty());
}

// A current file named by a relative path beginning with "-" (kestov -Tsvg/T.txt) gives relative
// result paths: dot gets them absolute, never as an option.
TEST_F(HasseTest, DotGetsAbsolutePathsForACurrentFileNamedRelatively) {
    const std::string folder = FakeDotFolder();
    State().DotLocation = folder;
    ScopedWorkingDirectory here(T.Folder.Path());
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::create_directories("-Tsvg");
    LetWindowsDictateTheFile(State().File, "-Tsvg/T.txt", "", T.UI);
    CreateAFolderForOutputFiles(State().File, T.UI, State().SupportContact);
    DotWrites("GIF89a");
    WriteHasse({"A", "B"}, {"WL"});
    ASSERT_EQ(Launcher.Starts.size(), 2u);
    const std::string out = cwd + "/-Tsvg/FilesForT/T";
    EXPECT_EQ(Launcher.Starts[0].Arguments,
              (std::vector<std::string>{"-Tps", out + "Hasse.txt", "-o", out + "Hasse.ps"}));
    EXPECT_EQ(Launcher.Starts[1].Arguments,
              (std::vector<std::string>{"-Tgif", out + "Hasse.txt", "-o", out + "Hasse.gif"}));
}

TEST_F(HasseTest, DotLocationMayNameTheProgramItself) {
    State().DotLocation = FakeDotFolder() + "dot";
    DotWrites("GIF89a");
    WriteHasse({"A", "B"}, {"WL"});
    ASSERT_EQ(Launcher.Starts.size(), 2u);
    EXPECT_EQ(Launcher.Starts[1].Program, State().DotLocation);
}

TEST_F(HasseTest, MissingDotOrSourceChangesNothing) {
    State().HassePictureAvailable = true;
    State().DotLocation = T.Folder.Path() + "nowhere/";
    WriteHasse({"A", "B"}, {"WL"});  // the source file is complete all the same
    EXPECT_NE(HasseSource().find("   1 -> 2 [fontsize = 11]"), std::string::npos);
    State().DotLocation = T.Folder.Path();  // a folder without dot
    RunATTDot(State());
    State().DotLocation = FakeDotFolder();
    std::filesystem::remove(Source());
    RunATTDot(State());
    EXPECT_TRUE(Launcher.Starts.empty());
    EXPECT_TRUE(State().HassePictureAvailable);
    EXPECT_TRUE(T.UI.Boxes.empty());
    EXPECT_TRUE(T.UI.ProgressTexts.empty());
}

// dot still drawing after ten seconds (its picture so far does not count, and dot is left
// running), or ended with an empty picture (which is no picture, and is told at once).
TEST_F(HasseTest, NoPictureWithinTenSecondsIsReported) {
    for (const std::string& bytes : {std::string("GIF89a, the first part"), std::string("")}) {
        const bool stillDrawing = !bytes.empty();
        State().DotLocation = FakeDotFolder();
        State().HassePictureAvailable = true;
        Launcher.Running = stillDrawing;
        Launcher.Released.clear();
        DotWrites(bytes);
        SecondsPassOnEveryYield();
        T.UI.Answer(MsgBoxResult::OK);
        WriteHasse({"A", "B"}, {"WL"});
        ASSERT_EQ(T.UI.Boxes.size(), 1u) << bytes;
        EXPECT_EQ(T.UI.Boxes[0].Text, "Sorry, I can't plot a Hasse diagram.");
        EXPECT_EQ(T.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
        EXPECT_FALSE(State().HassePictureAvailable);
        if (stillDrawing) {
            EXPECT_GE(T.UI.DoEventsCalls, 11);
            EXPECT_LE(T.UI.DoEventsCalls, 13);
            EXPECT_EQ(Launcher.Released.size(), 2u);
        } else {
            EXPECT_LE(T.UI.DoEventsCalls, 2);
        }
        T.UI.Boxes.clear();
        T.UI.DoEventsCalls = 0;
    }
}

TEST_F(HasseTest, WaitAcrossMidnightStillEnds) {
    State().DotLocation = FakeDotFolder();
    Launcher.Running = true;
    T.TheClock.Seconds = 86399.6;
    SecondsPassOnEveryYield();
    T.UI.Answer(MsgBoxResult::OK);
    WriteHasse({"A", "B"}, {"WL"});
    EXPECT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_LE(T.UI.DoEventsCalls, 13);
}

TEST_F(HasseTest, OldPictureIsRemovedBeforeDotStarts) {
    State().DotLocation = FakeDotFolder();
    WriteBytes(Picture(), "old picture");
    bool oldPictureGone = false;
    Launcher.OnStart = [&](const std::string&, const std::vector<std::string>& arguments) {
        if (arguments[0] == "-Tps") oldPictureGone = !FileExists(Picture());
        if (arguments[0] == "-Tgif") WriteBytes(arguments[3], "GIF89a");
    };
    WriteHasse({"A", "B"}, {"WL"});
    EXPECT_TRUE(oldPictureGone);
    EXPECT_EQ(ReadBytes(Picture()), "GIF89a");
}

TEST_F(HasseTest, GradualLearnerRunLeavesTheProgressLabelAlone) {
    State().AlgorithmName = "GLA";
    State().DotLocation = FakeDotFolder();
    DotWrites("GIF89a");
    WriteHasse({"A", "B"}, {"WL"});
    EXPECT_TRUE(T.UI.ProgressTexts.empty());
    EXPECT_TRUE(State().HassePictureAvailable);
}

// A dot that cannot be started is told like a dot that draws nothing, not as a lost input file.
TEST_F(HasseTest, DotThatCannotStartIsReported) {
    State().DotLocation = FakeDotFolder();
    State().HassePictureAvailable = true;
    Launcher.FailStarts = true;
    T.UI.Answer(MsgBoxResult::OK);
    WriteHasse({"A", "B"}, {"WL"});
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(T.UI.Boxes[0].Text, "Sorry, I can't plot a Hasse diagram.");
    EXPECT_FALSE(State().HassePictureAvailable);
}

TEST_F(HasseTest, SectionIsInsertedOnlyWhereTheMarkerExists) {
    State().Results.SectionCounter = 6;
    InsertHasseDiagramIntoOutputFile(State(), DocFile, HTMFile);
    EXPECT_EQ(State().Results.SectionCounter, 6);
    EXPECT_EQ(HasseInsertionMarkerPath(State()), State().SafePlace + "/UnnecessaryKestovFileDeleteMe.gif");
    WriteBytes(HasseInsertionMarkerPath(State()), "");
    InsertHasseDiagramIntoOutputFile(State(), DocFile, HTMFile);  // with or without a picture
    EXPECT_EQ(State().Results.SectionCounter, 7);
    EXPECT_EQ(Draft(), "");
    EXPECT_EQ(Quality(),
              FileLines({"\\ks", "", "\\h1Hasse Diagram",
                         "The following Hasse diagram (in output folder at CodasHasse.gif) summarizes the "
                         "rankings obtained.",
                         "", "\\hf", "\\ke"}));
    EXPECT_EQ(Html(),
              FileLines({"<p><b>7. Hasse Diagram</b><p><p>",
                         "<p><p>The following Hasse diagram (in output folder at CodasHasse.gif) summarizes "
                         "the rankings obtained.",
                         "<p><p><img src=\"CodasHasse.gif\" border=\"1\">"}));
}

// The whole section with the marker in place: the Hasse section follows the statements.
TEST_F(HasseTest, RankingArgumentsEndWithTheHasseSection) {
    State().Options.chkDetailedArguments = false;
    State().DotLocation = FakeDotFolder();
    DotWrites("GIF89a");
    WriteBytes(HasseInsertionMarkerPath(State()), "");
    Use(CodaDeletion());
    Run();
    const std::string quality = Quality();
    const std::string tail = "\t\\csNoCoda\\ce >> \\csMax\\ce\r\n\\ks\r\n\r\n\\h1Hasse Diagram\r\n";
    EXPECT_NE(quality.find(tail), std::string::npos);
    EXPECT_TRUE(State().HassePictureAvailable);
    EXPECT_EQ(T.UI.ProgressTexts.back(), "Done.");
}

TEST(HasseWithRealDot, DotDrawsTheSourceFile) {
    if (!FileExists("/usr/bin/dot")) GTEST_SKIP() << "GraphViz dot is not installed";
    TestState t;
    t.UseFile("Quotes.txt");
    CreateAFolderForOutputFiles(t.State.File, t.UI, t.State.SupportContact);
    t.State.DotLocation = "/usr/bin/";
    // A name with a quote and a backslash: the file must still be valid for dot.
    WriteBytes(HasseSourcePath(t.State),
               FileLines({"digraph G {", HasseNodeLine(1, "*\"Co\\da\""), HasseNodeLine(2, "Max"),
                          HasseEdgeLine(1, 2, true), "}"}));
    t.UI.OnDoEvents = [&t] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        t.TheClock.Seconds += 0.02;
    };
    RunATTDot(t.State);
    EXPECT_TRUE(t.UI.Boxes.empty());
    ASSERT_TRUE(t.State.HassePictureAvailable);
    EXPECT_EQ(ReadBytes(HassePicturePath(t.State)).substr(0, 4), "GIF8");
}

}  // namespace
}  // namespace kestov::testing
