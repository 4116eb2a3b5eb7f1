// Winner-loser comparison rows held as bit masks, and Recursive Constraint Demotion over them.
// A row compares a chosen candidate with one rival: W holds the constraints on which the chosen
// candidate has fewer violations, L those on which the rival has fewer. A set of rows is rankable
// when some ranking puts, for every row, a constraint of W above every constraint of L; a row whose
// L is empty asks nothing. An a priori ranking "j dominates k" is the row W = {j}, L = {k}.
// Constraint k (from 1) is bit k - 1. Up to 64 constraints a mask is one machine word
// (NarrowMask); up to 1024 it is a fixed number of words held inline (FixedMask), the number
// chosen once per run; beyond that it is a vector of words (WideMask). The procedures are
// templates over the kinds; WithMaskFor picks the kind for a number of constraints.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestov {

using NarrowMask = std::uint64_t;

// A set of up to 64 * Words constraints, held inline.
template <std::size_t Words>
struct FixedMask {
    std::array<std::uint64_t, Words> Word{};
    bool operator==(const FixedMask&) const = default;
};

// A set of constraints of any size; all masks of one run have the same number of words.
class WideMask {
  public:
    WideMask() = default;
    explicit WideMask(long constraints) : words_(static_cast<size_t>((constraints + 63) / 64), 0) {}
    std::vector<std::uint64_t>& Words() { return words_; }
    const std::vector<std::uint64_t>& Words() const { return words_; }
    bool operator==(const WideMask&) const = default;

  private:
    std::vector<std::uint64_t> words_;
};

// ---- Mask operations, the same for both kinds ----

inline NarrowMask EmptyMask(NarrowMask, long) { return 0; }
inline WideMask EmptyMask(const WideMask&, long constraints) { return WideMask(constraints); }

inline void AddConstraint(NarrowMask& m, long k) { m |= NarrowMask{1} << (k - 1); }
inline void AddConstraint(WideMask& m, long k) {
    m.Words()[static_cast<size_t>((k - 1) / 64)] |= std::uint64_t{1} << ((k - 1) % 64);
}
inline bool HasConstraint(NarrowMask m, long k) { return (m >> (k - 1)) & 1; }
inline bool HasConstraint(const WideMask& m, long k) {
    return (m.Words()[static_cast<size_t>((k - 1) / 64)] >> ((k - 1) % 64)) & 1;
}

inline bool IsEmpty(NarrowMask m) { return m == 0; }
inline bool IsEmpty(const WideMask& m) {
    for (std::uint64_t w : m.Words())
        if (w) return false;
    return true;
}

inline long CountConstraints(NarrowMask m) { return std::popcount(m); }
inline long CountConstraints(const WideMask& m) {
    long count = 0;
    for (std::uint64_t w : m.Words()) count += std::popcount(w);
    return count;
}

inline bool Intersects(NarrowMask a, NarrowMask b) { return (a & b) != 0; }
inline bool Intersects(const WideMask& a, const WideMask& b) {
    for (size_t i = 0; i < a.Words().size(); ++i)
        if (a.Words()[i] & b.Words()[i]) return true;
    return false;
}

// Every constraint of a is in b.
inline bool IsSubset(NarrowMask a, NarrowMask b) { return (a & ~b) == 0; }
inline bool IsSubset(const WideMask& a, const WideMask& b) {
    for (size_t i = 0; i < a.Words().size(); ++i)
        if (a.Words()[i] & ~b.Words()[i]) return false;
    return true;
}

inline void Unite(NarrowMask& a, NarrowMask b) { a |= b; }
inline void Unite(WideMask& a, const WideMask& b) {
    for (size_t i = 0; i < a.Words().size(); ++i) a.Words()[i] |= b.Words()[i];
}
inline void Intersect(NarrowMask& a, NarrowMask b) { a &= b; }
inline void Intersect(WideMask& a, const WideMask& b) {
    for (size_t i = 0; i < a.Words().size(); ++i) a.Words()[i] &= b.Words()[i];
}
inline void Remove(NarrowMask& a, NarrowMask b) { a &= ~b; }
inline void Remove(WideMask& a, const WideMask& b) {
    for (size_t i = 0; i < a.Words().size(); ++i) a.Words()[i] &= ~b.Words()[i];
}

template <std::size_t N>
FixedMask<N> EmptyMask(const FixedMask<N>&, long) {
    return {};
}
template <std::size_t N>
void AddConstraint(FixedMask<N>& m, long k) {
    m.Word[static_cast<std::size_t>((k - 1) / 64)] |= std::uint64_t{1} << ((k - 1) % 64);
}
template <std::size_t N>
bool HasConstraint(const FixedMask<N>& m, long k) {
    return (m.Word[static_cast<std::size_t>((k - 1) / 64)] >> ((k - 1) % 64)) & 1;
}
template <std::size_t N>
bool IsEmpty(const FixedMask<N>& m) {
    std::uint64_t any = 0;
    for (std::uint64_t w : m.Word) any |= w;
    return any == 0;
}
template <std::size_t N>
long CountConstraints(const FixedMask<N>& m) {
    long count = 0;
    for (std::uint64_t w : m.Word) count += std::popcount(w);
    return count;
}
template <std::size_t N>
bool Intersects(const FixedMask<N>& a, const FixedMask<N>& b) {
    std::uint64_t any = 0;
    for (std::size_t i = 0; i < N; ++i) any |= a.Word[i] & b.Word[i];
    return any != 0;
}
template <std::size_t N>
bool IsSubset(const FixedMask<N>& a, const FixedMask<N>& b) {
    std::uint64_t outside = 0;
    for (std::size_t i = 0; i < N; ++i) outside |= a.Word[i] & ~b.Word[i];
    return outside == 0;
}
template <std::size_t N>
void Unite(FixedMask<N>& a, const FixedMask<N>& b) {
    for (std::size_t i = 0; i < N; ++i) a.Word[i] |= b.Word[i];
}
template <std::size_t N>
void Intersect(FixedMask<N>& a, const FixedMask<N>& b) {
    for (std::size_t i = 0; i < N; ++i) a.Word[i] &= b.Word[i];
}
template <std::size_t N>
void Remove(FixedMask<N>& a, const FixedMask<N>& b) {
    for (std::size_t i = 0; i < N; ++i) a.Word[i] &= ~b.Word[i];
}

// Calls run(mask) with a mask of the kind that holds `constraints` constraints at the least cost.
template <class Run>
decltype(auto) WithMaskFor(long constraints, Run&& run) {
    if (constraints <= 64) return run(NarrowMask{});
    if (constraints <= 128) return run(FixedMask<2>{});
    if (constraints <= 256) return run(FixedMask<4>{});
    if (constraints <= 512) return run(FixedMask<8>{});
    if (constraints <= 1024) return run(FixedMask<16>{});
    return run(WideMask{});
}

// Calls each(k) for every constraint k of m, from the lowest number up.
template <class Each>
void ForEachConstraint(NarrowMask m, Each&& each) {
    for (; m; m &= m - 1) each(static_cast<long>(std::countr_zero(m)) + 1);
}
template <std::size_t N, class Each>
void ForEachConstraint(const FixedMask<N>& m, Each&& each) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::uint64_t w = m.Word[i]; w; w &= w - 1)
            each(static_cast<long>(64 * i + static_cast<std::size_t>(std::countr_zero(w))) + 1);
}
template <class Each>
void ForEachConstraint(const WideMask& m, Each&& each) {
    const std::vector<std::uint64_t>& words = m.Words();
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::uint64_t w = words[i]; w; w &= w - 1)
            each(static_cast<long>(64 * i + static_cast<std::size_t>(std::countr_zero(w))) + 1);
}

// The word of constraints 64 * i + 1 .. 64 * i + 64 in a set of constraints 1..constraints.
inline std::uint64_t WordOfTheFirst(long constraints, std::size_t i) {
    const long in = constraints - 64 * static_cast<long>(i);
    return in <= 0 ? 0 : in >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << in) - 1;
}
inline void FillWithTheFirst(NarrowMask& m, long constraints) { m = WordOfTheFirst(constraints, 0); }
template <std::size_t N>
void FillWithTheFirst(FixedMask<N>& m, long constraints) {
    for (std::size_t i = 0; i < N; ++i) m.Word[i] = WordOfTheFirst(constraints, i);
}
inline void FillWithTheFirst(WideMask& m, long constraints) {
    for (std::size_t i = 0; i < m.Words().size(); ++i) m.Words()[i] = WordOfTheFirst(constraints, i);
}

template <class Mask>
Mask AllConstraints(long constraints) {
    Mask m = EmptyMask(Mask{}, constraints);
    FillWithTheFirst(m, constraints);
    return m;
}

// ---- Rows ----

template <class Mask>
struct ComparisonRow {
    Mask W, L;
};

// The row of a chosen candidate against a rival; `chosen` and `rival` give the violations of
// constraint k at index k.
template <class Mask, class Violations>
ComparisonRow<Mask> CompareCandidates(const Violations& chosen, const Violations& rival, long constraints) {
    ComparisonRow<Mask> row{EmptyMask(Mask{}, constraints), EmptyMask(Mask{}, constraints)};
    for (long k = 1; k <= constraints; ++k) {
        if (chosen(k) < rival(k))
            AddConstraint(row.W, k);
        else if (rival(k) < chosen(k))
            AddConstraint(row.L, k);
    }
    return row;
}

// The same row, comparing only the constraints listed in first..last: those on which the two
// candidates can differ at all, so that constraints they always share cost nothing.
template <class Mask, class Violations>
ComparisonRow<Mask> CompareCandidatesOn(const Violations& chosen, const Violations& rival, const long* first,
                                        const long* last, long constraints) {
    ComparisonRow<Mask> row{EmptyMask(Mask{}, constraints), EmptyMask(Mask{}, constraints)};
    for (; first != last; ++first) {
        const long k = *first;
        if (chosen(k) < rival(k))
            AddConstraint(row.W, k);
        else if (rival(k) < chosen(k))
            AddConstraint(row.L, k);
    }
    return row;
}

// An order of rows, to keep sets of rows sorted.
inline bool MaskLess(NarrowMask a, NarrowMask b) { return a < b; }
inline bool MaskLess(const WideMask& a, const WideMask& b) { return a.Words() < b.Words(); }
template <std::size_t N>
bool MaskLess(const FixedMask<N>& a, const FixedMask<N>& b) {
    return a.Word < b.Word;
}

// A hash of a mask, mixed into `seed`.
inline std::size_t MixedHash(std::size_t seed, std::uint64_t word) {
    return (seed ^ word) * 0x9E3779B97F4A7C15ULL + (seed >> 29);
}
inline std::size_t HashMask(std::size_t seed, NarrowMask m) { return MixedHash(seed, m); }
template <std::size_t N>
std::size_t HashMask(std::size_t seed, const FixedMask<N>& m) {
    for (std::uint64_t w : m.Word) seed = MixedHash(seed, w);
    return seed;
}
inline std::size_t HashMask(std::size_t seed, const WideMask& m) {
    for (std::uint64_t w : m.Words()) seed = MixedHash(seed, w);
    return seed;
}
template <class Mask>
bool RowLess(const ComparisonRow<Mask>& a, const ComparisonRow<Mask>& b) {
    if (MaskLess(a.W, b.W)) return true;
    if (MaskLess(b.W, a.W)) return false;
    return MaskLess(a.L, b.L);
}

// Row a entails row b when every ranking that a allows also satisfies b: a's W constraints are all
// among b's, and b's L constraints all among a's.
template <class Mask>
bool Entails(const ComparisonRow<Mask>& a, const ComparisonRow<Mask>& b) {
    return IsSubset(a.W, b.W) && IsSubset(b.L, a.L);
}

// Some row of first..last entails `row`. The rows are tested eight at a time without a branch,
// which the compiler can turn into vector instructions.
inline bool SomeRowEntails(const ComparisonRow<NarrowMask>* first, const ComparisonRow<NarrowMask>* last,
                           const ComparisonRow<NarrowMask>& row) {
    const NarrowMask w = row.W, l = row.L;
    for (; last - first >= 8; first += 8) {
        bool found = false;
        for (int i = 0; i < 8; ++i) found |= ((first[i].W & ~w) | (l & ~first[i].L)) == 0;
        if (found) return true;
    }
    for (; first != last; ++first)
        if (Entails(*first, row)) return true;
    return false;
}
// Several words: eight rows at a time are tested on their first word, as one-word rows are, and
// only a group with a row that passes is tested whole.
template <std::size_t N>
bool SomeRowEntails(const ComparisonRow<FixedMask<N>>* first, const ComparisonRow<FixedMask<N>>* last,
                    const ComparisonRow<FixedMask<N>>& row) {
    const std::uint64_t w = row.W.Word[0], l = row.L.Word[0];
    for (; last - first >= 8; first += 8) {
        bool passed = false;
        for (int i = 0; i < 8; ++i) passed |= ((first[i].W.Word[0] & ~w) | (l & ~first[i].L.Word[0])) == 0;
        if (passed)
            for (int i = 0; i < 8; ++i)
                if (Entails(first[i], row)) return true;
    }
    for (; first != last; ++first)
        if (Entails(*first, row)) return true;
    return false;
}
inline bool SomeRowEntails(const ComparisonRow<WideMask>* first, const ComparisonRow<WideMask>* last,
                           const ComparisonRow<WideMask>& row) {
    for (; first != last; ++first)
        if (Entails(*first, row)) return true;
    return false;
}

// The first row of first..last that `row` entails, or last.
template <class Mask>
const ComparisonRow<Mask>* FirstRowEntailedBy(const ComparisonRow<Mask>& row,
                                              const ComparisonRow<Mask>* first,
                                              const ComparisonRow<Mask>* last) {
    for (; first != last; ++first)
        if (Entails(row, *first)) return first;
    return last;
}
// Several words: each row is tested on its first word, and only a row that passes on the others.
template <std::size_t N>
const ComparisonRow<FixedMask<N>>* FirstRowEntailedBy(const ComparisonRow<FixedMask<N>>& row,
                                                      const ComparisonRow<FixedMask<N>>* first,
                                                      const ComparisonRow<FixedMask<N>>* last) {
    const std::uint64_t w = row.W.Word[0], l = row.L.Word[0];
    for (; first != last; ++first)
        if (((w & ~first->W.Word[0]) | (first->L.Word[0] & ~l)) == 0 && Entails(row, *first)) return first;
    return last;
}

// Adds `row` to a set kept reduced: nothing when the row asks nothing or a row of the set entails
// it; otherwise the rows it entails leave the set. The set's rankability, and the strata that
// demotion finds for it, stay as they were with every row added. True when the row was added.
template <class Mask>
bool AddUnlessEntailed(std::vector<ComparisonRow<Mask>>& set, const ComparisonRow<Mask>& row) {
    if (IsEmpty(row.L) || SomeRowEntails(set.data(), set.data() + set.size(), row)) return false;
    // The rows before the first that `row` entails all stay where they are.
    size_t kept =
        static_cast<size_t>(FirstRowEntailedBy(row, set.data(), set.data() + set.size()) - set.data());
    for (size_t i = kept; i < set.size(); ++i)
        if (!Entails(row, set[i])) {
            if (kept != i) set[kept] = std::move(set[i]);
            ++kept;
        }
    set.resize(kept);
    set.push_back(row);
    return true;
}

// Recursive Constraint Demotion over `rows` (consumed: the pending rows are compacted in place).
// Each pass places in the next stratum every unplaced constraint that no pending row has in L, and
// a row stops pending once a constraint of its W is placed. True when a pass demotes nothing; False
// when a pass places nothing, every constraint still unplaced then going into that last stratum.
// `inStratum(pass, constraints)` is told the constraints each pass places (passes from 1), and,
// when the demotion fails, those still unplaced, in the last pass; the result is the number of
// passes with the outcome.
struct DemotionOutcome {
    bool Converged = false;
    long Strata = 0;
};
template <class Mask, class InStratum>
DemotionOutcome DemoteOverRowsInStrata(std::vector<ComparisonRow<Mask>>& rows, long constraints,
                                       InStratum&& inStratum) {
    Mask unplaced = AllConstraints<Mask>(constraints);
    Mask demote = EmptyMask(Mask{}, constraints);
    Mask placed = demote;
    DemotionOutcome result;
    long& pass = result.Strata;
    size_t pending = rows.size();
    for (;;) {
        // A pending row's L constraints are all unplaced: the row demoted them in every pass.
        demote = EmptyMask(Mask{}, constraints);
        for (size_t i = 0; i < pending; ++i) Unite(demote, rows[i].L);
        ++pass;
        placed = unplaced;
        Remove(placed, demote);
        inStratum(pass, placed);
        if (IsEmpty(demote)) {
            result.Converged = true;
            break;
        }
        if (IsEmpty(placed)) {
            inStratum(pass, demote);
            break;
        }
        unplaced = demote;
        size_t kept = 0;
        for (size_t i = 0; i < pending; ++i)
            if (!Intersects(rows[i].W, placed)) {
                if (kept != i) std::swap(rows[kept], rows[i]);
                ++kept;
            }
        pending = kept;
    }
    return result;
}

// The same demotion; `stratum`, when given, receives the stratum of constraint k at index k (room
// for all); `strata` the number of passes.
template <class Mask>
bool DemoteOverRows(std::vector<ComparisonRow<Mask>>& rows, long constraints, long* stratum = nullptr,
                    long* strata = nullptr) {
    const DemotionOutcome result =
        DemoteOverRowsInStrata(rows, constraints, [stratum](long pass, const Mask& m) {
            if (stratum) ForEachConstraint(m, [stratum, pass](long k) { stratum[k] = pass; });
        });
    if (strata) *strata = result.Strata;
    return result.Converged;
}

}  // namespace kestov
