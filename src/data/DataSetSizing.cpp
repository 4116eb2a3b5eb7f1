// Dimensioning a data set.
#include "data/DataSetSizing.h"

#include <string>

namespace kestov {

// The sum is kept in double because a product such as forms by rivals by constraints can pass the
// range of a long. An upper bound of 1 gives the factor 2, so bounds of 1, 1 and 1 count 8
// elements for RivalViolations; a bound of -1 gives 0 and drops its terms. Characters that a
// string keeps outside its own object are not counted.
double DataSetBytes(long forms, long rivals, long constraints, long rankingPairs) {
    // Every axis runs from 0 to its upper bound.
    const double F = static_cast<double>(forms) + 1, R = static_cast<double>(rivals) + 1,
                 C = static_cast<double>(constraints) + 1, P = static_cast<double>(rankingPairs) + 1;
    const double text = sizeof(std::string), count = sizeof(long), number = sizeof(double),
                 flag = sizeof(bool);
    return C * (2 * text + flag)              // ConstraintName, Abbrev, Faithfulness
           + C * C * flag                     // APrioriRankingsTable
           + P * 2 * count                    // APrioriRankingPair
           + F * (2 * text + number + count)  // InputForm, Winner, WinnerFrequency, NumberOfRivals
           + F * C * count                    // WinnerViolations
           + F * R * (text + number)          // Rival, RivalFrequency
           + F * R * C * count;               // RivalViolations
}

// The three dimensions follow DataSet's index order: form, then rival, then constraint.
// DataSetBytes counts these same arrays, so an array added here needs its term there.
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

// Reads the bounds off the arrays themselves, not off the counts or maxima in `d`, which
// ReleaseDataSetArrays leaves unchanged.
double HeldDataSetBytes(const DataSet& d) {
    return DataSetBytes(d.RivalViolations.UBound(1), d.RivalViolations.UBound(2), d.ConstraintName.UBound(),
                        d.APrioriRankingPair.UBound(1));
}

void ReleaseDataSetArrays(DataSet& d) {
    DimensionDataSetArrays(d, -1, -1, -1);
    d.Faithfulness.ReDim(-1);
    d.APrioriRankingsTable.ReDim(-1, -1);
    // The second bound stays 1, since columns 0 and 1 hold the dominating and the dominated
    // constraint.
    d.APrioriRankingPair.ReDim(-1, 1);
}

void DimensionDataSet(DataSet& d, long forms, long rivals, long constraints) {
    d.NumberOfForms = d.MaximumNumberOfForms = forms;
    d.NumberOfConstraints = d.MaximumNumberOfConstraints = constraints;
    d.MaximumNumberOfRivals = rivals;
    DimensionDataSetArrays(d, forms, rivals, constraints);
}

}  // namespace kestov
