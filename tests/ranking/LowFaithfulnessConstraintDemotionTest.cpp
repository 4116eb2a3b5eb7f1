// Low-Faithfulness Constraint Demotion: golden ranking logs and result texts on small data sets.
#include <gtest/gtest.h>

#include "ranking/APrioriRankings.h"
#include "ranking/LowFaithfulnessConstraintDemotion.h"
#include "ranking/RankingLog.h"
#include "ranking/RankingTestData.h"
#include "ranking/RecursiveConstraintDemotion.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// Runs the Low Faithfulness ranker on small data sets built in memory and checks its two outputs:
// the tab-separated text it returns and the log file it writes. gtest builds a new fixture for
// each test, so T starts with a fresh state. A test sets options and queues message box answers
// first, then calls Rank, and reads Log last, since the log is written during the ranking. Full
// expected logs are Head followed by the lines of the strata.
class LFCDTest : public ::testing::Test {
  protected:
    // The name has to be set before Rank, because the log's header prints it. No input file is
    // written: FillDataSet supplies the data.
    void SetUp() override { T.UseFile("Lfcd.txt"); }

    // The text holds "True" or "False", the number of strata, then one stratum number for each
    // constraint in data set order. "True\t3\t2\t3\t1\t1" is success in 3 strata, with the first
    // constraint in stratum 2 and the second in stratum 3.
    std::string Rank(const TestDataSet& t) {
        FillDataSet(T.State.Data, t);
        const DataSet& d = T.State.Data;
        return RankByLowFaithfulnessConstraintDemotion(
            T.State, d.NumberOfForms, d.InputForm, d.NumberOfRivals, d.WinnerViolations, d.Rival,
            d.RivalViolations, d.NumberOfConstraints, d.Abbrev, d.ConstraintName);
    }
    std::string Log() { return ReadBytes(RankingLogPath(T.State)); }
    std::vector<std::string> Head() {
        // The path contains the temporary folder, so the header is built at run time. It ends with
        // a blank line and the expected lists begin with another, which makes two above the first
        // stratum.
        return {"******Application of Low Faithfulness Constraint Demotion******", "",
                "Input file:  " + T.Folder.Path() + "Lfcd.txt", ""};
    }
    static std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    TestState T;
};

// Lines up the further constraints of a stratum under its first one. "  Stratum 1 (newly ranked):"
// is 27 characters plus 4 spaces and "  Stratum 1 (already ranked):" is 29 plus 2, so the names
// start after 31 either way.
const std::string Continuation(31, ' ');

// Max and MaxIO are violated alike; Dep by another rival; NoCoda prefers both losers.
TestDataSet TwinFaithfulness() {
    // Violations follow the order of the names. NoCoda has 1 for the winner and 0 for both losers,
    // so it prefers the losers; against [pa] Max and MaxIO prefer the winner, 0 to 1, and against
    // [pata] Dep does.
    return {{"NoCoda", "Max", "MaxIO", "Dep"},
            {},
            {{"pat", {"pat", {1, 0, 0, 0}}, {{"pa", {0, 1, 1, 0}}, {"pata", {0, 0, 0, 1}}}}}};
}

// Max and MaxIO are violated by the same candidates, so either could count as the more specific;
// the log drops Max and keeps the later MaxIO. MaxIO and Dep rule out both losers in stratum 1,
// which frees NoCoda for stratum 2. Max then has nothing left to rule out and comes last.
TEST_F(LFCDTest, IdenticalFaithfulnessProfilesLeaveTheHigherNumberedOne) {
    EXPECT_EQ(Rank(TwinFaithfulness()), "True\t3\t2\t3\t1\t1");
    // The whole log is compared, so the order of the steps matters too. MaxIO gets 0 helpers
    // although Max also prefers the winner against [pa]: a constraint dropped for specificity is
    // not counted as a helper.
    EXPECT_EQ(Log(),
              FileLines(Join(
                  Head(), {"",
                           "******Now doing Stratum #1******",
                           "",
                           "Avoid Preference For Losers:",
                           "  NoCoda is excluded from stratum; prefers loser *[pa] for /pat/.",
                           "",
                           "Favor Markedness:",
                           "  There are no rankable Markedness constraints.",
                           "",
                           "Favor Activeness:",
                           "  Max is shown to be active by ruling out *[pa] for /pat/.",
                           "  MaxIO is shown to be active by ruling out *[pa] for /pat/.",
                           "  Dep is shown to be active by ruling out *[pata] for /pat/.",
                           "  All unranked Faithfulness constraints are active.",
                           "",
                           "Favor Specificity:",
                           "  Max is excluded from stratum because MaxIO is more specific.",
                           "",
                           "Favor Autonomy:",
                           "  MaxIO is assigned 0 helpers, based on /pat/ -/-> *[pa].",
                           "  Dep is assigned 0 helpers, based on /pat/ -/-> *[pata].",
                           "",
                           "  Lowest number of helpers:   0 ",
                           "  Constraint MaxIO joins the current stratum, having 0 helpers.",
                           "  Constraint Dep joins the current stratum, having 0 helpers.",
                           "",
                           "Results so far:",
                           "",
                           "  Stratum 1 (newly ranked):    MaxIO",
                           Continuation + "Dep",
                           "",
                           "  Markedness constraints still unranked:",
                           "    NoCoda",
                           "  Faithfulness constraints still unranked:",
                           "    Max",
                           "",
                           "******Now doing Stratum #2******",
                           "",
                           "Avoid Preference For Losers:",
                           "  Search found no unranked constraints that prefer losers.",
                           "",
                           "Favor Markedness:",
                           "  NoCoda is a Markedness constraint that favors no losers, joins new stratum.",
                           "  Faithfulness constraints are excluded from stratum.",
                           "",
                           "Results so far:",
                           "",
                           "  Stratum 1 (already ranked):  MaxIO",
                           Continuation + "Dep",
                           "  Stratum 2 (newly ranked):    NoCoda",
                           "",
                           "  Markedness constraints still unranked:",
                           "    (none)",
                           "  Faithfulness constraints still unranked:",
                           "    Max",
                           "",
                           "******Now doing Stratum #3******",
                           "",
                           "Avoid Preference For Losers:",
                           "  Search found no unranked constraints that prefer losers.",
                           "",
                           "Favor Markedness:",
                           "  There are no rankable Markedness constraints.",
                           "",
                           "Favor Activeness:",
                           "  Only remaining rankable constraints are inactive Faithfulness constraints.  ",
                           "  All of them join the current stratum:",
                           "    Max",
                           "",
                           "Results so far:",
                           "",
                           "  Stratum 1 (already ranked):  MaxIO",
                           Continuation + "Dep",
                           "  Stratum 2 (already ranked):  NoCoda",
                           "  Stratum 3 (newly ranked):    Max",
                           "",
                           "  Markedness constraints still unranked:",
                           "    (none)",
                           "  Faithfulness constraints still unranked:",
                           "    (none)",
                           "",
                           "Ranking is complete and yields successful grammar."})));
}

// Max rules out [pa] alone, Dep needs Max's help against [bata], Ident needs both against [bad].
// The other forms only keep the three Faithfulness constraints from being subsets of each other.
TestDataSet HelperCounts() {
    // Within /pat/, the losers that violate Ident are among those that violate Dep, and these
    // among those that violate Max. /ka/, /mi/ and /no/ each add a violation of one Faithfulness
    // constraint to winner and loser alike, which breaks the nesting without giving that
    // constraint a preference.
    return {{"NoCoda", "Max", "Dep", "Ident"},
            {},
            {{"pat",
              {"pat", {1, 0, 0, 0}},
              {{"pa", {0, 1, 0, 0}}, {"bata", {0, 1, 1, 0}}, {"bad", {0, 1, 1, 1}}}},
             {"ka", {"kae", {0, 0, 1, 0}}, {{"kat", {1, 0, 1, 0}}}},
             {"mi", {"mii", {0, 1, 0, 0}}, {{"mit", {1, 1, 0, 0}}}},
             {"no", {"nu", {0, 0, 0, 1}}, {{"not", {1, 0, 0, 1}}}}}};
}

// Helpers are the other constraints that prefer the winner on the same pair: none for Max on [pa],
// Max for Dep on [bata], Max and Dep for Ident on [bad]. Max has the lowest count and enters
// stratum 1 alone. It also rules out all three losers of /pat/, so Dep and Ident are inactive
// afterwards and wait until stratum 3.
TEST_F(LFCDTest, FewestHelpersDecideAmongActiveFaithfulnessConstraints) {
    EXPECT_EQ(Rank(HelperCounts()), "True\t3\t2\t1\t3\t3");
    EXPECT_EQ(Log(),
              FileLines(Join(
                  Head(), {"",
                           "******Now doing Stratum #1******",
                           "",
                           "Avoid Preference For Losers:",
                           "  NoCoda is excluded from stratum; prefers loser *[pa] for /pat/.",
                           "",
                           "Favor Markedness:",
                           "  There are no rankable Markedness constraints.",
                           "",
                           "Favor Activeness:",
                           "  Max is shown to be active by ruling out *[pa] for /pat/.",
                           "  Dep is shown to be active by ruling out *[bata] for /pat/.",
                           "  Ident is shown to be active by ruling out *[bad] for /pat/.",
                           "  All unranked Faithfulness constraints are active.",
                           "",
                           "Favor Specificity:",
                           "  (no cases found)",
                           "",
                           "Favor Autonomy:",
                           "  Max is assigned 0 helpers, based on /pat/ -/-> *[pa].",
                           "  Dep is assigned 1 helper, based on /pat/ -/-> *[bata].  The helper is:",
                           "    Max",
                           "  Ident is assigned 2 helpers, based on /pat/ -/-> *[bad].  The helpers are:",
                           "    Max",
                           "    Dep",
                           "",
                           "  Lowest number of helpers:   0 ",
                           "  Constraint Max joins the current stratum, having 0 helpers.",
                           "  Constraint Dep is excluded from stratum because it has 1 helper.",
                           "  Constraint Ident is excluded from stratum because it has 2 helpers.",
                           "",
                           "Results so far:",
                           "",
                           "  Stratum 1 (newly ranked):    Max",
                           "",
                           "  Markedness constraints still unranked:",
                           "    NoCoda",
                           "  Faithfulness constraints still unranked:",
                           "    Dep",
                           "    Ident",
                           "",
                           "******Now doing Stratum #2******",
                           "",
                           "Avoid Preference For Losers:",
                           "  Search found no unranked constraints that prefer losers.",
                           "",
                           "Favor Markedness:",
                           "  NoCoda is a Markedness constraint that favors no losers, joins new stratum.",
                           "  Faithfulness constraints are excluded from stratum.",
                           "",
                           "Results so far:",
                           "",
                           "  Stratum 1 (already ranked):  Max",
                           "  Stratum 2 (newly ranked):    NoCoda",
                           "",
                           "  Markedness constraints still unranked:",
                           "    (none)",
                           "  Faithfulness constraints still unranked:",
                           "    Dep",
                           "    Ident",
                           "",
                           "******Now doing Stratum #3******",
                           "",
                           "Avoid Preference For Losers:",
                           "  Search found no unranked constraints that prefer losers.",
                           "",
                           "Favor Markedness:",
                           "  There are no rankable Markedness constraints.",
                           "",
                           "Favor Activeness:",
                           "  Only remaining rankable constraints are inactive Faithfulness constraints.  ",
                           "  All of them join the current stratum:",
                           "    Dep",
                           "    Ident",
                           "",
                           "Results so far:",
                           "",
                           "  Stratum 1 (already ranked):  Max",
                           "  Stratum 2 (already ranked):  NoCoda",
                           "  Stratum 3 (newly ranked):    Dep",
                           Continuation + "Ident",
                           "",
                           "  Markedness constraints still unranked:",
                           "    (none)",
                           "  Faithfulness constraints still unranked:",
                           "    (none)",
                           "",
                           "Ranking is complete and yields successful grammar."})));
}

// NoCoda is barred from stratum 1 because it prefers the loser [pa], and Onset, which no candidate
// violates, because it must wait for NoCoda. With nothing left to rank, the run fails in that
// stratum and both constraints get its number, 1.
TEST_F(LFCDTest, APrioriStepThatExcludesTheLastCandidatesFailsAtOnce) {
    TestDataSet t{{"NoCoda", "Onset"}, {}, {{"pat", {"pat", {1, 0}}, {{"pa", {0, 0}}}}}};
    FillDataSet(T.State.Data, t);
    // The a priori file lies in the output folder, so the folder has to be there before the file
    // can be written.
    MakeFolder(T.State.File.OutputFolder);
    // A 1 ranks the constraint of its row above that of its column, here NoCoda above Onset.
    WriteBytes(APrioriRankingsFilePath(T.State), FileLines({"\tNoCoda\tOnset", "NoCoda\t\t1", "Onset\t\t"}));
    T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    EXPECT_EQ(Rank(t), "False\t1\t1\t1");
    EXPECT_EQ(Log(),
              FileLines(Join(
                  Head(), {"", "******Now doing Stratum #1******", "", "Avoid Preference For Losers:",
                           "  NoCoda is excluded from stratum; prefers loser *[pa] for /pat/.", "",
                           "Enforce a priori rankings:", "  Onset is excluded from stratum.",
                           "    It is dominated a priori by NoCoda, which has yet to be ranked.", "", "",
                           "Ranking has failed.  This constraint set is unable to derive only winners."})));
    EXPECT_TRUE(T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings);
}

// When the file cannot be read, the ranker switches the option off and ranks as if it had not been
// set, so the result equals that of the first test on the same data.
TEST_F(LFCDTest, AFailedAPrioriReadClearsTheCheckMarkAndRanksWithoutThem) {
    T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    T.UI.Answer(MsgBoxResult::OK);  // no a priori rankings file
    EXPECT_EQ(Rank(TwinFaithfulness()), "True\t3\t2\t3\t1\t1");
    EXPECT_FALSE(T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings);
    // The menu has to follow the option, or it would show a check mark for a setting that is off.
    EXPECT_EQ(T.UI.Events.back(), "SetMenuChecked mnuConstrainAlgorithmsByAPrioriRankings false");
    EXPECT_EQ(Log().find("Enforce a priori rankings:"), std::string::npos);
}

// The pairs form a chain. NoCoda prefers no loser and goes first; that settles /pat/ and frees
// Onset, which settles /a/ and frees *Complex, hence strata 1, 2 and 3.
TEST_F(LFCDTest, WithoutFaithfulnessConstraintsTheStrataAreThoseOfRecursiveConstraintDemotion) {
    TestDataSet t{{"NoCoda", "Onset", "*Complex"},
                  {},
                  {{"pat", {"pa", {0, 1, 0}}, {{"pat", {1, 0, 0}}}},
                   {"pra", {"pa", {0, 0, 0}}, {{"pra", {0, 0, 1}}}},
                   {"a", {"ta", {0, 0, 1}}, {{"a", {0, 1, 0}}}}}};
    const std::string lowFaithfulness = Rank(t);
    const DataSet& d = T.State.Data;
    const std::string recursive = RankByConstraintDemotion(
        T.State, d.NumberOfForms, d.InputForm, d.NumberOfRivals, d.WinnerViolations, d.Rival,
        d.RivalViolations, d.NumberOfConstraints, d.Abbrev, d.ConstraintName);
    // Without this fixed text, two rankers that go wrong in the same way would still agree.
    EXPECT_EQ(lowFaithfulness, "True\t3\t1\t2\t3");
    EXPECT_EQ(lowFaithfulness, recursive);
}

// The text ends after the number of strata, as there are no constraints to give stratum numbers
// to. The winner has no rival to rule out, so the ranking counts as complete, with 1 stratum and
// not 0.
TEST_F(LFCDTest, NoConstraintsGiveOneEmptyStratum) {
    TestDataSet t{{}, {}, {{"a", {"a", {}}, {}}}};
    EXPECT_EQ(Rank(t), "True\t1");
    EXPECT_NE(Log().find("Ranking is complete and yields successful grammar."), std::string::npos);
}

// The winner [ta] violates nothing, so no constraint prefers [tai] and it loses under any ranking.
// Such a pair is no evidence for ranking Dep high: Dep is kept out of stratum 1 and ends in
// stratum 3, behind NoCoda.
TEST_F(LFCDTest, ABoundedPairNeverMakesAFaithfulnessConstraintActive) {
    // Dep prefers the winner only against a rival that nothing can prefer; Max rules out [pa].
    TestDataSet t{
        {"NoCoda", "Max", "Dep"},
        {},
        {{"pat", {"pat", {1, 0, 0}}, {{"pa", {0, 1, 0}}}}, {"ta", {"ta", {0, 0, 0}}, {{"tai", {0, 0, 1}}}}}};
    EXPECT_EQ(Rank(t), "True\t3\t2\t1\t3");
    const std::string log = Log();
    // Dep has to be turned away at the activity step, so it must not appear in the helper count
    // either.
    EXPECT_NE(log.find("  Dep is excluded from stratum because it is inactive."), std::string::npos);
    EXPECT_EQ(log.find("Dep is shown to be active"), std::string::npos);
    EXPECT_EQ(log.find("Dep is assigned"), std::string::npos);
}

// The failing stratum is counted, and its number, 2, goes to the two constraints that could not be
// placed. After "False" the last stratum is therefore a remainder, not a result of ranking.
TEST_F(LFCDTest, FailureLeavesTheUnrankedConstraintsInTheFailingStratum) {
    EXPECT_EQ(Rank(ContradictoryCodas()), "False\t2\t2\t2\t1");
    const std::string log = Log();
    EXPECT_NE(
        log.find("\r\n\r\nRanking has failed.  This constraint set is unable to derive only winners.\r\n"),
        std::string::npos);
    // No "Results so far:" block for the failing stratum.
    EXPECT_LT(log.rfind("Results so far:"), log.rfind("******Now doing Stratum #2******"));
}

}  // namespace
}  // namespace kestov::testing
