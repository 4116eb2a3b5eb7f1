// Biased Constraint Demotion: golden ranking logs, the subset search, ties and their caution, the
// specific-Faithfulness variant and the a priori question.
#include <gtest/gtest.h>

#include <filesystem>

#include "ranking/APrioriRankings.h"
#include "ranking/BCD.h"
#include "ranking/Rank.h"
#include "ranking/RankingLog.h"
#include "ranking/RankingTestData.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

const std::string TieCautionText =
    "Caution:  The BCD algorithm has selected arbitrarily among tied Faithfulness constraint subsets.\n\n"
    "You may wish to try changing the order of the Faithfulness constraints in the input file, to see "
    "whether this "
    "results in a different ranking.\n\n"
    "For diagnosis, click OK, then select Show How Ranking Was Done from the View menu.";

class BCDTest : public ::testing::Test {
  protected:
    void SetUp() override { T.UseFile("Bcd.txt"); }

    // Loads the data set, runs the algorithm and returns its result as text with tabs: whether it
    // succeeded, the number of strata, then the stratum of each constraint in input order. False,
    // 2, 2, 2, 1 means a failed run with two strata and the third constraint in the first.
    std::string Rank(const TestDataSet& t) {
        FillDataSet(T.State.Data, t);
        const DataSet& d = T.State.Data;
        return RankByBiasedConstraintDemotion(T.State, d.NumberOfForms, d.NumberOfRivals, d.WinnerViolations,
                                              d.RivalViolations, d.NumberOfConstraints, d.Abbrev,
                                              d.ConstraintName);
    }
    std::string Log() { return ReadBytes(RankingLogPath(T.State)); }
    std::vector<std::string> Head() {
        return {"******Application of Biased Constraint Demotion******", "",
                "Input file:  " + T.Folder.Path() + "Bcd.txt", ""};
    }
    static std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    static size_t Count(const std::string& text, const std::string& piece) {
        size_t n = 0;
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
        return n;
    }
    TestState T;
};

// Installing Max frees NoCoda, which in turn frees *VC; Dep is active only against a rival that
// nothing prefers; Ident is violated nowhere and joins by default at the end.
TestDataSet Cascade() {
    // The first list holds the names, the second the short forms that the log prints, so
    // *VoicedCoda shows up as *VC. For [pat] against [pa], Max has 0 against 1 and prefers the
    // winner, NoCoda 1 against 0 and prefers the loser. Once Max is ranked that pair is explained
    // and NoCoda is free; it then explains [bad] against [bat], which frees *VC.
    return {{"Max", "NoCoda", "*VoicedCoda", "Dep", "Ident"},
            {"Max", "NoCoda", "*VC", "Dep", "Ident"},
            {{"pat", {"pat", {0, 1, 0, 0, 0}}, {{"pa", {1, 0, 0, 0, 0}}}},
             {"bad", {"bad", {0, 0, 1, 0, 0}}, {{"bat", {0, 1, 0, 0, 0}}}},
             {"ta", {"ta", {0, 0, 0, 0, 0}}, {{"tae", {0, 0, 0, 1, 0}}}}}};
}

// The whole log is compared, so spacing and blank lines count. At stratum 1 both Max and Dep are
// tried alone; Max frees 2 constraints and Dep 0, so Max wins and no larger set is tried. At
// stratum 4 Dep frees nothing but is ranked anyway because it is still active. Ident explains no
// rival, so it comes last by default.
TEST_F(BCDTest, SubsetThatFreesACascadeOfMarkednessConstraintsWins) {
    EXPECT_EQ(Rank(Cascade()), "True\t5\t1\t2\t3\t4\t5");
    EXPECT_TRUE(T.UI.Boxes.empty());
    const std::string soFar = "Results so far:";
    EXPECT_EQ(
        Log(),
        FileLines(Join(
            Head(),
            {"",
             "******Now doing Stratum #1******",
             "",
             "Faithfulness Delay:",
             "  No rankable markedness constraints are available for this stratum.",
             "",
             "Avoid The Inactive:",
             "  Here are the active, as-yet-unranked Faithfulness constraints available for this stratum:",
             "  Max",
             "  Dep",
             "",
             "Smallest Effective Faithfulness Sets",
             "  Evaluating subsets of increasing size:",
             "    Subset size = 1",
             "    Subset under consideration:  Max",
             "        Markedness constraint freed up:  NoCoda",
             "        Markedness constraint freed up:  *VC",
             "      Number of markedness constraints freed up:  2",
             "      This subset is an improvement.",
             "    Subset under consideration:  Dep",
             "      Number of markedness constraints freed up:  0",
             "",
             "  Faithfulness constraint Max joins stratum #1 as member of best subset.",
             "",
             soFar,
             "",
             "  Stratum 1 (newly ranked):    Max",
             "",
             "  Markedness constraints still unranked:",
             "    NoCoda",
             "    *VC",
             "  Faithfulness constraints still unranked:",
             "    Dep",
             "    Ident",
             "",
             "******Now doing Stratum #2******",
             "",
             "Faithfulness Delay:",
             "  Markedness constraint NoCoda prefers no losers, joins stratum #2.",
             "  Faithfulness constraints are excluded from stratum.",
             "",
             soFar,
             "",
             "  Stratum 1 (already ranked):  Max",
             "  Stratum 2 (newly ranked):    NoCoda",
             "",
             "  Markedness constraints still unranked:",
             "    *VC",
             "  Faithfulness constraints still unranked:",
             "    Dep",
             "    Ident",
             "",
             "******Now doing Stratum #3******",
             "",
             "Faithfulness Delay:",
             "  Markedness constraint *VC prefers no losers, joins stratum #3.",
             "  Faithfulness constraints are excluded from stratum.",
             "",
             soFar,
             "",
             "  Stratum 1 (already ranked):  Max",
             "  Stratum 2 (already ranked):  NoCoda",
             "  Stratum 3 (newly ranked):    *VC",
             "",
             "  Markedness constraints still unranked:",
             "    (none)",
             "  Faithfulness constraints still unranked:",
             "    Dep",
             "    Ident",
             "",
             "******Now doing Stratum #4******",
             "",
             "Faithfulness Delay:",
             "  No rankable markedness constraints are available for this stratum.",
             "",
             "Avoid The Inactive:",
             "  Here are the active, as-yet-unranked Faithfulness constraints available for this stratum:",
             "  Dep",
             "",
             "Smallest Effective Faithfulness Sets",
             "  Evaluating subsets of increasing size:",
             "    Subset size = 1",
             "    Subset under consideration:  Dep",
             "      Number of markedness constraints freed up:  0",
             "  No subset released any markedness constraints.",
             "",
             "  Faithfulness constraint Dep joins stratum #4 as member of best subset.",
             "",
             soFar,
             "",
             "  Stratum 1 (already ranked):  Max",
             "  Stratum 2 (already ranked):  NoCoda",
             "  Stratum 3 (already ranked):  *VC",
             "  Stratum 4 (newly ranked):    Dep",
             "",
             "  Markedness constraints still unranked:",
             "    (none)",
             "  Faithfulness constraints still unranked:",
             "    Ident",
             "",
             "******Now doing Stratum #5******",
             "",
             "Faithfulness Delay:",
             "  No rankable markedness constraints are available for this stratum.",
             "",
             "  No active Faithfulness constraints are available for this stratum.",
             "Faithfulness constraint Ident joins stratum #5 by default.",
             "",
             soFar,
             "",
             "  Stratum 1 (already ranked):  Max",
             "  Stratum 2 (already ranked):  NoCoda",
             "  Stratum 3 (already ranked):  *VC",
             "  Stratum 4 (already ranked):  Dep",
             "  Stratum 5 (newly ranked):    Ident",
             "",
             "  Markedness constraints still unranked:",
             "    (none)",
             "  Faithfulness constraints still unranked:",
             "    (none)",
             "",
             "Ranking is complete and yields successful grammar."})));
}

// Max and Dep each free one markedness constraint on their own.
TestDataSet TiedPair() {
    // With an empty second list the log shows the names themselves. Max prefers [pat] to [pa] and
    // frees NoCoda; Dep prefers [a] to [ta] and frees Onset: 1 against 1.
    return {{"Max", "Dep", "NoCoda", "Onset"},
            {},
            {{"pat", {"pat", {0, 0, 1, 0}}, {{"pa", {1, 0, 0, 0}}}},
             {"a", {"a", {0, 0, 0, 1}}, {{"ta", {0, 1, 0, 0}}}}}};
}

TEST_F(BCDTest, TieKeepsTheFirstSubsetNotesTheChoiceAndCautionsAtTheEnd) {
    T.UI.Answer(MsgBoxResult::OK);
    // The tie goes to Max for being tried first. NoCoda follows in stratum 2, then Dep, still
    // active because of [ta], in stratum 3, and Onset in stratum 4.
    EXPECT_EQ(Rank(TiedPair()), "True\t4\t1\t3\t2\t4");
    const std::string log = Log();
    EXPECT_NE(
        log.find(FileLines(
            {"    Subset under consideration:  Max", "        Markedness constraint freed up:  NoCoda",
             "      Number of markedness constraints freed up:  1", "      This subset is an improvement.",
             "    Subset under consideration:  Dep", "        Markedness constraint freed up:  Onset",
             "      Number of markedness constraints freed up:  1",
             "      This subset is in a tie with the previous best, which is retained.", "",
             "  Faithfulness constraint Max joins stratum #1 as member of best subset.",
             "  Note:  This is an arbitrary choice, arising from the tie noted above."})),
        std::string::npos);
    // Dep is also chosen by a search in stratum 3, but as the sole candidate, so it must get no
    // note. The blank line straight after its message shows that.
    EXPECT_EQ(Count(log, "  Note:  This is an arbitrary choice"), 1u);
    EXPECT_NE(log.find("  Faithfulness constraint Dep joins stratum #3 as member of best subset.\r\n\r\n"),
              std::string::npos);
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(T.UI.Boxes[0].Text, TieCautionText);
    EXPECT_EQ(T.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(T.UI.Boxes[0].Buttons, MsgBoxButtons::OK);
}

TEST_F(BCDTest, TheArbitraryChoiceNoteStaysWithTheSearchThatHadTheTie) {
    // Max and Dep tie in stratum 1; in stratum 3 Ident is chosen by a search that frees nothing
    // and has no tie of its own.
    TestDataSet t{{"Max", "Dep", "NoCoda", "Ident"},
                  {},
                  {{"pat", {"pat", {0, 0, 1, 0}}, {{"pa", {1, 1, 0, 0}}}},
                   {"ta", {"ta", {0, 0, 0, 0}}, {{"da", {0, 0, 0, 1}}}}}};
    T.UI.Answer(MsgBoxResult::OK);
    // Max and Dep both explain [pa], so each alone frees NoCoda. Once Max is ranked, [pa] is gone
    // and Dep has nothing left to explain, so it falls to the default in stratum 4, after the
    // active Ident.
    EXPECT_EQ(Rank(t), "True\t4\t1\t4\t2\t3");
    const std::string log = Log();
    // A tie flag left standing after stratum 1 would put a second note under Ident, although its
    // search had one candidate. The caution at the end still has to appear, so the run as a whole
    // must remember the tie.
    EXPECT_EQ(Count(log, "  Note:  This is an arbitrary choice"), 1u);
    EXPECT_NE(log.find("  Faithfulness constraint Ident joins stratum #3 as member of best subset.\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(log.find("Faithfulness constraint Dep joins stratum #4 by default."), std::string::npos);
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(T.UI.Boxes[0].Text, TieCautionText);
}

TEST_F(BCDTest, NothingRankableFailsWithEveryUnrankedConstraintInTheFailingStratum) {
    // The third constraint is ranked in stratum 1. The other two cannot be ranked, so both get the
    // number of the stratum that failed, 2, instead of being left without one.
    EXPECT_EQ(Rank(ContradictoryCodas()), "False\t2\t2\t2\t1");
    const std::string log = Log();
    EXPECT_NE(log.find(FileLines({"", "******Now doing Stratum #2******", "", "Faithfulness Delay:",
                                  "  No rankable markedness constraints are available for this stratum.", "",
                                  "  No active Faithfulness constraints are available for this stratum.", "",
                                  "Results so far:"})),
              std::string::npos);
    EXPECT_TRUE(log.size() > 70);
    // The sentence has 68 characters and the three line ends 6, which makes 74. Matching the tail
    // shows that nothing is written after the failure message; a change in its wording has to
    // change this number too.
    EXPECT_EQ(log.substr(log.size() - 74),
              "\r\n\r\nRanking has failed.  This constraint set cannot derive only winners.\r\n");
}

TEST_F(BCDTest, OnlyMarkednessConstraintsRankAsRecursiveConstraintDemotionWithoutSubsets) {
    TestDataSet t{{"NoCoda", "Onset", "*Complex"},
                  {},
                  {{"pat", {"pa", {0, 1, 0}}, {{"pat", {1, 0, 0}}}},
                   {"pra", {"pa", {0, 0, 0}}, {{"pra", {0, 0, 1}}}},
                   {"a", {"ta", {0, 0, 1}}, {{"a", {0, 1, 0}}}}}};
    // NoCoda prefers no loser and goes first, explaining [pat]. That frees Onset, which explains
    // [a] and so frees *Complex. With no Faithfulness constraints, the subset search never starts.
    EXPECT_EQ(Rank(t), "True\t3\t1\t2\t3");
    EXPECT_EQ(Log().find("Smallest Effective Faithfulness Sets"), std::string::npos);
}

// MaxC is more specific than Max but prefers a loser itself, so in the variant it bars the only
// active Faithfulness constraint. A ranking exists: Max >> NoCoda, Onset >> MaxC.
TestDataSet BarredByASpecificLoser() {
    // Against [ka], Max ties at 1 to 1, MaxC prefers the loser at 1 to 0, and NoCoda prefers the
    // winner. Against [a], only Max prefers the winner. MaxC is violated only where Max is
    // violated too. So MaxC has to wait for NoCoda, and NoCoda for Max.
    return {{"Max", "MaxC", "NoCoda", "Onset"},
            {},
            {{"kat", {"kat", {1, 1, 0, 0}}, {{"ka", {1, 0, 1, 0}}}},
             {"pa", {"pa", {0, 0, 1, 1}}, {{"a", {1, 0, 0, 0}}}}}};
}

TEST_F(BCDTest, SpecificVariantStillFindsARankingWhenBarringLeavesNoCandidate) {
    T.State.Options.mnuSpecificBCD = true;
    // Barring Max for good would leave no candidate in stratum 1 and the run would fail there. The
    // bar therefore gives way when it empties the list: Max is ranked first, NoCoda and Onset are
    // freed together in stratum 2, and MaxC follows in 3.
    EXPECT_EQ(Rank(BarredByASpecificLoser()), "True\t3\t1\t3\t2\t2");
    const std::string log = Log();
    EXPECT_NE(
        log.find(FileLines({"******Application of Biased Constraint Demotion******", "",
                            "Input file:  " + T.Folder.Path() + "Bcd.txt", "",
                            "Version of BCD used:  modified, gives priority to more specific Faithfulness "
                            "constraints",
                            ""})),
        std::string::npos);
    EXPECT_NE(log.find(FileLines({"Favor Specificity:",
                                  "  Max cannot be installed in this stratum, because MaxC is more specific.",
                                  "", "Avoid The Inactive:"})),
              std::string::npos);
    EXPECT_NE(log.find("  Faithfulness constraint Max joins stratum #1 as member of best subset."),
              std::string::npos);
}

TEST_F(BCDTest, SpecificVariantInstallsTheMoreSpecificConstraintFirst) {
    // Both Max and MaxC rule out [ka]; MaxC is more specific, so only it is a candidate.
    TestDataSet t{
        {"Max", "MaxC", "NoCoda"},
        {},
        {{"kat", {"kat", {0, 0, 1}}, {{"ka", {1, 1, 0}}}}, {"ta", {"tai", {1, 0, 0}}, {{"ti", {2, 0, 0}}}}}};
    T.State.Options.mnuSpecificBCD = true;
    // MaxC alone rules out [ka], so NoCoda is free in stratum 2. Max is not lost: [ti] has 2
    // violations of it against 1 for [tai], so it is still active and comes in stratum 3.
    EXPECT_EQ(Rank(t), "True\t3\t3\t1\t2");
    const std::string log = Log();
    EXPECT_NE(log.find("  Max cannot be installed in this stratum, because MaxC is more specific."),
              std::string::npos);
    EXPECT_NE(log.find(FileLines(
                  {"  Here are the active, as-yet-unranked Faithfulness constraints available for this "
                   "stratum:",
                   "  MaxC", ""})),
              std::string::npos);
}

TEST_F(BCDTest, APrioriRankingsAreNotUsedAndNoEndsTheProgramBeforeAnyLog) {
    T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    T.UI.Answer(MsgBoxResult::No);
    EXPECT_THROW(Rank(Cascade()), ProgramEnded);
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        T.UI.Boxes[0].Text,
        "Sorry, you've selected the use of a priori rankings, but Kestov doesn't implement a priori rankings "
        "for "
        "Biased Constraint Demotion.  Please contact me (" +
            T.State.SupportContact +
            ") if this capacity is important to you.\n\nClick Yes to continue without the use of a priori "
            "rankings, No to exit Kestov.");
    EXPECT_EQ(T.UI.Boxes[0].Buttons, MsgBoxButtons::YesNo);
    EXPECT_FALSE(FileExists(RankingLogPath(T.State)));

    // Yes runs the ranking as if the option were off, giving the same strata as the first test.
    // The option itself stays on, so a later run with another algorithm can still use the
    // rankings.
    T.UI.Answer(MsgBoxResult::Yes);
    EXPECT_EQ(Rank(Cascade()), "True\t5\t1\t2\t3\t4\t5");
    EXPECT_TRUE(T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings);
}

TEST_F(BCDTest, ReportOfARunWithoutTheAPrioriRankingsNeitherPrintsNorChecksByThem) {
    // A or C must dominate B; the a priori ranking B >> C would leave only A.
    const TestDataSet t{{"A", "B", "C"}, {}, {{"in", {"w", {0, 1, 0}}, {{"r", {1, 0, 1}}}}}};
    // Both rounds use the same data and rankings file; only the algorithm differs, so a difference
    // in the report comes from whether the rankings were used.
    for (const bool biased : {true, false}) {
        SCOPED_TRACE(biased ? "Biased Constraint Demotion" : "Recursive Constraint Demotion");
        std::string folder = T.Folder.Path();
        folder.pop_back();
        T.State.SafePlace = folder;
        FillDataSet(T.State.Data, t);
        // The data set is filled by hand, so it is marked as digested to keep the run from reading
        // an input file that this test never writes.
        T.State.File.InputFileDigested = true;
        std::filesystem::create_directories(T.State.File.OutputFolder);
        WriteBytes(APrioriRankingsFilePath(T.State),
                   FileLines({"\tA\tB\tC", "A\t\t\t", "B\t\t\t1", "C\t\t\t"}));
        T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
        T.State.Options.optConstraintDemotion = !biased;
        T.State.Options.optCDZentorOlbrin = biased;
        if (biased) T.UI.Answer(MsgBoxResult::Yes);
        // The namespace is needed because the fixture's own Rank, which takes a test data set,
        // hides the function that does a complete run with its report.
        kestov::Rank(T.State);
        const std::string draft = ReadBytes(T.State.File.OutputFolder + "BcdDraftOutput.txt");
        EXPECT_EQ(draft.find("A Priori Rankings") != std::string::npos, !biased);
        // The search for row A starts at the heading of the status section, so an A in an earlier
        // table is not taken. If the heading is missing, the search starts past the end and finds
        // nothing, which the next line catches.
        const size_t a = draft.find("\r\n   A  ", draft.find("Status of Proposed Constraints"));
        ASSERT_NE(a, std::string::npos);
        // The pattern is 8 characters long, line end included, so the status starts at a + 8. The
        // search for the end of the row starts at a + 2, past the line end that opens the row, or
        // it would find that one.
        EXPECT_EQ(draft.substr(a + 8, draft.find("\r\n", a + 2) - a - 8),
                  biased ? "Not necessary" : "Necessary");
        EXPECT_TRUE(T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings);
    }
}

TEST_F(BCDTest, NoConstraints) {
    TestDataSet t{{}, {}, {{"a", {"a", {}}, {}}}};
    // An empty constraint list counts as success with a single stratum; no stratum numbers follow
    // because there is no constraint to list.
    EXPECT_EQ(Rank(t), "True\t1");
}

}  // namespace
}  // namespace kestov::testing
