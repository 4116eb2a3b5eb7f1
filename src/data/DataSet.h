// The data set: the current input file's constraints, inputs, candidates, frequencies and
// violation counts, indexed from 1 (form, then candidate, then constraint). Only a read of the
// input file changes it; runs read it and copy what they need.
#pragma once

#include <string>

#include "data/KestovArray.h"

namespace kestov {

struct DataSet {
    long NumberOfConstraints = 0;
    Array1<std::string> ConstraintName;
    Array1<std::string> Abbrev;
    Array1<bool> Faithfulness;

    long NumberOfForms = 0;
    Array1<std::string> InputForm;
    Array1<std::string> Winner;
    Array1<double> WinnerFrequency;
    Array2<long> WinnerViolations;  // (form, constraint)
    Array1<long> NumberOfRivals;
    Array2<std::string> Rival;      // (form, rival)
    Array2<double> RivalFrequency;  // (form, rival)
    Array3<long> RivalViolations;   // (form, rival, constraint)

    long MaximumNumberOfForms = 0;
    long MaximumNumberOfRivals = 0;
    long MaximumNumberOfConstraints = 0;

    bool MoreThanOneWinner = false;
    bool TieForHighestFrequency = false;
    bool FactorialTypologyAlreadyRunOnThisFile = false;

    Array2<bool> APrioriRankingsTable;  // (i, j) True: constraint i must dominate constraint j
    Array2<long> APrioriRankingPair;    // (pair, 0) dominating, (pair, 1) dominated constraint
    long NumberOfAPrioriRankingPairs = 0;
    long MaximumNumberOfAPrioriRankingPairs = 0;

    std::string UserName;  // "User name:" of the last legacy input file read
};

}  // namespace kestov
