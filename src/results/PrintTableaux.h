// The tableau printer: working copies of a data set and a ranking, the constraint columns put in
// stratum order, the rivals optionally sorted by harmony, the choice of orientation per form, and
// one tableau per input form written to the draft, quality and HTML output files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/DataSet.h"
#include "data/KestovArray.h"
#include "data/KestovState.h"

namespace kestov {

// What one call of the printer works on. Every call rebuilds it from its arguments; the caller's
// arrays are never changed. Constraint index c means the same constraint in every constraint-indexed
// array, and rival r of a form the same candidate in every rival-indexed array, its frequency included.
struct TableauWorkingCopy {
    long NumberOfForms = 0;
    long NumberOfConstraints = 0;
    long MaximumNumberOfRivals = 0;  // upper bound of the rival axis of the arrays below

    Array1<std::string> TableauConstraintName;  // (constraint)
    Array1<std::string> TableauAbbrev;          // (constraint)
    Array1<long> TableauStratum;                // (constraint), non-decreasing after the column sort
    Array2<long> TableauWinnerViolations;       // (form, constraint)
    Array2<std::string> TableauRival;           // (form, rival)
    Array3<long> TableauRivalViolations;        // (form, rival, constraint)
    // The rivals' frequencies, exchanged together with their rivals, so that each candidate keeps
    // its own frequency whatever order the harmony sort leaves.
    Array2<double> TableauRivalFrequency;  // (form, rival)

    long HeaderWidth = 0;         // sum over the constraints of the abbreviation's length plus 1
    Array1<long> CandidateWidth;  // (form) sum over its candidates of the length plus 2
    Array1<bool> SwitchAxes;      // (form) printed with switched axes under "Switch axes where needed"

    bool ShadeTableaux = false;
    bool MarkFatalViolations = false;
    std::string ShadeCode;        // "\sh" or empty
    std::string FatalMark = " ";  // "!" or one blank
};

// Whether a call may write the sorted copy of the input file. Only the ranking's own tableaux write
// it (and then only when "On ranking, save copy of input file, sorted by rank" is checked); the
// diagnosis, mini-tableaux, typology and learners pass DoNotWrite, so they never overwrite it.
enum class SortedCopyRequest { WriteWhenOptionChecked, DoNotWrite };

// Prints one tableau per form 1..data.NumberOfForms into the three open result files, with the
// constraint columns in the order of `Stratum` (1 = highest). `AlgorithmLabel` and `PatternNumber`
// are accepted for the callers' sake and not used (the printer tests state.AlgorithmName).
// `RunningFactorialTypology` True suppresses the GLA preamble. `ShadeTableaux` writes the shading
// code in the quality output file and the switched-axes HTML tables; `MarkFatalViolations` writes
// "!" at each rival's fatal violation. Reads the harmony, axis and sorted-copy options live.
// Run-time errors (a file that cannot be written) pass to the caller.
void PrintAllTableaux(KestovState& state, const DataSet& data, const Array1<long>& Stratum, long TmpFile,
                      long DocFile, long HTMFile, const std::string& AlgorithmLabel,
                      bool RunningFactorialTypology, long PatternNumber, bool ShadeTableaux,
                      bool MarkFatalViolations, SortedCopyRequest sortedCopy);

// The preparation steps of PrintAllTableaux, in calling order.

// Fills `t` afresh (zeroed arrays, lower bound 0) from the data set and the strata.
void CopyTableauData(TableauWorkingCopy& t, const DataSet& data, const Array1<long>& Stratum);

// Exchange sort of the constraint columns by stratum: column j is exchanged with column i (i < j)
// whenever its stratum is lower. Ties are never exchanged, but the order within a stratum is not
// kept (strata 2, 2, 1 for A, B, C give C, B, A).
void SortConstraintsByStratum(TableauWorkingCopy& t);

// When "Sort candidates in tableaux by harmony" is checked: shows the progress text, yields once,
// and puts each form's rivals in the order of the exchange sort (for j, for k after j: rival k
// before rival j when, at the first column where they differ, it has fewer violations), computed
// by HarmonyOrder. Names, counts and frequencies move together.
void SortCandidatesByHarmony(KestovState& state, TableauWorkingCopy& t, const DataSet& data);

// The order the exchange sort gives `count` items: entry p (from 0) is the item (from 1) that ends at
// place p + 1. `compare`(a, b) is negative when item a comes before item b, 0 when they are equal.
// Items that are all different are sorted in O(n log n); equal items end in the order the exchanges
// leave them, found by following each pass's chain of exchanges with a tree of minima, so that the
// work grows with the length of those chains, never beyond the number of different items.
std::vector<long> HarmonyOrder(long count, const std::function<int(long, long)>& compare);

// Measures HeaderWidth and CandidateWidth and, when the header is wider than 75 and "Switch axes
// where needed" is selected, marks every form whose candidates are narrower than the header + 5.
void DecideWhereToSwitchAxes(KestovState& state, TableauWorkingCopy& t, const DataSet& data);

// ShadeCode and FatalMark from ShadeTableaux and MarkFatalViolations.
void SetShadingAndFatalMarks(TableauWorkingCopy& t);

// The decisive column of a form: the first column by which every rival has been eliminated (a rival
// is eliminated at the first column where it has more violations than the winner); 1 when the
// form has no rivals, 1000 when the rivals are never all eliminated.
long FindDecisiveConstraint(long NumberOfConstraints, long form, const Array2<long>& WinnerViolations,
                            const Array1<long>& NumberOfRivals, const Array3<long>& RivalViolations,
                            long MaximumNumberOfRivals);

}  // namespace kestov
