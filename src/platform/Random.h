// Uniform random numbers in [0, 1), seeded from the clock at the start of a run, or by a test.
// The generator is the 64-bit Mersenne Twister (the numbers of std::mt19937_64 for the same seed),
// made for speed: the learners take millions of numbers per second, so a draw is inline and the
// state is renewed 312 numbers at a time, tempered in one pass, without a branch on the bits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestov {

class Random {
  public:
    Random();
    void Seed(std::uint64_t seed);
    void SeedFromClock();
    // Uniform in [0, 1): the top 53 bits of the next number, scaled; never 1.
    double Next() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }
    // The next number itself, all 64 bits: what Next() scales.
    std::uint64_t NextBits() {
        if (next_ == StateSize) Renew();
        return tempered_[next_++];
    }
    // The numbers NextBits gives next, as far as they are made (`count` of them, possibly none),
    // for a loop that reads several at a time; Skip(n), n at most `count`, then draws the first n.
    const std::uint64_t* Ready(std::size_t& count) const {
        count = StateSize - next_;
        return tempered_ + next_;
    }
    void Skip(std::size_t n) { next_ += n; }
    // Draws the next n numbers, unread.
    void Discard(std::size_t n);

    // A place in the numbers, to come back to with Back: the numbers drawn after a mark can be taken
    // back, however many; the generator keeps its state as it was before its first renewal after the
    // latest mark (one copy of it, made only if it renews).
    struct Mark {
        std::uint64_t Renewals;
        std::size_t Next;
    };
    Mark MarkHere() {
        keepAtRenewal_ = true;
        return {renewals_, next_};
    }
    // Leaves the generator `drawn` numbers after the mark, as if those alone had been drawn since it;
    // `drawn` is at most the numbers drawn since. Only the latest mark can be come back to.
    void Back(const Mark& mark, std::size_t drawn);

    static constexpr std::size_t StateSize = 312;

  private:
    void Renew();
    std::uint64_t state_[StateSize];
    std::uint64_t tempered_[StateSize];
    std::size_t next_ = StateSize;
    std::uint64_t renewals_ = 0;
    // The state and numbers before the first renewal after a mark, and that renewal's count.
    bool keepAtRenewal_ = false;
    std::uint64_t kept_[StateSize], keptTempered_[StateSize], keptRenewals_ = 0;
};

}  // namespace kestov
