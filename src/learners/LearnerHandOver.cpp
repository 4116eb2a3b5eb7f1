// The rival count that sizes a learner window's copy of the data set.
#include "learners/LearnerHandOver.h"

#include <algorithm>

namespace kestov {

long LargestHandedOverRivalCount(const long& NumberOfForms, const Array1<long>& NumberOfRivals) {
    long largest = 0;
    for (long f = 1; f <= NumberOfForms; ++f) largest = std::max(largest, NumberOfRivals(f));
    return largest;
}

}  // namespace kestov
