// How often each constraint order came up in a run of noisy evaluations. Under strict domination a
// form's winner depends on the order alone, and a learned grammar gives the same few orders again
// and again: a grammar test evaluates each order once, however often it was drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestov {

class OrderTally {
  public:
    // Orders of constraints 1 to N; room for `most` different ones before the tally is full.
    OrderTally(long N, std::size_t most);

    // Orders of more constraints than a byte can number are not tallied.
    static bool Tallies(long N) { return N >= 1 && N <= 255; }

    // One more occurrence of order[1..N]. True when the tally is then full: the caller takes what it
    // holds and clears it before the next.
    bool Add(const long* order);

    std::size_t Orders() const { return multiplicity_.size(); }
    // The o-th different order (from 0, in the order first seen) into order[1..N], and how often it came.
    long Order(std::size_t o, long* order) const;
    void Clear();

  private:
    std::size_t Find(const std::uint8_t* key, std::uint64_t hash) const;

    long constraints_;
    std::size_t most_;
    std::vector<std::uint8_t> keys_;    // order o at o * N: constraint numbers less 1
    std::vector<long> multiplicity_;    // by order
    std::vector<std::uint32_t> slots_;  // open addressing: order number + 1, 0 for an empty slot
    std::vector<std::uint8_t> key_;     // the order being added
};

}  // namespace kestov
