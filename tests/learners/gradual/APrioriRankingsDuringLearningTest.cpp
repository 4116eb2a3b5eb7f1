// Keeping a priori rankings apart by the margin: raising, lowering, tolerance, the "Apriori" rows
// of the full history file, and passes that always end.
#include <gtest/gtest.h>

#include "learners/gradual/APrioriRankingsDuringLearning.h"
#include "learners/gradual/GradualLearnerTestSupport.h"

namespace kestov::testing::gradual {
namespace {

// Checks the two ways of restoring the margin between constraints ranked a priori: Up raises the
// dominating one, Down lowers the dominated one. Learner sets up a table of pairs, a margin of 20
// and equal starting values; a test may then change values or open the full history, runs an
// adjustment, and compares the values and the rows written. The table lives in the shared state
// while the values live in the learner, so both are passed to each adjustment.
class APrioriDuringLearningTest : public GradualLearnerTest {
  protected:
    // Constraints in the given order; `pairs` as (dominating, dominated) names.
    GradualLearner& Learner(const std::vector<std::string>& names,
                            const std::vector<std::pair<std::string, std::string>>& pairs,
                            LearnerKind kind = LearnerKind::GLA) {
        // One candidate without violations is enough, since these tests look only at the values
        // and the table, never at learning data.
        GradualLearner& l =
            Make(kind, names, {Form("in", {Cand("w", 1, std::vector<long>(names.size(), 0))})});
        const long N = static_cast<long>(names.size());
        State().Data.APrioriRankingsTable.ReDim(N, N);
        auto index = [&](const std::string& name) {
            for (long k = 1; k <= N; ++k)
                if (names[k - 1] == name) return k;
            // Constraints count from 1, so 0 marks a name that is not in the list; pairs must use
            // names from it.
            return 0L;
        };
        for (const auto& [high, low] : pairs)
            State().Data.APrioriRankingsTable(index(high), index(low)) = true;
        l.APrioriMargin = 20;
        l.APrioriRankingsInEffect = true;
        // With every value at 100, each pair starts the full 20 short of its margin.
        for (long k = 1; k <= N; ++k) l.Values()(k) = 100;
        return l;
    }
    // The learner's file number and the number opened here must agree, or the rows would not reach
    // the file that FullHistory reads.
    void OpenFullHistory(GradualLearner& l) {
        l.Controls.mnuFullHistory = true;
        l.FullHistoryFile = 9;
        Files().OpenForOutput(9, Out("FullHistory.xls"));
    }
    std::string FullHistory() { return Contents(9, Out("FullHistory.xls")); }
};

TEST_F(APrioriDuringLearningTest, RaisingInConstraintOrder) {
    GradualLearner& l = Learner({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}});
    OpenFullHistory(l);
    AdjustAPrioriRankings_Up(State(), l);
    EXPECT_EQ(l.RankingValue(1), 140);
    EXPECT_EQ(l.RankingValue(2), 120);
    EXPECT_EQ(l.RankingValue(3), 100);
    // First pass: A over B (A +20), then B over C (B +20); second pass: A over B again (A +20).
    EXPECT_EQ(FullHistory(),
              CrLf({"Apriori\tA >> B\t\t 20 \t 120 \t\t\t\t", "Apriori\tB >> C\t\t\t\t 20 \t 120 \t\t",
                    "Apriori\tA >> B\t\t 20 \t 140 \t\t\t\t"}));
}

TEST_F(APrioriDuringLearningTest, RaisingInReverseOrderNeedsFewerPasses) {
    // B over C first (B +20), then A over B with A 40 below the new B.
    GradualLearner& l = Learner({"C", "B", "A"}, {{"A", "B"}, {"B", "C"}});
    OpenFullHistory(l);
    AdjustAPrioriRankings_Up(State(), l);
    // B stands at 120 when A is looked at, so A goes from 100 to 140 in one step of 40, and no
    // later pass has anything to raise.
    EXPECT_EQ(l.RankingValue(3), 140);
    EXPECT_EQ(l.RankingValue(2), 120);
    EXPECT_EQ(l.RankingValue(1), 100);
    EXPECT_EQ(FullHistory(),
              CrLf({"Apriori\tB >> C\t\t\t\t 20 \t 120 \t\t", "Apriori\tA >> B\t\t\t\t\t\t 40 \t 140 "}));
}

TEST_F(APrioriDuringLearningTest, LoweringInOnePass) {
    GradualLearner& l = Learner({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}}, LearnerKind::NoisyHarmonicGrammar);
    OpenFullHistory(l);
    AdjustAPrioriRankings_Down(State(), l);
    // The top constraint stays put. B drops to 100 - 20 = 80, and C is then measured against the
    // new B: 80 - 20 = 60, a single step of -40.
    EXPECT_EQ(l.Weight(1), 100);
    EXPECT_EQ(l.Weight(2), 80);
    EXPECT_EQ(l.Weight(3), 60);
    EXPECT_EQ(FullHistory(), CrLf({"Apriori\tA >> B\t\t\t\t-20.000\t80.000\t\t",
                                   "Apriori\tB >> C\t\t\t\t\t\t-40.000\t60.000"}));
}

TEST_F(APrioriDuringLearningTest, ExactMarginIsKeptAndTheToleranceOnlyRaises) {
    GradualLearner& l = Learner({"A", "B"}, {{"A", "B"}});
    l.RankingValue(1) = 120;
    AdjustAPrioriRankings_Up(State(), l);
    AdjustAPrioriRankings_Down(State(), l);
    EXPECT_EQ(l.RankingValue(1), 120);
    EXPECT_EQ(l.RankingValue(2), 100);

    // The gap is 19.99995, short by 0.00005. Raising lets that pass, but lowering has no such
    // tolerance and moves B to 99.99995.
    l.RankingValue(1) = 119.99995;
    AdjustAPrioriRankings_Up(State(), l);
    EXPECT_EQ(l.RankingValue(1), 119.99995);
    AdjustAPrioriRankings_Down(State(), l);
    EXPECT_EQ(l.RankingValue(2), 119.99995 - 20);
}

TEST_F(APrioriDuringLearningTest, NoRankingsChangeNothingAndNoRowWithoutTheMenuItem) {
    GradualLearner& l = Learner({"A", "B"}, {});
    OpenFullHistory(l);
    AdjustAPrioriRankings_Up(State(), l);
    AdjustAPrioriRankings_Down(State(), l);
    EXPECT_EQ(l.RankingValue(1), 100);
    EXPECT_EQ(FullHistory(), "");

    GradualLearner& m = Learner({"A", "B"}, {{"A", "B"}});
    OpenFullHistory(m);
    // Switched off after the file was opened, so the empty file below is due to the menu item; the
    // raise itself still happens.
    m.Controls.mnuFullHistory = false;
    AdjustAPrioriRankings_Up(State(), m);
    EXPECT_EQ(m.RankingValue(1), 120);
    EXPECT_EQ(FullHistory(), "");
}

// v(i) - m rounds back to v(j) itself: a lowering that lowers nothing must not repeat forever.
TEST_F(APrioriDuringLearningTest, LoweringThatCannotLowerEnds) {
    GradualLearner& l = Learner({"A", "B"}, {{"A", "B"}});
    // Doubles of this size lie 16 apart. The gap of 16 is below the margin, yet 1e17 - 20 rounds
    // to 1e17 - 16, the value already there. A loop that repeats until the margin holds would
    // never finish.
    l.RankingValue(1) = 1e17;
    l.RankingValue(2) = 1e17 - 16;
    // These two asserts confirm the rounding the case depends on; without it the test would prove
    // nothing about ending.
    ASSERT_LT(l.RankingValue(1) - l.RankingValue(2), 20);
    ASSERT_EQ(l.RankingValue(1) - 20, l.RankingValue(2));
    AdjustAPrioriRankings_Down(State(), l);
    EXPECT_EQ(l.RankingValue(2), 1e17 - 16);
}

}  // namespace
}  // namespace kestov::testing::gradual
