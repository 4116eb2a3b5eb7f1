// Recursive Constraint Demotion: the result text, the ranking log line for line, the a priori
// rankings, its errors, and a property check against brute force over all total orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>

#include "platform/TextEncoding.h"
#include "ranking/Rank.h"
#include "ranking/RankingLog.h"
#include "ranking/RankingTestData.h"
#include "ranking/RecursiveConstraintDemotion.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// Drives the ranker against real files: a test fills the data set, Run passes its fields to
// RankByConstraintDemotion and returns the result text, and Log reads back what that run wrote to
// disk. Options, a priori files and message box answers therefore have to be set up before Run,
// and Log is meaningful only after it. The tests with fixed data compare exact texts, while the
// last one draws random data and compares success or failure with a search over all orderings.
class RecursiveConstraintDemotionTest : public ::testing::Test {
  protected:
    // The name chosen here recurs in the paths the tests use: the folder FilesForTiny,
    // TinyAPriori.txt inside it, and the log HowIRankedTiny.txt.
    RecursiveConstraintDemotionTest() {
        t.UseFile("Tiny.txt");
        t.State.SymbolTag1 = "";
    }

    // Fills the shared State.Data first and then passes references into it, so a test that calls
    // Run repeatedly works on the data of its latest call. After the return, State.Data still
    // holds that data set, which the property test relies on for its own checks.
    std::string Run(const TestDataSet& data) {
        FillDataSet(t.State.Data, data);
        const DataSet& d = t.State.Data;
        return RankByConstraintDemotion(t.State, d.NumberOfForms, d.InputForm, d.NumberOfRivals,
                                        d.WinnerViolations, d.Rival, d.RivalViolations, d.NumberOfConstraints,
                                        d.Abbrev, d.ConstraintName);
    }

    std::string Log() { return ReadBytes(RankingLogPath(t.State)); }
    std::string InputFileLine() { return "Input file:  " + t.Folder.Path() + "Tiny.txt"; }

    // Writes TinyAPriori.txt with the given rows under the labels NoCoda, Max, Dep.
    void WriteAPrioriFile(const std::vector<std::string>& rows) {
        // The folder has to exist before the file can be written, since this helper is called
        // ahead of Run. Each row is a label followed by one tab-separated cell per constraint, and
        // a mark in a cell means that the row's constraint dominates the column's.
        std::filesystem::create_directories(t.State.File.InputFilePath + "FilesForTiny");
        std::vector<std::string> lines = {"\tNoCoda\tMax\tDep"};
        lines.insert(lines.end(), rows.begin(), rows.end());
        WriteBytes(t.State.File.InputFilePath + "FilesForTiny/TinyAPriori.txt", FileLines(lines));
    }

    // GoogleTest builds a new fixture object for every TEST_F, so options, queued answers and
    // recorded boxes do not carry over from one test to the next.
    TestState t;
};

TEST_F(RecursiveConstraintDemotionTest, TwoStrataWriteTheWholeLog) {
    // The fields are the outcome, the number of strata, and then one stratum number per constraint
    // in input order. Here NoCoda is in 1, Max in 2 and Dep in 1, which agrees with the strata
    // listed in the log below.
    EXPECT_EQ(Run(CodaDeletion()), "True\t2\t1\t2\t1");
    EXPECT_EQ(Log(), FileLines({"******Application of Constraint Demotion******",
                                "",
                                InputFileLine(),
                                "",
                                "",
                                "******Now doing Stratum #1******",
                                "",
                                "  Max is excluded from stratum; prefers loser *[pat] for /pat/.",
                                "",
                                "  NoCoda favors no losers, joins new stratum.",
                                "  Dep favors no losers, joins new stratum.",
                                "",
                                "Results so far:",
                                "",
                                "  Stratum 1 (newly ranked):    NoCoda",
                                "                               Dep",
                                "",
                                "  Markedness constraints still unranked:",
                                "    (none)",
                                "  Faithfulness constraints still unranked:",
                                "    Max",
                                "",
                                "******Now doing Stratum #2******",
                                "",
                                "  Search found no unranked constraints that prefer losers.",
                                "",
                                "  Max favors no losers, joins new stratum.",
                                "",
                                "Results so far:",
                                "",
                                "  Stratum 1 (already ranked):  NoCoda",
                                "                               Dep",
                                "  Stratum 2 (newly ranked):    Max",
                                "",
                                "  Markedness constraints still unranked:",
                                "    (none)",
                                "  Faithfulness constraints still unranked:",
                                "    (none)",
                                "",
                                "Ranking is complete and yields successful grammar."}));
    // The ranker must have closed its log by the time it returns, on this successful path as well
    // as on the error path tested further down.
    EXPECT_TRUE(t.Files.OpenNumbers().empty());
}

TEST_F(RecursiveConstraintDemotionTest, NoConstraintsGiveOneEmptyStratum) {
    // Without constraints nothing can tell "a" from "b", yet the run counts as a success. The
    // result stops after the stratum count because there are no constraints to give numbers to.
    EXPECT_EQ(Run({{}, {}, {{"a", {"a", {}}, {{"b", {}}}}}}), "True\t1");
    EXPECT_EQ(Log(), FileLines({"******Application of Constraint Demotion******", "", InputFileLine(), "", "",
                                "******Now doing Stratum #1******", "",
                                "  Search found no unranked constraints that prefer losers.", "", "",
                                "Results so far:", "", "", "  Markedness constraints still unranked:",
                                "    (none)", "  Faithfulness constraints still unranked:", "    (none)", "",
                                "Ranking is complete and yields successful grammar."}));
}

// On failure the constraints still unranked receive the number of the stratum that could not be
// filled. NoCoda and Max thus both read 2, although neither joined it, and Dep keeps its 1.
TEST_F(RecursiveConstraintDemotionTest, FailureAfterSomeStrataEndsWithoutAResultsBlock) {
    // Dep joins stratum 1; in stratum 2 both NoCoda and Max still prefer a loser.
    EXPECT_EQ(Run(ContradictoryCodas()), "False\t2\t2\t2\t1");
    std::string log = Log();
    const std::string tail =
        FileLines({"******Now doing Stratum #2******", "",
                   "  Max is excluded from stratum; prefers loser *[pat] for /pat/.",
                   "  NoCoda is excluded from stratum; prefers loser *[ta] for /tak/.", "", "",
                   "Ranking has failed.  ", "This constraint set cannot derive only winners."});
    // Stops the test if the log is shorter than the expected ending. The subtraction in the next
    // statement is unsigned and would otherwise wrap round to a huge offset, making substr throw.
    ASSERT_GE(log.size(), tail.size());
    // Anchoring the comparison at the very end proves that nothing follows the failure message, in
    // particular no "Results so far" block for stratum 2.
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
    EXPECT_NE(log.find("  Max is excluded from stratum; prefers loser *[pat] for /pat/.\r\n"
                       "  NoCoda is excluded from stratum; prefers loser *[ta] for /tak/.\r\n\r\n"
                       "  Dep favors no losers, joins new stratum.\r\n"),
              std::string::npos);
}

TEST_F(RecursiveConstraintDemotionTest, ResultTexts) {
    struct Case {
        const char* Why;
        TestDataSet Data;
        std::string Expected;
    };
    // In the chain, form x has A preferring the winner while B and C prefer y, so A alone fills
    // stratum 1 and accounts for y. Form u then still has C preferring v, so B fills stratum 2 and
    // C is left for 3. In the tied case, y never counts; z keeps A out of stratum 1, B accounts
    // for z, and A follows in 2.
    const std::vector<Case> cases = {
        {"no constraint prefers a loser: one stratum",
         {{"A", "B"}, {}, {{"x", {"x", {0, 0}}, {{"y", {1, 0}}, {"z", {0, 2}}}}}},
         "True\t1\t1\t1"},
        {"every constraint prefers a loser at once: failure at stratum 1",
         {{"A", "B"}, {}, {{"x", {"x", {1, 1}}, {{"y", {0, 2}}, {"z", {2, 0}}}}}},
         "False\t1\t1\t1"},
        {"a rival tied with its winner never blocks a constraint",
         {{"A", "B"}, {}, {{"x", {"x", {1, 0}}, {{"y", {1, 0}}, {"z", {0, 1}}}}}},
         "True\t2\t2\t1"},
        {"a form without rivals", {{"A"}, {}, {{"x", {"x", {3}}, {}}}}, "True\t1\t1"},
        {"a chain of three strata",
         {{"A", "B", "C"},
          {},
          {{"x", {"x", {0, 1, 1}}, {{"y", {1, 0, 0}}}}, {"u", {"u", {0, 0, 1}}, {{"v", {0, 1, 0}}}}}},
         "True\t3\t1\t2\t3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.Data), c.Expected) << c.Why;
}

// The same data need two strata when unconstrained, with Dep beside NoCoda in the first. Here Dep
// has to wait until NoCoda is ranked, so it moves to 2. Max still prefers *[pata] until Dep is in
// place, which pushes it to 3.
TEST_F(RecursiveConstraintDemotionTest, APrioriRankingKeepsTheDominatedConstraintOut) {
    WriteAPrioriFile({"NoCoda\t\t\t1", "Max\t\t\t", "Dep\t\t\t"});  // NoCoda >> Dep
    t.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    EXPECT_EQ(Run(CodaDeletion()), "True\t3\t1\t3\t2");
    std::string log = Log();
    EXPECT_NE(log.find(FileLines({"******Now doing Stratum #1******", "",
                                  "  Max is excluded from stratum; prefers loser *[pat] for /pat/.", "",
                                  "  Dep is excluded from stratum.",
                                  "    It is dominated a priori by NoCoda, which has yet to be ranked.", "",
                                  "  NoCoda favors no losers, joins new stratum."})),
              std::string::npos);
    // NoCoda was ranked in stratum 1, so the a priori ranking no longer holds Dep back and the
    // search reports nothing to demote. The loser named for Max changes from [pat] to [pata],
    // because NoCoda has already accounted for [pat].
    EXPECT_NE(
        log.find(FileLines({"******Now doing Stratum #2******", "",
                            "  Max is excluded from stratum; prefers loser *[pata] for /pat/.", "",
                            "  Search found no constraints that must be demoted due to an a priori ranking.",
                            "", "  Dep favors no losers, joins new stratum."})),
        std::string::npos);
    // A successful read leaves the option on, in contrast to the failed read tested below, which
    // switches it off.
    EXPECT_TRUE(t.State.Options.mnuConstrainAlgorithmsByAPrioriRankings);
}

// The search for a priori demotions passes over constraints already excluded for preferring a
// loser, so Max gets one reason rather than two. The result equals that of the unconstrained run,
// since the data put NoCoda above Max in any case.
TEST_F(RecursiveConstraintDemotionTest, ConstraintExcludedForALoserGetsNoAPrioriLines) {
    WriteAPrioriFile(
        {"NoCoda\t\t1\t", "Max\t\t\t", "Dep\t\t\t"});  // NoCoda >> Max; Max already prefers a loser
    t.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    EXPECT_EQ(Run(CodaDeletion()), "True\t2\t1\t2\t1");
    EXPECT_NE(Log().find(FileLines(
                  {"  Max is excluded from stratum; prefers loser *[pat] for /pat/.", "",
                   "  Search found no constraints that must be demoted due to an a priori ranking."})),
              std::string::npos);
}

TEST_F(RecursiveConstraintDemotionTest, FailureUnderAPrioriRankingsSaysSo) {
    // All cells are blank, so the file imposes no ranking and the result is the same as without
    // it. What changes is the wording of the failure message, which depends on the option being on
    // and not on any ranking having been given.
    WriteAPrioriFile({"NoCoda\t\t\t", "Max\t\t\t", "Dep\t\t\t"});
    t.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    EXPECT_EQ(Run(ContradictoryCodas()), "False\t2\t2\t2\t1");
    std::string log = Log();
    EXPECT_NE(
        log.find(
            "\r\nRanking has failed.  \r\nAt least under the a priori rankings specified, this constraint "
            "set cannot derive only winners.\r\n"),
        std::string::npos);
}

TEST_F(RecursiveConstraintDemotionTest, FailedAPrioriReadClearsTheCheckMarkAndGoesOnWithout) {
    t.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;  // but there is no a priori file
    // Supplies in advance the reply to the message box that the missing file brings up.
    t.UI.Answer(MsgBoxResult::OK);
    EXPECT_EQ(Run(ContradictoryCodas()), "False\t2\t2\t2\t1");
    ASSERT_EQ(t.UI.Boxes.size(), 1u);
    EXPECT_FALSE(t.State.Options.mnuConstrainAlgorithmsByAPrioriRankings);
    // Clearing the option in the state is not enough: the menu must also be told to drop its check
    // mark, or the display would disagree with the run.
    EXPECT_NE(std::find(t.UI.Events.begin(), t.UI.Events.end(),
                        "SetMenuChecked mnuConstrainAlgorithmsByAPrioriRankings false"),
              t.UI.Events.end());
    std::string log = Log();
    // Neither the search lines nor the failure message may mention a priori rankings, which shows
    // that the run went on as an unconstrained one.
    EXPECT_EQ(log.find("a priori"), std::string::npos);
    EXPECT_NE(log.find("\r\nRanking has failed.  \r\nThis constraint set cannot derive only winners.\r\n"),
              std::string::npos);
}

TEST_F(RecursiveConstraintDemotionTest, TranscriptionsInTheLogAreConvertedToPlainText) {
    t.State.SymbolTag1 = "\\ss";
    // "0" (code 48) is shown as "~" in plain text; "<" (code 60) as the character of code 216.
    EXPECT_EQ(Run({{"A"}, {}, {{"p0", {"p0", {1}}, {{"<", {0}}}}}}), "False\t1\t1");
    EXPECT_NE(Log().find("  A is excluded from stratum; prefers loser *[" + Cp1252Char(216) + "] for /p~/."),
              std::string::npos);
}

TEST_F(RecursiveConstraintDemotionTest, ReadOnlyLogEndsTheProgramBeforeAnyStratum) {
    // A folder in the log's place cannot be opened for output: a path or file access error.
    std::filesystem::create_directories(t.State.File.InputFilePath + "FilesForTiny/HowIRankedTiny.txt");
    t.UI.Answer(MsgBoxResult::OK);
    // ProgramEnded is the exception by which the end of the program reaches the test, so Run never
    // returns a result text here.
    EXPECT_THROW(Run(CodaDeletion()), ProgramEnded);
    ASSERT_EQ(t.UI.Boxes.size(), 1u);
    EXPECT_EQ(t.UI.Boxes[0].Text,
              "Error.  I conjecture that the file called HowIRankedTiny.txt already exists in " +
                  t.State.File.OutputFolder +
                  " as a Read-Only file.  Try deleting this file (or right click, Properties, "
                  "decheck Read-Only) and rerunning Kestov.");
    EXPECT_EQ(t.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
}

TEST_F(RecursiveConstraintDemotionTest, ProgramErrorReturnsTheEmptyTextAndClosesTheLog) {
#ifndef KESTOV_CHECKED_ARRAYS
    // GTEST_SKIP leaves the test body, so nothing below runs in a build without checked arrays,
    // where the bad index would go undetected.
    GTEST_SKIP() << "the error is provoked by a checked array index";
#endif
    FillDataSet(t.State.Data, CodaDeletion());
    DataSet& d = t.State.Data;
    Array2<long> tooSmall(1, 1);  // violations for one constraint only: indexing constraint 2 fails
    t.UI.Answer(MsgBoxResult::OK);
    // Calls the ranker directly because Run passes the data set's own winner violations, and this
    // test has to swap in the undersized array while keeping the other arguments valid.
    EXPECT_EQ(
        RankByConstraintDemotion(t.State, d.NumberOfForms, d.InputForm, d.NumberOfRivals, tooSmall, d.Rival,
                                 d.RivalViolations, d.NumberOfConstraints, d.Abbrev, d.ConstraintName),
        "");
    ASSERT_EQ(t.UI.Boxes.size(), 1u);
    EXPECT_EQ(t.UI.Boxes[0].Text,
              "Program error.  You can ask for help at " + t.State.SupportContact +
                  ".  Please send a copy of your input file with your message, specifying error "
                  "number 72078.");
    EXPECT_EQ(t.UI.Boxes[0].Icon, MsgBoxIcon::Critical);
    EXPECT_TRUE(t.Files.OpenNumbers().empty());
    // The log is free again for the next run.
    EXPECT_EQ(Run(CodaDeletion()), "True\t2\t1\t2\t1");
}

// --- Property: Constraint Demotion finds a ranking exactly when some total order works. ---

// True when, under the total order (highest first), no rival beats its winner.
bool EveryWinnerOptimal(const DataSet& d, const std::vector<long>& order) {
    // Forms, rivals and constraints count from 1, and the order holds constraint numbers on the
    // same basis.
    for (long f = 1; f <= d.NumberOfForms; ++f)
        for (long r = 1; r <= d.NumberOfRivals(f); ++r)
            for (long k : order) {
                // The first constraint in the order on which the two differ decides the pair, and
                // lower ones are not consulted. With winner (1, 0) and rival (0, 1), the order 1,
                // 2 fails at constraint 1, while 2, 1 is settled for the winner at constraint 2. A
                // rival equal on every constraint runs through the loop undecided and does not
                // count against the winner.
                long w = d.WinnerViolations(f, k), v = d.RivalViolations(f, r, k);
                if (w < v) break;         // the winner wins here
                if (w > v) return false;  // the rival wins here
            }
    return true;
}

bool SomeTotalOrderWorks(const DataSet& d) {
    std::vector<long> order(static_cast<size_t>(d.NumberOfConstraints));
    // Starting from ascending order matters: next_permutation returns false when it wraps round to
    // the sorted order, so any other start would leave the earlier permutations untried.
    std::iota(order.begin(), order.end(), 1L);
    // The test comes before the step, so the ascending order itself is tried too. At most 6
    // constraints are drawn by the caller, which keeps this to 720 orders per trial.
    do {
        if (EveryWinnerOptimal(d, order)) return true;
    } while (std::next_permutation(order.begin(), order.end()));
    return false;
}

TEST_F(RecursiveConstraintDemotionTest, SucceedsExactlyWhenSomeTotalOrderMakesEveryWinnerOptimal) {
    // The fixed seed repeats the same data from run to run, so a trial number in a failure message
    // can be reproduced with the same standard library. Another library may draw different data,
    // as the mapping done by uniform_int_distribution is not fixed by the standard.
    std::mt19937 random(20170117);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int successes = 0, failures = 0;
    for (int trial = 0; trial < 400; ++trial) {
        TestDataSet data;
        const int constraints = between(2, 6);
        for (int k = 1; k <= constraints; ++k) data.Names.push_back("C" + std::to_string(k));
        const int forms = between(1, 5);
        for (int f = 1; f <= forms; ++f) {
            auto candidate = [&](const std::string& name) {
                TestCandidate c{name, {}};
                // Counts from 0 to 3 make ties between a winner and a rival common, so constraints
                // that prefer neither are well represented.
                for (int k = 0; k < constraints; ++k) c.Violations.push_back(between(0, 3));
                return c;
            };
            TestForm form{"in" + std::to_string(f), candidate("w"), {}};
            // The count includes the winner, so each form gets from 1 to 3 rivals.
            const int candidates = between(2, 4);
            for (int r = 1; r < candidates; ++r) form.Rivals.push_back(candidate("r" + std::to_string(r)));
            data.Forms.push_back(form);
        }

        const std::string result = Run(data);
        // Turns the result text back into ConvergenceFlag and the Stratum values, which the checks
        // below read.
        ParseRankerResult(t.State, result);
        const DataSet& d = t.State.Data;
        // Tests both directions at once: the ranker may neither fail where an order exists nor
        // claim success where none does. The assertion ends the test at the first disagreement.
        ASSERT_EQ(t.State.ConvergenceFlag, SomeTotalOrderWorks(d)) << "trial " << trial << ": " << result;
        // A failed run leaves constraints unranked, so there is no complete ranking for the
        // domination check to examine.
        if (!t.State.ConvergenceFlag) {
            ++failures;
            continue;
        }
        ++successes;
        for (long f = 1; f <= d.NumberOfForms; ++f)
            for (long r = 1; r <= d.NumberOfRivals(f); ++r)
                for (long k = 1; k <= d.NumberOfConstraints; ++k) {
                    if (d.RivalViolations(f, r, k) >= d.WinnerViolations(f, k))
                        continue;  // k prefers no loser
                    // Being right about success does not prove the strata right. Each constraint
                    // that prefers a loser needs some constraint that prefers the winner of the
                    // same pair in a strictly earlier stratum; one in the same stratum does not
                    // count, since the two are not ranked against each other.
                    bool dominated = false;
                    for (long w = 1; w <= d.NumberOfConstraints; ++w)
                        if (d.WinnerViolations(f, w) < d.RivalViolations(f, r, w) &&
                            t.State.Stratum(w) < t.State.Stratum(k))
                            dominated = true;
                    EXPECT_TRUE(dominated)
                        << "trial " << trial << ", form " << f << ", rival " << r << ", constraint " << k;
                }
    }
    // The generator must exercise both outcomes.
    EXPECT_GT(successes, 40);
    EXPECT_GT(failures, 40);
}

}  // namespace
}  // namespace kestov::testing
