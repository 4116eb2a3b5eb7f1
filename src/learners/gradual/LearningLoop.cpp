// The shared skeleton of the gradual learning cores.
#include "learners/gradual/LearningLoop.h"

#include <algorithm>
#include <string>

#include "data/KestovState.h"
#include "learners/LearnerFormatting.h"
#include "learners/gradual/APrioriRankingsDuringLearning.h"
#include "learners/gradual/GaussianNoise.h"
#include "platform/Clock.h"
#include "platform/NumberFormat.h"

namespace kestov {

// Carries the steps that the gradual learning cores have in common, from choosing a datum to
// reporting progress. StartLearningStages must come first: it clears the token position, decides
// how data are drawn and builds the sampling intervals. EnterLearningStage then loads the
// plasticity and noise of each stage, ChooseDatum supplies one form and candidate per trial, and
// ReportLearningProgress writes history and refreshes the display between trials. The working
// state travels in the LearningCall, while token counts and values live in the learner.
std::string DemotionText(double plasticity) { return "-" + NumberText(plasticity); }

FullHistoryRow::FullHistoryRow(const GradualLearner& l, long form, long generated, long heard)
    : text_(l.Rival(form, generated) + "\t" + l.Rival(form, heard)) {}

void FullHistoryRow::Changed(const std::string& change, double value) {
    text_ += "\t" + change + "\t" + PrintForm(value);
}

std::string FullHistoryRowOfOneChange(const GradualLearner& l, long form, long generated, long heard,
                                      long changed, double change, double value) {
    FullHistoryRow row(l, form, generated, heard);
    std::string text = row.Text() + "\t";
    // An unchanged constraint still gets its two TABs, so every constraint takes up two columns
    // whichever one changed.
    for (long m = 1; m <= l.NumberOfConstraints; ++m)
        text += m == changed ? "\t" + PrintForm(change) + "\t" + PrintForm(value) : "\t\t";
    return text;
}

void SamplingIntervals::Build(const GradualLearner& l) {
    lower_.clear();
    upper_.clear();
    datum_.clear();
    for (long f = 1; f <= l.NumberOfForms; ++f) {
        for (long c = 0; c <= l.NumberOfRivals(f); ++c) {
            // Candidates without a share are left out, so the search does not meet empty
            // intervals.
            if (!(l.CandidateShare(f, c) > 0)) continue;
            lower_.push_back(l.SamplingThreshold(f, c, 0));
            upper_.push_back(l.SamplingThreshold(f, c, 1));
            datum_.push_back({f, c});
        }
    }
    const size_t n = upper_.size();
    contiguous_ = true;
    // The guide table works only if each interval starts exactly where the one before ends.
    // Otherwise Find tests the intervals one by one.
    for (size_t i = 0; i < n && contiguous_; ++i)
        contiguous_ = lower_[i] <= upper_[i] && (i == 0 || lower_[i] == upper_[i - 1]);
    guide_.clear();
    if (!contiguous_) return;
    // About two buckets per interval, at most 2^20 of them; a draw has 24 bits.
    int bits = 1;
    while (bits < 20 && (size_t{1} << bits) < 2 * n) ++bits;
    // With 5 intervals, bits becomes 4, as 16 is the first power of two not below 10. The shift is
    // then 20, and each of the 16 buckets covers 1/16 of the range.
    guideShift_ = 24 - bits;
    guide_.resize(size_t{1} << bits);
    size_t i = 0;
    for (size_t b = 0; b < guide_.size(); ++b) {
        // Bucket starts rise, so i never has to go back, and one pass over the intervals fills the
        // whole table. An entry is the first interval that ends above the bucket's start, or n if
        // there is none.
        const double start = static_cast<double>(b << guideShift_) * 0x1.0p-24;
        while (i < n && upper_[i] <= start) ++i;
        guide_[b] = static_cast<std::uint32_t>(i);
    }
}

bool SamplingIntervals::Find(double r, long& form, long& candidate) const {
    const size_t n = upper_.size();
    size_t i = 0;
    if (contiguous_) {
        // Every draw is a multiple of 2^-24 below 1, so its bucket is exact; a draw that is not
        // (none of the learners' draws) is searched from the start.
        const double scaled = r * 16777216.0;
        // The guide gives a starting point at or before the right interval. With 16 buckets, a
        // draw of 0.5 scales to 8388608, which shifted by 20 gives bucket 8.
        if (scaled >= 0 && scaled < 16777216.0 && scaled == static_cast<double>(static_cast<long>(scaled)))
            i = guide_[static_cast<size_t>(scaled) >> guideShift_];
        while (i < n && upper_[i] <= r) ++i;
        // The intervals before i end at or below r; interval i starts where i - 1 ends.
        if (i == n || !(lower_[i] <= r)) return false;
    } else {
        while (i < n && !(lower_[i] <= r && r < upper_[i])) ++i;
        // In the loop above the intervals are half-open, so a draw equal to an upper end belongs
        // to a later interval or to none.
        if (i == n) return false;
    }
    form = datum_[i].FormIndex;
    candidate = datum_[i].CandidateIndex;
    return true;
}

void ShuffleDataPresentationArray(KestovState& state, GradualLearner& learner) {
    const long N = learner.DataPresentationCount;
    for (long i = 1; i <= N; ++i) {
        const double r = SingleRandom(state.Outside.TheRandom);
        // For draws below 1 the result lies between 1 and N: with N = 4, a draw of 0.5 gives 3 and
        // a draw of 0.75 gives 4.
        const long m = static_cast<long>(r * N) + 1;
        std::swap(learner.DataPresentationArray(i), learner.DataPresentationArray(m));
    }
}

void TakeDrawnDatum(GradualLearner& l, LearningCall& call, double r) {
    long form = 0, candidate = 0;
    // A draw that no interval holds changes neither the selection nor the token counts.
    if (!call.Sampling.Find(r, form, candidate)) return;
    call.MySelectedExemplarForm = form;
    call.MySelectedExemplarRival = candidate;
    l.LearningTokens(form, candidate) += 1;
}

void ChooseDatum(KestovState& state, GradualLearner& l, LearningCall& call) {
    if (!call.ExactProportions) {
        TakeDrawnDatum(l, call, SingleRandom(state.Outside.TheRandom));
        return;
    }
    call.Position += 1;
    if (call.Position > l.DataPresentationCount) call.Position = 1;
    // Position starts at 0, so the first trial already shuffles. After that, each pass presents
    // every token once before the list is shuffled again.
    if (call.Position == 1) ShuffleDataPresentationArray(state, l);
    const DataPresentationEntry& token = l.DataPresentationArray(call.Position);
    call.MySelectedExemplarForm = token.FormIndex;
    call.MySelectedExemplarRival = token.CandidateIndex;
    l.LearningTokens(token.FormIndex, token.CandidateIndex) += 1;
}

namespace {

void ShowProgress(GradualLearner& l, long CycleIndex, const LearningCall& call) {
    l.Display().ReportProgress(CycleIndex, call.PlastMark, call.PlastFaith, call.NoiseMark, call.NoiseFaith);
}

}  // namespace

LearningReports StartLearningStages(KestovState& state, GradualLearner& l, LearningCall& call) {
    const long N = l.NumberOfConstraints;
    // One element more than there are constraints, so that constraint numbers from 1 can serve as
    // indices.
    call.SelectionPoint.assign(static_cast<size_t>(N) + 1, 0.0);
    call.Position = 0;
    LearningReports reports;
    reports.LastReport = static_cast<float>(state.Outside.TheClock.Timer());
    long& reportingFrequency = state.Settings.ReportingFrequency;
    // The reference writes the 200 into the settings themselves, where ReportLearningProgress
    // later reads it. A local replacement would leave its cycle count at 0.
    if (reportingFrequency == 0) reportingFrequency = 200;
    reports.ReportingFrequency = &reportingFrequency;

    // An exact-proportion run needs at least one token; without one it draws by the intervals.
    call.ExactProportions = l.Controls.mnuExactProportions && l.DataPresentationCount > 0;
    call.FullHistory = FullHistoryWanted(state, l);
    call.History = l.Controls.mnuGenerateHistory && l.HistoryFile > 0 &&
                   state.Files().IsOpen(static_cast<int>(l.HistoryFile));
    call.Sampling.Build(l);

    // The starting state; a schedule without stages shows zeros.
    if (l.NumberOfLearningStages >= 1) EnterLearningStage(l, call, 1);
    // EnterLearningStage sets the two noise figures for GLA alone, so they are put to 0 here
    // before the first display.
    if (!l.IsGLA()) call.NoiseMark = call.NoiseFaith = 0;
    ShowProgress(l, 0, call);
    return reports;
}

void EnterLearningStage(const GradualLearner& l, LearningCall& call, long stage) {
    call.PlastMark = l.StagePlastMark(stage);
    call.PlastFaith = l.StagePlastFaith(stage);
    if (l.IsGLA()) {
        call.NoiseMark = l.StageNoiseMark(stage);
        call.NoiseFaith = l.StageNoiseFaith(stage);
    }
    const long N = l.NumberOfConstraints;
    call.Plasticity.assign(static_cast<size_t>(N) + 1, 0.0);
    call.Noise.assign(static_cast<size_t>(N) + 1, 0.0);
    for (long k = 1; k <= N; ++k) {
        // The stage's figure is spread out per constraint, so a trial can look it up by number
        // without asking for the constraint's class again.
        call.Plasticity[static_cast<size_t>(k)] = l.Faithfulness(k) ? call.PlastFaith : call.PlastMark;
        call.Noise[static_cast<size_t>(k)] = l.Faithfulness(k) ? call.NoiseFaith : call.NoiseMark;
    }
}

void ReportLearningProgress(KestovState& state, GradualLearner& l, const LearningCall& call,
                            LearningReports& reports) {
    // The yield comes before the file test because window events may close the history file.
    state.UI().DoEvents();
    // A file closed during the yield (the window closed) is written no more.
    if (call.History && state.Files().IsOpen(static_cast<int>(l.HistoryFile))) {
        const Array1<double>& v = l.Values();
        std::string line;
        for (long k = 1; k <= l.NumberOfConstraints; ++k) line += ThreeDecPlaces(v(k)) + "\t";
        state.Files().PrintLine(static_cast<int>(l.HistoryFile), line);
    }
    // Counts the trials since the last report, so this function must be called once per
    // ReportingFrequency trials.
    reports.CycleIndex += state.Settings.ReportingFrequency;
    const Clock& clock = state.Outside.TheClock;
    // The history line is written at each report, but the window is redrawn only when more than
    // two seconds have passed since the last redraw.
    if (TimerSecondsSince(reports.LastReport, clock.Timer()) > 2) {
        ShowProgress(l, reports.CycleIndex, call);
        reports.LastReport = static_cast<float>(clock.Timer());
    }
    reports.Counter = 0;
}

void FinishLearningStages(KestovState& state, GradualLearner& l) {
    // LearningStart must have been taken from the same monotonic clock. The Timer used for the
    // reports is a separate reading.
    l.LearningTime = static_cast<float>(state.Outside.TheClock.MonotonicSeconds() - l.LearningStart);
}

}  // namespace kestov
