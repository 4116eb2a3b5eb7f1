// Exploring the typology of a maximum entropy grammar by sampling: many random weight vectors
// within the window's limits, each candidate's smallest, largest and average probability, and for
// every pair of candidates of different inputs the smallest and largest difference of their
// probabilities, written to the stochastic factorial typology file.
#pragma once

#include "data/KestovArray.h"
#include "learners/maxent/MaxEntSession.h"

namespace kestov {

struct KestovState;

// The statistics of one sampling command, by entry of the candidate list.
struct StochasticTypologyStatistics {
    long M = 0;                  // entries: every candidate of every form
    Array2<long> CandidateList;  // (1, e) form, (2, e) candidate (0 = the winner)
    Array1<double> MinimumProbability, MaximumProbability, ProbabilitySum;
    Array2<double> MinimumDifference, MaximumDifference;  // (i, j), i < j of different forms
};

// The menu command: refused (False) while the window is learning; otherwise prepares the arrays,
// saves the settings, installs the winners, lists the candidates and samples. True when the file
// was written and the window is to unload.
bool ExploreFactorialTypologyThroughSampling(KestovState& state, MaxEntSession& s, MaxEntControls& controls);

// Lists the candidates of every form in order, winner first, and sets the statistics' start values.
void FormCandidatesInOneArray(const MaxEntSession& s, StochasticTypologyStatistics& t);

// The sampling, the file and its closing message. False, after a message, when the samples box
// gives no sample to draw or the file cannot be written.
bool ComputeFactorialTypology(KestovState& state, MaxEntSession& s, MaxEntControls& controls,
                              StochasticTypologyStatistics& t);

}  // namespace kestov
