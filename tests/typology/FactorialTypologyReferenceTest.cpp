// The fast typology search held against the straightforward one (ReferenceTypologySearch.h) on
// random mid-size data sets with a priori rankings, duplicate candidates and candidates that
// another bounds: the same candidate lists after setting aside, the same patterns in the same
// order, the same room in the pattern table, and the same grammar for every pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "typology/ReferenceTypologySearch.h"
#include "typology/TypologyTestSupport.h"

namespace kestov::testing {
namespace {

long Pick(std::mt19937& random, long low, long high) {
    return std::uniform_int_distribution<long>(low, high)(random);
}

// `constraints` constraints and 1..maxForms inputs; each input has a few random candidates with
// violations 0..maxViolation (most of them 0 when `sparse`), copies of some (duplicates), and
// candidates that one of them bounds (one or two violations more).
TestDataSet MidSizeData(std::mt19937& random, long constraints, long maxForms, long maxCandidates,
                        long maxViolation, bool sparse, long minForms = 1, long minCandidates = 1) {
    TestDataSet t;
    for (long k = 1; k <= constraints; ++k) t.Names.push_back("C" + std::to_string(k));
    const long forms = Pick(random, minForms, maxForms);
    for (long f = 1; f <= forms; ++f) {
        std::vector<std::vector<long>> rows;
        const long candidates = Pick(random, minCandidates, maxCandidates);
        while (static_cast<long>(rows.size()) < candidates) {
            const long kind = rows.empty() ? 0 : Pick(random, 0, 5);
            if (kind == 4) {
                rows.push_back(
                    rows[static_cast<size_t>(Pick(random, 0, static_cast<long>(rows.size()) - 1))]);
            } else if (kind == 5) {
                std::vector<long> bounded =
                    rows[static_cast<size_t>(Pick(random, 0, static_cast<long>(rows.size()) - 1))];
                for (long more = Pick(random, 1, 2); more > 0; --more)
                    ++bounded[static_cast<size_t>(Pick(random, 0, constraints - 1))];
                rows.push_back(bounded);
            } else {
                std::vector<long> row(static_cast<size_t>(constraints));
                for (long& v : row) v = sparse && Pick(random, 0, 7) ? 0 : Pick(random, 0, maxViolation);
                rows.push_back(row);
            }
        }
        TestForm form;
        form.Input = "in" + std::to_string(f);
        for (size_t c = 0; c < rows.size(); ++c) {
            TestCandidate candidate{"c" + std::to_string(f) + "_" + std::to_string(c + 1), rows[c]};
            if (c == 0)
                form.Winner = candidate;
            else
                form.Rivals.push_back(candidate);
        }
        t.Forms.push_back(form);
    }
    return t;
}

// No a priori rankings, rankings along one random order of the constraints (no loop), or random
// pairs that may form loops or rank a constraint over itself.
std::vector<std::pair<long, long>> RandomAPriori(std::mt19937& random, long constraints) {
    std::vector<std::pair<long, long>> pairs;
    const long kind = Pick(random, 0, 3);
    if (kind <= 1) return pairs;
    if (kind == 2) {
        std::vector<long> order(static_cast<size_t>(constraints));
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), random);
        for (long i = 0; i < constraints; ++i)
            for (long j = i + 1; j < constraints; ++j)
                if (Pick(random, 0, 5) == 0)
                    pairs.emplace_back(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
    } else {
        for (long n = Pick(random, 1, 3); n > 0; --n)
            pairs.emplace_back(Pick(random, 1, constraints), Pick(random, 1, constraints));
    }
    return pairs;
}

// The run up to the search: copy, winners inserted, a priori table, optional merging.
Typology Prepared(const DataSet& d, bool merge, const std::vector<std::pair<long, long>>& apriori) {
    Typology t = CopyDataSetForTypology(d, 0, 0, 0);
    InsertWinnersAmongCandidates(t);
    t.UseAPrioriRankings = !apriori.empty();
    for (auto [i, j] : apriori) t.APrioriRankingsTable(i, j) = true;
    if (merge) MergeDuplicateCandidates(t);
    return t;
}

void ExpectTheSameTypology(KestovState& state, const Typology& fast, const Typology& reference,
                           const std::string& trial) {
    const DataSet& a = fast.Data;
    const DataSet& b = reference.Data;
    const long N = a.NumberOfConstraints;
    for (long f = 1; f <= a.NumberOfForms; ++f) {
        ASSERT_EQ(a.NumberOfRivals(f), b.NumberOfRivals(f)) << trial << ", form " << f;
        EXPECT_EQ(fast.WinnerSetAside(f), reference.WinnerSetAside(f)) << trial << ", form " << f;
        for (long c = 1; c <= a.NumberOfRivals(f); ++c) {
            ASSERT_EQ(a.Rival(f, c), b.Rival(f, c)) << trial << ", form " << f;
            for (long k = 1; k <= N; ++k) ASSERT_EQ(a.RivalViolations(f, c, k), b.RivalViolations(f, c, k));
        }
    }
    const OutputPatternTable& p = fast.Patterns;
    const OutputPatternTable& q = reference.Patterns;
    ASSERT_EQ(p.NumberOfOutputPatterns, q.NumberOfOutputPatterns) << trial;
    EXPECT_EQ(p.Capacity(), q.Capacity()) << trial;
    for (long n = 1; n <= p.NumberOfOutputPatterns; ++n)
        for (long f = 1; f <= a.NumberOfForms; ++f) ASSERT_EQ(p(f, n), q(f, n)) << trial << ", pattern " << n;

    const OutputPatternRanker ranker(fast);
    Array1<long> chosen(a.NumberOfForms);
    for (long n = 1; n <= p.NumberOfOutputPatterns; ++n) {
        for (long f = 1; f <= a.NumberOfForms; ++f) chosen(f) = p(f, n);
        const PatternRanking mine = RankOutputPattern(state, fast, ranker, chosen);
        const PatternRanking theirs = ReferenceRanking(reference, chosen);
        ASSERT_EQ(mine.ConvergenceFlag, theirs.ConvergenceFlag) << trial << ", pattern " << n;
        ASSERT_EQ(mine.NumberOfStrata, theirs.NumberOfStrata) << trial << ", pattern " << n;
        for (long k = 1; k <= N; ++k)
            ASSERT_EQ(mine.Stratum(k), theirs.Stratum(k)) << trial << ", pattern " << n;
    }
}

// Both searches on one data set, merged or not, with the given a priori rankings.
void ExpectTheSameSearch(KestovState& state, const TestDataSet& data,
                         const std::vector<std::pair<long, long>>& apriori, const std::string& trial) {
    DataSet d;
    FillDataSet(d, data);
    for (bool merge : {false, true}) {
        Typology fast = Prepared(d, merge, apriori);
        SetAsideCandidatesThatCanNeverWin(fast);
        BuildOutputPatterns(state, fast);
        PutBackSetAsideCandidates(fast);

        Typology reference = Prepared(d, merge, apriori);
        ReferenceSetAside(reference);
        ReferenceBuildPatterns(reference);
        PutBackSetAsideCandidates(reference);

        ExpectTheSameTypology(state, fast, reference, trial + (merge ? " merged" : ""));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(TypologyReferenceTest, FastSearchFindsThePatternsOfTheStraightforwardOne) {
    TestState t;
    std::mt19937 random(16022017);
    for (int trial = 0; trial < 300; ++trial) {
        const long constraints = Pick(random, 2, 9);
        const TestDataSet data = MidSizeData(random, constraints, 7, 9, 3, false);
        ExpectTheSameSearch(t.State, data, RandomAPriori(random, constraints),
                            "trial " + std::to_string(trial));
        if (HasFatalFailure()) return;
    }
}

TEST(TypologyReferenceTest, FastSearchBeyondOneMachineWordOfConstraints) {
    TestState t;
    std::mt19937 random(64);
    for (long constraints : {63L, 64L, 65L, 130L}) {
        for (int trial = 0; trial < 8; ++trial) {
            const TestDataSet data = MidSizeData(random, constraints, 4, 6, 2, true);
            ExpectTheSameSearch(t.State, data, RandomAPriori(random, constraints),
                                std::to_string(constraints) + " constraints, trial " + std::to_string(trial));
            if (HasFatalFailure()) return;
        }
    }
}

TEST(TypologyReferenceTest, FastSearchOnLargeFormsAndWideCounts) {
    TestState t;
    std::mt19937 random(250);
    // 3 inputs of 45 to 60 candidates, counts up to a million: enough counts for the search to
    // compare ranks, over many vectors' width.
    for (int trial = 0; trial < 6; ++trial) {
        const long constraints = Pick(random, 8, 10);
        const TestDataSet data =
            MidSizeData(random, constraints, 3, 60, trial % 2 ? 1000000 : 4, trial % 3 == 0, 3, 45);
        ExpectTheSameSearch(t.State, data, RandomAPriori(random, constraints),
                            "trial " + std::to_string(trial));
        if (HasFatalFailure()) return;
    }
}

// An input with more distinct counts on one constraint than a byte of ranks holds: the search then
// compares the counts themselves, in setting candidates aside and in building the patterns.
TEST(TypologyReferenceTest, FastSearchWhereTheCountsOfAnInputAreTooManyForRanks) {
    TestState t;
    std::mt19937 random(257);
    // 301 candidates of two constraints that trade off; all but the two ends are set aside.
    TestDataSet data = MidSizeData(random, 5, 3, 6, 3, false);
    TestForm wide;
    wide.Input = "wide";
    wide.Winner = {"many0", {0, 301, 1, 0, 0}};
    for (long c = 1; c <= 300; ++c)
        wide.Rivals.push_back(
            {"many" + std::to_string(c), {c, 301 - c, Pick(random, 0, 2), 0, Pick(random, 0, 1)}});
    data.Forms.push_back(wide);
    ExpectTheSameSearch(t.State, data, {}, "set aside");
    if (HasFatalFailure()) return;
    // The patterns built over every candidate, none set aside, so that the building meets the wide
    // input's counts too. The first input has one candidate, which wins in every pattern (the
    // building takes each candidate of the first input as one that can win).
    data.Forms.insert(data.Forms.begin(), TestForm{"only", {"o", {0, 0, 0, 0, 0}}, {}});
    DataSet d;
    FillDataSet(d, data);
    Typology fast = Prepared(d, false, {});
    BuildOutputPatterns(t.State, fast);
    Typology reference = Prepared(d, false, {});
    ReferenceBuildPatterns(reference);
    ExpectTheSameTypology(t.State, fast, reference, "none set aside");
}

TEST(TypologyReferenceTest, RankabilityTestAgreesWithTheStraightforwardDemotion) {
    std::mt19937 random(2017);
    for (int trial = 0; trial < 500; ++trial) {
        const long constraints = Pick(random, 1, trial % 5 ? 8 : 70);
        DataSet d;
        FillDataSet(d, MidSizeData(random, constraints, 5, 6, 2, constraints > 8));
        Typology t = Prepared(d, false, RandomAPriori(random, constraints));
        Array1<long> chosen(d.NumberOfForms);
        for (long f = 1; f <= d.NumberOfForms; ++f) chosen(f) = Pick(random, 1, t.Data.NumberOfRivals(f));
        const long forms = Pick(random, 1, d.NumberOfForms);
        EXPECT_EQ(PatternIsRankable(t, forms, chosen), ReferenceIsRankable(t, forms, chosen))
            << "trial " << trial;
    }
}

}  // namespace
}  // namespace kestov::testing
