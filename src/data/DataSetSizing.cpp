// Dimensioning a data set.
#include "data/DataSetSizing.h"

namespace kestov {

void DimensionDataSetArrays(DataSet& d, long forms, long rivals, long constraints) {
    d.ConstraintName.ReDim(constraints);
    d.Abbrev.ReDim(constraints);
    d.InputForm.ReDim(forms);
    d.Winner.ReDim(forms);
    d.WinnerFrequency.ReDim(forms);
    d.WinnerViolations.ReDim(forms, constraints);
    d.NumberOfRivals.ReDim(forms);
    d.Rival.ReDim(forms, rivals);
    d.RivalFrequency.ReDim(forms, rivals);
    d.RivalViolations.ReDim(forms, rivals, constraints);
}

void DimensionDataSet(DataSet& d, long forms, long rivals, long constraints) {
    d.NumberOfForms = d.MaximumNumberOfForms = forms;
    d.NumberOfConstraints = d.MaximumNumberOfConstraints = constraints;
    d.MaximumNumberOfRivals = rivals;
    DimensionDataSetArrays(d, forms, rivals, constraints);
}

}  // namespace kestov
