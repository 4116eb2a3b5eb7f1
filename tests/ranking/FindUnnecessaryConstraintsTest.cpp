// The necessity check: the report section, the tie test, the joint removal, a priori rankings,
// and agreement with the brute-force oracle on random data.
#include <gtest/gtest.h>

#include <map>

#include "ranking/BruteForceRanking.h"
#include "ranking/FindUnnecessaryConstraints.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// Checks which constraints are reported as necessary, meaning that the winners no longer all win
// once the constraint is taken away. Hand-made data sets pin down the wording and the special
// cases; random ones are held against the exhaustive search of RankingExistsByTotalOrder. Check
// loads a data set, runs FindUnnecessaryConstraints with three outputs and returns the draft,
// which Statuses turns into a map from abbreviation to verdict. Tests that set a priori rankings
// do these steps themselves, since the table is filled in after the data are loaded and before the
// check runs. Two tests call the FastRCD functions directly.
class NecessityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        T.UseFile("Need.txt");
        T.State.AlgorithmName = "Recursive Constraint Demotion";
    }
    // Runs the check with the three result files open and returns the draft output.
    std::string Check(const TestDataSet& t) {
        FillDataSet(T.State.Data, t);
        const std::string folder = T.Folder.Path();
        T.Files.OpenForOutput(1, folder + "draft.txt");
        T.Files.OpenForOutput(2, folder + "quality.txt");
        T.Files.OpenForOutput(3, folder + "html.htm");
        T.State.Results = {1, 2, 3, 0};
        const DataSet& d = T.State.Data;
        FindUnnecessaryConstraints(T.State, d.ConstraintName, d.Abbrev, d.WinnerViolations, d.NumberOfRivals,
                                   d.RivalViolations);
        T.Files.CloseAll();
        Quality = ReadBytes(folder + "quality.txt");
        Html = ReadBytes(folder + "html.htm");
        return ReadBytes(folder + "draft.txt");
    }
    // The status of each abbreviation in the draft table.
    static std::map<std::string, std::string> Statuses(const std::string& draft) {
        std::map<std::string, std::string> statuses;
        size_t start = 0;
        while (start < draft.size()) {
            // Expects each line, the last one included, to end in a CR LF pair, since the next
            // line is taken to start two characters after the hit.
            size_t end = draft.find("\r\n", start);
            std::string line = draft.substr(start, end - start);
            start = end + 2;
            // A table row has exactly three spaces before the abbreviation. The continuation of a
            // long status is indented further and is skipped by the test of the fourth character,
            // so a wrapped status appears in the map with its first line only.
            if (line.rfind("   ", 0) != 0 || line.size() < 4 || line[3] == ' ') continue;
            size_t gap = line.find(' ', 3);
            // In "   Dep     Necessary" the gap is at 6 and the status at 11, which gives Dep and
            // "Necessary". The abbreviation ends at the first space, so one with a space inside
            // would be cut short.
            size_t status = line.find_first_not_of(' ', gap);
            statuses[line.substr(3, gap - 3)] = line.substr(status);
        }
        return statuses;
    }
    TestState T;
    std::string Quality, Html;
};

// The status as one piece, the way the quality table has it; the draft breaks it after
// "violations".
const std::string LongStatus =
    "Not necessary (but included to show Faithfulness violations of a winning candidate)";

TEST_F(NecessityTest, SectionListsNecessaryThenWinnerFaithfulnessThenTheRest) {
    // NoCoda and Dep each rule out a rival alone; Max, violated by the winner, helps nobody;
    // Onset is never violated.
    TestDataSet t{{"NoCoda", "Max", "Dep", "Onset"},
                  {"NoCoda", "Max", "Dep", "Ons"},
                  {{"pat", {"pa", {0, 1, 0, 0}}, {{"pat", {1, 0, 0, 0}}, {"pata", {0, 0, 1, 0}}}}}};
    const std::string draft = Check(t);
    const std::string heading = "Status of Proposed Constraints:  Necessary or Unnecessary";
    ASSERT_NE(draft.find(heading), std::string::npos);
    // Compares everything from the heading to the end of the draft, so nothing may follow the
    // closing sentence. The table has the abbreviations, such as Ons, where the quality file has
    // the full name Onset. Leaving out Max and Onset together still works, because NoCoda alone
    // rules out [pat] and Dep alone rules out [pata].
    EXPECT_EQ(draft.substr(draft.find(heading) + heading.size()),
              FileLines({"", "", "   NoCoda  Necessary", "   Dep     Necessary",
                         "   Max     Not necessary (but included to show Faithfulness violations",
                         "              of a winning candidate)", "   Ons     Not necessary", "",
                         "A check has determined that the grammar will still work even if the ",
                         "constraints marked above as unnecessary are removed en masse.", ""}));
    EXPECT_NE(
        Quality.find(FileLines({"\\ts2", "\\ntConstraint\tStatus", "NoCoda\tNecessary", "Dep\tNecessary",
                                "Max\t" + LongStatus, "Onset\tNot necessary", "\\te"})),
        std::string::npos);
    EXPECT_NE(Html.find("Onset"), std::string::npos);
    // Constraints are numbered from 1 in the order of the names: NoCoda, Max, Dep, Onset.
    EXPECT_TRUE(T.State.Data.Faithfulness(2));
    EXPECT_TRUE(T.State.Data.Faithfulness(3));
    EXPECT_FALSE(T.State.Data.Faithfulness(1));
}

// A name with mark-up characters is text in the HTML table, not a tag that runs on to the end of
// the section; the quality table keeps it as it stands.
TEST_F(NecessityTest, TheHTMLTableWritesTheNamesEscaped) {
    // The first constraint is violated by the rival alone and is therefore necessary. The second
    // is violated by the winner alone. Between them the two names contain an ampersand, angle
    // brackets and quotation marks.
    TestDataSet t{
        {"Ident(voice) & <b>", "Max\"IO\""}, {"Id", "Max"}, {{"in", {"w", {0, 1}}, {{"r", {1, 0}}}}}};
    Check(t);
    EXPECT_NE(
        Html.find(FileLines({"<tr>", "<td>", "Ident(voice) &amp; &lt;b&gt;", "</td>", "<td>", "Necessary",
                             "</td>", "</tr>", "<tr>", "<td>", "Max&quot;IO&quot;", "</td>"})),
        std::string::npos)
        << Html;
    EXPECT_NE(Quality.find("Ident(voice) & <b>\tNecessary"), std::string::npos);
}

// With a single unnecessary constraint, removing all of them together is the same as removing that
// one, so there is nothing more to report. The status of Max is only the first line of the wrapped
// text.
TEST_F(NecessityTest, ExactlyOneUnnecessaryConstraintHasNoClosingSentence) {
    const std::string draft = Check(CodaDeletion());
    EXPECT_EQ(Statuses(draft), (std::map<std::string, std::string>{
                                   {"NoCoda", "Necessary"},
                                   {"Dep", "Necessary"},
                                   {"Max", "Not necessary (but included to show Faithfulness violations"}}));
    EXPECT_EQ(draft.find("A check has determined"), std::string::npos);
}

TEST_F(NecessityTest, ARemovalThatLeavesATieMakesTheConstraintNecessary) {
    // Without A the rival has the winner's counts, though demotion alone would place B.
    TestDataSet t{{"A", "B"}, {}, {{"in", {"w", {0, 0}}, {{"r", {1, 0}}}}}};
    // B is 0 for both candidates, so taking it away changes nothing: A still has 0 against 1.
    EXPECT_EQ(Statuses(Check(t)),
              (std::map<std::string, std::string>{{"A", "Necessary"}, {"B", "Not necessary"}}));
}

TEST_F(NecessityTest, ConstraintsThatCoverEachOtherCannotGoTogether) {
    // Either constraint alone rules out the rival, 0 against 1, so each can be spared by itself.
    // With both gone the candidates cannot be told apart, and the closing sentence has to say so.
    TestDataSet t{{"A", "B"}, {}, {{"in", {"w", {0, 0}}, {{"r", {1, 1}}}}}};
    const std::string draft = Check(t);
    EXPECT_EQ(Statuses(draft),
              (std::map<std::string, std::string>{{"A", "Not necessary"}, {"B", "Not necessary"}}));
    EXPECT_NE(
        draft.find(FileLines({"   B  Not necessary", "", "",
                              "A check has determined that, although the grammar will still work with the",
                              "removal of ANY ONE of the constraints marked above as unnecessary, the",
                              "grammar will NOT work if they are removed en masse.", ""})),
        std::string::npos);
}

// A or C must dominate B; the a priori ranking B >> C leaves only A.
TestDataSet EitherOfTwo() { return {{"A", "B", "C"}, {}, {{"in", {"w", {0, 1, 0}}, {{"r", {1, 0, 1}}}}}}; }

TEST_F(NecessityTest, APrioriRankingsInForceDecideEachVerdict) {
    for (const bool inForce : {true, false}) {
        SCOPED_TRACE(inForce ? "a priori rankings in force" : "check mark off");
        T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = inForce;
        FillDataSet(T.State.Data, EitherOfTwo());
        // Ranks constraint 2 over constraint 3, B over C. The entry is made after FillDataSet, in
        // each pass anew, so that it applies to the data just loaded.
        T.State.Data.APrioriRankingsTable(2, 3) = true;
        const std::string folder = T.Folder.Path();
        T.Files.OpenForOutput(1, folder + "draft.txt");
        // Only the draft is open in this test; the other channel numbers stay 0.
        T.State.Results = {1, 0, 0, 0};
        const DataSet& d = T.State.Data;
        FindUnnecessaryConstraints(T.State, d.ConstraintName, d.Abbrev, d.WinnerViolations, d.NumberOfRivals,
                                   d.RivalViolations);
        T.Files.CloseAll();
        // A and C prefer the winner, B the rival. Without A, C would have to stand above B, which
        // the table forbids, so A is necessary while the table is in force and can be spared
        // otherwise. Without C, A still dominates B; without B, nothing prefers the rival.
        EXPECT_EQ(Statuses(ReadBytes(folder + "draft.txt")),
                  (std::map<std::string, std::string>{{"A", inForce ? "Necessary" : "Not necessary"},
                                                      {"B", "Not necessary"},
                                                      {"C", "Not necessary"}}));
    }
}

// The data, the table and the option are those of the pass above in which A was necessary. Only
// the algorithm name differs, and it alone must turn the verdict on A round.
TEST_F(NecessityTest, BiasedConstraintDemotionRunsWithoutTheAPrioriRankingsAndSoDoesTheCheck) {
    T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    T.State.AlgorithmName = "Biased Constraint Demotion";
    FillDataSet(T.State.Data, EitherOfTwo());
    T.State.Data.APrioriRankingsTable(2, 3) = true;
    const std::string folder = T.Folder.Path();
    T.Files.OpenForOutput(1, folder + "draft.txt");
    T.State.Results = {1, 0, 0, 0};
    const DataSet& d = T.State.Data;
    FindUnnecessaryConstraints(T.State, d.ConstraintName, d.Abbrev, d.WinnerViolations, d.NumberOfRivals,
                               d.RivalViolations);
    T.Files.CloseAll();
    EXPECT_EQ(Statuses(ReadBytes(folder + "draft.txt")).at("A"), "Not necessary");
}

// Winner and rival have no counts at all and so cannot be told apart, yet both functions are
// expected to report success when there is nothing to rank.
TEST_F(NecessityTest, FastRCDWithoutConstraintsReturnsAtOnce) {
    TestDataSet t{{}, {}, {{"in", {"w", {}}, {{"r", {}}}}}};
    FillDataSet(T.State.Data, t);
    const DataSet& d = T.State.Data;
    EXPECT_TRUE(FastRCD(T.State, d.NumberOfForms, d.NumberOfRivals, d.WinnerViolations, d.RivalViolations));
    EXPECT_TRUE(FastRCDWithAPrioriRankings(T.State, d.NumberOfForms, d.NumberOfRivals, d.WinnerViolations,
                                           d.RivalViolations));
}

// The table puts B, which prefers the rival, above both A and C, which prefer the winner, so no
// permitted order works. FastRCD gets the same state and has to succeed, which shows that it
// leaves the table aside.
TEST_F(NecessityTest, FastRCDHonoursTheAPrioriTable) {
    FillDataSet(T.State.Data, EitherOfTwo());
    DataSet& d = T.State.Data;
    d.APrioriRankingsTable(2, 1) = true;
    d.APrioriRankingsTable(2, 3) = true;
    EXPECT_TRUE(FastRCD(T.State, d.NumberOfForms, d.NumberOfRivals, d.WinnerViolations, d.RivalViolations));
    EXPECT_FALSE(FastRCDWithAPrioriRankings(T.State, d.NumberOfForms, d.NumberOfRivals, d.WinnerViolations,
                                            d.RivalViolations));
}

TEST(NecessityOracle, EveryVerdictAgreesWithTotalOrdersOnRandomData) {
    // The fixed seed repeats the same sequence of random numbers in each run, so a trial that
    // fails can be run again.
    std::mt19937 random(1251);
    int jointChecks = 0;
    for (int trial = 0; trial < 120; ++trial) {
        TestDataSet t;
        // The limit of 7 constraints keeps the oracle affordable: it goes through at most 7! =
        // 5040 orders per call.
        do t = RandomDataSet(random, 7);
        while (!RankingExistsByTotalOrder(t));  // the check follows successful rankings only
        const size_t n = t.Names.size();
        // The oracle uses only how many names there are, so renaming does not change its answers.
        // The new names are distinct and without spaces, which lets each row be found by its
        // label.
        for (size_t k = 0; k < n; ++k) t.Names[k] = "C" + std::to_string(k + 1);

        // A new state for each trial, so that no data or settings carry over from the one before.
        TestState T;
        T.UseFile("Random.txt");
        FillDataSet(T.State.Data, t);
        T.Files.OpenForOutput(1, T.Folder.Path() + "draft.txt");
        T.State.Results = {1, 0, 0, 0};
        const DataSet& d = T.State.Data;
        FindUnnecessaryConstraints(T.State, d.ConstraintName, d.Abbrev, d.WinnerViolations, d.NumberOfRivals,
                                   d.RivalViolations);
        T.Files.CloseAll();
        const std::string draft = ReadBytes(T.Folder.Path() + "draft.txt");
        const auto statuses = [&] {
            std::map<std::string, std::string> s;
            for (size_t k = 0; k < n; ++k) {
                const std::string label = "   " + t.Names[k] + " ";
                size_t at = draft.find(label);
                if (at == std::string::npos) continue;
                // The label ends with one space, and further padding may follow: in "   C3
                // Necessary" the label is 6 characters long and the status starts at 7. A name
                // without a row gets no entry, which the ASSERT_EQ on the count below turns into a
                // failure.
                size_t status = draft.find_first_not_of(' ', at + label.size());
                s[t.Names[k]] = draft.substr(status, draft.find("\r\n", status) - status);
            }
            return s;
        }();
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::vector<bool> unnecessary(n, false);
        int unnecessaryCount = 0;
        for (size_t k = 0; k < n; ++k) {
            std::vector<bool> removed(n, false);
            removed[k] = true;
            // The oracle passes over the removed constraint. A rival that differed from its winner
            // only there is then not beaten, so a tie makes the constraint necessary here too.
            unnecessary[k] = RankingExistsByTotalOrder(t, removed);
            // Adds 1 for true and 0 for false.
            unnecessaryCount += unnecessary[k];
            ASSERT_EQ(statuses.count(t.Names[k]), 1u);
            EXPECT_EQ(statuses.at(t.Names[k]) == "Necessary", !unnecessary[k]) << t.Names[k];
        }
        const bool sentence = draft.find("A check has determined") != std::string::npos;
        EXPECT_EQ(sentence, unnecessaryCount >= 2);
        if (unnecessaryCount >= 2) {
            ++jointChecks;
            // Here the verdicts themselves serve as the list of removals, so the oracle tries the
            // grammar without all the unnecessary constraints at once. If that is every
            // constraint, the order is empty, no rival is beaten and the answer is false, as each
            // form has at least one rival.
            EXPECT_EQ(draft.find("will still work even if") != std::string::npos,
                      RankingExistsByTotalOrder(t, unnecessary));
        }
    }
    // Makes sure that the joint removal was really exercised: more than 20 of the 120 trials must
    // have had two or more unnecessary constraints.
    EXPECT_GT(jointChecks, 20);
}

}  // namespace
}  // namespace kestov::testing
