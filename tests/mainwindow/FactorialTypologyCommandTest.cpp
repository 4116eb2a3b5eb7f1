// The run behind "Compute factorial typology": its files, its flags and its compute buttons.
#include "mainwindow/FactorialTypologyCommand.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/KestovState.h"
#include "mainwindow/SettingsFilesTestSupport.h"
#include "platform/FileChannels.h"

namespace kestov {
namespace {

// Runs RunFactorialTypology once on a good file and once on a missing one, and compares what is
// left behind. The fixture supplies the state, a folder and a recording window, whose Events and
// ProgressTexts keep their order, so first and last entries show how a run begins and ends. Both
// runs must give the buttons back, clear the running flag and close their files; the good one also
// leaves results.
TEST(RunFactorialTypology, WritesTheThreeFilesAndLeavesTheWindowReady) {
    testing::SettingsFilesFixture f;
    std::filesystem::copy_file(std::string(KESTOV_FIXTURES) + "/mainwindow/TwoForms.txt",
                               f.T.Folder.Path() + "TwoForms.txt");
    f.T.UseFile("TwoForms.txt");
    RunFactorialTypology(f.T.State);
    const std::string out = f.T.State.File.OutputFolder;
    EXPECT_TRUE(FileExists(out + "TwoFormsDraftOutput.txt"));
    EXPECT_TRUE(FileExists(out + "TwoFormsQualityOutput.txt"));
    const std::string html = testing::ReadBytes(out + "ResultsForTwoForms.htm");
    // "</BODY>" and the line end make 7 + 2 = 9 characters, so this compares the very end of the
    // page and shows that it was written to completion.
    EXPECT_EQ(html.substr(html.size() - 9), "</BODY>\r\n");
    EXPECT_EQ(f.T.UI.Events.front(), "EnableComputeButtons false");
    EXPECT_TRUE(f.T.UI.ComputeButtonsEnabled);
    EXPECT_EQ(f.T.UI.Events.back(), "HighlightViewResults focus");  // not the default button
    EXPECT_EQ(f.T.UI.ProgressTexts.front(), "Working...");
    EXPECT_EQ(f.T.UI.ProgressTexts.back(), "I'm done.");
    EXPECT_TRUE(f.T.State.ResultsProduced);
    EXPECT_TRUE(f.T.State.Data.FactorialTypologyAlreadyRunOnThisFile);
    EXPECT_TRUE(f.T.State.File.InputFileDigested);
    EXPECT_FALSE(f.T.State.RunningFactorialTypology);
    EXPECT_TRUE(f.T.Files.OpenNumbers().empty());
    EXPECT_TRUE(FileExists(f.Working("KestovRememberUserChoices.txt")));  // settings saved before the run
}

TEST(RunFactorialTypology, AFailedReadGivesTheButtonsBackAndClosesItsFiles) {
    testing::SettingsFilesFixture f;
    // Nothing in this test creates Missing.txt, so the read has to fail.
    f.T.UseFile("Missing.txt");
    // Lets the boxes of the failed read be answered without fixing their number or order.
    f.T.UI.AnswerAllWithDefault();
    RunFactorialTypology(f.T.State);
    EXPECT_TRUE(f.T.UI.ComputeButtonsEnabled);
    EXPECT_FALSE(f.T.State.ResultsProduced);
    EXPECT_FALSE(f.T.State.RunningFactorialTypology);
    EXPECT_TRUE(f.T.Files.OpenNumbers().empty());
}

}  // namespace
}  // namespace kestov
