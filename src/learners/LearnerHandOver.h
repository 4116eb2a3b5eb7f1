// Copying what "Compute ranking" hands a learner window (the data set and the three result-file
// numbers) into the window's own data set. The gradual learners and the maximum entropy window keep
// their copies in structures of their own with the same member names, so one template serves both.
#pragma once

#include <string>

#include "data/KestovArray.h"

namespace kestov {

// The largest of NumberOfRivals(1..NumberOfForms), 0 when there is no form: only the forms in use
// decide the candidate axis of the copy, not the bounds of the caller's arrays.
long LargestHandedOverRivalCount(const long& NumberOfForms, const Array1<long>& NumberOfRivals);

// Copies the data set into `own`, sized by the counts and by the largest rival count (entries
// beyond the counts are not copied; a count below 0 is taken as no rivals), and takes over the
// three result-file numbers.
template <typename OwnDataSet>
void CopyHandedOverDataSet(OwnDataSet& own, const long& NumberOfForms, const Array1<std::string>& InputForm,
                           const Array1<std::string>& Winner, const Array1<double>& WinnerFrequency,
                           const Array2<long>& WinnerViolations, const Array1<long>& NumberOfRivals,
                           const Array2<std::string>& Rival, const Array2<double>& RivalFrequency,
                           const Array3<long>& RivalViolations, const long& NumberOfConstraints,
                           const Array1<std::string>& ConstraintName, const Array1<std::string>& Abbrev,
                           const long& TmpFile, const long& DocFile, const long& HTMFile) {
    const long C = NumberOfConstraints;
    own.NumberOfConstraints = C;
    own.ConstraintName.ReDim(C);
    own.Abbrev.ReDim(C);
    for (long k = 1; k <= C; ++k) {
        own.ConstraintName(k) = ConstraintName(k);
        own.Abbrev(k) = Abbrev(k);
    }
    const long F = NumberOfForms;
    own.NumberOfForms = F;
    own.InputForm.ReDim(F);
    own.Winner.ReDim(F);
    own.WinnerFrequency.ReDim(F);
    own.WinnerViolations.ReDim(F, C);
    const long R = LargestHandedOverRivalCount(NumberOfForms, NumberOfRivals);
    own.MaximumNumberOfRivals = R;
    own.Rival.ReDim(F, R);
    own.RivalFrequency.ReDim(F, R);
    own.RivalViolations.ReDim(F, R, C);
    own.NumberOfRivals.ReDim(F);
    for (long f = 1; f <= F; ++f) {
        own.InputForm(f) = InputForm(f);
        own.Winner(f) = Winner(f);
        own.WinnerFrequency(f) = WinnerFrequency(f);
        own.NumberOfRivals(f) = NumberOfRivals(f) < 0 ? 0 : NumberOfRivals(f);
        for (long k = 1; k <= C; ++k) own.WinnerViolations(f, k) = WinnerViolations(f, k);
        for (long c = 1; c <= own.NumberOfRivals(f); ++c) {
            own.Rival(f, c) = Rival(f, c);
            own.RivalFrequency(f, c) = RivalFrequency(f, c);
            for (long k = 1; k <= C; ++k) own.RivalViolations(f, c, k) = RivalViolations(f, c, k);
        }
    }
    own.TmpFile = TmpFile;
    own.DocFile = DocFile;
    own.HTMFile = HTMFile;
}

}  // namespace kestov
