// The violations of each input's candidates as small ranks, for the typology's search: every count
// is replaced by its place among the distinct counts of the input's candidates on that constraint
// (0 for the fewest), held in a byte. Two candidates of one input compare alike on every
// constraint, an input of some hundred candidates fits in a few kilobytes, and sixteen constraints
// or candidates are compared at once. The search goes from input to input at every step; reading
// the counts themselves, a machine word each, then found most of them outside the nearest cache.
#pragma once

#include <cstddef>
#include <vector>

#include "data/DataSet.h"
#include "typology/ComparisonRows.h"

namespace kestov {

// The ranks of one candidate, constraint by constraint (index k for constraint k).
struct RankedViolations {
    const unsigned char* Rank;  // constraint k at Rank[k - 1]
    long operator()(long k) const { return Rank[k - 1]; }
};

class ViolationRanks {
  public:
    // The ranks of candidates 1..NumberOfRivals(f) of every form f as the data set lists them now,
    // when `make`.
    explicit ViolationRanks(const DataSet& d, bool make = true);

    // Below this many counts (candidates times constraints), a data set's counts lie in the nearest
    // cache anyway, and a search would spend more on making the ranks than they save.
    static constexpr std::size_t WorthMaking = 1024;

    // False when the ranks were not made, or some form has more than 256 distinct counts on one
    // constraint; then nothing else may be asked.
    bool Usable() const { return usable_; }

    RankedViolations operator()(long f, long c) const {
        return RankedViolations{byCandidate_[static_cast<std::size_t>(f)].data() +
                                static_cast<std::size_t>(c) * rowBytes_};
    }

    // Up to 64 constraints: the comparison row of candidate `chosen` of form f against candidate
    // `rival`, as CompareCandidates makes it from the counts; sixteen constraints a step.
    ComparisonRow<NarrowMask> NarrowRow(long f, long chosen, long rival) const;

    // The first of candidates 1..count of form f that does best under `order` (constraints from the
    // highest; they must include every constraint on which two of the form's candidates differ):
    // fewest violations of the highest constraint that tells two candidates apart, and so on.
    long BestUnderOrder(long f, long count, const std::vector<long>& order);

  private:
    long constraints_ = 0;
    bool usable_ = true;
    // By form: candidate c's ranks from c * rowBytes_, constraint by constraint; and constraint k's
    // from (k - 1) * columnBytes_[f], candidate by candidate from candidate 1. Both runs are padded
    // with zeros to whole vectors.
    std::size_t rowBytes_ = 0;
    std::vector<std::size_t> columnBytes_;
    std::vector<std::vector<unsigned char>> byCandidate_, byConstraint_;
    // BestUnderOrder's working space: by candidate from 1, all ones while it is among the best.
    std::vector<unsigned char> alive_;
};

}  // namespace kestov
