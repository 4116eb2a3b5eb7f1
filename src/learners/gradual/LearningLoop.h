// The skeleton both gradual learning cores share: the stages of the schedule run in order, the
// cancel test before every trial, the choice of the datum (from the shuffled exact-proportion
// token list, or by one uniform draw against the sampling intervals), the report every
// ReportingFrequency trials (yield, history line, progress display at most every 2 seconds), and
// the learning time. Each core supplies its trial.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "learners/gradual/GradualLearnerData.h"

namespace kestov {

struct KestovState;

// The sampling intervals of the candidates with a positive share, in form and candidate order, made
// once per call of a core, so that a draw finds its datum by a look-up instead of a walk over every
// candidate of every form. It finds what the walk finds, for every draw.
class SamplingIntervals {
  public:
    // Takes the intervals as the preparation left them.
    void Build(const GradualLearner& learner);
    // The first candidate whose interval holds r (lower <= r < upper), as the walk in form and
    // candidate order finds it; false when none does.
    bool Find(double r, long& form, long& candidate) const;

  private:
    std::vector<double> lower_, upper_;
    std::vector<DataPresentationEntry> datum_;
    // Each interval starts where the one before ended: then the first interval whose upper bound
    // is above r is the only one that can hold it. Otherwise Find walks like the walk.
    bool contiguous_ = false;
    // By the top bits of a draw: the first interval whose upper bound is above the lowest draw
    // with those bits.
    std::vector<std::uint32_t> guide_;
    int guideShift_ = 24;
};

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
    SamplingIntervals Sampling;
    // The stage's plasticity and (GLA) noise of each constraint by its class, from 1.
    std::vector<double> Plasticity, Noise;
    // GLA: the selection points, from 1.
    std::vector<double> SelectionPoint;
    // The trials still to run before the next report or the end of the call, the coming one
    // included: nothing but these trials draws from the generator until then.
    long TrialsBeforePause = 0;
};

// The counting of the report step within one call.
struct LearningReports {
    const long* ReportingFrequency = nullptr;  // the setting, read at every trial
    long Counter = 0, CycleIndex = 0;
    float LastReport = 0;  // the clock of the last progress display
};

// The start of a call: the working state sized, ReportingFrequency 0 made 200, the menu states
// fixed, the sampling intervals taken, and the progress display of the starting state.
LearningReports StartLearningStages(KestovState& state, GradualLearner& learner, LearningCall& call);

// The stage's plasticities (and for GLA its noise) into the call, for each class and each constraint.
void EnterLearningStage(const GradualLearner& learner, LearningCall& call, long stage);

// The report step after a trial whose count reached ReportingFrequency: yield, history line,
// progress display when more than 2 seconds have passed since the last one.
void ReportLearningProgress(KestovState& state, GradualLearner& learner, const LearningCall& call,
                            LearningReports& reports);

// The end of a call: LearningTime becomes the elapsed seconds.
void FinishLearningStages(KestovState& state, GradualLearner& learner);

// Runs the stages with `trial(call)` as one learning trial after the cancel test, then sets
// LearningTime to the elapsed seconds. The progress display shows the starting state first.
template <typename Trial>
void RunLearningStages(KestovState& state, GradualLearner& learner, LearningCall& call, Trial&& trial) {
    LearningReports reports = StartLearningStages(state, learner, call);
    long remaining = 0;
    for (long s = 1; s <= learner.NumberOfLearningStages; ++s)
        remaining += std::max(0L, learner.StageTrials(s));
    for (long s = 1; s <= learner.NumberOfLearningStages; ++s) {
        EnterLearningStage(learner, call, s);
        for (long t = 1; t <= learner.StageTrials(s); ++t) {
            if (!learner.LearningInProgress) {
                FinishLearningStages(state, learner);
                return;
            }
            call.TrialsBeforePause =
                std::max(1L, std::min(remaining, *reports.ReportingFrequency - reports.Counter));
            trial(call);
            remaining -= 1;
            reports.Counter += 1;
            if (reports.Counter >= *reports.ReportingFrequency)
                ReportLearningProgress(state, learner, call, reports);
        }
    }
    FinishLearningStages(state, learner);
}

// The datum that the uniform number r draws from the sampling intervals, with its learning token;
// the previous datum stays when r falls in no interval.
void TakeDrawnDatum(GradualLearner& learner, LearningCall& call, double r);

// a when `condition` holds, else b, chosen without a branch: in a trial the signs of violation
// differences and the comparisons of noisy values come out at random, and a branch on them would be
// mispredicted half the time.
inline double Select(bool condition, double a, double b) {
    const std::uint64_t mask = 0 - static_cast<std::uint64_t>(condition);
    return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & mask) |
                                 (std::bit_cast<std::uint64_t>(b) & ~mask));
}
inline float Select(bool condition, float a, float b) {
    const std::uint32_t mask = 0 - static_cast<std::uint32_t>(condition);
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) |
                                (std::bit_cast<std::uint32_t>(b) & ~mask));
}

// The datum of a trial: takes the next token (reshuffling the list before the first trial and at every
// wrap) or draws one; raises LearningTokens for the datum found.
void ChooseDatum(KestovState& state, GradualLearner& learner, LearningCall& call);

// Reorders DataPresentationArray(1..DataPresentationCount) in place: every position exchanged with
// one drawn from the whole list (GLA.ShuffleDataPresentationArray,
// NoisyHarmonicGrammar.ShuffleDataPresentationArray).
void ShuffleDataPresentationArray(KestovState& state, GradualLearner& learner);

// The value as the full history file and the history file write it: the step of p(k) of a demotion
// written "-" followed by p's digits ("-.2").
std::string DemotionText(double plasticity);

// A row of the full history file for an update of form `form` whose generated candidate is not the
// heard one: the two candidates, then two cells per constraint, its change and its new value where
// it changed and empty where it did not.
class FullHistoryRow {
  public:
    FullHistoryRow(const GradualLearner& learner, long form, long generated, long heard);
    void Changed(const std::string& change, double value);
    void Unchanged() { text_ += "\t\t"; }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

// The row that an update under a priori rankings writes for each change on its own, before the
// rankings are adjusted: constraint `changed` of the learner's N changed by `change` to `value`,
// the others empty, and one empty cell more after the candidates than FullHistoryRow has.
std::string FullHistoryRowOfOneChange(const GradualLearner& learner, long form, long generated, long heard,
                                      long changed, double change, double value);

}  // namespace kestov
