// The uniform generator behind the learners' noise and sampling.
#include "platform/Random.h"

#include <chrono>

namespace kestov {

Random::Random() { SeedFromClock(); }

void Random::SeedFromClock() {
    engine_.seed(static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

// 53 random bits scaled into [0, 1): never 1.
double Random::Next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

}  // namespace kestov
