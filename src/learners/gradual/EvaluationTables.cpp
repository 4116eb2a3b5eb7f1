// The evaluation tables of a learner's candidates and the strict-domination search over them.
#include "learners/gradual/EvaluationTables.h"

#include <algorithm>
#include <bit>

#include "learners/gradual/GradualLearnerData.h"

namespace kestov {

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
        // of magnitude up to 2^100 are exact in single precision.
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
}

// The lexicographically least candidates under the order, narrowed constraint by constraint until
// one is left; the walk that replaces its best candidate only by one strictly better at the first
// difference ends at the lowest-numbered of them. The rivals that leave the set at a constraint tie
// with the winner on every constraint before it and differ from it there: that constraint is the
// first of the order on which they differ.
template <bool Mark>
long EvaluationTables::Winner(long f, const long* order, char* active) {
    const Form& form = forms_[static_cast<std::size_t>(f)];
    const Levels* levels = levels_.data() + form.LevelStart;  // constraint k at k - 1
    if (form.Few) {
        // The first of the padded sets that meets S, chosen without a branch: which one does is
        // random.
        static_assert(FewLevels == 4, "the narrowing below takes four sets");
        const Word* few = few_.data() + form.FewStart;
        Word S = bits_[form.AllStart];
        for (long n = 1; n <= constraints_ && (S & (S - 1)) != 0; ++n) {
            const Word* B = few + static_cast<std::size_t>(order[n] - 1) * FewLevels;
            const Word t0 = S & B[0], t1 = S & B[1], t2 = S & B[2], t3 = S & B[3];
            // t0 if it is not empty, else t1 if that is not, and so on, by masks.
            const Word z0 = 0 - static_cast<Word>(t0 == 0), z1 = 0 - static_cast<Word>(t1 == 0),
                       z2 = 0 - static_cast<Word>(t2 == 0);
            const Word narrowed = t0 | (z0 & (t1 | (z1 & (t2 | (z2 & t3)))));
            if constexpr (Mark) active[order[n]] |= static_cast<char>(narrowed != S);
            S = narrowed;
        }
        return std::countr_zero(S);
    }
    if (form.Words == 1) {
        Word S = bits_[form.AllStart];
        for (long n = 1; n <= constraints_ && (S & (S - 1)) != 0; ++n) {
            const Levels& lv = levels[order[n] - 1];
            const Word* B = bits_.data() + lv.Start;
            for (std::uint32_t u = 0; u < lv.Count; ++u) {
                if (const Word t = S & B[u]) {
                    if constexpr (Mark) active[order[n]] |= static_cast<char>(t != S);
                    S = t;
                    break;
                }
            }
        }
        return std::countr_zero(S);
    }
    const std::size_t W = form.Words;
    Word* S = scratch_.data();
    std::copy_n(bits_.data() + form.AllStart, W, S);
    for (long n = 1; n <= constraints_ && Several(S, W); ++n) {
        const Levels& lv = levels[order[n] - 1];
        for (std::uint32_t u = 0; u < lv.Count; ++u) {
            const Word* B = Set(form, lv, u);
            if (Any(S, B, W)) {
                Word left = 0;
                for (std::size_t w = 0; w < W; ++w) {
                    left |= S[w] & ~B[w];
                    S[w] &= B[w];
                }
                if constexpr (Mark) active[order[n]] |= static_cast<char>(left != 0);
                break;
            }
        }
    }
    return First(S, W);
}

long EvaluationTables::StrictDominationWinner(long f, const long* order) {
    return Winner<false>(f, order, nullptr);
}

long EvaluationTables::StrictDominationWinner(long f, const long* order, char* active) {
    return Winner<true>(f, order, active);
}

}  // namespace kestov
