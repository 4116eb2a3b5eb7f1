// The shared skeleton of the gradual learning cores.
#include "learners/gradual/LearningLoop.h"

#include <string>

#include "data/KestovState.h"
#include "learners/LearnerFormatting.h"
#include "learners/gradual/APrioriRankingsDuringLearning.h"
#include "learners/gradual/GaussianNoise.h"
#include "learners/gradual/GradualLearnerData.h"
#include "platform/NumberFormat.h"

namespace kestov {

std::string DemotionText(double plasticity) { return "-" + NumberText(plasticity); }

void ShuffleDataPresentationArray(KestovState& state, GradualLearner& learner) {
    const long N = learner.DataPresentationCount;
    for (long i = 1; i <= N; ++i) {
        const double r = SingleRandom(state.Outside.TheRandom);
        const long m = static_cast<long>(r * N) + 1;
        std::swap(learner.DataPresentationArray(i), learner.DataPresentationArray(m));
    }
}

void ChooseDatum(KestovState& state, GradualLearner& l, LearningCall& call) {
    long form = 0, candidate = 0;
    bool found = false;
    if (call.ExactProportions) {
        call.Position += 1;
        if (call.Position > l.DataPresentationCount) call.Position = 1;
        if (call.Position == 1) ShuffleDataPresentationArray(state, l);
        form = l.DataPresentationArray(call.Position).FormIndex;
        candidate = l.DataPresentationArray(call.Position).CandidateIndex;
        found = true;
    } else {
        const double r = SingleRandom(state.Outside.TheRandom);
        for (long f = 1; f <= l.NumberOfForms && !found; ++f) {
            for (long c = 0; c <= l.NumberOfRivals(f); ++c) {
                if (!(l.CandidateShare(f, c) > 0)) continue;
                if (l.SamplingThreshold(f, c, 0) <= r && r < l.SamplingThreshold(f, c, 1)) {
                    form = f;
                    candidate = c;
                    found = true;
                    break;
                }
            }
        }
    }
    if (!found) return;  // the previous datum again
    call.MySelectedExemplarForm = form;
    call.MySelectedExemplarRival = candidate;
    l.LearningTokens(form, candidate) += 1;
}

namespace {

// Seconds from `start` to `now` on the clock of seconds since midnight; a run across midnight
// counts on instead of going negative.
float SecondsSince(float start, double now) {
    float seconds = static_cast<float>(now - start);
    if (seconds < 0) seconds += 86400;
    return seconds;
}

void ReportProgress(GradualLearner& l, long CycleIndex, const LearningCall& call) {
    l.Display().ReportProgress(CycleIndex, call.PlastMark, call.PlastFaith, call.NoiseMark, call.NoiseFaith);
}

}  // namespace

void RunLearningStages(KestovState& state, GradualLearner& l, LearningCall& call,
                       const std::function<void(LearningCall&)>& trial) {
    const long N = l.NumberOfConstraints;
    call.SelectionPoint.assign(static_cast<size_t>(N) + 1, 0.0);
    call.Order.assign(static_cast<size_t>(N) + 1, 0);
    call.Position = 0;
    long reportCounter = 0, CycleIndex = 0;
    const Clock& clock = state.Outside.TheClock;
    float lastReport = static_cast<float>(clock.Timer());
    long& reportingFrequency = state.Settings.ReportingFrequency;
    if (reportingFrequency == 0) reportingFrequency = 200;

    // An exact-proportion run needs at least one token; without one it draws by the intervals.
    call.ExactProportions = l.Controls.mnuExactProportions && l.DataPresentationCount > 0;
    call.FullHistory = FullHistoryWanted(state, l);
    call.History = l.Controls.mnuGenerateHistory && l.HistoryFile > 0 &&
                   state.Files().IsOpen(static_cast<int>(l.HistoryFile));

    // The starting state; a schedule without stages shows zeros.
    const bool gla = l.IsGLA();
    if (l.NumberOfLearningStages >= 1) {
        call.PlastMark = l.StagePlastMark(1);
        call.PlastFaith = l.StagePlastFaith(1);
        call.NoiseMark = gla ? l.StageNoiseMark(1) : 0;
        call.NoiseFaith = gla ? l.StageNoiseFaith(1) : 0;
    }
    ReportProgress(l, 0, call);

    Array1<double>& v = l.Values();
    bool cancelled = false;
    for (long s = 1; s <= l.NumberOfLearningStages && !cancelled; ++s) {
        call.PlastMark = l.StagePlastMark(s);
        call.PlastFaith = l.StagePlastFaith(s);
        if (gla) {
            call.NoiseMark = l.StageNoiseMark(s);
            call.NoiseFaith = l.StageNoiseFaith(s);
        }
        for (long t = 1; t <= l.StageTrials(s); ++t) {
            if (!l.LearningInProgress) {
                cancelled = true;
                break;
            }
            trial(call);
            reportCounter += 1;
            if (reportCounter < reportingFrequency) continue;
            state.UI().DoEvents();
            // A file closed during the yield (the window closed) is written no more.
            if (call.History && state.Files().IsOpen(static_cast<int>(l.HistoryFile))) {
                std::string line;
                for (long k = 1; k <= N; ++k) line += ThreeDecPlaces(v(k)) + "\t";
                state.Files().PrintLine(static_cast<int>(l.HistoryFile), line);
            }
            CycleIndex += reportingFrequency;
            if (SecondsSince(lastReport, clock.Timer()) > 2) {
                ReportProgress(l, CycleIndex, call);
                lastReport = static_cast<float>(clock.Timer());
            }
            reportCounter = 0;
        }
    }
    l.LearningTime = static_cast<float>(clock.MonotonicSeconds() - l.LearningStart);
}

}  // namespace kestov
