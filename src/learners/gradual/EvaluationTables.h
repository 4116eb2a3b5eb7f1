// The violations of a learner's candidates laid out for evaluation, made once per call of a learning
// core or a grammar test (the data do not change while it runs): for strict domination, per form and
// constraint the candidates grouped by their number of violations as bit sets, so that a winner is
// found by narrowing a set constraint by constraint; for harmonies, per form the violations constraint
// by constraint over all candidates, and for updates candidate by candidate over all constraints, as
// Doubles. What they find is what the walks over RivalViolations find.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestov {

struct GradualLearner;

class EvaluationTables {
  public:
    // From RivalViolations of forms 0 to NumberOfForms (form 0, never a datum, is the empty form a
    // trial before the first datum evaluates), candidates 0 to NumberOfRivals(f).
    explicit EvaluationTables(const GradualLearner& learner);

    long Candidates(long f) const { return forms_[static_cast<std::size_t>(f)].Candidates; }

    // The candidate strict domination picks for form f under the constraint order order[1..N]: the
    // lowest-numbered of those with the fewest violations at the first constraint of the order, among
    // them at the next, and so on (what StrictDominationWinner finds). Not const: a form of more than
    // 64 candidates is narrowed in the tables' working space.
    long StrictDominationWinner(long f, const long* order);
    // The same, and for every rival of the winner the first constraint of the order on which the two
    // differ: active[k] = 1 for each such constraint k.
    long StrictDominationWinner(long f, const long* order, char* active);
    // The same under the order that RankConstraints gives the selection points point[1..N], found
    // without ranking them all where the points allow it: only the constraints that tell two of the
    // form's candidates apart can narrow the set, so they alone are taken, highest point first, until
    // one candidate is left. Where two of the points it takes the highest of are equal, or any point
    // is NaN, the exchange sort's order is its own, and then all the points are ranked; so are they
    // for 32 constraints or fewer, where that is as fast.
    long StrictDominationWinnerOfPoints(long f, const double* point);

    // The violations of candidates 0 to Candidates(f) - 1 of form f on constraint k, as Doubles.
    const double* Violations(long f, long k) const {
        const Form& form = forms_[static_cast<std::size_t>(f)];
        return violations_.data() + form.ViolationStart + static_cast<std::size_t>(k - 1) * form.Candidates;
    }
    // The violations of candidate c of form f on constraints 1 to N, as Doubles, at [1..N].
    const double* CandidateViolations(long f, long c) const {
        const Form& form = forms_[static_cast<std::size_t>(f)];
        return rows_.data() + form.RowStart + static_cast<std::size_t>(c * (constraints_ + 1));
    }
    // The violations of candidates `generated` and `heard` of form f, as CandidateViolations: what a
    // learning update compares.
    struct Compared {
        const double* Generated;
        const double* Heard;
    };
    Compared Compare(long f, long generated, long heard) const {
        return {CandidateViolations(f, generated), CandidateViolations(f, heard)};
    }
    // Noisy HG only (tables for a GLA learner have none: SingleSums false, SingleWidth 0).
    // Whether every violation of form f is 0 or a power of two up to 2^20: then a harmony summed in
    // single precision from single-precision weights of magnitude up to 2^100 is the sum in double
    // precision rounded to single after every addition (each product is exact, and a sum of two
    // singles rounded once to double and then to single is rounded correctly).
    bool SingleSums(long f) const { return forms_[static_cast<std::size_t>(f)].Singles; }
    // The violations of candidates 0 to Candidates(f) - 1 of form f on constraint k in single
    // precision, padded with zeros to SingleWidth(f), a multiple of 4.
    const float* SingleViolations(long f, long k) const {
        const Form& form = forms_[static_cast<std::size_t>(f)];
        return singles_.data() + form.SingleStart + static_cast<std::size_t>(k - 1) * form.SingleWidth;
    }
    long SingleWidth(long f) const {
        return static_cast<long>(forms_[static_cast<std::size_t>(f)].SingleWidth);
    }
    // The number of violations above 0 in form f.
    long PositiveCells(long f) const { return forms_[static_cast<std::size_t>(f)].PositiveCells; }

  private:
    using Word = std::uint64_t;
    struct Form {
        long Candidates = 0, PositiveCells = 0;
        std::size_t Words = 0;           // bit set words per set of candidates
        std::size_t AllStart = 0;        // the set of all candidates, in bits_
        std::size_t LevelStart = 0;      // constraint k's first entry in levels_ at LevelStart + k - 1
        std::size_t ViolationStart = 0;  // in violations_
        std::size_t RowStart = 0;        // in rows_
        // A form of at most 64 candidates and at most FewLevels numbers of violations per
        // constraint also has its sets at FewStart + (k - 1) * FewLevels in few_, padded with empty
        // sets.
        bool Few = false;
        std::size_t FewStart = 0;
        bool Singles = false;
        std::size_t SingleStart = 0, SingleWidth = 0;  // in singles_
        // The candidates that no lower-numbered candidate equals on every constraint, a set in
        // bits_ from DistinctStart; and at GateStart + k in gates_ all ones when constraint k tells
        // two of the candidates apart, else 0 (k from 1 to N, at GateStart nothing).
        std::size_t DistinctStart = 0, GateStart = 0;
    };
    static constexpr std::size_t FewLevels = 4;
    // Up to 32 constraints a sorting network ranks them all about as fast as the search by points
    // takes the few it needs (measured on 9 to 32 constraints); beyond, the network grows and the
    // search pays.
    static constexpr long MostRankedInFull = 32;
    // The candidates of one form with the same number of violations of one constraint, fewest
    // first: Count sets of Words words from Start in bits_.
    struct Levels {
        std::size_t Start = 0;
        std::uint32_t Count = 0;
    };
    const Word* Set(const Form& form, const Levels& levels, std::uint32_t level) const {
        return bits_.data() + levels.Start + level * form.Words;
    }
    static bool Any(const Word* a, const Word* b, std::size_t words) {
        Word any = 0;
        for (std::size_t w = 0; w < words; ++w) any |= a[w] & b[w];
        return any != 0;
    }
    // More than one bit set in a[0..words - 1].
    static bool Several(const Word* a, std::size_t words) {
        bool seen = false;
        for (std::size_t w = 0; w < words; ++w) {
            if (a[w] == 0) continue;
            if (seen || (a[w] & (a[w] - 1)) != 0) return true;
            seen = true;
        }
        return false;
    }
    static long First(const Word* a, std::size_t words) {
        for (std::size_t w = 0; w < words; ++w)
            if (a[w]) return static_cast<long>(w * 64) + std::countr_zero(a[w]);
        return 0;
    }

    // The candidates of S with the fewest violations of constraint k among them: of a form with its
    // sets in few_, of a form of one word, and of a wider one (S narrowed in place; true when a
    // candidate left it).
    Word NarrowFew(const Form& form, Word S, long k) const {
        // The first of the padded sets that meets S, chosen without a branch: which one does is
        // random.
        static_assert(FewLevels == 4, "the narrowing below takes four sets");
        const Word* B = few_.data() + form.FewStart + static_cast<std::size_t>(k - 1) * FewLevels;
        const Word t0 = S & B[0], t1 = S & B[1], t2 = S & B[2], t3 = S & B[3];
        // t0 if it is not empty, else t1 if that is not, and so on, by masks.
        const Word z0 = 0 - static_cast<Word>(t0 == 0), z1 = 0 - static_cast<Word>(t1 == 0),
                   z2 = 0 - static_cast<Word>(t2 == 0);
        return t0 | (z0 & (t1 | (z1 & (t2 | (z2 & t3)))));
    }
    Word NarrowWord(const Form& form, Word S, long k) const {
        const Levels& lv = levels_[form.LevelStart + static_cast<std::size_t>(k - 1)];
        const Word* B = bits_.data() + lv.Start;
        for (std::uint32_t u = 0; u < lv.Count; ++u)
            if (const Word t = S & B[u]) return t;
        return S;
    }
    bool NarrowWords(const Form& form, Word* S, long k) const {
        const Levels& lv = levels_[form.LevelStart + static_cast<std::size_t>(k - 1)];
        const std::size_t W = form.Words;
        for (std::uint32_t u = 0; u < lv.Count; ++u) {
            const Word* B = Set(form, lv, u);
            if (Any(S, B, W)) {
                Word left = 0;
                for (std::size_t w = 0; w < W; ++w) {
                    left |= S[w] & ~B[w];
                    S[w] &= B[w];
                }
                return left != 0;
            }
        }
        return false;
    }

    template <bool Mark>
    long Winner(long f, const long* order, char* active);

    long constraints_ = 0;
    std::vector<Form> forms_;
    std::vector<Levels> levels_;
    std::vector<Word> bits_, few_;
    std::vector<double> violations_, rows_;
    std::vector<float> singles_;
    std::vector<Word> gates_;
    std::vector<Word> scratch_;  // working space: the sets being narrowed, sized for the widest form
    std::vector<long> order_;    // working space: the order of all the points, where they must be ranked
};

}  // namespace kestov
