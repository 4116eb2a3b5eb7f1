// The preparation of a learning run of either gradual learner: Faithfulness flags, a fresh seed,
// the winners installed as candidate 0, the sampling intervals, the starting values by the
// initial-value mode, the exact-proportion token list, the history files with their header lines,
// the a priori margin and first adjustment, the learning schedule, and the first full-history row.
#pragma once

#include <string>

namespace kestov {

struct KestovState;
struct GradualLearner;

// The whole preparation (GLAPreliminaries / NoisyHarmonicGrammarPreliminaries by the learner's
// kind). True when learning may start; False when the run must stop (a message has been shown, and
// any history file it opened is closed again). The run driver has sized the run arrays before.
bool LearnerPreliminaries(KestovState& state, GradualLearner& learner);
bool GLAPreliminaries(KestovState& state, GradualLearner& learner);
bool NoisyHarmonicGrammarPreliminaries(KestovState& state, GradualLearner& learner);

// Candidate 0 of every form := its winner; Frequency from the winner and rival frequencies. A run
// after one that merged duplicates starts again from the candidates as they were handed over.
void InstallWinnerAsRival(GradualLearner& learner);

// CandidateShare and the half-open SamplingThreshold intervals of the candidates with a positive
// frequency, consecutive in form and candidate order; every other candidate keeps [0, 0).
void FrequencyThresholds(GradualLearner& learner);

// The token list for presentation in exact proportions (one entry per token); when a frequency is
// not whole, the caution message and DataPresentationCount = -1. False, after a message with the
// memory needed, when the list would not fit in the memory available to the process.
bool FormDataPresentationArray(KestovState& state, GradualLearner& learner);

// The starting values by InitialRankingMode (GLA: RankingValue, Noisy HG: Weight). False after the
// message about a missing initial values file (modes 3 and 4).
bool SetStartingValues(KestovState& state, GradualLearner& learner);

// The initial row of the full history file (RecordInitialRankingValues / RecordInitialWeights),
// when that file is open for this run.
void RecordInitialRankingValues(KestovState& state, GradualLearner& learner);
void RecordInitialWeights(KestovState& state, GradualLearner& learner);

// OutputFolder & FileName & "History.xls" / "FullHistory.xls" / "InitialRankings.txt", and the
// most recent values file of the learner ("MostRecentRankingValues.txt" or "MostRecentWeights.txt").
std::string HistoryFilePath(const KestovState& state);
std::string FullHistoryFilePath(const KestovState& state);
std::string InitialRankingsFilePath(const KestovState& state);
std::string MostRecentValuesFilePath(const KestovState& state, const GradualLearner& learner);

}  // namespace kestov
