// The ranking arguments section in the three result files, byte for byte, on small data sets:
// with and without details, Skeletal and Most Informative Basis, the warnings that stop the
// section early, and the reasons of merged ERCs.
#include <gtest/gtest.h>

#include "arguments/Fred.h"
#include "arguments/FredTestSupport.h"
#include "arguments/FusionalReduction.h"
#include "arguments/HasseSourceFile.h"

namespace kestov::testing {
namespace {

const std::string Heading = "Ranking Arguments, based on the Fusional Reduction Algorithm";
const std::string SkeletalPurpose =
    "This run sought to obtain the Skeletal Basis, intended to keep each final ranking argument as pithy as "
    "possible.";
const std::string InformativePurpose =
    "This run sought to obtain the Most Informative Basis, intended to minimize the set of final ranking "
    "arguments.";

// /pat/ -> [pa] over [pat] (WLe) and [pata] (eLW): both ERCs are retained, each in a child node.
TEST_F(FredTest, SkeletalBasisWithDetailsWritesEverySearchNode) {
    Use(CodaDeletion());
    Run();

    std::vector<std::string> draft = {
        "",
        "1. " + Heading,
        "",
        SkeletalPurpose,
        "",
        "Original set of ERCs",
        "",
        "Index  ERC  Reason               ",
        "1      WLe  for /pat/, pa >> pat ",
        "2      eLW  for /pat/, pa >> pata",
        "",
        "Recursive ranking search",
        "",
        "Recursive search has now reached this location in the search tree:  1",
        "",
        "",
        "   Fusion of this ERC set is:  WLW",
        "",
        "   The following ERCs form the total information-loss residue:",
        "",
        "      WLe",
        "      eLW",
        "",
        "   Fusion of total residue:  WLW",
        "",
        "",
        "   Skeletal basis of the fusion:  WeW",
        "",
        "   WeW has no L's, so it cannot be retained in the Skeletal Basis.",
        "",
    };
    auto childDraft = [](const std::string& path, const std::string& based, const std::string& erc) {
        return std::vector<std::string>{
            "Recursive search has now reached this location in the search tree:  " + path,
            "",
            "Current set of ERCs is based on constraint #" + based,
            "",
            "Working with the following ERC set:",
            "",
            "      " + erc,
            "",
            "   Fusion of this ERC set is:  " + erc,
            "",
            "   The following ERCs form the total information-loss residue:",
            "",
            "",
            "",
            "   " + erc + " has a null residue ",
            "and thus may be retained in the Skeletal Basis of ERCs.",
            "",
        };
    };
    Append(draft, childDraft("1, 1", "1, NoCoda", "eLW"));
    Append(draft, childDraft("1, 3", "3, Dep", "WLe"));
    Append(draft, {
                      "",
                      "",
                      "2. Ranking argumentation:  Final result",
                      "",
                      "The following set of ERCs forms the Skeletal Basis for the ERC set as a whole, ",
                      "and thus encapsulates the available ranking information.",
                      "",
                      "      eLW",
                      "      WLe",
                      "",
                      "The final rankings obtained are as follows:",
                      "",
                      "      Dep >> Max",
                      "      NoCoda >> Max",
                      "",
                  });
    EXPECT_EQ(Draft(), FileLines(draft));

    std::vector<std::string> quality = {
        "\\ks",
        "",
        "\\h1" + Heading,
        SkeletalPurpose,
        "\\ke",
        "Original set of ERCs",
        "\\ks",
        "\\ts3",
        "\\ntIndex\tERC\tReason",
        "1\tWLe\tfor /pat/, pa >> pat",
        "2\teLW\tfor /pat/, pa >> pata",
        "\\te\\ke",
        "Recursive ranking search",
        "",
        "Recursive search has now reached this location in the search tree:  1",
        "",
        "\tFusion of this ERC set is:  ",
        "\t\tWLW",
        "   The following ERCs form the total information-loss residue:",
        "\t\tWLE",
        "\t\tELW",
        "",
        "\tFusion of total residue:",
        "\t\tWLW",
        "",
        "\tSkeletal basis of the fusion:",
        "\t\tWEW",
        "",
        "\tWeW has no L's, so it cannot be retained in the Skeletal Basis.",
    };
    auto childQuality = [](const std::string& path, const std::string& based, const std::string& erc) {
        return std::vector<std::string>{
            "",
            "Recursive search has now reached this location in the search tree:  " + path,
            "Current set of ERCs is based on constraint #\\cs" + based + "\\ce",
            "Working with the following ERC set:",
            "\t\t" + ConvertErcForDocFile(erc),
            "",
            "\tFusion of this ERC set is:  ",
            "\t\t" + ConvertErcForDocFile(erc),
            "   The following ERCs form the total information-loss residue:",
            "",
            "",
            "\t" + ConvertErcForDocFile(erc) +
                " has a null residue and thus may be retained in the Skeletal Basis of ERCs.",
        };
    };
    Append(quality, childQuality("1, 1", "1, NoCoda", "eLW"));
    Append(quality, childQuality("1, 3", "3, Dep", "WLe"));
    Append(quality,
           {
               "",
               "\\h1Ranking argumentation:  Final result",
               "The following set of ERCs forms the Skeletal Basis for the ERC set as a whole, and thus "
               "encapsulates the available ranking information.",
               "\tELW",
               "\tWLE",
               "The final rankings obtained are as follows:",
               "\t\\csDep\\ce >> \\csMax\\ce",
               "\t\\csNoCoda\\ce >> \\csMax\\ce",
           });
    EXPECT_EQ(Quality(), FileLines(quality));

    std::vector<std::string> html = {
        "<p><b>1. " + Heading + "</b><p><p>",
        "<p><p>" + SkeletalPurpose,
        "<p><p>Original set of ERCs",
    };
    Append(html, HtmlTableLines({{"Index", "ERC", "Reason"},
                                 {"1", "WLe", "for /pat/, pa >> pat"},
                                 {"2", "eLW", "for /pat/, pa >> pata"}},
                                true));
    Append(html, {
                     "<p><p>Recursive ranking search",
                     "<p><p>Recursive search has now reached this location in the search tree:  1",
                     "<p><p>   Fusion of this ERC set is:  WLW",
                     "<p><p>   The following ERCs form the total information-loss residue:",
                 });
    Append(html, HtmlTableLines({{"WLe"}, {"eLW"}}));
    Append(html, {
                     "<p><p>   Fusion of total residue:  WLW",
                     "<p><p>   Skeletal basis of the fusion:  WeW",
                     "<p><p>   WeW has no L's, so it cannot be retained in the Skeletal Basis.",
                 });
    auto childHtml = [](const std::string& path, const std::string& based, const std::string& erc) {
        std::vector<std::string> lines = {
            "<p><p>Recursive search has now reached this location in the search tree:  " + path,
            "<p><p>Current set of ERCs is based on constraint #" + based,
            "<p><p>Working with the following ERC set:",
        };
        Append(lines, HtmlTableLines({{erc}}));
        lines.push_back("<p><p>   Fusion of this ERC set is:  " + erc);
        lines.push_back("<p><p>   The following ERCs form the total information-loss residue:");
        Append(lines, HtmlTableLines({}));
        lines.push_back("<p><p>   " + erc +
                        " has a null residue and thus may be retained in the Skeletal Basis of ERCs.");
        return lines;
    };
    Append(html, childHtml("1, 1", "1, NoCoda", "eLW"));
    Append(html, childHtml("1, 3", "3, Dep", "WLe"));
    Append(
        html,
        {
            "<p><b>2. Ranking argumentation:  Final result</b><p><p>",
            "<p><p>The following set of ERCs forms the Skeletal Basis for the ERC set as a whole, and thus "
            "encapsulates the available ranking information.",
        });
    Append(html, HtmlTableLines(
                     {{"This constraint", "Must dominate these constraints"}, {"eLW", ""}, {"WLe", ""}}));
    html.push_back("<p><p>The final rankings obtained are as follows:");
    Append(html, HtmlTableLines({{"Dep >> Max", ""}, {"NoCoda >> Max", ""}}));
    EXPECT_EQ(Html(), FileLines(html));

    // The Hasse source file: every constraint a node, an arrow from each dominating constraint.
    EXPECT_EQ(HasseSource(),
              FileLines({"digraph G {", "   1 [label=\"NoCoda\",fontsize = 14]",
                         "   2 [label=\"Max\",fontsize = 14]", "   3 [label=\"Dep\",fontsize = 14]",
                         "   1 -> 2 [fontsize = 11]", "   3 -> 2 [fontsize = 11]", "}"}));
    EXPECT_FALSE(T.Files.IsOpen(static_cast<int>(State().HasseFile)));
    ASSERT_GE(T.UI.ProgressTexts.size(), 2u);
    EXPECT_EQ(T.UI.ProgressTexts.front(), "Applying the FRed algorithm for ranking arguments...");
    EXPECT_EQ(T.UI.ProgressTexts.back(), "Done.");
    EXPECT_TRUE(T.UI.Boxes.empty());
}

// Without details only the header, the statements and their HTML table are written.
TEST_F(FredTest, MostInformativeBasisWithoutDetailsWritesOnlyTheStatements) {
    State().Options.chkDetailedArguments = false;
    State().Options.chkMostInformativeBasis = true;
    Use(CodaDeletion());
    Run();

    EXPECT_EQ(Draft(), FileLines({"", "1. " + Heading, "", InformativePurpose, "", "", "",
                                  "The final rankings obtained are as follows:", "", "      Dep >> Max",
                                  "      NoCoda >> Max", ""}));
    EXPECT_EQ(Quality(), FileLines({"\\ks", "", "\\h1" + Heading, InformativePurpose, "\\ke",
                                    "The final rankings obtained are as follows:",
                                    "\t\\csDep\\ce >> \\csMax\\ce", "\t\\csNoCoda\\ce >> \\csMax\\ce"}));
    std::vector<std::string> html = {"<p><b>1. " + Heading + "</b><p><p>", "<p><p>" + InformativePurpose,
                                     "<p><p>The final rankings obtained are as follows:"};
    Append(html, HtmlTableLines({{"Dep >> Max", ""}, {"NoCoda >> Max", ""}}));
    EXPECT_EQ(Html(), FileLines(html));
}

// {WeL, eWL}: the fusion WWL is entailed by its residue's fusion, so the Most Informative Basis
// drops it and keeps the two children; the details say why.
TEST_F(FredTest, MostInformativeBasisDropsAnEntailedFusion) {
    State().Options.chkMostInformativeBasis = true;
    Use({{"A", "B", "C"}, {}, {{"x", {"w", {0, 0, 1}}, {{"r1", {1, 0, 0}}, {"r2", {0, 1, 0}}}}}});
    Run();
    // The set {WeL, eWL}: fusion WWL, usable columns 1 and 2, residue {eWL, WeL}, residue fusion WWL,
    // which entails WWL: not retained; the children {eWL} and {WeL} are retained.
    EXPECT_EQ(Unit.Basis, (std::vector<Erc>{"eWL", "WeL"}));
    const std::string quality = Quality();
    EXPECT_NE(quality.find("\tWWL  is entailed by WWL and thus is not a valid conclusion.\r\n"),
              std::string::npos);
    EXPECT_NE(Draft().find("   WWL  is entailed by WWL and thus is not a valid conclusion.\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(quality.find("\t\\csB\\ce >> \\csC\\ce\r\n\t\\csA\\ce >> \\csC\\ce\r\n"), std::string::npos);
}

TEST_F(FredTest, HarmonicallyBoundedWinnerStopsTheSectionAfterItsWarning) {
    // The first pair bounds the winner; the second would give a ranking argument but is not examined.
    Use({{"A", "B"},
         {},
         {{"ta", {"ta", {0, 1}}, {{"<ta>", {0, 0}}}}, {"pa", {"pa", {0, 1}}, {{"pa?", {1, 0}}}}}});
    Run();
    EXPECT_EQ(Draft(),
              FileLines({"", "1. " + Heading, "", SkeletalPurpose, "",
                         "Warning:  the constraints cannot be ranked because for input ",
                         "/ta/, the rival candidate [<ta>] harmonically bounds the winning candidate ",
                         "[ta].", ""}));
    EXPECT_EQ(Quality(),
              FileLines({"\\ks", "", "\\h1" + Heading, SkeletalPurpose, "\\ke",
                         "Warning:  the constraints cannot be ranked because for input /ta/, the rival "
                         "candidate [<ta>] harmonically bounds the winning candidate [ta]."}));
    // The HTML output file gets the names escaped, so that "<ta>" is shown and not taken for mark-up.
    EXPECT_EQ(Html(),
              FileLines({"<p><b>1. " + Heading + "</b><p><p>", "<p><p>" + SkeletalPurpose,
                         "<p><p>Warning:  the constraints cannot be ranked because for input /ta/, the rival "
                         "candidate [&lt;ta&gt;] harmonically bounds the winning candidate [ta]."}));
    EXPECT_TRUE(Unit.ErcSet.empty());
    // The Hasse source file holds only its first line (no graph), and none is left open beside it.
    EXPECT_EQ(HasseSource(), "digraph G {\r\n");
    EXPECT_FALSE(FileExists(HasseSourcePath(State()) + ".saving"));
    EXPECT_FALSE(Unit.HasseFileOpen);
    EXPECT_EQ(T.UI.ProgressTexts.back(), "Applying the FRed algorithm for ranking arguments...");
}

TEST_F(FredTest, RivalWithTheWinnersViolationsStopsTheSection) {
    Use({{"A", "B"}, {}, {{"ta", {"ta", {0, 1}}, {{"tb", {1, 0}}, {"tc", {0, 1}}}}}});
    Run();
    EXPECT_EQ(Quality(),
              FileLines({"\\ks", "", "\\h1" + Heading, SkeletalPurpose, "\\ke",
                         "Warning:  the constraint cannot be ranked because for input /ta/, the rival "
                         "candidate [tc] has the exact same violations as the winning candidate ta."}));
    EXPECT_EQ(Draft(),
              FileLines({"", "1. " + Heading, "", SkeletalPurpose, "",
                         "Warning:  the constraint cannot be ranked because for input ",
                         "/ta/, the rival candidate [tc] has the exact same violations as the winning ",
                         "candidate ta.", ""}));
}

TEST_F(FredTest, NoLoserPreferringConstraintMeansNoRankingIsNeeded) {
    Use({{"A", "B"}, {}, {{"ta", {"ta", {0, 0}}, {{"tb", {1, 0}}, {"tc", {0, 2}}}}}});
    Run();
    EXPECT_EQ(
        Quality(),
        FileLines({"\\ks", "", "\\h1" + Heading, SkeletalPurpose, "\\ke",
                   "None of the constraints prefers a loser, so no ranking is possible or necessary."}));
    EXPECT_EQ(HasseSource(), "digraph G {\r\n");

    // A later run opens the Hasse source file again without trouble.
    T.Files.OpenForOutput(DocFile, T.Folder.Path() + "quality.txt");
    Use(CodaDeletion());
    Run();
    EXPECT_EQ(HasseSource().substr(0, 13), "digraph G {\r\n");
    EXPECT_NE(HasseSource().find("   1 -> 2 [fontsize = 11]"), std::string::npos);
    EXPECT_TRUE(T.UI.Boxes.empty());
}

// Equal ERCs from different forms share one entry; an a priori ERC absorbs an equal pair.
TEST_F(FredTest, EqualErcsShareOneReason) {
    Use({{"A", "B", "C"},
         {},
         {{"ka", {"ka", {0, 1, 0}}, {{"kaa", {1, 0, 0}}}},
          {"ta", {"ta", {0, 1, 0}}, {{"taa", {1, 0, 0}}, {"tab", {0, 1, 1}}}}}});
    State().Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    State().Data.APrioriRankingsTable.ReDim(3, 3);
    State().Data.APrioriRankingsTable(3, 2) = true;  // C >> B: eLW
    State().Data.APrioriRankingsTable(1, 3) = true;  // A >> C: WeL
    ASSERT_TRUE(BuildOriginalErcSet(State(), Unit, Data));
    // A priori ERCs first, by dominating then dominated constraint; then the pairs; "tab" gives eeW
    // (skipped).
    EXPECT_EQ(Unit.ErcSet, (std::vector<Erc>{"WeL", "eLW", "WLe"}));
    EXPECT_EQ(Unit.ErcReason, (std::vector<std::string>{"(a priori ranking)", "(a priori ranking)",
                                                        "for /ka/, ka >> kaa, ta >> taa"}));

    // The absorbing a priori ERC.
    State().Data.APrioriRankingsTable(1, 2) = true;  // A >> B: WLe
    ASSERT_TRUE(BuildOriginalErcSet(State(), Unit, Data));
    EXPECT_EQ(Unit.ErcSet, (std::vector<Erc>{"WLe", "WeL", "eLW"}));
    EXPECT_EQ(Unit.ErcReason[0], "(a priori ranking), ka >> kaa, ta >> taa");

    // With the a priori switch off the table is ignored.
    State().Options.mnuConstrainAlgorithmsByAPrioriRankings = false;
    ASSERT_TRUE(BuildOriginalErcSet(State(), Unit, Data));
    EXPECT_EQ(Unit.ErcSet, (std::vector<Erc>{"WLe"}));
}

TEST(ErcBasics, ClassifyAndQualityForm) {
    EXPECT_EQ(ConvertErcForDocFile("WeLe"), "WELE");
    EXPECT_EQ(ClassifyErc("eee"), 4);
    EXPECT_EQ(ClassifyErc("WeL"), 3);
    EXPECT_EQ(ClassifyErc("LLe"), 2);
    EXPECT_EQ(ClassifyErc("eWe"), 1);
    EXPECT_EQ(ClassifyErc(""), 4);
}

TEST_F(FredTest, TwoRunsInARowWriteTheSameArguments) {
    Use(CodaDeletion());
    Run();
    const std::string first = Quality();
    const std::vector<Erc> basis = Unit.Basis;
    T.Files.OpenForOutput(DocFile, T.Folder.Path() + "quality.txt");
    State().Results.SectionCounter = 0;
    Run();
    EXPECT_EQ(Unit.Basis, basis);
    EXPECT_EQ(Quality(), first);
}

TEST_F(FredTest, FactorialTypologyRunLeavesTheHasseFileAlone) {
    State().RunningFactorialTypology = true;
    Use(CodaDeletion());
    Run();
    EXPECT_FALSE(FileExists(HasseSourcePath(State())));
    EXPECT_NE(Quality().find("The final rankings obtained are as follows:"), std::string::npos);
}

// A Hasse source file held open is reported; after OK the open is tried again.
class HeldHasseFileUI : public ScriptedUserInterface {
  public:
    std::function<void()> OnBox;
    MsgBoxResult MsgBox(const std::string& text, MsgBoxButtons buttons, MsgBoxIcon icon,
                        const std::string& title) override {
        if (OnBox) OnBox();
        return ScriptedUserInterface::MsgBox(text, buttons, icon, title);
    }
};

TEST(FredHeader, HasseSourceFileOpenElsewhereIsReportedAndRetried) {
    HeldHasseFileUI ui;
    FileChannels files;
    FixedClock clock;
    Random random;
    TemporaryFolder folder;
    KestovState state(Platform{ui, files, clock, random});
    state.SafePlace = folder.Path() + "safe";
    LetWindowsDictateTheFile(state.File, folder.Path() + "Codas.txt", "", ui);
    CreateAFolderForOutputFiles(state.File, ui, state.SupportContact);
    const std::string path = HasseSourcePath(state);
    files.OpenForOutput(9, path, "someone else");
    ui.OnBox = [&] {
        if (files.IsOpen(9)) files.Close(9);
    };
    ui.Answer(MsgBoxResult::OK);
    FredUnit unit;
    PrintFRedHeader(state, unit);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Error.  Probably what is happening is this:  I'm trying to open the file " + path +
                  " for purposes making a Hasse diagram, but a file of this name is already open.  "
                  "I suggest you try to find this file, close it, then click OK.");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_TRUE(unit.HasseFileOpen);
    // The file opened after OK is the one that replaces the source file when it is complete.
    MakeHasseDiagramFromErcs(state, unit);
    EXPECT_EQ(ReadBytes(path), "digraph G {\r\n}\r\n");
}

// The Hasse source file cannot be opened at all (its folder is a file): the run goes on without
// a Hasse diagram, and nothing is written to whatever file the old number may now belong to.
TEST_F(FredTest, UnopenableHasseSourceFileSkipsTheDiagram) {
    Use(CodaDeletion());
    const std::string other = T.Folder.Path() + "other.txt";
    T.Files.OpenForOutput(4, other);
    State().HasseFile = 4;
    std::filesystem::create_directories(HasseSourcePath(State()));  // a folder where the file should be
    Run();
    T.Files.Close(4);
    EXPECT_EQ(ReadBytes(other), "");
    EXPECT_NE(Quality().find("The final rankings obtained are as follows:"), std::string::npos);
    EXPECT_TRUE(T.UI.Boxes.empty());
}

// N independent pairs: constraints M1, F1, M2, F2, ...; input i has a winner violating Fi and a
// rival violating Mi, so Mi >> Fi and nothing else. The search meets every subset of the pairs.
TestDataSet IndependentPairs(int pairs) {
    TestDataSet data;
    for (int i = 1; i <= pairs; ++i) {
        data.Names.push_back("M" + std::to_string(i));
        data.Names.push_back("F" + std::to_string(i));
    }
    const size_t n = data.Names.size();
    for (int i = 1; i <= pairs; ++i) {
        std::vector<long> winner(n, 0), rival(n, 0);
        winner[2 * static_cast<size_t>(i) - 1] = 1;
        rival[2 * static_cast<size_t>(i) - 2] = 1;
        const std::string name = std::to_string(i);
        data.Forms.push_back({"in" + name, {"win" + name, winner}, {{"lose" + name, rival}}});
    }
    return data;
}

// The statements the search finds for the pairs: the last pair first.
std::string PairStatements(int pairs) {
    std::string lines;
    for (int i = pairs; i >= 1; --i)
        lines += "      M" + std::to_string(i) + " >> F" + std::to_string(i) + "\r\n";
    return "The final rankings obtained are as follows:\r\n\r\n" + lines + "\r\n";
}

const std::string DetailsCutLine =
    "The details of the search stop here: they have reached 2000000 characters, more than a report can "
    "usefully show.";

// The details are bounded: small data are printed whole, thirty independent pairs (a thousand
// million nodes) stop after the bound with a line saying so, and the arguments are whole either way.
TEST_F(FredTest, DetailsStopAtTheirBoundAndTheArgumentsAreWhole) {
    struct Case {
        int Pairs;
        bool Details;
    };
    for (const Case c : {Case{8, true}, Case{30, true}, Case{30, false}}) {
        SCOPED_TRACE(std::to_string(c.Pairs) + (c.Details ? " pairs, details" : " pairs"));
        State().Options.chkDetailedArguments = c.Details;
        for (const auto& [number, name] :
             {std::pair{TmpFile, "draft.txt"}, {DocFile, "quality.txt"}, {HTMFile, "html.htm"}})
            if (!T.Files.IsOpen(static_cast<int>(number)))
                T.Files.OpenForOutput(static_cast<int>(number), T.Folder.Path() + name);
        Use(IndependentPairs(c.Pairs));
        Run();
        const std::string draft = Draft(), quality = Quality(), html = Html();
        EXPECT_NE(draft.find(PairStatements(c.Pairs)), std::string::npos);
        EXPECT_EQ(Unit.Basis.size(), static_cast<size_t>(c.Pairs));
        const bool cut = c.Pairs == 30 && c.Details;
        for (const std::string* file : {&draft, &quality, &html})
            EXPECT_EQ(file->find(DetailsCutLine) != std::string::npos, cut);
        EXPECT_EQ(draft.find("search tree:  1, 1, 3, 5\r\n") != std::string::npos, c.Details);
        if (c.Pairs == 8 && c.Details) {
            // Every one of the 256 subsets of the pairs is a node of its own.
            size_t nodes = 0;
            for (size_t at = draft.find("search tree:  "); at != std::string::npos;
                 at = draft.find("search tree:  ", at + 1))
                ++nodes;
            EXPECT_EQ(nodes, 255u);
        }
        EXPECT_LT(draft.size() + quality.size() + html.size(), 2'200'000u);
    }
}

}  // namespace
}  // namespace kestov::testing
