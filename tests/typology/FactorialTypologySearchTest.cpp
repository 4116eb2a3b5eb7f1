// The typology search: held against an oracle that tries every total order of the constraints on
// random small data sets, and its steps (winners inserted, duplicates merged, candidates that can
// never win set aside and put back, the pattern table's growth) on data sets made for each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "typology/TypologyTestSupport.h"

namespace kestov::testing {
namespace {

class TypologySearchTest : public ::testing::Test {
  protected:
    Typology Search(const TestDataSet& data, bool merge = false,
                    const std::vector<std::pair<long, long>>& apriori = {}) {
        FillDataSet(d, data);
        return SearchOnly(t.State, d, merge, apriori);
    }
    TestState t;
    DataSet d;
};

// The patterns' candidate indices rise in lexicographic order, form 1 first, with no repeats.
void ExpectLexicographicOrder(const Typology& typology) {
    for (long p = 2; p <= typology.Patterns.NumberOfOutputPatterns; ++p) {
        std::vector<long> before, after;
        for (long f = 1; f <= typology.Data.NumberOfForms; ++f) {
            before.push_back(typology.Patterns(f, p - 1));
            after.push_back(typology.Patterns(f, p));
        }
        EXPECT_LT(before, after) << "pattern " << p;
    }
}

// Calls check(chosen, ranking) for each pattern of `typology`, ranked as the listing ranks it.
template <class Check>
void RankEveryPattern(KestovState& state, const Typology& typology, Check&& check) {
    const OutputPatternRanker ranker(typology);
    Array1<long> chosen(typology.Data.NumberOfForms);
    for (long p = 1; p <= typology.Patterns.NumberOfOutputPatterns; ++p) {
        for (long f = 1; f <= typology.Data.NumberOfForms; ++f) chosen(f) = typology.Patterns(f, p);
        check(chosen, RankOutputPattern(state, typology, ranker, chosen));
    }
}

TEST_F(TypologySearchTest, AgreesWithEveryTotalOrderOnRandomDataSets) {
    std::mt19937 random(20261222);
    for (int trial = 0; trial < 400; ++trial) {
        const TestDataSet data =
            trial % 2 ? RandomDataSet(random, 6) : RandomTypologyData(random, 6, 4, 3, 2);
        const Typology typology = Search(data);
        const std::vector<NamePattern> found = PatternsByName(typology);
        const std::set<NamePattern> distinct(found.begin(), found.end());
        ASSERT_EQ(distinct.size(), found.size()) << "trial " << trial;
        ASSERT_EQ(distinct, OraclePatterns(data)) << "trial " << trial;
        ExpectLexicographicOrder(typology);
    }
}

TEST_F(TypologySearchTest, AgreesWithTheTotalOrdersThatKeepTheAPrioriRankings) {
    std::mt19937 random(777);
    for (int trial = 0; trial < 250; ++trial) {
        const TestDataSet data = RandomTypologyData(random, 6, 4, 3, 2);
        // Rankings that follow one random order of the constraints can form no loop.
        const long n = static_cast<long>(data.Names.size());
        std::vector<long> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), random);
        std::vector<std::pair<long, long>> apriori;
        for (long i = 0; i < n; ++i)
            for (long j = i + 1; j < n; ++j)
                if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
                    apriori.emplace_back(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
        const std::vector<NamePattern> found = PatternsByName(Search(data, false, apriori));
        ASSERT_EQ(std::set<NamePattern>(found.begin(), found.end()), OraclePatterns(data, apriori))
            << "trial " << trial;
    }
}

TEST_F(TypologySearchTest, OneInputGivesOnePatternPerCandidateThatCanWin) {
    // [pata.ta] is harmonically bounded by [pata] and can never win.
    const Typology typology = Search(
        {{"NoCoda", "Max", "Dep"},
         {},
         {{"pat", {"pa", {0, 1, 0}}, {{"pat", {1, 0, 0}}, {"pata", {0, 0, 1}}, {"pata.ta", {0, 0, 2}}}}}});
    EXPECT_EQ(PatternsByName(typology), (std::vector<NamePattern>{{"pa"}, {"pat"}, {"pata"}}));
    EXPECT_EQ(typology.Data.NumberOfRivals(1), 4);
    EXPECT_EQ(typology.Data.Rival(1, 4), "pata.ta");
    EXPECT_FALSE(typology.WinnerSetAside(1));
}

TEST_F(TypologySearchTest, CandidateThatAloneCanWinIsInEveryPatternAndTheOthersFollowIt) {
    const Typology typology = Search(
        {{"A", "B"},
         {},
         {{"x", {"x1", {0, 0}}, {{"x2", {1, 0}}, {"x3", {0, 1}}}}, {"y", {"y1", {1, 0}}, {{"y2", {0, 1}}}}}});
    EXPECT_EQ(PatternsByName(typology), (std::vector<NamePattern>{{"x1", "y1"}, {"x1", "y2"}}));
    EXPECT_EQ(typology.Data.Rival(1, 1), "x1");
    EXPECT_EQ(typology.Data.Rival(1, 2), "x2");
    EXPECT_EQ(typology.Data.Rival(1, 3), "x3");
    for (long p = 1; p <= 2; ++p) EXPECT_EQ(typology.Patterns(1, p), 1);
}

TEST_F(TypologySearchTest, IdenticalCandidatesUnmergedComeInPairsAndMergedBecomeOneClass) {
    const TestDataSet data{
        {"A", "B"},
        {},
        {{"x", {"xa", {0, 1}}, {{"xb", {1, 0}}, {"xc", {1, 0}}}}, {"y", {"ya", {0, 1}}, {{"yb", {1, 0}}}}}};
    EXPECT_EQ(PatternsByName(Search(data)),
              (std::vector<NamePattern>{{"xa", "ya"}, {"xb", "yb"}, {"xc", "yb"}}));
    const Typology merged = Search(data, true);
    EXPECT_EQ(PatternsByName(merged), (std::vector<NamePattern>{{"xa", "ya"}, {"xb & xc", "yb"}}));
    EXPECT_EQ(merged.Data.NumberOfRivals(1), 2);
}

TEST_F(TypologySearchTest, MergingKeepsTheWinnersClassFirstAndTrimsNewClassNames) {
    Typology typology = [&] {
        FillDataSet(
            d,
            {{"A", "B"},
             {},
             {{"x", {"xa", {0, 1}}, {{" xb ", {1, 0}}, {"xc", {0, 1}}, {"xd", {1, 0}}, {" xe", {2, 2}}}}}});
        Typology t = CopyDataSetForTypology(d, 0, 0, 0);
        InsertWinnersAmongCandidates(t);
        return t;
    }();
    // The frequencies move with their candidates.
    typology.Data.RivalFrequency(1, 3) = 7;
    MergeDuplicateCandidates(typology);
    ASSERT_EQ(typology.Data.NumberOfRivals(1), 3);
    EXPECT_EQ(typology.Data.Rival(1, 1), "xa & xc");
    EXPECT_EQ(typology.Data.Rival(1, 2), "xb & xd");
    EXPECT_EQ(typology.Data.Rival(1, 3), "xe");
    EXPECT_EQ(typology.Data.RivalViolations(1, 3, 1), 2);
    EXPECT_EQ(typology.Data.RivalFrequency(1, 1), 1);
}

TEST_F(TypologySearchTest, WinnerThatCanNeverWinIsSetAsideAndMarkedNowhere) {
    const Typology typology = Search(
        {{"A", "B"},
         {},
         {{"x", {"xw", {1, 1}}, {{"xa", {0, 1}}, {"xb", {1, 0}}}}, {"y", {"yw", {0, 0}}, {{"ya", {1, 0}}}}}});
    EXPECT_TRUE(typology.WinnerSetAside(1));
    EXPECT_FALSE(typology.WinnerSetAside(2));
    EXPECT_EQ(typology.Data.Rival(1, 1), "xa");
    EXPECT_EQ(typology.Data.Rival(1, 3), "xw");
    EXPECT_FALSE(IsInputFileWinner(typology, 1, 1));
    EXPECT_TRUE(IsInputFileWinner(typology, 2, 1));
    EXPECT_EQ(PatternsByName(typology), (std::vector<NamePattern>{{"xa", "yw"}, {"xb", "yw"}}));
}

TEST_F(TypologySearchTest, TableGrowsByDoublingBeyondAHundredPatterns) {
    for (const auto& [forms, capacity] :
         std::vector<std::pair<long, long>>{{6, 100}, {7, 200}, {8, 400}, {9, 800}}) {
        const Typology typology = Search(EveryCombinationOfOutputs(forms));
        EXPECT_EQ(typology.Patterns.NumberOfOutputPatterns, 1L << forms);
        EXPECT_EQ(typology.Patterns.Capacity(), capacity) << forms << " forms";
        EXPECT_EQ(PatternsByName(typology).back().back(), "b" + std::to_string(forms));
    }
}

// The table's first block starts with room for 128 patterns and doubles to a whole block (4096
// patterns of 13 forms, 8192 of 6): every pattern written keeps its candidates through the
// doublings and the blocks after them, read one by one and a form's run at a time, and each step
// takes from the system what BytesForNextPattern said.
TEST(OutputPatternTableTest, PatternsKeepTheirCandidatesAsTheFirstBlockDoubles) {
    for (const long forms : {6L, 13L}) {
        OutputPatternTable table;
        table.Reset(forms);
        const long patterns = 10000;
        for (long p = 1; p <= patterns; ++p) {
            const size_t bytes = table.BytesForNextPattern(), held = table.BytesHeld();
            const long added = table.AddPattern();
            ASSERT_EQ(added, p);
            // Nothing, a block more, or the first block made anew at twice the room (the old one
            // is given back once the patterns are copied).
            const size_t now = table.BytesHeld();
            ASSERT_TRUE(bytes == 0 ? now == held : now - held == bytes || (now == bytes && now == 2 * held))
                << forms << " forms, pattern " << p;
            for (long f = 1; f <= forms; ++f) table(f, p) = f * 100000 + p;
        }
        const OutputPatternTable& read = table;
        for (long f = 1; f <= forms; ++f) {
            for (long p = 1; p <= patterns; ++p) ASSERT_EQ(read(f, p), f * 100000 + p) << forms << " forms";
            long next = 1;
            read.ForEachPatternOf(f, 1, patterns, [&](long p, long candidate, const auto& column) {
                ASSERT_EQ(p, next++);
                ASSERT_EQ(candidate, f * 100000 + p);
                ASSERT_EQ(column(forms), forms * 100000 + p);
            });
            ASSERT_EQ(next, patterns + 1);
        }
        EXPECT_EQ(read(1, patterns + 1), 0);
    }
}

TEST_F(TypologySearchTest, FirstInputWithMoreThanAHundredCandidatesGrowsTheTable) {
    // Candidate i violates constraint i once and every other constraint twice: each can win.
    TestDataSet data;
    const long candidates = 130;
    for (long k = 1; k <= candidates; ++k) data.Names.push_back("C" + std::to_string(k));
    TestForm form;
    form.Input = "x";
    for (long i = 1; i <= candidates; ++i) {
        TestCandidate c{"c" + std::to_string(i), std::vector<long>(static_cast<size_t>(candidates), 2)};
        c.Violations[static_cast<size_t>(i - 1)] = 1;
        if (i == 1)
            form.Winner = c;
        else
            form.Rivals.push_back(c);
    }
    data.Forms.push_back(form);
    const Typology typology = Search(data);
    EXPECT_EQ(typology.Patterns.NumberOfOutputPatterns, candidates);
    EXPECT_EQ(typology.Patterns.Capacity(), 200);
}

TEST_F(TypologySearchTest, TheDataSetHandedInIsNotChanged) {
    FillDataSet(d, {{"A", "B"},
                    {},
                    {{"x", {"xw", {1, 1}}, {{"xa", {0, 1}}, {"xb", {0, 1}}}},
                     {"y", {"yw", {0, 0}}, {{"ya", {1, 0}}}}}});
    const DataSet before = d;
    SearchOnly(t.State, d, true);
    EXPECT_EQ(d.NumberOfRivals(1), before.NumberOfRivals(1));
    for (long r = 1; r <= 2; ++r) {
        EXPECT_EQ(d.Rival(1, r), before.Rival(1, r));
        EXPECT_EQ(d.RivalViolations(1, r, 1), before.RivalViolations(1, r, 1));
    }
    EXPECT_EQ(d.Winner(1), "xw");
}

TEST_F(TypologySearchTest, ProgressIsShownAtEachFormFromTheSecond) {
    Search({{"A"}, {}, {{"x", {"x1", {0}}, {}}, {"y", {"y1", {0}}, {}}, {"z", {"z1", {0}}, {}}}});
    EXPECT_EQ(t.UI.ProgressTexts,
              (std::vector<std::string>{"Doing form #2 out of 3", "Doing form #3 out of 3"}));
    EXPECT_EQ(t.UI.DoEventsCalls, 2);
}

TEST_F(TypologySearchTest, RankabilityTestAllowsTiesAndRefusesContradictions) {
    // Form 1: candidates (0,1), (1,0), (0,1); form 2: (1,0), (0,1).
    Array1<long> counts(2), chosen(2);
    Array3<long> v(2, 3, 2);
    counts(1) = 3;
    counts(2) = 2;
    const long rows[2][3][2] = {{{0, 1}, {1, 0}, {0, 1}}, {{1, 0}, {0, 1}, {0, 0}}};
    for (long f = 1; f <= 2; ++f)
        for (long c = 1; c <= 3; ++c)
            for (long k = 1; k <= 2; ++k) v(f, c, k) = rows[f - 1][c - 1][k - 1];
    struct Case {
        long first, second, forms;
        bool rankable;
    };
    for (const Case& c : {Case{1, 1, 1, true}, Case{3, 1, 1, true}, Case{1, 2, 2, true}, Case{1, 1, 2, false},
                          Case{2, 2, 2, false}, Case{2, 1, 2, true}}) {
        chosen(1) = c.first;
        chosen(2) = c.second;
        EXPECT_EQ(PatternIsRankable(c.forms, counts, chosen, v, 2), c.rankable)
            << c.first << "," << c.second << " over " << c.forms;
    }
    // B must dominate A a priori: (0, 1) can no longer win form 1, (1, 0) still can.
    Array2<bool> apriori(2, 2);
    apriori(2, 1) = true;
    chosen(1) = 1;
    EXPECT_FALSE(PatternIsRankableWithAPrioriRankings(1, counts, chosen, v, 2, apriori));
    chosen(1) = 2;
    EXPECT_TRUE(PatternIsRankableWithAPrioriRankings(1, counts, chosen, v, 2, apriori));
    // Without constraints every candidate ties, and the test ends.
    EXPECT_TRUE(PatternIsRankable(1, counts, chosen, v, 0));
}

TEST_F(TypologySearchTest, RankOutputPatternGivesTheStrataOfThePattern) {
    const Typology typology =
        Search({{"NoCoda", "Max", "Dep"},
                {},
                {{"pat", {"pa", {0, 1, 0}}, {{"pat", {1, 0, 0}}, {"pata", {0, 0, 1}}}}}});
    Array1<long> chosen(1);
    chosen(1) = 1;  // [pa]: NoCoda and Dep above Max
    PatternRanking ranking = RankOutputPattern(t.State, typology, chosen);
    EXPECT_TRUE(ranking.ConvergenceFlag);
    EXPECT_EQ(ranking.NumberOfStrata, 2);
    EXPECT_EQ(ranking.Stratum(1), 1);
    EXPECT_EQ(ranking.Stratum(2), 2);
    EXPECT_EQ(ranking.Stratum(3), 1);
    chosen(1) = 3;  // [pata]: NoCoda and Max above Dep
    ranking = RankOutputPattern(t.State, typology, chosen);
    EXPECT_EQ(ranking.Stratum(2), 1);
    EXPECT_EQ(ranking.Stratum(3), 2);
}

TEST_F(TypologySearchTest, ASecondSearchOnTheSameDataGivesTheSamePatterns) {
    std::mt19937 random(5);
    const TestDataSet data = RandomTypologyData(random, 5, 4, 3, 2);
    FillDataSet(d, data);
    const std::vector<NamePattern> first = PatternsByName(SearchOnly(t.State, d));
    EXPECT_EQ(PatternsByName(SearchOnly(t.State, d)), first);
}

// A run stepped by hand up to the building of the patterns, so that a test can watch the table.
Typology ReadyToBuild(const DataSet& d) {
    Typology typology = CopyDataSetForTypology(d, 0, 0, 0);
    InsertWinnersAmongCandidates(typology);
    SetAsideCandidatesThatCanNeverWin(typology);
    return typology;
}

TEST_F(TypologySearchTest, YieldsWithinTheLastFormAsOftenAsBeforeIt) {
    // 4096 patterns, all found while the last form is extended.
    FillDataSet(d, EveryCombinationOfOutputs(12));
    Typology typology = ReadyToBuild(d);
    long lastSeen = 0, mostBetweenYields = 0;
    t.UI.OnDoEvents = [&] {
        mostBetweenYields = std::max(mostBetweenYields, typology.Patterns.NumberOfOutputPatterns - lastSeen);
        lastSeen = typology.Patterns.NumberOfOutputPatterns;
    };
    BuildOutputPatterns(t.State, typology);
    ASSERT_EQ(typology.Patterns.NumberOfOutputPatterns, 4096);
    mostBetweenYields = std::max(mostBetweenYields, typology.Patterns.NumberOfOutputPatterns - lastSeen);
    // Every pattern takes at least one candidate considered, and a yield comes every 256 of those.
    EXPECT_LE(mostBetweenYields, 256);
    EXPECT_EQ(t.UI.ProgressTexts.size(), 11u);
}

TEST_F(TypologySearchTest, PatternsThatWouldNeedMoreMemoryThanIsLeftStopTheSearch) {
    // 8192 patterns of 13 forms take two blocks of the table of 4096 (slots 0 to 4095, the first
    // block grown from 128 to 4096 in five doublings); the memory left fits only the first block.
    FillDataSet(d, EveryCombinationOfOutputs(13));
    Typology typology = ReadyToBuild(d);
    int asked = 0;
    typology.MemoryLeft = [&asked] { return ++asked <= 6 ? 1e12 : 64.0 * 1024 * 1024; };
    bool outOfMemory = false;
    try {
        BuildOutputPatterns(t.State, typology);
        ADD_FAILURE() << "the search went on";
    } catch (const TypologyStopped& stop) {
        outOfMemory = stop.OutOfMemory;
    }
    EXPECT_TRUE(outOfMemory);
    EXPECT_EQ(asked, 7);
    EXPECT_EQ(typology.Patterns.NumberOfOutputPatterns, 4095);

    // With the memory there, the same search finds every pattern.
    typology.MemoryLeft = [] { return 1e12; };
    BuildOutputPatterns(t.State, typology);
    EXPECT_EQ(typology.Patterns.NumberOfOutputPatterns, 8192);
}

TEST_F(TypologySearchTest, AStopAskedForDuringAYieldStopsTheSearchThere) {
    FillDataSet(d, EveryCombinationOfOutputs(12));
    Typology typology = ReadyToBuild(d);
    long foundWhenAsked = -1;
    t.UI.OnDoEvents = [&] {
        if (t.UI.DoEventsCalls == 20) {
            t.State.StopRunningFactorialTypology = true;
            foundWhenAsked = typology.Patterns.NumberOfOutputPatterns;
        }
    };
    EXPECT_THROW(BuildOutputPatterns(t.State, typology), TypologyStopped);
    EXPECT_EQ(t.UI.DoEventsCalls, 20);
    EXPECT_EQ(typology.Patterns.NumberOfOutputPatterns, foundWhenAsked);
}

TEST_F(TypologySearchTest, ConstraintsNeverViolatedChangeNothingAtAnyWidthOfTheMasks) {
    // The masks take one word up to 64 constraints, then 2, 4, 8 or 16 words, then as many as
    // needed: the never-violated constraints added after the others cross each of those bounds.
    std::mt19937 random(1024);
    for (int trial = 0; trial < 6; ++trial) {
        const TestDataSet data = RandomTypologyData(random, 5, 4, 4, 2);
        const std::vector<NamePattern> expected = PatternsByName(Search(data));
        ASSERT_FALSE(expected.empty());
        for (long constraints : {64L, 65L, 128L, 129L, 256L, 257L, 512L, 513L, 1024L, 1025L}) {
            TestDataSet wider = data;
            while (static_cast<long>(wider.Names.size()) < constraints)
                wider.Names.push_back("Z" + std::to_string(wider.Names.size()));
            for (TestForm& form : wider.Forms) {
                form.Winner.Violations.resize(static_cast<size_t>(constraints), 0);
                for (TestCandidate& rival : form.Rivals)
                    rival.Violations.resize(static_cast<size_t>(constraints), 0);
            }
            const Typology typology = Search(wider);
            EXPECT_EQ(PatternsByName(typology), expected) << constraints << " constraints, trial " << trial;
            // The listing ranks each pattern with the same masks; the constraints added are never
            // demoted.
            RankEveryPattern(t.State, typology, [&](const Array1<long>&, const PatternRanking& ranking) {
                ASSERT_TRUE(ranking.ConvergenceFlag);
                EXPECT_EQ(ranking.Stratum(constraints), 1) << constraints << " constraints";
            });
        }
    }
}

TEST_F(TypologySearchTest, ConstraintsSpreadOverEveryWordOfTheMasksGiveTheSamePatternsAndStrata) {
    // The constraints of a small data set moved to numbers spread from the first to the last of a
    // wider set (the others never violated), so that the rows, the a priori rankings and the strata
    // have constraints in every word of the masks, the last included.
    std::mt19937 random(65128);
    for (int trial = 0; trial < 24; ++trial) {
        const TestDataSet data = RandomTypologyData(random, 6, 4, 4, 2);
        const long n = static_cast<long>(data.Names.size());
        std::vector<std::pair<long, long>> apriori;
        if (trial % 2)
            for (long i = 1; i <= n; ++i)
                for (long j = i + 1; j <= n; ++j)
                    if (std::uniform_int_distribution<int>(0, 3)(random) == 0) apriori.emplace_back(j, i);
        const Typology narrow = Search(data, false, apriori);
        const std::vector<NamePattern> expected = PatternsByName(narrow);
        const OutputPatternRanker narrowRanker(narrow);
        for (long constraints : {65L, 128L, 200L, 1025L}) {
            std::vector<long> at(static_cast<size_t>(n + 1));
            for (long k = 1; k <= n; ++k)
                at[static_cast<size_t>(k)] = 1 + (k - 1) * (constraints - 1) / (n - 1);
            TestDataSet wider = data;
            wider.Names.clear();
            for (long k = 1; k <= constraints; ++k) wider.Names.push_back("Z" + std::to_string(k));
            auto spread = [&](const std::vector<long>& violations) {
                std::vector<long> moved(static_cast<size_t>(constraints), 0);
                for (long k = 1; k <= n; ++k)
                    moved[static_cast<size_t>(at[static_cast<size_t>(k)] - 1)] =
                        violations[static_cast<size_t>(k - 1)];
                return moved;
            };
            for (TestForm& form : wider.Forms) {
                form.Winner.Violations = spread(form.Winner.Violations);
                for (TestCandidate& rival : form.Rivals) rival.Violations = spread(rival.Violations);
            }
            std::vector<std::pair<long, long>> widerAPriori;
            for (auto [i, j] : apriori)
                widerAPriori.emplace_back(at[static_cast<size_t>(i)], at[static_cast<size_t>(j)]);
            const Typology typology = Search(wider, false, widerAPriori);
            ASSERT_EQ(PatternsByName(typology), expected) << constraints << " constraints, trial " << trial;
            RankEveryPattern(
                t.State, typology, [&](const Array1<long>& chosen, const PatternRanking& ranking) {
                    const PatternRanking was = RankOutputPattern(t.State, narrow, narrowRanker, chosen);
                    ASSERT_TRUE(ranking.ConvergenceFlag);
                    EXPECT_EQ(ranking.NumberOfStrata, was.NumberOfStrata);
                    for (long k = 1; k <= n; ++k)
                        EXPECT_EQ(ranking.Stratum(at[static_cast<size_t>(k)]), was.Stratum(k))
                            << constraints << " constraints, trial " << trial << ", constraint " << k;
                });
        }
    }
}

}  // namespace
}  // namespace kestov::testing
