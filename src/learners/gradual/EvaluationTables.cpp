// The evaluation tables of a learner's candidates and the strict-domination search over them.
#include "learners/gradual/EvaluationTables.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>

#include "learners/gradual/ConstraintRanking.h"
#include "learners/gradual/GradualLearnerData.h"
#include "platform/Simd.h"

namespace kestov {

namespace {

constexpr double Lowest = -std::numeric_limits<double>::infinity();

// The highest point of the gated constraints among 1 to N (gate[k] all ones) whose point is below
// `bound`, or on the first search of all of them; its constraint, and whether another of them has a
// point as high (0 and -0 are equal points) or there is none (the point is then -inf). The first
// search also finds whether any point is NaN. Noisy points compare at random, so no comparison
// is a branch.
struct HighestPoint {
    double Point = Lowest, Second = Lowest;  // the highest, and the highest of the others
    long Constraint = 0;
    bool Tied() const { return !(Second < Point); }
};

#if KESTOV_SSE2
// Four points at a time in two sets of lanes (so that the comparisons of one need not wait for the
// other's), each lane keeping the highest and second-highest point it has seen and the constraint
// of the highest; the lanes are joined at the end. Written with the compiler's vector types, so
// that each width the processor has runs the same operations.
typedef double Points4 __attribute__((vector_size(32)));
typedef std::int64_t Lanes4 __attribute__((vector_size(32)));

struct HighestInLanes {
    static constexpr Points4 Lowest4 = {Lowest, Lowest, Lowest, Lowest};
    Points4 Top = Lowest4, Second = Lowest4, At = {0, 0, 0, 0};

    // The points x of constraints `place`, those of `taken` lanes.
    void Take(const Points4& x, const Lanes4& taken, const Points4& place) {
        const Points4 v = taken ? x : Lowest4;
        const Lanes4 above = v > Top;
        const Points4 lower = v < Top ? v : Top;
        Second = lower > Second ? lower : Second;
        Top = above ? v : Top;
        At = above ? place : At;
    }
    // What other lanes found (top, second, at, lane by lane) joined with what these found.
    void Join(const Points4& top, const Points4& second, const Points4& at) {
        const Lanes4 above = top > Top;
        const Points4 lower = above ? Top : top, seconds = second > Second ? second : Second;
        Second = lower > seconds ? lower : seconds;
        Top = above ? top : Top;
        At = above ? at : At;
    }
    // Lane i joined with lane I[i].
    template <int... I>
    void Join() {
        Join(__builtin_shufflevector(Top, Top, I...), __builtin_shufflevector(Second, Second, I...),
             __builtin_shufflevector(At, At, I...));
    }
};

template <bool First>
[[gnu::always_inline]] inline HighestPoint HighestGatedPoint(long N, const double* point,
                                                             const std::uint64_t* gate, double bound,
                                                             bool& nan) {
    const Points4 below = {bound, bound, bound, bound};
    Lanes4 unordered = {0, 0, 0, 0};
    // Every function here takes and gives its vectors by reference: a vector returned in registers
    // is passed differently by code built for AVX and for the default processor.
    auto gated = [&](long k, const Points4& x, Lanes4& taken) {
        std::memcpy(&taken, gate + k, sizeof taken);
        if constexpr (First)
            unordered |= x != x;
        else
            taken &= x < below;
    };
    HighestInLanes a, b;
    Points4 place = {1, 2, 3, 4}, x, y;
    Lanes4 taken, alsoTaken;
    long k = 1;
    for (; k + 7 <= N; k += 8) {
        std::memcpy(&x, point + k, sizeof x);
        std::memcpy(&y, point + k + 4, sizeof y);
        gated(k, x, taken);
        gated(k + 4, y, alsoTaken);
        a.Take(x, taken, place);
        b.Take(y, alsoTaken, place + 4);
        place += 8;
    }
    if (k + 3 <= N) {
        std::memcpy(&x, point + k, sizeof x);
        gated(k, x, taken);
        a.Take(x, taken, place);
        place += 4;
        k += 4;
    }
    // The last four points end at N; the lanes taken before are masked out. N is at least 4.
    if (k <= N) {
        static constexpr Lanes4 fresh[4] = {{-1, -1, -1, -1}, {0, 0, 0, -1}, {0, 0, -1, -1}, {0, -1, -1, -1}};
        const long done = k - (N - 3);
        std::memcpy(&x, point + N - 3, sizeof x);
        gated(N - 3, x, taken);
        taken &= fresh[4 - done];
        place -= static_cast<double>(done);
        b.Take(x, taken, place);
    }
    if constexpr (First) nan |= (unordered[0] | unordered[1] | unordered[2] | unordered[3]) != 0;
    a.Join(b.Top, b.Second, b.At);
    a.Join<2, 3, 0, 1>();
    a.Join<1, 0, 3, 2>();
    return {a.Top[0], a.Second[0], static_cast<long>(a.At[0])};
}
#else
// The highest of the points that a and b found.
inline HighestPoint Higher(const HighestPoint& a, const HighestPoint& b) {
    if (b.Point < a.Point) return {a.Point, std::max(a.Second, b.Point), a.Constraint};
    if (a.Point < b.Point) return {b.Point, std::max(b.Second, a.Point), b.Constraint};
    return {a.Point, a.Point, a.Constraint};
}

template <bool First>
HighestPoint HighestGatedPoint(long N, const double* point, const std::uint64_t* gate, double bound,
                               bool& nan) {
    HighestPoint highest;
    for (long k = 1; k <= N; ++k) {
        const double x = point[k];
        if constexpr (First) nan |= x != x;
        if (gate[k] != 0 && (First || x < bound)) highest = Higher(highest, {x, Lowest, k});
    }
    return highest;
}
#endif

KESTOV_WIDEST_VECTORS HighestPoint HighestOfAllGatedPoints(long N, const double* point,
                                                           const std::uint64_t* gate, bool& nan) {
    return HighestGatedPoint<true>(N, point, gate, 0, nan);
}

KESTOV_WIDEST_VECTORS HighestPoint HighestGatedPointBelow(long N, const double* point,
                                                          const std::uint64_t* gate, double bound) {
    bool nan = false;
    return HighestGatedPoint<false>(N, point, gate, bound, nan);
}

}  // namespace

EvaluationTables::EvaluationTables(const GradualLearner& l) : constraints_(l.NumberOfConstraints) {
    const long N = constraints_;
    forms_.resize(static_cast<size_t>(l.NumberOfForms) + 1);
    size_t widest = 1;
    std::vector<long> column, distinct;
    for (long f = 0; f <= l.NumberOfForms; ++f) {
        Form& form = forms_[static_cast<size_t>(f)];
        const long nc = l.NumberOfRivals(f) + 1;
        form.Candidates = nc;
        form.Words = static_cast<size_t>(nc + 63) / 64;
        widest = std::max(widest, form.Words);
        form.AllStart = bits_.size();
        bits_.resize(bits_.size() + form.Words, 0);
        for (long c = 0; c < nc; ++c)
            bits_[form.AllStart + static_cast<size_t>(c) / 64] |= Word{1} << (c % 64);
        form.LevelStart = levels_.size();
        form.ViolationStart = violations_.size();
        violations_.resize(violations_.size() + static_cast<size_t>(nc * N));
        form.RowStart = rows_.size();
        rows_.resize(rows_.size() + static_cast<size_t>(nc * (N + 1)), 0.0);
        for (long k = 1; k <= N; ++k) {
            column.clear();
            for (long c = 0; c < nc; ++c) column.push_back(l.RivalViolations(f, c, k));
            double* v = violations_.data() + form.ViolationStart + static_cast<size_t>((k - 1) * nc);
            for (long c = 0; c < nc; ++c) {
                v[c] = static_cast<double>(column[static_cast<size_t>(c)]);
                rows_[form.RowStart + static_cast<size_t>(c * (N + 1) + k)] = v[c];
                if (column[static_cast<size_t>(c)] > 0) form.PositiveCells += 1;
            }
            // A candidate's level is the number of different counts below its own: over a range of
            // fewer than 64 counts (nearly always) read from a bit per count, otherwise by sorting.
            const auto [low, high] = std::minmax_element(column.begin(), column.end());
            const long lowest = nc > 0 ? *low : 0;
            const bool narrow = nc > 0 && *high - lowest < 64;
            Word present = 0;
            if (narrow) {
                for (long x : column) present |= Word{1} << (x - lowest);
            } else {
                distinct = column;
                std::sort(distinct.begin(), distinct.end());
                distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            }
            auto levelOf = [&](long x) {
                if (narrow)
                    return static_cast<std::uint32_t>(
                        std::popcount(present & ((Word{1} << (x - lowest)) - 1)));
                return static_cast<std::uint32_t>(std::lower_bound(distinct.begin(), distinct.end(), x) -
                                                  distinct.begin());
            };
            Levels levels;
            levels.Start = bits_.size();
            levels.Count = narrow ? static_cast<std::uint32_t>(std::popcount(present))
                                  : static_cast<std::uint32_t>(distinct.size());
            bits_.resize(bits_.size() + levels.Count * form.Words, 0);
            for (long c = 0; c < nc; ++c) {
                const std::uint32_t level = levelOf(column[static_cast<size_t>(c)]);
                bits_[levels.Start + level * form.Words + static_cast<size_t>(c) / 64] |= Word{1} << (c % 64);
            }
            levels_.push_back(levels);
        }
        // Violations of 0 or a power of two up to 2^20, whose products with a single-precision weight
        // of magnitude up to 2^100 are exact in single precision. Only Noisy HG sums harmonies; the
        // GLA's grammar test makes its tables anew at every call, and the copy would be most of them.
        if (!l.IsGLA()) {
            form.SingleStart = singles_.size();
            form.SingleWidth = static_cast<size_t>(nc + 3) / 4 * 4;
            singles_.resize(singles_.size() + form.SingleWidth * static_cast<size_t>(N), 0.0f);
            form.Singles = true;
            for (long k = 1; k <= N; ++k)
                for (long c = 0; c < nc; ++c) {
                    const long x = l.RivalViolations(f, c, k);
                    form.Singles = form.Singles && x >= 0 && x <= (1L << 20) && (x & (x - 1)) == 0;
                    singles_[form.SingleStart + static_cast<size_t>(k - 1) * form.SingleWidth +
                             static_cast<size_t>(c)] = static_cast<float>(x);
                }
        }
        // For the search by points, beyond MostRankedInFull constraints: the candidates it starts
        // from and the constraints it takes. A candidate equal to a lower-numbered one on every
        // constraint leaves or stays in a set with it, and never wins while it is there: the search
        // starts without it, so that a set it narrows is down to one candidate once nothing tells
        // two of them apart.
        if (N > MostRankedInFull) {
            std::vector<long> byRow(static_cast<size_t>(nc));
            std::iota(byRow.begin(), byRow.end(), 0L);
            auto row = [&](long c) {
                return rows_.data() + form.RowStart + static_cast<size_t>(c * (N + 1)) + 1;
            };
            auto before = [&](long a, long b) {
                if (std::equal(row(a), row(a) + N, row(b))) return a < b;
                return std::lexicographical_compare(row(a), row(a) + N, row(b), row(b) + N);
            };
            std::sort(byRow.begin(), byRow.end(), before);
            form.DistinctStart = bits_.size();
            bits_.resize(bits_.size() + form.Words, 0);
            for (size_t i = 0; i < byRow.size(); ++i) {
                const long c = byRow[i];
                if (i == 0 || !std::equal(row(c), row(c) + N, row(byRow[i - 1])))
                    bits_[form.DistinctStart + static_cast<size_t>(c) / 64] |= Word{1} << (c % 64);
            }
            form.GateStart = gates_.size();
            gates_.resize(gates_.size() + static_cast<size_t>(N) + 1, 0);
            for (long k = 1; k <= N; ++k)
                if (levels_[form.LevelStart + static_cast<size_t>(k - 1)].Count >= 2)
                    gates_[form.GateStart + static_cast<size_t>(k)] = ~Word{0};
        }
        form.Few = form.Words == 1;
        for (long k = 1; k <= N; ++k)
            form.Few = form.Few && levels_[form.LevelStart + static_cast<size_t>(k - 1)].Count <= FewLevels;
        if (form.Few) {
            form.FewStart = few_.size();
            few_.resize(few_.size() + static_cast<size_t>(N) * FewLevels, 0);
            for (long k = 1; k <= N; ++k) {
                const Levels& levels = levels_[form.LevelStart + static_cast<size_t>(k - 1)];
                std::copy_n(bits_.data() + levels.Start, levels.Count,
                            few_.data() + form.FewStart + static_cast<size_t>(k - 1) * FewLevels);
            }
        }
    }
    scratch_.resize(widest);
    order_.resize(static_cast<size_t>(N) + 1);
}

// The lexicographically least candidates under the order, narrowed constraint by constraint until
// one is left; the walk that replaces its best candidate only by one strictly better at the first
// difference ends at the lowest-numbered of them. The rivals that leave the set at a constraint tie
// with the winner on every constraint before it and differ from it there: that constraint is the
// first of the order on which they differ.
template <bool Mark>
long EvaluationTables::Winner(long f, const long* order, char* active) {
    const Form& form = forms_[static_cast<std::size_t>(f)];
    if (form.Few) {
        Word S = bits_[form.AllStart];
        for (long n = 1; n <= constraints_ && (S & (S - 1)) != 0; ++n) {
            const Word narrowed = NarrowFew(form, S, order[n]);
            if constexpr (Mark) active[order[n]] |= static_cast<char>(narrowed != S);
            S = narrowed;
        }
        return std::countr_zero(S);
    }
    if (form.Words == 1) {
        Word S = bits_[form.AllStart];
        for (long n = 1; n <= constraints_ && (S & (S - 1)) != 0; ++n) {
            const Word narrowed = NarrowWord(form, S, order[n]);
            if constexpr (Mark) active[order[n]] |= static_cast<char>(narrowed != S);
            S = narrowed;
        }
        return std::countr_zero(S);
    }
    const std::size_t W = form.Words;
    Word* S = scratch_.data();
    std::copy_n(bits_.data() + form.AllStart, W, S);
    for (long n = 1; n <= constraints_ && Several(S, W); ++n) {
        const bool left = NarrowWords(form, S, order[n]);
        if constexpr (Mark) active[order[n]] |= static_cast<char>(left);
    }
    return First(S, W);
}

long EvaluationTables::StrictDominationWinner(long f, const long* order) {
    return Winner<false>(f, order, nullptr);
}

long EvaluationTables::StrictDominationWinner(long f, const long* order, char* active) {
    return Winner<true>(f, order, active);
}

// The constraints taken are the gated ones, highest point first: once no point is NaN, the exchange
// sort puts a constraint before every one whose point is below its own, and the constraints that
// tell none of the candidates apart narrow no set wherever they stand. A constraint equal on every
// candidate left in the set narrows nothing either, so taking it too costs a search but does not
// change the set. A set of two or more distinct candidates always has a gated constraint not yet
// taken that tells them apart, and its point is below every point taken: the search always finds
// one.
long EvaluationTables::StrictDominationWinnerOfPoints(long f, const double* point) {
    const Form& form = forms_[static_cast<std::size_t>(f)];
    const Word* gate = gates_.data() + form.GateStart;
    const long N = constraints_;
    bool first = true, nan = false;
    double bound = 0;
    // The constraint of the highest point below the last one taken, 0 where the points alone do not
    // tell where the exchange sort puts it.
    auto next = [&]() -> long {
        const HighestPoint h = first ? HighestOfAllGatedPoints(N, point, gate, nan)
                                     : HighestGatedPointBelow(N, point, gate, bound);
        first = false;
        if (nan || h.Tied()) return 0;
        bound = h.Point;
        return h.Constraint;
    };
    auto ranked = [&]() {
        RankConstraints(N, point, order_.data());
        return Winner<false>(f, order_.data(), nullptr);
    };
    if (N <= MostRankedInFull) return ranked();
    if (form.Words == 1) {
        Word S = bits_[form.DistinctStart];
        while ((S & (S - 1)) != 0) {
            const long k = next();
            if (k == 0) return ranked();
            S = form.Few ? NarrowFew(form, S, k) : NarrowWord(form, S, k);
        }
        return std::countr_zero(S);
    }
    const std::size_t W = form.Words;
    Word* S = scratch_.data();
    std::copy_n(bits_.data() + form.DistinctStart, W, S);
    while (Several(S, W)) {
        const long k = next();
        if (k == 0) return ranked();
        NarrowWords(form, S, k);
    }
    return First(S, W);
}

}  // namespace kestov
