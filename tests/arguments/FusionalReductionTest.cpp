// The Fusional Reduction search: the bases of small ERC sets, the reasoning of a node, the memory
// of searched sets, the progress text, and, against a brute-force oracle over every total ranking,
// that both bases carry exactly the ranking information of random ERC sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "arguments/FredTestSupport.h"
#include "arguments/FusionalReduction.h"

namespace kestov::testing {
namespace {

// A unit over `n` constraints A, B, C, ... writing to no result file unless told to.
FredUnit UnitFor(long n, bool skeletal, bool details = false) {
    FredUnit unit;
    unit.NumberOfConstraints = n;
    unit.Abbrev.ReDim(n);
    for (long k = 1; k <= n; ++k) unit.Abbrev(k) = std::string(1, static_cast<char>('A' + k - 1));
    unit.SkeletalBasis = skeletal;
    unit.ShowDetails = details;
    return unit;
}

std::vector<Erc> Search(TestState& t, FredUnit& unit, const std::vector<Erc>& set) {
    FusionalReduction(t.State, unit, set, "1", 0);
    return unit.Basis;
}

TEST(FusionalReduction, BasesOfSmallSets) {
    struct Case {
        std::vector<Erc> Set;
        std::vector<Erc> Skeletal, Informative;
    };
    const Case cases[] = {
        {{"WLe"}, {"WLe"}, {"WLe"}},
        {{"WLe", "WeL"}, {"WLL"}, {"WLL"}},
        {{"WLe", "eWL"}, {"WLe", "eWL"}, {"WLL", "eWL"}},
        {{"WLe", "eLW"}, {"eLW", "WLe"}, {"eLW", "WLe"}},
    };
    for (const Case& c : cases) {
        for (bool skeletal : {true, false}) {
            TestState t;
            FredUnit unit = UnitFor(3, skeletal);
            EXPECT_EQ(Search(t, unit, c.Set), skeletal ? c.Skeletal : c.Informative)
                << c.Set[0] << (skeletal ? " skeletal" : " informative");
            EXPECT_FALSE(unit.RankingFailed);
        }
    }
}

TEST(FusionalReduction, SetWithoutUsableColumnSearchesNoChild) {
    TestState t;
    FredUnit unit = UnitFor(3, true);
    Search(t, unit, {"WLe", "WeL"});
    EXPECT_TRUE(unit.ExploredErcSets.empty());
}

TEST(FusionalReduction, InconsistentSetEndsTheSearchWithItsFusion) {
    TestState t;
    FredUnit unit = UnitFor(2, true);
    EXPECT_EQ(Search(t, unit, {"WL", "LW"}), (std::vector<Erc>{"LL"}));
    EXPECT_TRUE(unit.RankingFailed);
}

// {WeeL, eWeL, eeWL}: the set {eeWL} is reached from the child of A and again from the child of B.
TEST_F(FredTest, SetReachedTwiceIsSearchedOnce) {
    FredUnit unit = UnitFor(4, true, true);
    unit.TmpFile = TmpFile;
    unit.DocFile = DocFile;
    unit.HTMFile = HTMFile;
    FusionalReduction(State(), unit, {"WeeL", "eWeL", "eeWL"}, "1", 0);
    const std::string draft = Draft();
    EXPECT_NE(draft.find("   ([1, 2, 1] not novel so not checked)\r\n\r\n"), std::string::npos);
    EXPECT_EQ(draft.find("search tree:  1, 2, 1\r\n"), std::string::npos);
    EXPECT_NE(draft.find("search tree:  1, 1, 2\r\n"), std::string::npos);
    EXPECT_NE(Quality().find("   ([1, 2, 1] not novel so not checked)\r\n"), std::string::npos);
    EXPECT_NE(Html().find("<p><p>   ([1, 2, 1] not novel so not checked)\r\n"), std::string::npos);
}

TEST(FusionalReduction, EveryTwoHundredthBranchShowsWhereTheSearchIs) {
    TestState t;
    FredUnit unit = UnitFor(3, true);
    unit.SearchNodeCounter = 199;
    Search(t, unit, {"WLe", "eLW"});
    ASSERT_EQ(t.UI.ProgressTexts.size(), 1u);
    EXPECT_EQ(t.UI.ProgressTexts[0],
              "Working on ranking arguments.\n\r\n\r 1\n\r\n\rI'll be done before the first digit reaches 4");
    EXPECT_EQ(t.UI.DoEventsCalls, 1);
    EXPECT_EQ(unit.SearchNodeCounter, 1);  // counting starts again; the second child counted 1
}

TEST(ErcOperations, FusionSkeletonAndEntailment) {
    EXPECT_EQ(FuseErcSet({}, 3), "eee");
    EXPECT_EQ(FuseErcSet({"WeL", "LWe"}, 3), "LWL");
    EXPECT_EQ(TakeSkeleton("WLL", ""), "WLL");
    EXPECT_EQ(TakeSkeleton("WLL", "eWL"), "WLe");
    EXPECT_TRUE(ErcEntails("WLL", "WLe"));
    EXPECT_TRUE(ErcEntails("eLW", "WLW"));
    EXPECT_FALSE(ErcEntails("WLe", "WLL"));
    EXPECT_FALSE(ErcEntails("eWL", "WLL"));
    EXPECT_FALSE(ErcEntails("WeL", "WLL"));
    EXPECT_EQ(CountWs("WWLe"), 2);
    EXPECT_EQ(CountLs("WWLe"), 1);
}

// The oracle: a total ranking (highest first) satisfies an ERC when the highest constraint that is
// not "e" in it is "W".
bool Satisfies(const std::vector<int>& order, const Erc& erc) {
    for (int k : order) {
        if (erc[static_cast<size_t>(k)] == 'W') return true;
        if (erc[static_cast<size_t>(k)] == 'L') return false;
    }
    return true;
}

// The rankings that satisfy every ERC of the set, as a bit per permutation in lexicographic order.
std::vector<bool> SatisfyingRankings(const std::vector<Erc>& set, int n) {
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::vector<bool> result;
    do {
        bool all = true;
        for (const Erc& erc : set) all = all && Satisfies(order, erc);
        result.push_back(all);
    } while (std::next_permutation(order.begin(), order.end()));
    return result;
}

TEST(FusionalReductionOracle, BothBasesEntailExactlyWhatTheSetEntails) {
    std::mt19937 generator(20170117);
    int consistentSets = 0, inconsistentSets = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const int n = std::uniform_int_distribution<int>(2, 5)(generator);
        const int size = std::uniform_int_distribution<int>(1, 6)(generator);
        std::vector<Erc> set;
        // Few constraints allow few distinct ERCs, so the drawing gives up after a while.
        for (int attempt = 0; attempt < 200 && static_cast<int>(set.size()) < size; ++attempt) {
            Erc erc;
            for (int k = 0; k < n; ++k) erc += "WLeee"[std::uniform_int_distribution<int>(0, 4)(generator)];
            if (ClassifyErc(erc) != 3) continue;  // the initial set holds ranking arguments only
            if (std::find(set.begin(), set.end(), erc) != set.end()) continue;
            set.push_back(erc);
        }
        const std::vector<bool> expected = SatisfyingRankings(set, n);
        const bool consistent = std::find(expected.begin(), expected.end(), true) != expected.end();
        (consistent ? consistentSets : inconsistentSets) += 1;
        for (bool skeletal : {true, false}) {
            TestState t;
            FredUnit unit = UnitFor(n, skeletal, trial % 10 == 0);
            const std::vector<Erc> basis = Search(t, unit, set);
            std::string shown;
            for (const Erc& erc : set) shown += erc + " ";
            EXPECT_EQ(unit.RankingFailed, !consistent) << shown;
            if (!consistent) continue;
            EXPECT_EQ(SatisfyingRankings(basis, n), expected)
                << shown << (skeletal ? "skeletal" : "informative");
            for (const Erc& erc : basis) EXPECT_EQ(ClassifyErc(erc), 3) << shown;
        }
    }
    EXPECT_GT(consistentSets, 500);
    EXPECT_GT(inconsistentSets, 100);
}

// A consistent set of distinct ERCs over `n` constraints in up to `groups` groups that share no
// constraint, the groups' columns and ERCs interleaved: every ERC has a "W" and an "L", and the
// highest constraint of a hidden ranking that is not "e" in it is its "W".
std::vector<Erc> RandomConsistentSet(std::mt19937& generator, int n, int size, int groups) {
    std::vector<int> ranking(static_cast<size_t>(n)), groupOf(static_cast<size_t>(n));
    std::iota(ranking.begin(), ranking.end(), 0);
    std::shuffle(ranking.begin(), ranking.end(), generator);
    for (int& group : groupOf) group = std::uniform_int_distribution<int>(0, groups - 1)(generator);
    std::vector<Erc> set;
    for (int attempt = 0; attempt < 400 && static_cast<int>(set.size()) < size; ++attempt) {
        const int group = std::uniform_int_distribution<int>(0, groups - 1)(generator);
        Erc erc(static_cast<size_t>(n), 'e');
        for (int k = 0; k < n; ++k)
            if (groupOf[static_cast<size_t>(k)] == group)
                erc[static_cast<size_t>(k)] = "WLLee"[std::uniform_int_distribution<int>(0, 4)(generator)];
        for (int k : ranking) {
            if (erc[static_cast<size_t>(k)] == 'e') continue;
            erc[static_cast<size_t>(k)] = 'W';
            break;
        }
        if (ClassifyErc(erc) != 3 || std::find(set.begin(), set.end(), erc) != set.end()) continue;
        set.push_back(erc);
    }
    return set;
}

// The quick search over remembered residues and independent groups finds what the node-by-node
// search finds, ERC for ERC and in the same order, and its basis has the set's own models.
TEST(FusionalReductionOracle, QuickSearchFindsTheNodeSearchsBasisInItsOrder) {
    std::mt19937 generator(777);
    TestState t;  // no result file is written: one state serves every set
    int compared = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        const int n = std::uniform_int_distribution<int>(2, 9)(generator);
        const int size = std::uniform_int_distribution<int>(1, 9)(generator);
        const int groups = std::uniform_int_distribution<int>(1, 4)(generator);
        std::vector<Erc> set = RandomConsistentSet(generator, n, size, groups);
        if (set.empty()) continue;
        // Now and then a last constraint that only ever prefers the rival, shared by the groups:
        // ranked lowest, it keeps the set consistent.
        const bool sharedLoser = trial % 3 == 0;
        if (sharedLoser)
            for (Erc& erc : set) erc += std::uniform_int_distribution<int>(0, 9)(generator) < 7 ? 'L' : 'e';
        const int width = n + (sharedLoser ? 1 : 0);
        std::string shown;
        for (const Erc& erc : set) shown += erc + " ";
        for (bool skeletal : {true, false}) {
            FredUnit unit = UnitFor(width, skeletal);
            const std::vector<Erc> expected = Search(t, unit, set);
            ASSERT_FALSE(unit.RankingFailed) << shown;
            const std::optional<std::vector<Erc>> quick = BasisOfConsistentErcs(set, width, skeletal);
            ASSERT_TRUE(quick.has_value()) << shown;
            EXPECT_EQ(*quick, expected) << shown << (skeletal ? "skeletal" : "informative");
            if (width <= 6) {
                EXPECT_EQ(SatisfyingRankings(*quick, width), SatisfyingRankings(set, width)) << shown;
            }

            FredUnit whole = UnitFor(width, skeletal);
            SearchForBasis(t.State, whole, set);
            EXPECT_EQ(whole.Basis, expected) << shown;
            ++compared;
        }
    }
    EXPECT_GT(compared, 2500);
}

TEST(FusionalReduction, QuickSearchLeavesOtherSetsToTheNodeSearch) {
    EXPECT_FALSE(BasisOfConsistentErcs({"WL", "LW"}, 2, true).has_value());  // no ranking works
    EXPECT_FALSE(BasisOfConsistentErcs({"WL", "We"}, 2, true).has_value());  // an ERC without "L"
    EXPECT_FALSE(BasisOfConsistentErcs({}, 2, true).has_value());
    TestState t;
    FredUnit unit = UnitFor(2, true);
    SearchForBasis(t.State, unit, {"WL", "LW"});
    EXPECT_TRUE(unit.RankingFailed);
    EXPECT_EQ(unit.Basis, (std::vector<Erc>{"LL"}));
}

}  // namespace
}  // namespace kestov::testing
