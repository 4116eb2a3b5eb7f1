// The exchange sort of selection points as the learners describe it, in descending order and
// carrying the constraints along: what the learners' rankings and winners are checked against.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace kestov::testing::gradual {

// The constraint order of point[1..N] into order[1..N] (order[0] is 0).
inline std::vector<long> ExchangeOrder(std::vector<double> point) {
    const std::size_t N = point.size() - 1;
    std::vector<long> order(point.size(), 0);
    for (std::size_t k = 1; k <= N; ++k) order[k] = static_cast<long>(k);
    for (std::size_t i = 2; i <= N; ++i)
        for (std::size_t m = 1; m <= i - 1; ++m)
            if (point[m] < point[i]) {
                std::swap(point[i], point[m]);
                std::swap(order[i], order[m]);
            }
    return order;
}

}  // namespace kestov::testing::gradual
