// The order in which the learner reports list constraints: by descending value (ranking value or
// weight), by the exchange sort every learner's report uses, so that equal values come out alike.
#pragma once

#include "data/KestovArray.h"

namespace kestov {

// The constraint numbers 1..N in descending order of values(1..N) by the exchange sort the learner
// reports share: for i from 1 to N, for j below i, i and j change places when value j is below
// value i. Equal values are never exchanged with each other, but a larger value moving in front
// of them reverses them (5, 5, 7 gives 3, 2, 1).
Array1<long> DescendingValueOrder(const Array1<double>& values, long N);

}  // namespace kestov
