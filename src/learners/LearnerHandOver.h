// Copying the data set that "Compute ranking" hands a learner window into the window's own data
// set. The gradual learners and the maximum entropy window each hold one DataSet of their own, as
// the base of their state, and take the three result-file numbers beside it.
#pragma once

#include "data/DataSet.h"
#include "data/KestovArray.h"

namespace kestov {

// The largest of NumberOfRivals(1..NumberOfForms), 0 when there is no form: only the forms in use
// decide the candidate axis of the copy, not the bounds of the caller's arrays.
long LargestHandedOverRivalCount(const long& NumberOfForms, const Array1<long>& NumberOfRivals);

// Copies the constraints, forms, candidates, frequencies and violations of `handedOver` into
// `own`, sized by the counts and by the largest rival count (entries beyond the counts are not
// copied; a count below 0 is taken as no rivals). The rest of `own` is left as it was.
void CopyHandedOverDataSet(DataSet& own, const DataSet& handedOver);

}  // namespace kestov
