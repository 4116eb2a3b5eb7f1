// The typology's violation ranks, and the comparisons made on them.
#include "typology/ViolationRanks.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/Simd.h"

namespace kestov {

namespace {

// Bytes in whole vectors of sixteen.
std::size_t WholeVectors(long bytes) {
    // Rounds up to a multiple of 16, so 0 stays 0, 1 to 16 give 16 and 17 gives 32; a negative
    // count is taken as 0.
    return (static_cast<std::size_t>(std::max(0L, bytes)) + 15) / 16 * 16;
}

}  // namespace

// Ranks come from sorting a constraint's counts, dropping repeats and looking each count up in
// what is left: counts 3, 0, 7, 3 leave 0, 3, 7 and give ranks 1, 0, 2, 1. Each rank is stored
// twice, by candidate for NarrowRow and by constraint for BestUnderOrder, so the two tables must
// stay in step.
ViolationRanks::ViolationRanks(const DataSet& d, bool make)
    : constraints_(std::max(0L, d.NumberOfConstraints)),
      usable_(make),
      rowBytes_(WholeVectors(constraints_)) {
    if (!usable_) return;
    columnBytes_.assign(static_cast<std::size_t>(std::max(0L, d.NumberOfForms) + 1), 0);
    byCandidate_.resize(columnBytes_.size());
    byConstraint_.resize(columnBytes_.size());
    std::vector<long> counts;
    std::size_t widest = 0;
    for (long f = 1; f <= d.NumberOfForms && usable_; ++f) {
        const long C = std::max(0L, d.NumberOfRivals(f));
        const std::size_t column = WholeVectors(C);
        widest = std::max(widest, column);
        columnBytes_[static_cast<std::size_t>(f)] = column;
        std::vector<unsigned char>& rows = byCandidate_[static_cast<std::size_t>(f)];
        std::vector<unsigned char>& columns = byConstraint_[static_cast<std::size_t>(f)];
        // Candidate 0 has an unused row here, while the columns start directly at candidate 1;
        // hence the different index arithmetic below.
        rows.assign(static_cast<std::size_t>(C + 1) * rowBytes_, 0);
        columns.assign(static_cast<std::size_t>(constraints_) * column, 0);
        for (long k = 1; k <= constraints_ && usable_; ++k) {
            counts.clear();
            for (long c = 1; c <= C; ++c) counts.push_back(d.RivalViolations(f, c, k));
            std::sort(counts.begin(), counts.end());
            counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
            // 256 distinct counts take ranks 0 to 255, the most a byte holds. One more ends all
            // the loops through their conditions.
            usable_ = counts.size() <= 256;
            for (long c = 1; c <= C && usable_; ++c) {
                const auto rank = static_cast<unsigned char>(
                    std::lower_bound(counts.begin(), counts.end(), d.RivalViolations(f, c, k)) -
                    counts.begin());
                rows[static_cast<std::size_t>(c) * rowBytes_ + static_cast<std::size_t>(k - 1)] = rank;
                columns[static_cast<std::size_t>(k - 1) * column + static_cast<std::size_t>(c - 1)] = rank;
            }
        }
    }
    // One form that does not fit drops the tables of every form, so the ranks are usable for the
    // whole data set or not at all.
    if (!usable_) {
        byCandidate_.clear();
        byConstraint_.clear();
    }
    // Sized once for the widest form, so that BestUnderOrder need not allocate. Its calls on one
    // object share this space and must not overlap.
    alive_.assign(widest, 0);
}

// In W, bit k - 1 is set where the chosen candidate has fewer violations of constraint k, in L
// where the rival has. Chosen ranks 0, 2, 1 against 1, 0, 1 give W = 1 and L = 2.
ComparisonRow<NarrowMask> ViolationRanks::NarrowRow(long f, long chosen, long rival) const {
#if KESTOV_SSE2
    const unsigned char* a = (*this)(f, chosen).Rank;
    const unsigned char* b = (*this)(f, rival).Rank;
    std::uint64_t W = 0, L = 0;
    // a < b where max(a, b) is not a; the padding is equal in both and sets no bit.
    for (std::size_t i = 0; i < rowBytes_; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i most = _mm_max_epu8(x, y);
        const auto notFewer = static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(most, x)));
        const auto notMore = static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(most, y)));
        // The complement also sets the bits above the sixteen compared, which would spill into
        // later constraints without the mask. With at most 64 constraints the shift never passes
        // 48.
        W |= (~notFewer & 0xFFFF) << i;
        L |= (~notMore & 0xFFFF) << i;
    }
    return {W, L};
#else
    return CompareCandidates<NarrowMask>((*this)(f, chosen), (*this)(f, rival), constraints_);
#endif
}

long ViolationRanks::BestUnderOrder(long f, long count, const std::vector<long>& order) {
#if KESTOV_SSE2
    // The candidates still among the best are narrowed constraint by constraint in order: those
    // with the fewest violations of the constraint among them stay, until one is left; the first
    // left is the one a scan in candidate order keeps.
    if (count <= 1) return 1;
    const std::size_t bytes = columnBytes_[static_cast<std::size_t>(f)];
    unsigned char* alive = alive_.data();
    std::fill(alive, alive + count, 0xFF);
    // Candidates beyond `count` and the padding start as out; otherwise the padding's zeros would
    // pass for the fewest violations.
    std::fill(alive + count, alive + bytes, 0);
    const unsigned char* columns = byConstraint_[static_cast<std::size_t>(f)].data();
    for (const long k : order) {
        const unsigned char* column = columns + static_cast<std::size_t>(k - 1) * bytes;
        // The fewest among the candidates left (the others read as 255, which changes no least).
        __m128i least = _mm_set1_epi8(-1);
        for (std::size_t i = 0; i < bytes; i += 16) {
            const __m128i rank = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + i));
            const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alive + i));
            least = _mm_min_epu8(least, _mm_or_si128(rank, _mm_xor_si128(in, _mm_set1_epi8(-1))));
        }
        // Each shift folds the upper half onto the lower, until byte 0 holds the least of all
        // sixteen. The zeros shifted in spoil only the higher bytes, which are not read.
        least = _mm_min_epu8(least, _mm_srli_si128(least, 8));
        least = _mm_min_epu8(least, _mm_srli_si128(least, 4));
        least = _mm_min_epu8(least, _mm_srli_si128(least, 2));
        least = _mm_min_epu8(least, _mm_srli_si128(least, 1));
        const __m128i fewest = _mm_set1_epi8(static_cast<char>(_mm_cvtsi128_si32(least) & 0xFF));
        int left = 0;
        for (std::size_t i = 0; i < bytes; i += 16) {
            const __m128i rank = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + i));
            // The AND keeps out a dropped candidate whose rank happens to equal the least. The
            // least comes from a candidate still in, so at least one stays.
            const __m128i in = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alive + i)),
                                             _mm_cmpeq_epi8(rank, fewest));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(alive + i), in);
            left += std::popcount(static_cast<unsigned>(_mm_movemask_epi8(in)));
        }
        if (left == 1) break;
    }
    for (std::size_t i = 0; i < bytes; i += 16) {
        const auto in = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alive + i))));
        // With ranks 1, 0, 0 on the first constraint and 0, 2, 1 on the next, candidates 2 and 3
        // stay, then 3 alone: bit 2, returned as 3.
        if (in != 0) return static_cast<long>(i) + std::countr_zero(in) + 1;
    }
    return 1;
#else
    // Each candidate against the best so far, constraint by constraint in order.
    long best = 1;
    for (long c = 2; c <= count; ++c) {
        const RankedViolations a = (*this)(f, c), b = (*this)(f, best);
        for (const long k : order)
            if (a(k) != b(k)) {
                // Only a strictly lower rank replaces the best, so the earlier candidate wins a
                // full tie, as in the vector branch.
                if (a(k) < b(k)) best = c;
                break;
            }
    }
    return best;
#endif
}

}  // namespace kestov
