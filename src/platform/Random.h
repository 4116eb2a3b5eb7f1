// Uniform random numbers in [0, 1), seeded from the clock at the start of a run, or by a test.
#pragma once

#include <cstdint>
#include <random>

namespace kestov {

class Random {
public:
    Random();
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    void SeedFromClock();
    double Next();  // uniform in [0, 1)

private:
    std::mt19937_64 engine_;
};

}  // namespace kestov
