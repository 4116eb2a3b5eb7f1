// Maximum entropy learning by generalized iterative scaling.
#include "learners/maxent/MaxEntLearning.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/KestovState.h"
#include "learners/CandidateZero.h"
#include "learners/LearnerRefusals.h"
#include "learners/maxent/MaxEntResults.h"
#include "platform/Exponential.h"
#include "platform/Logarithm.h"

namespace kestov {

namespace {

// Scores within e^-700 .. e^700 (and no further apart than e^700) are ordinary doubles, so the
// plain exponentials give the probabilities to full precision.
constexpr double PlainExponentialRange = 700;

// The harmony of every candidate of form f: the weighted sum of its violations, in constraint order.
void HarmoniesOfForm(const MaxEntSession& s, long f, const Array1<double>& weights, std::vector<double>& H) {
    long candidates = s.NumberOfRivals(f);
    H.assign(static_cast<size_t>(candidates + 1), 0.0);
    for (long c = 0; c <= candidates; ++c) {
        double harmony = 0;
        for (long k = 1; k <= s.NumberOfConstraints; ++k)
            harmony += static_cast<double>(s.RivalViolations(f, c, k)) * weights(k);
        H[static_cast<size_t>(c)] = harmony;
    }
}

// The probabilities of one form's candidates from their harmonies, the plain exponentials exp(-H)
// (infinite where they overflow), and, for the log probability, ln p of each. Where the plain
// exponentials would overflow, underflow or lose all precision, the probabilities are taken from the
// scores relative to the best candidate (exp(-(H - Hmin))), which changes no probability.
void ProbabilitiesOfForm(const std::vector<double>& H, std::vector<double>& p, std::vector<double>& scores,
                         std::vector<double>* logP) {
    size_t n = H.size();
    p.assign(n, 0.0);
    scores.assign(n, 0.0);
    if (logP) logP->assign(n, 0.0);
    if (n == 0) return;
    double lowest = *std::min_element(H.begin(), H.end());
    double highest = *std::max_element(H.begin(), H.end());
    bool plain = lowest >= -PlainExponentialRange && highest <= PlainExponentialRange &&
                 highest - lowest <= PlainExponentialRange;
    double shift = plain ? 0 : lowest;
    double Z = 0;
    for (size_t c = 0; c < n; ++c) {
        p[c] = Exponential(-(H[c] - shift));
        scores[c] = plain ? p[c] : Exponential(-H[c]);
        Z += p[c];
    }
    for (size_t c = 0; c < n; ++c) {
        if (logP) (*logP)[c] = plain ? Logarithm(p[c] / Z) : -(H[c] - shift) - Logarithm(Z);
        p[c] /= Z;
    }
}

}  // namespace

bool MaxEntPreliminaries(KestovState& state, MaxEntSession& s) {
    InstallWinnerAsRival(s);
    CalculateObservedProportions(state, s);
    if (s.TotalFrequency == 0) return false;
    CalculateObservedViolations(s);
    bool overflow = !std::isfinite(s.TotalFrequency);
    for (long k = 1; k <= s.NumberOfConstraints; ++k)
        overflow = overflow || !std::isfinite(s.ObservedViolations(k));
    if (overflow) {
        state.UI().MsgBox(FrequencyOverflowMessage, MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return false;
    }
    InitialWeights(s);
    CalculateSlowingFactor(s);
    return true;
}

void InstallWinnerAsRival(MaxEntSession& s) { InstallWinnerAsCandidateZero(s); }

void CalculateObservedProportions(KestovState& state, MaxEntSession& s) {
    s.TotalFrequency = 0;
    for (long f = 1; f <= s.NumberOfForms; ++f) {
        double total = 0;
        for (long c = 0; c <= s.NumberOfRivals(f); ++c) total += s.Frequency(f, c);
        s.FormTotal(f) = total;
        s.TotalFrequency += total;
        for (long c = 0; c <= s.NumberOfRivals(f); ++c)
            s.ObservedRivalProportions(f, c) = total != 0 ? s.Frequency(f, c) / total : 0;
    }
    // Nothing to learn from; the run is refused, and the program and its windows go on.
    if (s.TotalFrequency == 0)
        state.UI().MsgBox(ZeroTotalFrequencyMessage, MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
}

void CalculateObservedViolations(MaxEntSession& s) {
    for (long k = 1; k <= s.NumberOfConstraints; ++k) {
        double observed = 0;
        for (long f = 1; f <= s.NumberOfForms; ++f)
            for (long c = 0; c <= s.NumberOfRivals(f); ++c)
                observed += static_cast<double>(s.RivalViolations(f, c, k)) * s.Frequency(f, c);
        s.ObservedViolations(k) = observed;
    }
}

void InitialWeights(MaxEntSession& s) {
    for (long k = 1; k <= s.NumberOfConstraints; ++k) {
        s.Weight(k) = 1;
        if (s.ObservedViolations(k) == 0) s.Weight(k) = s.WeightMaximum;
    }
}

void CalculateSlowingFactor(MaxEntSession& s) {
    long largest = 0;
    for (long f = 1; f <= s.NumberOfForms; ++f)
        for (long c = 0; c <= s.NumberOfRivals(f); ++c) {
            long total = 0;
            for (long k = 1; k <= s.NumberOfConstraints; ++k) total += s.RivalViolations(f, c, k);
            largest = std::max(largest, total);
        }
    s.SlowingFactor = static_cast<double>(largest);
}

namespace {
// An exponential that overflowed taken as 0.
double ZeroIfInfinite(double score) { return std::isinf(score) ? 0 : score; }
}  // namespace

double SafeExp(double MyDouble) { return ZeroIfInfinite(Exponential(MyDouble)); }

void CalculatePredictedRivalProportions(MaxEntSession& s) {
    s.ExponentiatedScores.ReDim(s.NumberOfForms, s.MaximumNumberOfRivals);
    std::vector<double> H, p, scores;
    for (long f = 1; f <= s.NumberOfForms; ++f) {
        HarmoniesOfForm(s, f, s.Weight, H);
        ProbabilitiesOfForm(H, p, scores, nullptr);
        for (long c = 0; c <= s.NumberOfRivals(f); ++c) {
            s.ExponentiatedScores(f, c) = ZeroIfInfinite(scores[static_cast<size_t>(c)]);  // SafeExp(-H)
            s.PredictedRivalProportions(f, c) = p[static_cast<size_t>(c)];
        }
    }
}

void CalculateExpectedViolations(MaxEntSession& s) {
    CalculatePredictedRivalProportions(s);
    for (long k = 1; k <= s.NumberOfConstraints; ++k) {
        double expected = 0;
        for (long f = 1; f <= s.NumberOfForms; ++f)
            for (long c = 0; c <= s.NumberOfRivals(f); ++c)
                expected += s.FormTotal(f) * s.PredictedRivalProportions(f, c) *
                            static_cast<double>(s.RivalViolations(f, c, k));
        s.ExpectedViolations(k) = expected;
    }
}

double LogProbabilityOfData(MaxEntSession& s, const Array1<double>& LocalWeights) {
    s.ExponentiatedScores.ReDim(s.NumberOfForms, s.MaximumNumberOfRivals);
    std::vector<double> H, p, scores, logP;
    double total = 0;
    for (long f = 1; f <= s.NumberOfForms; ++f) {
        HarmoniesOfForm(s, f, LocalWeights, H);
        ProbabilitiesOfForm(H, p, scores, &logP);
        for (long c = 0; c <= s.NumberOfRivals(f); ++c) {
            // The plain exponential, which the tableaux show: beyond the range of a double it is
            // infinite, never a false 0.
            s.ExponentiatedScores(f, c) = scores[static_cast<size_t>(c)];
            if (s.Frequency(f, c) > 0) total += s.Frequency(f, c) * logP[static_cast<size_t>(c)];
        }
    }
    return total;
}

double ObjectiveFunction(MaxEntSession& s) { return LogProbabilityOfData(s, s.Weight); }

double Slope(const MaxEntSession& s, const Array1<double>& MyExpectedViolations,
             const Array1<double>& MyObservedViolations) {
    double sum = 0;
    for (long k = 1; k <= s.NumberOfConstraints; ++k) {
        double difference = MyExpectedViolations(k) - MyObservedViolations(k);
        sum += difference * difference;
    }
    return sum;
}

void MaxEntCore(KestovState& state, MaxEntSession& s, MaxEntControls& controls) {
    const long cycles = state.Settings.NumberOfCycles;
    for (long i = 1; i <= cycles; ++i) {
        if (!s.LearningInProgress) return;
        CalculateExpectedViolations(s);
        for (long k = 1; k <= s.NumberOfConstraints; ++k) {
            double& w = s.Weight(k);
            const double observed = s.ObservedViolations(k);
            if (observed > 0) {
                const double expected = s.ExpectedViolations(k);
                // The grammar expects none of the observed violations: ln(O/E) is infinite and the
                // weight falls as far as it may.
                if (expected > 0)
                    w = w - Logarithm(observed / expected) / s.SlowingFactor;
                else
                    w = s.WeightMinimum;
            }
            if (w < s.WeightMinimum) w = s.WeightMinimum;
            if (w > s.WeightMaximum) w = s.WeightMaximum;
        }
        if (i % 100 == 0) {
            double logProbability = LogProbabilityOfData(s, s.Weight);
            double slope = Slope(s, s.ExpectedViolations, s.ObservedViolations);
            MaxEntReportProgress(s, controls, i, logProbability, slope);
            state.UI().DoEvents();
        }
    }
    QuickiePrintout(state, s, controls);
}

}  // namespace kestov
