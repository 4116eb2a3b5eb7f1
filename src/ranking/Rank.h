// The ranking run behind "Compute ranking": opening a fresh set of result files, reading the input
// when needed, handing the data to a learner window or running a strict ranker, and writing the
// complete ranking report (header, bounding check, strata, tableaux, necessity of constraints,
// a priori rankings file from strata, ranking arguments, or the diagnosis of a failure).
#pragma once

#include <string>

#include "data/KestovArray.h"

namespace kestov {

struct KestovState;
struct MainWindowOptions;

// The whole run. Every way out closes the result files it opened (the HTML file with "</BODY>")
// and enables the compute buttons again, except a hand-over, after which the learner window owns
// the open files. A run is refused, before anything is opened, while a learner window still holds
// the result files of the current file.
void Rank(KestovState& state);

// The algorithm name of the selected option: "GLA", "Maximum Entropy", "Noisy Harmonic Grammar",
// "Biased Constraint Demotion", "Low Faithfulness Constraint Demotion" or "Recursive Constraint Demotion".
std::string AlgorithmNameOfSelectedOption(const MainWindowOptions& options);

// Reads the ranker result text into state.ConvergenceFlag, NumberOfStrata and Stratum(1..N); missing
// or non-numeric fields read as 0, and the empty text gives a failed ranking with every value 0.
void ParseRankerResult(KestovState& state, const std::string& rankerResult);

// Writes the header of a strict run (title, running header, date and time, version) to the three
// open result files.
void PrintRankerHeader(KestovState& state);

// Writes the caution on multiple winners, the "Result" section with the strata table or the
// failure note, and, when a priori rankings are in force, their table.
void SummarizeRankerResults(KestovState& state, bool ConvergenceFlag, const Array1<long>& Stratum,
                            long NumberOfStrata, const Array1<std::string>& ConstraintName);

// True: go on with the strict ranking. With multiple winners in the data (and a strict ranker
// selected) asks the user first; No gives False.
bool CheckChoiceOfAlgorithm(KestovState& state);

// The largest number of constraints a strict ranking can hold (the Stratum array's upper bound).
inline constexpr long MaximumNumberOfRankedConstraints = 1000;

}  // namespace kestov
