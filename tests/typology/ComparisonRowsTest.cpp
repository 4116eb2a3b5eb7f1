// Comparison rows held as masks of two and more words: the search for a row of a set that entails
// another, whichever word decides it and wherever in the set the entailing row stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "typology/ComparisonRows.h"

namespace kestov::testing {
namespace {

template <class Mask>
ComparisonRow<Mask> RowOf(std::initializer_list<long> w, std::initializer_list<long> l) {
    ComparisonRow<Mask> row{EmptyMask(Mask{}, 128), EmptyMask(Mask{}, 128)};
    for (long k : w) AddConstraint(row.W, k);
    for (long k : l) AddConstraint(row.L, k);
    return row;
}

template <class Mask>
void ExpectTheEntailingRowFoundWhereverItIs() {
    const ComparisonRow<Mask> sought = RowOf<Mask>({3, 70}, {5, 100});
    // Each fails in one word, of W or of L: a W constraint not among the sought row's, or an L
    // constraint of the sought row that it lacks.
    const std::vector<ComparisonRow<Mask>> failing = {
        RowOf<Mask>({3, 80}, {5, 100}), RowOf<Mask>({10, 70}, {5, 100, 7}), RowOf<Mask>({3}, {5}),
        RowOf<Mask>({70}, {100}), RowOf<Mask>({3, 70, 128}, {1, 5, 100, 127})};
    const std::vector<ComparisonRow<Mask>> entailing = {
        RowOf<Mask>({3}, {5, 100}), RowOf<Mask>({70}, {5, 100, 7}), RowOf<Mask>({3, 70}, {5, 100}),
        RowOf<Mask>({}, {5, 100})};
    for (const ComparisonRow<Mask>& row : failing) ASSERT_FALSE(Entails(row, sought));
    for (const ComparisonRow<Mask>& row : entailing) ASSERT_TRUE(Entails(row, sought));
    for (size_t size = 0; size <= 19; ++size)
        for (size_t at = 0; at <= size; ++at)  // at == size: no entailing row
            for (size_t which = 0; which < entailing.size(); ++which) {
                std::vector<ComparisonRow<Mask>> set;
                for (size_t i = 0; i < size; ++i)
                    set.push_back(i == at ? entailing[which] : failing[(i + which) % failing.size()]);
                EXPECT_EQ(SomeRowEntails(set.data(), set.data() + set.size(), sought), at < size)
                    << size << " rows, entailing row at " << at << ", kind " << which;
            }
}

template <class Mask>
void ExpectTheFirstEntailedRowFoundAndTheSetKeptReduced() {
    const ComparisonRow<Mask> added = RowOf<Mask>({3, 70}, {5, 100, 127});
    // Each fails in one word, of W or of L, and would fail with the subset taken the other way too.
    const std::vector<ComparisonRow<Mask>> notEntailed = {
        RowOf<Mask>({3, 9}, {5}), RowOf<Mask>({70, 80}, {5}), RowOf<Mask>({3, 70}, {5, 101}),
        RowOf<Mask>({3, 70}, {6, 100})};
    const std::vector<ComparisonRow<Mask>> entailed = {RowOf<Mask>({3, 70, 9}, {5}),
                                                       RowOf<Mask>({3, 70, 128}, {100}),
                                                       RowOf<Mask>({1, 3, 65, 70}, {5, 100, 127})};
    for (const ComparisonRow<Mask>& row : notEntailed) ASSERT_FALSE(Entails(added, row));
    for (const ComparisonRow<Mask>& row : entailed) ASSERT_TRUE(Entails(added, row));
    for (size_t size = 0; size <= 19; ++size)
        for (size_t at = 0; at <= size; ++at)  // at == size: no row entailed
            for (size_t which = 0; which < entailed.size(); ++which) {
                // The first entailed row at `at`, and one more after it every third place.
                std::vector<ComparisonRow<Mask>> set;
                for (size_t i = 0; i < size; ++i)
                    set.push_back(i == at || (i > at && i % 3 == 0)
                                      ? entailed[(i + which) % entailed.size()]
                                      : notEntailed[(i + which) % notEntailed.size()]);
                const ComparisonRow<Mask>* found =
                    FirstRowEntailedBy(added, set.data(), set.data() + set.size());
                EXPECT_EQ(found - set.data(), static_cast<std::ptrdiff_t>(at))
                    << size << " rows, first entailed at " << at << ", kind " << which;
                std::vector<ComparisonRow<Mask>> reduced;
                for (const ComparisonRow<Mask>& row : set)
                    if (!Entails(added, row)) reduced.push_back(row);
                reduced.push_back(added);
                ASSERT_TRUE(AddUnlessEntailed(set, added));
                EXPECT_TRUE(std::equal(set.begin(), set.end(), reduced.begin(), reduced.end(),
                                       [](const auto& a, const auto& b) { return a.W == b.W && a.L == b.L; }))
                    << size << " rows, first entailed at " << at << ", kind " << which;
            }
}

TEST(ComparisonRowsTest, TheEntailingRowIsFoundWhereverItStandsAndWhicheverWordDecides) {
    ExpectTheEntailingRowFoundWhereverItIs<FixedMask<2>>();
    ExpectTheEntailingRowFoundWhereverItIs<FixedMask<4>>();
    ExpectTheEntailingRowFoundWhereverItIs<WideMask>();
}

TEST(ComparisonRowsTest, ARowAddedDropsEveryRowItEntailsWhereverTheFirstStandsAndWhicheverWordDecides) {
    ExpectTheFirstEntailedRowFoundAndTheSetKeptReduced<FixedMask<2>>();
    ExpectTheFirstEntailedRowFoundAndTheSetKeptReduced<FixedMask<4>>();
    ExpectTheFirstEntailedRowFoundAndTheSetKeptReduced<WideMask>();
}

TEST(ComparisonRowsTest, AllConstraintsHoldsExactlyTheFirstOnes) {
    for (long constraints : {1L, 63L, 64L, 65L, 127L, 128L}) {
        const FixedMask<2> all = AllConstraints<FixedMask<2>>(constraints);
        EXPECT_EQ(CountConstraints(all), constraints);
        EXPECT_TRUE(HasConstraint(all, constraints));
        if (constraints < 128) {
            EXPECT_FALSE(HasConstraint(all, constraints + 1));
        }
        const WideMask wide = AllConstraints<WideMask>(constraints + 200);
        EXPECT_EQ(CountConstraints(wide), constraints + 200);
        if (constraints <= 64) {
            EXPECT_EQ(AllConstraints<NarrowMask>(constraints),
                      constraints == 64 ? ~NarrowMask{0} : (NarrowMask{1} << constraints) - 1);
        }
    }
}

}  // namespace
}  // namespace kestov::testing
