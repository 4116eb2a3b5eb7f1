// The learner reports' order of constraints by descending value.
#include "learners/ConstraintOrder.h"

#include <utility>
#include <vector>

namespace kestov {

// Sorts a copy of the values and moves the constraint numbers along with them, so the caller's
// array stays as it was: 2, 9, 5 gives 2, 1, 3 after i = 2 and 2, 3, 1 after i = 3.
Array1<long> DescendingValueOrder(const Array1<double>& values, long N) {
    Array1<long> order(N);
    std::vector<double> v(static_cast<size_t>(N) + 1, 0.0);
    for (long i = 1; i <= N; ++i) {
        order(i) = i;
        v[static_cast<size_t>(i)] = values(i);
    }
    // After pass i the first i values stand in descending order.
    for (long i = 1; i <= N; ++i)
        for (long j = 1; j < i; ++j)
            if (v[static_cast<size_t>(j)] < v[static_cast<size_t>(i)]) {
                std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(j)]);
                std::swap(order(i), order(j));
            }
    return order;
}

}  // namespace kestov
