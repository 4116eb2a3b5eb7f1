// "Compute ranking" with "Include ranking arguments": the ranking report ends with the ranking
// arguments, the Hasse source file is written, and every file is closed when the run ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "arguments/Fred.h"
#include "arguments/HasseDrawing.h"
#include "ranking/Rank.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

TEST(RankWithArguments, ReportEndsWithTheRankingArguments) {
    TestState t;
    const std::string golden = std::string(KESTOV_TEST_SOURCE_DIR) + "/ranking/golden/Codas.txt";
    std::filesystem::copy_file(golden, t.Folder.Path() + "Codas.txt");
    t.UseFile("Codas.txt");
    t.State.Options.chkArguerOn = true;
    t.State.Options.chkDetailedArguments = false;
    Rank(t.State);

    const std::string draft = ReadBytes(t.State.File.OutputFolder + "CodasDraftOutput.txt");
    const size_t section = draft.find(". Ranking Arguments, based on the Fusional Reduction Algorithm\r\n");
    ASSERT_NE(section, std::string::npos);
    EXPECT_LT(draft.find("Tableaux"), section);
    EXPECT_NE(draft.find("The final rankings obtained are as follows:", section), std::string::npos);
    EXPECT_NE(draft.find(" >> ", section), std::string::npos);
    const std::string hasse = ReadBytes(HasseSourcePath(t.State));
    EXPECT_EQ(hasse.substr(0, 13), "digraph G {\r\n");
    EXPECT_EQ(hasse.substr(hasse.size() - 3), "}\r\n");
    EXPECT_TRUE(t.Files.OpenNumbers().empty());
    EXPECT_TRUE(t.UI.Boxes.empty());
    EXPECT_FALSE(t.State.RunInProgress);
}

}  // namespace
}  // namespace kestov::testing
