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

TEST(ComparisonRowsTest, TheEntailingRowIsFoundWhereverItStandsAndWhicheverWordDecides) {
    ExpectTheEntailingRowFoundWhereverItIs<FixedMask<2>>();
    ExpectTheEntailingRowFoundWhereverItIs<FixedMask<4>>();
    ExpectTheEntailingRowFoundWhereverItIs<WideMask>();
}

}  // namespace
}  // namespace kestov::testing
