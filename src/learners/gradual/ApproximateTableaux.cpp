// The approximate tableaux of a learned GLA or Noisy HG grammar.
#include "learners/gradual/ApproximateTableaux.h"

#include <cmath>
#include <limits>
#include <vector>

#include "data/DataSetSizing.h"
#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "learners/ConstraintOrder.h"
#include "learners/LearnerFormatting.h"
#include "learners/gradual/GLALearningCore.h"
#include "learners/gradual/LearnerResults.h"
#include "learners/gradual/RankingProbabilities.h"
#include "platform/NumberFormat.h"
#include "results/PrintTableaux.h"

namespace kestov {

namespace {

// Harmonies closer than this count as equal, as they do when the Noisy HG learner compares them.
constexpr double HarmonyTieWindow = 0.00001;

// The candidate of form f that the weights prefer: the one of lowest harmony, the weighted sum of
// its violations; a later candidate takes the place only when its harmony is lower by more than the
// tie window, so among equal harmonies the lowest-numbered candidate stays.
long LowestHarmonyCandidate(const GradualLearner& l, long f, const Array1<double>& weights) {
    auto harmony = [&](long c) {
        double sum = 0;
        for (long k = 1; k <= l.NumberOfConstraints; ++k)
            sum += static_cast<double>(l.RivalViolations(f, c, k)) * weights(k);
        return sum;
    };
    long best = 0;
    double lowest = harmony(0);
    for (long c = 1; c <= l.NumberOfRivals(f); ++c) {
        const double h = harmony(c);
        if (lowest - h > HarmonyTieWindow) {
            best = c;
            lowest = h;
        }
    }
    return best;
}

// A candidate's name with the proportion the grammar test generated it in, when it did at all.
std::string CandidateLabel(const std::string& name, double proportion) {
    return proportion > 0 ? name + " (" + ThreeDecPlaces(proportion) + ")" : name;
}

}  // namespace

Array1<long> ApproximateStrata(const Array1<double>& values, long NumberOfConstraints) {
    const long N = NumberOfConstraints;
    Array1<long> stratum(N);
    for (long s = 1; s <= N; ++s) {
        // No lower starting bound: a constraint of a very low value still gets the stratum its
        // place calls for, instead of stratum 0, which the printer would put in front of all others.
        double best = -std::numeric_limits<double>::infinity();
        long chosen = 0;
        for (long k = 1; k <= N; ++k) {
            if (stratum(k) == 0 && values(k) > best) {
                best = values(k);
                chosen = k;
            }
        }
        // Only an undefined value is above nothing; it takes the next place in constraint order.
        for (long k = 1; k <= N && chosen == 0; ++k)
            if (stratum(k) == 0) chosen = k;
        stratum(chosen) = s;
    }
    return stratum;
}

std::string ShortWeightText(double weight) {
    std::string text = ThreeDecPlaces(weight);
    std::string digits;
    for (char ch : text)
        if (ch != ',') digits += ch;
    const double rounded = Val(digits);
    if (rounded == 0) return "0";
    text = NumberText(rounded);
    if (text.rfind(".", 0) == 0)
        text.insert(0, "0");
    else if (text.rfind("-.", 0) == 0)
        text.insert(1, "0");
    return text;
}

ApproximateTableauData MakeApproximateTableaux(const GradualLearner& learner) {
    const GradualLearner& l = learner;
    const long N = l.NumberOfConstraints, F = l.NumberOfForms, R = l.MaximumNumberOfRivals;
    const Array1<double>& values = l.IsGLA() ? l.RankingValue : l.Weight;
    ApproximateTableauData a;

    a.SlotFiller = DescendingValueOrder(values, N);
    a.Stratum = ApproximateStrata(values, N);

    DataSet& d = a.Tableaux;
    DimensionDataSet(d, F, R, N);
    for (long k = 1; k <= N; ++k) {
        d.ConstraintName(k) = l.ConstraintName(k);
        d.Abbrev(k) = l.Abbrev(k);
    }
    if (l.IsGLA()) {
        // Each constraint but the last in the order carries the probability that it outranks the next one
        // down.
        for (long j = 1; j <= N - 1; ++j) {
            const double difference = values(a.SlotFiller(j)) - values(a.SlotFiller(j + 1));
            d.Abbrev(a.SlotFiller(j)) += " (" + TrimBlanks(RankingProbabilityTextFor(l, difference)) + ")";
        }
    } else {
        for (long k = 1; k <= N; ++k) d.Abbrev(k) += " (" + ShortWeightText(values(k)) + ")";
    }

    std::vector<long> order(static_cast<size_t>(N) + 1);
    for (long i = 1; i <= N; ++i) order[static_cast<size_t>(i)] = a.SlotFiller(i);
    for (long f = 1; f <= F; ++f) {
        d.InputForm(f) = l.InputForm(f);
        // The GLA's ranking values decide by strict domination in their order; Noisy HG weights add up.
        const long best =
            l.IsGLA() ? StrictDominationWinner(l, f, order) : LowestHarmonyCandidate(l, f, values);
        d.Winner(f) = CandidateLabel(l.Rival(f, best), l.GeneratedProportion(f, best));
        // The frequencies stay with their candidates; the printed tableaux do not show them.
        d.WinnerFrequency(f) = l.Frequency(f, best);
        for (long k = 1; k <= N; ++k) d.WinnerViolations(f, k) = l.RivalViolations(f, best, k);
        d.NumberOfRivals(f) = l.NumberOfRivals(f);
        long slot = 1;
        for (long c = 0; c <= l.NumberOfRivals(f); ++c) {
            if (c == best) continue;
            d.Rival(f, slot) = CandidateLabel(l.Rival(f, c), l.GeneratedProportion(f, c));
            d.RivalFrequency(f, slot) = l.Frequency(f, c);
            for (long k = 1; k <= N; ++k) d.RivalViolations(f, slot, k) = l.RivalViolations(f, c, k);
            ++slot;
        }
    }
    return a;
}

void PrepareApproximateTableaux(KestovState& state, GradualLearner& learner) {
    GradualLearner& l = learner;
    if (l.IsGLA()) LookUpProbabilities(l);
    const ApproximateTableauData a = MakeApproximateTableaux(l);
    if (l.Controls.mnuIncludeTableaux) {
        // The candidate names carry their generated proportions while these tableaux print.
        struct LabelledNames {
            explicit LabelledNames(KestovState& s) : state(s) { state.CandidateNamesCarryLabels = true; }
            ~LabelledNames() { state.CandidateNamesCarryLabels = false; }
            KestovState& state;
        } labelled(state);
        PrintAllTableaux(state, a.Tableaux, a.Stratum, l.TmpFile, l.DocFile, l.HTMFile,
                         l.IsGLA() ? "Gradual Learning Algorithm" : "Noisy Harmonic Grammar", false, 0, false,
                         false, SortedCopyRequest::DoNotWrite);
    }
    if (l.IsGLA()) {
        PrintPairwiseRankingProbabilities(state, l, a.SlotFiller);
        PrintActiveConstraints(state, l, a.SlotFiller, l.Active);
    }
}

}  // namespace kestov
