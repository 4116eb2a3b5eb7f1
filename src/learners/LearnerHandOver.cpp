// The copy of the data set that a learner window takes over.
#include "learners/LearnerHandOver.h"

#include <algorithm>
#include <string>

namespace kestov {

// Gives a learner its own copy of a data set, so that later reads need only the learner's arrays.
// The counts come first because they size the arrays, and the fill then runs form by form within
// each form's own rival count. The function here supplies the shared candidate axis.
long LargestHandedOverRivalCount(const long& NumberOfForms, const Array1<long>& NumberOfRivals) {
    long largest = 0;
    for (long f = 1; f <= NumberOfForms; ++f) largest = std::max(largest, NumberOfRivals(f));
    return largest;
}

void CopyHandedOverDataSet(DataSet& own, const DataSet& handedOver) {
    const DataSet& d = handedOver;
    const long C = d.NumberOfConstraints;
    own.NumberOfConstraints = C;
    own.ConstraintName.ReDim(C);
    own.Abbrev.ReDim(C);
    for (long k = 1; k <= C; ++k) {
        own.ConstraintName(k) = d.ConstraintName(k);
        own.Abbrev(k) = d.Abbrev(k);
    }
    const long F = d.NumberOfForms;
    own.NumberOfForms = F;
    own.InputForm.ReDim(F);
    own.Winner.ReDim(F);
    own.WinnerFrequency.ReDim(F);
    own.WinnerViolations.ReDim(F, C);
    // With rival counts 2, 5 and -1 this gives 5; starting from 0 keeps the axis from going
    // negative when every count is below 0.
    const long R = LargestHandedOverRivalCount(d.NumberOfForms, d.NumberOfRivals);
    own.MaximumNumberOfRivals = R;
    own.Rival.ReDim(F, R);
    own.RivalFrequency.ReDim(F, R);
    own.RivalViolations.ReDim(F, R, C);
    own.NumberOfRivals.ReDim(F);
    for (long f = 1; f <= F; ++f) {
        own.InputForm(f) = d.InputForm(f);
        own.Winner(f) = d.Winner(f);
        own.WinnerFrequency(f) = d.WinnerFrequency(f);
        // The candidate loop below reads this clamped count, so a form with -1 stores 0 and copies
        // no candidates, and no stored count exceeds R.
        own.NumberOfRivals(f) = d.NumberOfRivals(f) < 0 ? 0 : d.NumberOfRivals(f);
        for (long k = 1; k <= C; ++k) own.WinnerViolations(f, k) = d.WinnerViolations(f, k);
        for (long c = 1; c <= own.NumberOfRivals(f); ++c) {
            own.Rival(f, c) = d.Rival(f, c);
            own.RivalFrequency(f, c) = d.RivalFrequency(f, c);
            for (long k = 1; k <= C; ++k) own.RivalViolations(f, c, k) = d.RivalViolations(f, c, k);
        }
    }
}

}  // namespace kestov
