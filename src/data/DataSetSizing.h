// Dimensioning a data set: the runs that build a data set of their own (a reduced copy, one pattern's
// tableaux, a one-form argument) and the reader that makes room before it reads all size it so.
#pragma once

#include "data/DataSet.h"

namespace kestov {

// Re-creates, empty, the constraint names and abbreviations (1..constraints), the inputs' arrays
// (1..forms) and the candidates' arrays (1..forms x 1..rivals). Faithfulness and the a priori
// tables are left as they are: not every data set made so carries them.
void DimensionDataSetArrays(DataSet& d, long forms, long rivals, long constraints);

// The bytes that a read's arrays take with these upper bounds (the arrays above, Faithfulness, the
// a priori rankings table and `rankingPairs` a priori ranking pairs), counted without overflow.
double DataSetBytes(long forms, long rivals, long constraints, long rankingPairs);

// The bytes that the arrays of a read held in `d` take, by their upper bounds.
double HeldDataSetBytes(const DataSet& d);

// Lets go of every array that a read re-creates, so that the next read's arrays are not made while
// the last read's are still held.
void ReleaseDataSetArrays(DataSet& d);

// A data set of `forms` inputs, `rivals` rivals at the most and `constraints` constraints: the
// counts and the three bounds set to these, and the arrays dimensioned as above.
void DimensionDataSet(DataSet& d, long forms, long rivals, long constraints);

}  // namespace kestov
