// Exploring the typology of a maximum entropy grammar by sampling: many random weight vectors
// within the window's limits, each candidate's smallest, largest and average probability, and for
// every pair of candidates of different inputs the smallest and largest difference of their
// probabilities, written to the stochastic factorial typology file.
#pragma once

#include "data/KestovArray.h"
#include "learners/maxent/MaxEntSession.h"

namespace kestov {

struct KestovState;

// One number for every pair (i, j) of entries 1 <= i < j <= M: the triangle of an M by M table,
// row after row, so that the pairs take half the room of the whole table.
class PairArray {
  public:
    void ReDim(long M) {
        M_ = M;
        values_.ReDim(M * (M - 1) / 2 - 1);
    }
    // The place of pair (i, j); the pairs of one i follow each other, j from i + 1 to M.
    long Place(long i, long j) const { return (i - 1) * (2 * M_ - i) / 2 + (j - i - 1); }
    double& operator()(long i, long j) { return values_(Place(i, j)); }
    double operator()(long i, long j) const { return values_(Place(i, j)); }
    double& AtPlace(long place) { return values_(place); }
    long NumberOfPairs() const { return values_.UBound() + 1; }

  private:
    long M_ = 0;
    Array1<double> values_;  // from place 0
};

// The statistics of one sampling command, by entry of the candidate list.
struct StochasticTypologyStatistics {
    long M = 0;                  // entries: every candidate of every form
    Array2<long> CandidateList;  // (1, e) form, (2, e) candidate (0 = the winner)
    Array1<double> MinimumProbability, MaximumProbability, ProbabilitySum;
    // (i, j) for i < j; the report reads the pairs of different forms.
    PairArray MinimumDifference, MaximumDifference;
};

// The menu command: refused (False) while the window is learning; otherwise prepares the arrays,
// saves the settings, installs the winners, checks the memory the statistics need, lists the
// candidates and samples, the window learning meanwhile (Run is its Cancel). True when the file was
// written and the window is to unload; False when refused, cancelled or the file cannot be written.
bool ExploreFactorialTypologyThroughSampling(KestovState& state, MaxEntSession& s, MaxEntControls& controls);

// The bytes that the statistics of M candidates take, most of them the two numbers of every pair.
double PairStatisticsBytes(long M);

// True when the statistics of the window's candidates fit in the memory available to the process;
// otherwise False after a message with the figures, before anything is made.
bool RoomForThePairStatistics(KestovState& state, const MaxEntSession& s);

// Lists the candidates of every form in order, winner first, and sets the statistics' start values.
void FormCandidatesInOneArray(const MaxEntSession& s, StochasticTypologyStatistics& t);

// The sampling, the file and its closing message. False, after a message, when the samples box
// gives no sample to draw or the file cannot be written; False when the window stops learning
// (Cancel, Exit) between samples, which writes nothing.
bool ComputeFactorialTypology(KestovState& state, MaxEntSession& s, MaxEntControls& controls,
                              StochasticTypologyStatistics& t);

}  // namespace kestov
