// Low-Faithfulness and Biased Constraint Demotion held against the brute-force oracle on random
// small data sets: each finds a ranking exactly when one exists, and its strata then explain
// every winner-rival pair.
#include <gtest/gtest.h>

#include "ranking/BCD.h"
#include "ranking/BruteForceRanking.h"
#include "ranking/LowFaithfulnessConstraintDemotion.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// Each trial draws a data set, runs the given ranker on it in a fresh state, and compares the
// verdict with a search over total orders. A ranking that was found must also explain the data
// through its strata, so a correct verdict with wrong strata still fails.
void HoldAgainstOracle(const char* rankerName, bool specificVariant,
                       std::string (*rank)(KestovState&, const DataSet&)) {
    // The fixed seed repeats the same generator sequence on each run; it is created outside the
    // loop so that trials continue the sequence instead of repeating one data set.
    std::mt19937 random(20170117);
    long found = 0, none = 0;
    for (int trial = 0; trial < 300; ++trial) {
        TestState T;
        T.UseFile("Random.txt");
        T.State.Options.mnuSpecificBCD = specificVariant;
        T.UI.AnswerAllWithDefault();  // tie cautions
        const TestDataSet t = RandomDataSet(random, 5);
        FillDataSet(T.State.Data, t);
        const std::string result = rank(T.State, T.State.Data);
        const bool exists = RankingExistsByTotalOrder(t);
        SCOPED_TRACE(std::string(rankerName) + " trial " + std::to_string(trial) + ": " + result);
        // The verdict is the prefix of the result: rfind with position 0 matches only at the
        // start. A mismatch returns from this function, ending the remaining trials and skipping
        // the counts below.
        ASSERT_EQ(result.rfind("True\t", 0) == 0, exists);
        if (exists) {
            ++found;
            EXPECT_TRUE(StrataExplainEveryPair(t, StrataOfResult(result)));
        } else {
            ++none;
        }
    }
    // The random data must exercise both outcomes.
    EXPECT_GT(found, 30);
    // With 300 completed trials, both checks pass only when found lies between 31 and 269.
    EXPECT_GT(none, 30);
}

// Unpacks the data set to fit the function pointer that HoldAgainstOracle takes.
std::string LowFaithfulness(KestovState& state, const DataSet& d) {
    return RankByLowFaithfulnessConstraintDemotion(state, d.NumberOfForms, d.InputForm, d.NumberOfRivals,
                                                   d.WinnerViolations, d.Rival, d.RivalViolations,
                                                   d.NumberOfConstraints, d.Abbrev, d.ConstraintName);
}

std::string Biased(KestovState& state, const DataSet& d) {
    return RankByBiasedConstraintDemotion(state, d.NumberOfForms, d.NumberOfRivals, d.WinnerViolations,
                                          d.RivalViolations, d.NumberOfConstraints, d.Abbrev,
                                          d.ConstraintName);
}

TEST(LFCDProperty, FindsARankingExactlyWhenOneExists) { HoldAgainstOracle("LFCD", false, LowFaithfulness); }

TEST(BCDProperty, FindsARankingExactlyWhenOneExists) { HoldAgainstOracle("BCD", false, Biased); }

TEST(BCDProperty, SpecificVariantFindsARankingExactlyWhenOneExists) {
    HoldAgainstOracle("specific BCD", true, Biased);
}

}  // namespace
}  // namespace kestov::testing
