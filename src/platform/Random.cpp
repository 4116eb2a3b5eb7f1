// The uniform generator behind the learners' noise and sampling: the 64-bit Mersenne Twister with
// the parameters, seeding and tempering of std::mt19937_64.
#include "platform/Random.h"

#include <algorithm>
#include <chrono>

#include "platform/Simd.h"

namespace kestov {

namespace {

constexpr std::size_t n = Random::StateSize, m = 156;
constexpr std::uint64_t MatrixA = 0xB5026F5AA96619E9ULL;
constexpr std::uint64_t UpperMask = 0xFFFFFFFF80000000ULL, LowerMask = 0x7FFFFFFFULL;

// The twist of one word from the upper bit of `a`, the lower bits of `b` and the word `far`; the
// matrix is added by mask rather than by a branch on the bit, which is random.
inline std::uint64_t Twist(std::uint64_t a, std::uint64_t b, std::uint64_t far) {
    const std::uint64_t y = (a & UpperMask) | (b & LowerMask);
    return far ^ (y >> 1) ^ (MatrixA & (0 - (y & 1)));
}

}  // namespace

Random::Random() { SeedFromClock(); }

void Random::Seed(std::uint64_t seed) {
    state_[0] = seed;
    for (std::size_t i = 1; i < n; ++i)
        state_[i] = 6364136223846793005ULL * (state_[i - 1] ^ (state_[i - 1] >> 62)) + i;
    next_ = n;
}

void Random::SeedFromClock() {
    Seed(static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

void Random::Discard(std::size_t n) {
    while (n > 0) {
        if (next_ == StateSize) Renew();
        const std::size_t taken = std::min(n, StateSize - next_);
        next_ += taken;
        n -= taken;
    }
}

void Random::Back(const Mark& mark, std::size_t drawn) {
    // Places counted over the renewals: the first number of a state at renewals x its size.
    const std::uint64_t place = mark.Renewals * n + mark.Next + drawn;
    if (place < renewals_ * n) {
        // In a state before this one: the one kept at the first renewal after the mark.
        std::copy(kept_, kept_ + n, state_);
        std::copy(keptTempered_, keptTempered_ + n, tempered_);
        renewals_ = keptRenewals_;
    }
    const std::uint64_t within = place - renewals_ * n;
    next_ = static_cast<std::size_t>(std::min<std::uint64_t>(within, n));
    Discard(static_cast<std::size_t>(within - next_));
}

// The three loops have no dependence within a few words, so the compiler runs them in vector
// registers; where GCC builds for x86-64, in the widest the processor has (the words are integers,
// so every width gives the same numbers).
KESTOV_WIDEST_VECTORS void Random::Renew() {
    if (keepAtRenewal_) {
        keepAtRenewal_ = false;
        std::copy(state_, state_ + n, kept_);
        std::copy(tempered_, tempered_ + n, keptTempered_);
        keptRenewals_ = renewals_;
    }
    renewals_ += 1;
    std::uint64_t* x = state_;
    for (std::size_t k = 0; k < n - m; ++k) x[k] = Twist(x[k], x[k + 1], x[k + m]);
    for (std::size_t k = n - m; k < n - 1; ++k) x[k] = Twist(x[k], x[k + 1], x[k + m - n]);
    x[n - 1] = Twist(x[n - 1], x[0], x[m - 1]);
    for (std::size_t k = 0; k < n; ++k) {
        std::uint64_t z = x[k];
        z ^= (z >> 29) & 0x5555555555555555ULL;
        z ^= (z << 17) & 0x71D67FFFEDA60000ULL;
        z ^= (z << 37) & 0xFFF7EEE000000000ULL;
        z ^= z >> 43;
        tempered_[k] = z;
    }
    next_ = 0;
}

}  // namespace kestov
