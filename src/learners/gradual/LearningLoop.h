// The skeleton both gradual learning cores share: the stages of the schedule run in order, the
// cancel test before every trial, the choice of the datum (from the shuffled exact-proportion
// token list, or by one uniform draw against the sampling intervals), the report every
// ReportingFrequency trials (yield, history line, progress display at most every 2 seconds), and
// the learning time. Each core supplies its trial.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kestov {

struct KestovState;
struct GradualLearner;

// The working state of one call of a learning core.
struct LearningCall {
    // The current stage's values.
    double PlastMark = 0, PlastFaith = 0, NoiseMark = 0, NoiseFaith = 0;
    // The current datum; kept from trial to trial, overwritten only when a datum is found.
    long MySelectedExemplarForm = 0, MySelectedExemplarRival = 0;
    long MyLocalWinner = 0;
    float MagriAmount = 0;
    long Position = 0;  // j, the position in the token list
    // The menu states that decide which files and which list the call uses, fixed at its start so
    // that a click during a yield never makes it write to a file the preparation did not open or
    // walk a token list built for other data.
    bool ExactProportions = false, FullHistory = false, History = false;
    // GLA: the selection points and the constraint order, from 1.
    std::vector<double> SelectionPoint;
    std::vector<long> Order;
};

// Runs the stages with `trial` as one learning trial after the cancel test, then sets LearningTime
// to the elapsed seconds. The progress display shows the starting state first.
void RunLearningStages(KestovState& state, GradualLearner& learner, LearningCall& call,
                       const std::function<void(LearningCall&)>& trial);

// Step 4 of a trial: takes the next token (reshuffling the list before the first trial and at every
// wrap) or draws one; raises LearningTokens for the datum found.
void ChooseDatum(KestovState& state, GradualLearner& learner, LearningCall& call);

// Reorders DataPresentationArray(1..DataPresentationCount) in place: every position exchanged with
// one drawn from the whole list (GLA.ShuffleDataPresentationArray,
// NoisyHarmonicGrammar.ShuffleDataPresentationArray).
void ShuffleDataPresentationArray(KestovState& state, GradualLearner& learner);

// The value as the full history file and the history file write it: the step of p(k) of a demotion
// written "-" followed by p's digits ("-.2").
std::string DemotionText(double plasticity);

}  // namespace kestov
