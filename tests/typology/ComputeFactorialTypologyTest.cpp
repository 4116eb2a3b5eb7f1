// The "Compute factorial typology" command: the whole road from the button to the closed result
// files and side files, checked against golden files, and every way out of it (a failed read, a
// file held open elsewhere, an error, a learner window holding the files) leaving the files
// closed, the flag cleared and the compute buttons enabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "arguments/Fred.h"
#include "platform/FileChannels.h"
#include "typology/ComputeFactorialTypology.h"
#include "typology/TypologyTestSupport.h"

namespace kestov::testing {
namespace {

// Drives the command through a scripted interface and a temporary folder, then judges it by what
// it left behind: files, message boxes, interface events and flags. Tests put a data set in place,
// set menu options, queue the answers to expected boxes and call ComputeFactorialTypology, which
// returns only when the run is over. Answers and callbacks must therefore be set before the call.
// Two callbacks reach into a run: OnDoEvents acts when the run yields, WhileTheBoxIsUp when a box
// is shown. The channel table `t.Files` is shared with the run, so a file opened there by a test
// is one the run finds already open.
const std::string GoldenFolder = std::string(KESTOV_TEST_SOURCE_DIR) + "/typology/golden/";

// Compares with a golden file; the temporary folder, which some texts name, is written "TEMP/".
void ExpectGolden(std::string actual, const std::string& goldenName, const std::string& temporaryFolder) {
    // The search goes on from the place just replaced, so a text that names the folder several
    // times has every mention rewritten. Without this the golden files would hold a path that
    // differs from run to run.
    for (size_t at = actual.find(temporaryFolder); at != std::string::npos;
         at = actual.find(temporaryFolder, at))
        actual.replace(at, temporaryFolder.size(), "TEMP/");
    const std::string path = GoldenFolder + goldenName;
    // Only the presence of the variable counts, so a value of "0" also rewrites the golden file.
    // The comparison below then reads what was just written, so such a run records the present
    // output and does not test it.
    if (std::getenv("KESTOV_UPDATE_GOLDEN")) WriteBytes(path, actual);
    EXPECT_EQ(actual, ReadBytes(path)) << "golden file " << goldenName;
}

// A scripted interface that lets the user act while a message box is up.
struct ActingUserInterface : ScriptedUserInterface {
    MsgBoxResult MsgBox(const std::string& text, MsgBoxButtons buttons, MsgBoxIcon icon,
                        const std::string& title) override {
        // The callback runs before the scripted answer is given, so whatever it changes, such as
        // closing a file, is already done when the program gets its answer and goes on. An empty
        // callback is skipped.
        if (WhileTheBoxIsUp) WhileTheBoxIsUp(text);
        return ScriptedUserInterface::MsgBox(text, buttons, icon, title);
    }
    std::function<void(const std::string& text)> WhileTheBoxIsUp;
};

// Only the fixed opening of the held-open message, without the file name. It is compared as a
// prefix, to tell this box from the duplicates question in a run that shows both.
const std::string HeldOpenOpening = "Error.  Probably what is happening is this:  ";

// GoogleTest builds a new fixture for every test, so options, data, boxes and files never carry
// over from one test to the next. Within one test they do, which the tests that run the command
// twice or loop over cases rely on.
class ComputeFactorialTypologyTest : public ::testing::Test {
  protected:
    // `state` is built from `ui` and the parts of `t`, so both must be declared before it in the
    // class: members are initialised in the order of declaration, whatever the order written here.
    ComputeFactorialTypologyTest() : state(Platform{ui, t.Files, t.TheClock, t.TheRandom}) {
        std::string folder = t.Folder.Path();
        // The folder path ends in a separator, which is why file names are simply appended to it
        // elsewhere; SafePlace is given the same folder without that last character.
        folder.pop_back();
        state.SafePlace = folder;
        state.HTMLTableTag = "<table border=1>";
    }

    // The input is copied to the temporary folder, so a test may delete or change it without
    // touching the golden original. copy_file throws if the target exists, so a name can be used
    // once in a test unless the copy is removed first.
    void UseGoldenInput(const std::string& name) {
        std::filesystem::copy_file(GoldenFolder + name, t.Folder.Path() + name);
        UseFile(name);
    }
    // Only names the input; nothing here asks that it exists. The failed-read test uses this to
    // name a file that is not there and meet the failure inside the run.
    void UseFile(const std::string& name) {
        LetWindowsDictateTheFile(state.File, t.Folder.Path() + name, "", ui);
    }
    // A data set already in memory, as after an earlier read.
    void UseData(const std::string& name, const TestDataSet& data) {
        UseFile(name);
        FillDataSet(state.Data, data);
        // Marks the file as already read, so the run takes the data from memory. The tests that
        // use this never create the named input on disk, and a run that tried to read it would
        // fail.
        state.File.InputFileDigested = true;
    }

    // Output names are built on FileName, which is the input's name without its extension: for
    // Tiny.txt the quality file is TinyQualityOutput.txt. The HTML file alone puts its own word in
    // front.
    std::string Output(const std::string& name) { return ReadBytes(state.File.OutputFolder + name); }
    std::string Draft() { return Output(state.File.FileName + "DraftOutput.txt"); }
    std::string Quality() { return Output(state.File.FileName + "QualityOutput.txt"); }
    std::string HTML() { return Output("ResultsFor" + state.File.FileName + ".htm"); }
    // Gives the path and not the contents, unlike the helpers above, because tests also check
    // whether the file exists, hold it open, or put a folder in its place.
    std::string Side(const std::string& part) {
        return state.File.OutputFolder + state.File.FileName + part + ".txt";
    }

    // The whole event text must match, arguments included: "EnableComputeButtons false" is not
    // found by "EnableComputeButtons".
    bool HasEvent(const std::string& event) {
        return std::find(ui.Events.begin(), ui.Events.end(), event) != ui.Events.end();
    }

    // Every file closed, the HTML file with its closing line, the flags cleared, the buttons usable.
    void ExpectEndedCleanly() {
        // Wants no open channel at all, so a test that leaves a file of its own open must close it
        // first or check the channels itself. A test whose run may not have got as far as the HTML
        // file checks the flags one by one instead.
        EXPECT_TRUE(t.Files.OpenNumbers().empty());
        EXPECT_TRUE(ui.ComputeButtonsEnabled);
        EXPECT_FALSE(state.RunningFactorialTypology);
        EXPECT_FALSE(state.RunInProgress);
        const std::string html = HTML();
        // The closing line is 9 characters, 7 for the tag and 2 for the line end. A shorter text
        // would make the subtraction below wrap round, so the helper returns here; the calling
        // test still goes on.
        ASSERT_GE(html.size(), 9u);
        EXPECT_EQ(html.substr(html.size() - 9), "</BODY>\r\n");
    }

    // The search moves on by one character and not by the length of `what`, so overlapping matches
    // are counted too: "aa" is found twice in "aaa".
    static size_t Count(const std::string& text, const std::string& what) {
        size_t count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
        return count;
    }

    TestState t;
    ActingUserInterface ui;
    KestovState state;
};

TEST_F(ComputeFactorialTypologyTest, ReportAndSideFilesMatchTheGoldenFiles) {
    UseGoldenInput("Codas.txt");
    // These three options turn on the parts a run otherwise leaves out: the listing of patterns
    // and the FTSum and CompactSum files. The t-order file needs no option, so six outputs are
    // compared.
    state.Options.mnuIncludeRankingInFTResults = true;
    state.Options.mnuFTSumFile = true;
    state.Options.mnuCompactFTFile = true;
    ComputeFactorialTypology(state);
    EXPECT_TRUE(ui.Boxes.empty());
    ExpectGolden(Draft(), "CodasDraftOutput.txt", t.Folder.Path());
    ExpectGolden(Quality(), "CodasQualityOutput.txt", t.Folder.Path());
    ExpectGolden(HTML(), "ResultsForCodas.htm", t.Folder.Path());
    ExpectGolden(ReadBytes(Side("FTSum")), "CodasFTSum.txt", t.Folder.Path());
    ExpectGolden(ReadBytes(Side("CompactSum")), "CodasCompactSum.txt", t.Folder.Path());
    ExpectGolden(ReadBytes(Side("TOrder")), "CodasTOrder.txt", t.Folder.Path());
    ExpectEndedCleanly();
}

TEST_F(ComputeFactorialTypologyTest, TheCommandsRoadFromButtonToViewResults) {
    UseGoldenInput("Codas.txt");
    std::vector<bool> runningWhileYielding;
    // Notes the flag at each yield, which shows when in the run it is raised; looking at it after
    // the call would only show that it was cleared.
    ui.OnDoEvents = [&] { runningWhileYielding.push_back(state.RunningFactorialTypology); };
    ComputeFactorialTypology(state);
    ExpectEndedCleanly();
    EXPECT_EQ(ui.Events.front(), "EnableComputeButtons false");
    EXPECT_EQ(ui.ProgressTexts.front(), "Working...");
    EXPECT_EQ(ui.ProgressTexts.back(), "I'm done.");
    EXPECT_TRUE(HasEvent("HighlightViewResults focus"));
    EXPECT_FALSE(HasEvent("HighlightViewResults default"));
    EXPECT_TRUE(HasEvent("SetCaption mnuReload Reload Codas.txt"));
    EXPECT_TRUE(HasEvent("SetMenuVisible mnuReload true"));
    EXPECT_TRUE(state.ResultsProduced);
    EXPECT_TRUE(state.File.InputFileDigested);
    EXPECT_TRUE(state.Data.FactorialTypologyAlreadyRunOnThisFile);
    // The flag is up from just after the "Working..." yield until the end.
    ASSERT_GE(runningWhileYielding.size(), 3u);
    EXPECT_FALSE(runningWhileYielding.front());
    EXPECT_TRUE(
        std::all_of(runningWhileYielding.begin() + 1, runningWhileYielding.end(), [](bool b) { return b; }));
    // Without the listing or the summary files only the t-order file is written.
    EXPECT_EQ(Draft().find("Complete Listing of Output Patterns"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Side("FTSum")));
    EXPECT_FALSE(std::filesystem::exists(Side("CompactSum")));
    EXPECT_TRUE(std::filesystem::exists(Side("TOrder")));
    // The data set in the main window is as it was read: the typology works on copies.
    EXPECT_EQ(state.Data.Winner(1), "pa");
    EXPECT_EQ(state.Data.NumberOfRivals(1), 3);
}

TEST_F(ComputeFactorialTypologyTest, SecondPressReusesTheDataAndWritesFreshFiles) {
    UseGoldenInput("Codas.txt");
    ComputeFactorialTypology(state);
    const std::string first = Draft();
    std::filesystem::remove(t.Folder.Path() + "Codas.txt");  // the second run must not read it again
    ComputeFactorialTypology(state);
    // Equal text shows two things: the draft was replaced and not added to, and the first run left
    // the data in memory as it needed to be for a second.
    EXPECT_EQ(Draft(), first);
    ExpectEndedCleanly();
}

TEST_F(ComputeFactorialTypologyTest, FailedReadClosesTheFilesAndEnablesTheButtons) {
    UseFile("Missing.txt");
    // The number of boxes that follow a failed read is left open here, so every one gets its
    // default answer and only the first is checked.
    ui.AnswerAllWithDefault();
    ComputeFactorialTypology(state);
    ASSERT_FALSE(ui.Boxes.empty());
    // rfind with position 0 can match only at the very start, so comparing its result with 0 asks
    // whether the text begins this way. The same form is used for prefixes throughout these tests.
    EXPECT_EQ(ui.Boxes[0].Text.rfind("Sorry, I can't find the file ", 0), 0u);
    EXPECT_TRUE(t.Files.OpenNumbers().empty());
    EXPECT_TRUE(ui.ComputeButtonsEnabled);
    EXPECT_FALSE(state.RunningFactorialTypology);
    EXPECT_FALSE(state.RunInProgress);
    EXPECT_FALSE(state.ResultsProduced);
    EXPECT_FALSE(state.File.InputFileDigested);
    EXPECT_EQ(std::count(ui.ProgressTexts.begin(), ui.ProgressTexts.end(), "I'm done."), 0);
}

TEST_F(ComputeFactorialTypologyTest, ResultFileHeldOpenElsewhereIsNamedAndOpenedAgainAfterOK) {
    UseData("Tiny.txt", CodaDeletion());
    // The test opens a file in the output folder before any run has taken place, so the folder is
    // made here. create_directories does nothing if it is already there.
    std::filesystem::create_directories(state.File.OutputFolder);
    const std::string quality = state.File.OutputFolder + "TinyQualityOutput.txt";
    const int other = 9;
    t.Files.OpenForOutput(other, quality, "some other writer");
    ui.WhileTheBoxIsUp = [&](const std::string&) {
        // The callback is called for every box, so the check on IsOpen keeps a second box from
        // closing a channel that is already closed.
        if (t.Files.IsOpen(other)) t.Files.Close(other);  // the user closes the file, then clicks OK
    };
    ui.Answer(MsgBoxResult::OK);
    ComputeFactorialTypology(state);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(
        ui.Boxes[0].Text,
        "Error.  Probably what is happening is this:  I'm trying to open the file " + quality +
            " for purposes of storing my results, but a file of this name is already open.  I suggest you "
            "try to find this file, close it, then click OK.");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_NE(Quality().find("\\ti\\ftResults of Factorial Typology Search"), std::string::npos);
    EXPECT_TRUE(state.ResultsProduced);
    ExpectEndedCleanly();
}

TEST_F(ComputeFactorialTypologyTest, SideFileHeldOpenIsNamedAndTheReportIsWrittenOnceAfterOK) {
    UseData("Tiny.txt", CodaDeletion());
    state.Options.mnuFTSumFile = true;
    ComputeFactorialTypology(state);
    // The draft of an undisturbed run is kept as the measure for the second one. That run meets
    // the held file only after it has begun its report, and must still end with this same text,
    // nothing missing and nothing twice.
    const std::string clean = Draft();

    const std::string sum = Side("FTSum");
    const int other = 9;
    t.Files.OpenForOutput(other, sum, "a spreadsheet program");
    ui.WhileTheBoxIsUp = [&](const std::string&) {
        if (t.Files.IsOpen(other)) t.Files.Close(other);
    };
    ui.Answer(MsgBoxResult::OK);
    ComputeFactorialTypology(state);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(
        ui.Boxes[0].Text,
        "Error.  Probably what is happening is this:  I'm trying to open the file " + sum +
            " for purposes of storing my results, but a file of this name is already open.  I suggest you "
            "try to find this file, close it, then click OK.");
    EXPECT_EQ(Draft(), clean);
    EXPECT_EQ(Count(Quality(), "\\ti\\ftResults of Factorial Typology Search"), 1u);
    EXPECT_EQ(Count(HTML(), "<HEAD>"), 1u);
    // The first line holds the inputs, each further line one output pattern. With a single input,
    // each of its three candidates that can win under some ranking makes one pattern.
    EXPECT_EQ(ReadBytes(sum), FileLines({"/pat/", "pa", "pat", "pata"}));
    ExpectEndedCleanly();
}

TEST_F(ComputeFactorialTypologyTest, RunMadeAgainAfterASideFileHeldOpenKeepsTheAnswerOnDuplicates) {
    struct Case {
        MsgBoxResult answer;
        std::vector<std::string> sum;
        std::string paragraph;
    };
    // Both cases go through the same fixture, so the boxes are cleared and the data filled in
    // again each time. The expected file differs by the answer: Yes gives one joined line, "pata &
    // pati", No gives the two candidates a line each.
    for (const Case& c :
         {Case{MsgBoxResult::Yes,
               {"/pat/", "pa", "pat", "pata & pati"},
               "User elected to address this problem by amalgamating candidates"},
          Case{MsgBoxResult::No, {"/pat/", "pa", "pat", "pata", "pati"}, "User elected to ignore this."}}) {
        SCOPED_TRACE(c.paragraph);
        ui.Boxes.clear();
        TestDataSet data = CodaDeletion();
        data.Forms[0].Rivals.push_back({"pati", {0, 0, 1}});
        UseData("Tiny.txt", data);
        state.Options.mnuFTSumFile = true;
        std::filesystem::create_directories(state.File.OutputFolder);
        const std::string sum = Side("FTSum");
        const int other = 9;
        t.Files.OpenForOutput(other, sum, "a spreadsheet program");
        ui.WhileTheBoxIsUp = [&](const std::string& text) {
            // The duplicates question comes first and must find the file still held. Without the
            // test on the text, that first box would already close it, the held-open box would
            // never appear, and the run would not be made again.
            if (text.rfind(HeldOpenOpening, 0) == 0 && t.Files.IsOpen(other)) t.Files.Close(other);
        };
        // Answers are used in the order the boxes come: the duplicates question, then the held
        // file. There is no second answer for the duplicates, so the run made again has to
        // remember the first.
        ui.Answer(c.answer);
        ui.Answer(MsgBoxResult::OK);
        ComputeFactorialTypology(state);
        // The duplicates question once, then the file held open; a third box would fail the test.
        ASSERT_EQ(ui.Boxes.size(), 2u);
        EXPECT_EQ(ui.Boxes[0].Title, "Kestov:  Problem with your input file");
        EXPECT_EQ(ui.Boxes[1].Text.rfind(HeldOpenOpening, 0), 0u);
        EXPECT_EQ(ReadBytes(sum), FileLines(c.sum));
        // The report, written afresh by the run made again, tells of the duplicates and the answer once.
        const std::string draft = Draft();
        EXPECT_EQ(Count(draft, "Candidates with duplicate violations"), 1u);
        EXPECT_EQ(Count(draft, c.paragraph), 1u);
        ExpectEndedCleanly();
    }
}

TEST_F(ComputeFactorialTypologyTest, OtherErrorShowsTheProgramErrorAndStillEndsCleanly) {
    UseData("Tiny.txt", CodaDeletion());
    // A folder where the t-order file should go: it cannot be opened for output.
    std::filesystem::create_directories(Side("TOrder"));
    ui.Answer(MsgBoxResult::OK);
    ComputeFactorialTypology(state);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgBoxIcon::Critical);
    EXPECT_EQ(ui.Boxes[0].Text.rfind("Program error, specifically:  ", 0), 0u);
    EXPECT_NE(
        ui.Boxes[0].Text.find(
            ".   I would appreciate your letting me know the about the problem.  Email me at " +
            state.SupportContact + ", specifying error #84575, and including a copy of your input file."),
        std::string::npos);
    // An error leaves no results to view, yet the check below still asks for closed files and an
    // HTML file with its closing line. The two are separate: ending cleanly does not mean having
    // produced results.
    EXPECT_FALSE(state.ResultsProduced);
    ExpectEndedCleanly();
}

TEST_F(ComputeFactorialTypologyTest, ProgressLabelIsEmptiedAfterTheProgramError) {
    TestDataSet data = CodaDeletion();
    // With a second input the last label of the search reads "Doing form #2 out of 2", which fixes
    // the point where the search ended and the writing began.
    data.Forms.push_back({"tak", {"tak", {1, 0, 0}}, {{"ta", {0, 1, 0}}}});
    UseData("Tiny.txt", data);
    // A folder where the summary file should go: the error comes right after the search.
    state.Options.mnuFTSumFile = true;
    std::filesystem::create_directories(Side("FTSum"));
    ui.Answer(MsgBoxResult::OK);
    ComputeFactorialTypology(state);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("#84575"), std::string::npos);
    // The label said the results were being written when the error came.
    ASSERT_GE(ui.ProgressTexts.size(), 3u);
    EXPECT_EQ(ui.ProgressTexts[ui.ProgressTexts.size() - 3], "Doing form #2 out of 2");
    EXPECT_EQ(ui.ProgressTexts[ui.ProgressTexts.size() - 2], "Writing the results ...");
    EXPECT_EQ(ui.ProgressTexts.back(), "");
}

TEST_F(ComputeFactorialTypologyTest, ResultFileThatCannotBeWrittenShowsTheProgramErrorAndEndsCleanly) {
    UseData("Tiny.txt", CodaDeletion());
    std::filesystem::create_directories(state.File.OutputFolder + "TinyQualityOutput.txt");
    ui.Answer(MsgBoxResult::OK);
    ComputeFactorialTypology(state);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("#84575"), std::string::npos);
    // Here the run fails while opening a main result file, so the HTML file's ending is not asked
    // for, only the channels, the buttons and the two flags.
    EXPECT_TRUE(t.Files.OpenNumbers().empty());
    EXPECT_TRUE(ui.ComputeButtonsEnabled);
    EXPECT_FALSE(state.RunningFactorialTypology);
    EXPECT_FALSE(state.RunInProgress);
}

TEST_F(ComputeFactorialTypologyTest, RefusedWhileALearnerWindowHoldsTheResultFiles) {
    UseData("Tiny.txt", CodaDeletion());
    std::filesystem::create_directories(state.File.OutputFolder);
    const std::string draft = state.File.OutputFolder + "TinyDraftOutput.txt";
    t.Files.OpenForOutput(3, draft, "GLA");
    t.Files.PrintLine(3, "the learner's report so far");
    ui.Answer(MsgBoxResult::OK);
    ComputeFactorialTypology(state);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "The learner window that is still open holds the result files of Tiny.txt and will write its "
              "results into them.  Please run or exit that window before you compute a factorial "
              "typology.\n\nClick OK to return to the main Kestov screen.");
    EXPECT_TRUE(t.Files.IsOpen(3));
    EXPECT_TRUE(ui.ComputeButtonsEnabled);
    // The refusal must come before the command touches the buttons. Checking only that they are
    // enabled would not tell this from buttons disabled and enabled again.
    EXPECT_FALSE(HasEvent("EnableComputeButtons false"));
    EXPECT_FALSE(state.RunningFactorialTypology);
    t.Files.Close(3);
    // The learner's line is all the file holds, so the refused command neither emptied the file
    // nor wrote to it.
    EXPECT_EQ(ReadBytes(draft), "the learner's report so far\r\n");
}

TEST_F(ComputeFactorialTypologyTest, LearnerFilesOfAnotherInputStayOpen) {
    UseData("Tiny.txt", CodaDeletion());
    const std::string elsewhere = t.Folder.Path() + "OtherDraftOutput.txt";
    t.Files.OpenForOutput(7, elsewhere, "MyMaxEnt");
    ComputeFactorialTypology(state);
    EXPECT_TRUE(t.Files.IsOpen(7));
    // The one channel left is the learner's, so the run closed all its own files and no others.
    // ExpectEndedCleanly wants an empty list and cannot serve here.
    EXPECT_EQ(t.Files.OpenNumbers().size(), 1u);
    EXPECT_TRUE(state.ResultsProduced);
    t.Files.Close(7);
}

TEST_F(ComputeFactorialTypologyTest, UnusableAPrioriFileRemovesTheCheckMarkAndAllRankingsCount) {
    UseData("Tiny.txt", CodaDeletion());
    ComputeFactorialTypology(state);
    // No a priori file is written in this test, so this unconstrained draft is what the second run
    // must reproduce once the check mark has been taken off.
    const std::string without = Draft();
    state.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    ui.Answer(MsgBoxResult::OK);  // the a priori reader's own message
    ComputeFactorialTypology(state);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_FALSE(state.Options.mnuConstrainAlgorithmsByAPrioriRankings);
    EXPECT_TRUE(HasEvent("SetMenuChecked mnuConstrainAlgorithmsByAPrioriRankings false"));
    EXPECT_EQ(Draft(), without);
    EXPECT_NE(without.find("All rankings were considered."), std::string::npos);
    ExpectEndedCleanly();
}

TEST_F(ComputeFactorialTypologyTest, APrioriRankingsNarrowTheTypologyAndArePrinted) {
    UseData("Tiny.txt", CodaDeletion());
    std::filesystem::create_directories(state.File.OutputFolder);
    // Max must dominate NoCoda: [pa], which needs NoCoda above Max, can no longer win.
    WriteBytes(state.File.OutputFolder + "TinyAPriori.txt",
               FileLines({"\tNoCoda\tMax\tDep", "NoCoda\t\t\t", "Max\t1\t\t", "Dep\t\t\t"}));
    state.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    state.Options.mnuFTSumFile = true;
    ComputeFactorialTypology(state);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_TRUE(state.Options.mnuConstrainAlgorithmsByAPrioriRankings);
    EXPECT_EQ(ReadBytes(Side("FTSum")), FileLines({"/pat/", "pat", "pata"}));
    const std::string draft = Draft();
    EXPECT_NE(draft.find("A Priori Rankings"), std::string::npos);
    EXPECT_EQ(draft.find("All rankings were considered."), std::string::npos);
    ExpectEndedCleanly();
}

TEST_F(ComputeFactorialTypologyTest, APrioriSwitchChangedDuringTheRunDoesNotChangeThisRun) {
    TestDataSet data = CodaDeletion();
    data.Forms.push_back({"tak", {"tak", {1, 0, 0}}, {{"ta", {0, 1, 0}}}});
    UseData("Tiny.txt", data);
    std::filesystem::create_directories(state.File.OutputFolder);
    WriteBytes(state.File.OutputFolder + "TinyAPriori.txt",
               FileLines({"\tNoCoda\tMax\tDep", "NoCoda\t\t\t", "Max\t1\t\t", "Dep\t\t\t"}));
    state.Options.mnuFTSumFile = true;
    state.Options.mnuIncludeRankingInFTResults = true;
    // /pat/ gives pat, pa or pata by whether NoCoda, Max or Dep is ranked lowest; /tak/ gives tak
    // if Max is above NoCoda and ta if not. With Max fixed above NoCoda only pat with tak and pata
    // with tak remain; without that, pa with ta and pata with ta join them, four in all.
    const std::vector<std::string> withAPriori = {"/pat/\t/tak/", "pat\ttak", "pata\ttak"};
    const std::vector<std::string> withoutAPriori = {"/pat/\t/tak/", "pa\tta", "pat\ttak", "pata\ttak",
                                                     "pata\tta"};

    // The user removes the check mark while the search yields: the run keeps its rankings, and
    // every pattern it found can be ranked in the listing.
    state.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    // The flag is still down at the first yield, so the option changes only at a later one, with
    // the run well under way. A run that looked at the option again after that would mix the two
    // sets of rankings.
    ui.OnDoEvents = [&] {
        if (state.RunningFactorialTypology) state.Options.mnuConstrainAlgorithmsByAPrioriRankings = false;
    };
    ComputeFactorialTypology(state);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(ReadBytes(Side("FTSum")), FileLines(withAPriori));
    EXPECT_NE(Draft().find("OUTPUT SET #2:"), std::string::npos);
    ExpectEndedCleanly();

    // And the other way round.
    ui.OnDoEvents = [&] {
        if (state.RunningFactorialTypology) state.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    };
    ComputeFactorialTypology(state);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(ReadBytes(Side("FTSum")), FileLines(withoutAPriori));
    EXPECT_NE(Draft().find("OUTPUT SET #4:"), std::string::npos);
    ExpectEndedCleanly();
}

TEST_F(ComputeFactorialTypologyTest, MoreThanAThousandConstraintsAreRankedInTheListing) {
    TestDataSet huge;
    TestForm form{"x", {"x", {}}, {{"y", {}}}};
    // The winner [x] violates only C1001 and the rival [y] violates each of C1 to C1000. So [y]
    // wins only if C1001 stands above all the others, and [x] wins under any other ranking: two
    // patterns.
    for (int k = 1; k <= 1001; ++k) {
        huge.Names.push_back("C" + std::to_string(k));
        form.Winner.Violations.push_back(k == 1001 ? 1 : 0);
        form.Rivals[0].Violations.push_back(k == 1001 ? 0 : 1);
    }
    huge.Forms.push_back(form);
    UseData("Huge.txt", huge);
    state.Options.mnuIncludeRankingInFTResults = true;
    ComputeFactorialTypology(state);
    EXPECT_TRUE(ui.Boxes.empty());
    const std::string draft = Draft();
    EXPECT_NE(draft.find("There were 2 different output patterns."), std::string::npos);
    // Pattern 2 ([y]) needs C1001 on top: it is alone in the first stratum.
    const size_t second = draft.find("OUTPUT SET #2:");
    ASSERT_NE(second, std::string::npos);
    // The search starts at the second set, as the first set has a "Stratum #1" of its own. The
    // constraint must follow the heading directly.
    EXPECT_NE(draft.find("   Stratum #1\r\n      C1001 ", second), std::string::npos);
    ExpectEndedCleanly();
}

TEST_F(ComputeFactorialTypologyTest, DuplicateCandidatesAreReportedAndMergedOnYes) {
    TestDataSet data = CodaDeletion();
    // The same violations as [pata], one of the third constraint, so no ranking can tell the two
    // apart.
    data.Forms[0].Rivals.push_back({"pati", {0, 0, 1}});
    UseData("Tiny.txt", data);
    state.Options.mnuFTSumFile = true;
    ui.Answer(MsgBoxResult::Yes);
    ComputeFactorialTypology(state);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(
        ui.Boxes[0].Text,
        "There are candidates for the same input that have exactly the same violations.  This usually "
        "produces unreliable results. Pick Yes to deal with this by merging the duplicates into a single "
        "virtual candidate, No to proceed without merging, and Cancel to exit Kestov.");
    EXPECT_EQ(ui.Boxes[0].Buttons, MsgBoxButtons::YesNoCancel);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(ui.Boxes[0].Title, "Kestov:  Problem with your input file");
    EXPECT_NE(Draft().find("2. Candidates with duplicate violations\r\n\r\n"
                           "There's a problem with the input file. For input #1, /pat/, this candidate: \r\n"
                           "   [pati] \r\n"
                           "violates the same constraints, the same number of times, as this candidate:\r\n"
                           "   [pata]\r\n\r\n"
                           "User elected to address this problem by amalgamating candidates with a single "
                           "violation profile \r\ninto a single virtual candidate.\r\n\r\n"),
              std::string::npos);
    EXPECT_EQ(ReadBytes(Side("FTSum")), FileLines({"/pat/", "pa", "pat", "pata & pati"}));
    ExpectEndedCleanly();
}

TEST_F(ComputeFactorialTypologyTest, DuplicateCandidatesKeptApartOnNoAndCancelEndsTheProgram) {
    TestDataSet data = CodaDeletion();
    data.Forms[0].Rivals.push_back({"pati", {0, 0, 1}});
    // Two candidates without any violation are duplicates as well, so this second input adds a
    // second report, the one that opens with "Moreover".
    data.Forms.push_back({"ta", {"ta", {0, 0, 0}}, {{"tu", {0, 0, 0}}}});
    UseData("Tiny.txt", data);
    state.Options.mnuFTSumFile = true;
    ui.Answer(MsgBoxResult::No);
    ComputeFactorialTypology(state);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    const std::string draft = Draft();
    EXPECT_NE(draft.find("Moreover, for input #2, /ta/, this candidate: \r\n   [tu] \r\n"),
              std::string::npos);
    EXPECT_NE(draft.find("User elected to ignore this.\r\n"), std::string::npos);
    // Kept apart, tied candidates each count as an output of their own: four for /pat/ times two
    // for /ta/ make eight patterns, though only three rankings of /pat/ really differ.
    EXPECT_EQ(ReadBytes(Side("FTSum")), FileLines({"/pat/\t/ta/", "pa\tta", "pa\ttu", "pat\tta", "pat\ttu",
                                                   "pata\tta", "pata\ttu", "pati\tta", "pati\ttu"}));
    ui.Answer(MsgBoxResult::Cancel);
    // Cancel leaves the command by an exception that passes through to the caller, so nothing
    // after the question is carried out and no clean ending is checked.
    EXPECT_THROW(ComputeFactorialTypology(state), ProgramEnded);
}

TEST_F(ComputeFactorialTypologyTest, TableauxAndRankingArgumentsOncePerPatternWithoutAHasseFile) {
    UseData("Tiny.txt", CodaDeletion());
    state.Options.mnuIncludeRankingInFTResults = true;
    state.Options.mnuIncludeTableaux = true;
    state.Options.chkArguerOn = true;
    // Asked for on purpose: the sorted copy must be missing at the end although the option for it
    // is on.
    state.Options.mnuSaveAsTxtSortedByRank = true;
    ComputeFactorialTypology(state);
    const std::string draft = Draft();
    EXPECT_EQ(Count(draft, "Tableaux:\r\n"), 3u);
    EXPECT_EQ(Count(draft, "OUTPUT SET #"), 3u);
    EXPECT_EQ(Count(draft, "Ranking Arguments, based on the Fusional Reduction Algorithm"), 3u);
    EXPECT_FALSE(std::filesystem::exists(HasseSourcePath(state)));
    // The typology's tableaux never write the sorted copy of the input file.
    EXPECT_FALSE(std::filesystem::exists(Side("Sorted")));
    ExpectEndedCleanly();
}

TEST_F(ComputeFactorialTypologyTest, RankingArgumentsNeedTheTableauxItem) {
    UseData("Tiny.txt", CodaDeletion());
    state.Options.mnuIncludeRankingInFTResults = true;
    state.Options.chkArguerOn = true;
    // The same listing as in the test above but without the tableaux option: the switch for the
    // arguments is on and still has no effect, while all three patterns are listed.
    ComputeFactorialTypology(state);
    const std::string draft = Draft();
    EXPECT_EQ(draft.find("Tableaux:"), std::string::npos);
    EXPECT_EQ(draft.find("Ranking Arguments"), std::string::npos);
    EXPECT_NE(draft.find("OUTPUT SET #3:"), std::string::npos);
    ExpectEndedCleanly();
}

// Whether a side file (FTSum, CompactSum, TOrder) is open for writing.
bool SideFileIsOpen(FileChannels& files, const std::string& part) {
    // Only the end of the path is compared, so neither folder nor input name is needed. The length
    // is tested first, since a path shorter than the ending would make the subtraction wrap round.
    // "CompactSum.txt" does not end in "FTSum.txt", so the two summary files are not confused.
    for (int number : files.OpenNumbers()) {
        const std::string path = files.PathOf(number);
        const std::string end = part + ".txt";
        if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0)
            return true;
    }
    return false;
}

TEST_F(ComputeFactorialTypologyTest, AStoppedRunEndsEveryFileItWroteWithALineSayingSo) {
    const std::string stopped = "The factorial typology was stopped before it was done.";
    struct Case {
        std::string Where;
        // Asked afresh at every yield: true while the run is in the part where this case wants to
        // stop it.
        std::function<bool()> Now;
        std::string SideFile;  // the side file being written when the run stops, if any
    };
    auto labelBegins = [this](const std::string& text) {
        // The text is captured by value because the returned function outlives the parameter. The
        // test for an empty list must come first, as the run may yield before any label is set.
        return
            [this, text] { return !ui.ProgressTexts.empty() && ui.ProgressTexts.back().rfind(text, 0) == 0; };
    };
    auto writing = [this](const std::string& part) {
        return [this, part] { return SideFileIsOpen(t.Files, part); };
    };
    const std::vector<Case> cases = {
        {"the search", labelBegins("Doing form #"), ""},
        {"the summary", labelBegins("Writing the results ..."), ""},
        {"the FTSum file", writing("FTSum"), "FTSum"},
        {"the CompactSum file", writing("CompactSum"), "CompactSum"},
        {"the t-order", writing("TOrder"), "TOrder"},
        {"the listing", labelBegins("Listing output patterns..."), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Where);
        // 1024 patterns: every part of the run yields more than once.
        UseData("Many.txt", EveryCombinationOfOutputs(10));
        state.Options.mnuIncludeRankingInFTResults = true;
        state.Options.mnuFTSumFile = true;
        state.Options.mnuCompactFTFile = true;
        // Labels of the case before are dropped, so that the conditions above and the check of the
        // last label see this run alone.
        ui.ProgressTexts.clear();
        int yieldsThere = 0;
        ui.OnDoEvents = [&] {
            // Yields are counted only inside the chosen part, and the second one asks for the
            // stop. The count compared below must then be exactly 2: 1 would mean the part yielded
            // once and was never stopped, 3 that it went on yielding after the request.
            if (c.Now() && ++yieldsThere == 2) state.StopRunningFactorialTypology = true;
        };
        ComputeFactorialTypology(state);
        EXPECT_EQ(yieldsThere, 2);
        EXPECT_TRUE(ui.Boxes.empty());
        ExpectEndedCleanly();
        // The request must be used up by the run it stopped; left standing, it would reach into
        // the next one. Unlike a run ended by an error, a stopped one still counts as having
        // produced results.
        EXPECT_FALSE(state.StopRunningFactorialTypology);
        EXPECT_TRUE(state.ResultsProduced);
        EXPECT_EQ(ui.ProgressTexts.back(), "The factorial typology was stopped.");
        // The line is the last text of every result file.
        const std::string draft = Draft();
        const size_t at = draft.rfind(stopped);
        ASSERT_NE(at, std::string::npos);
        // Starting from the last mention of the sentence, nothing but line ends may follow, so no
        // part of the report was written after it.
        EXPECT_EQ(draft.find_first_not_of("\r\n", at + stopped.size()), std::string::npos);
        EXPECT_NE(Quality().find(stopped), std::string::npos);
        const std::string html = HTML();
        EXPECT_NE(html.find(stopped), std::string::npos);
        EXPECT_EQ(html.find("OUTPUT SET #1024:"), std::string::npos);
        if (!c.SideFile.empty()) {
            const std::string side = ReadBytes(Side(c.SideFile));
            ASSERT_GE(side.size(), stopped.size() + 2);
            // The side file being written at the stop must end in the sentence and its line end, 2
            // characters more than the sentence itself; the size is checked first so that the
            // subtraction cannot wrap round.
            EXPECT_EQ(side.substr(side.size() - stopped.size() - 2), stopped + "\r\n");
        }
        // The callback holds references to `c` and `yieldsThere`, and the counter is gone when
        // this pass of the loop ends. It is removed here so that nothing can call it before the
        // next case sets its own.
        ui.OnDoEvents = nullptr;
    }
}

}  // namespace
}  // namespace kestov::testing
