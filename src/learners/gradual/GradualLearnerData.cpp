// The learner's own copy of the data set, the run arrays and the history files' closing.
#include "learners/gradual/GradualLearnerData.h"

#include "data/CurrentFile.h"
#include "data/KestovState.h"

namespace kestov {

GradualLearnerWindow& GradualLearner::Display() {
    static GradualLearnerWindow none;
    return Window ? *Window : none;
}

void TakeOverDataSet(GradualLearner& learner, const long& NumberOfForms, const Array1<std::string>& InputForm,
                     const Array1<std::string>& Winner, const Array1<double>& WinnerFrequency,
                     const Array2<long>& WinnerViolations, const Array1<long>& NumberOfRivals,
                     const Array2<std::string>& Rival, const Array2<double>& RivalFrequency,
                     const Array3<long>& RivalViolations, const long& NumberOfConstraints,
                     const Array1<std::string>& ConstraintName, const Array1<std::string>& Abbrev,
                     const long& TmpFile, const long& DocFile, const long& HTMFile) {
    GradualLearner& l = learner;
    l.FirstRunInWindow = true;
    const long C = NumberOfConstraints;
    l.NumberOfConstraints = C;
    l.Abbrev.ReDim(C);
    l.ConstraintName.ReDim(C);
    l.Faithfulness.ReDim(C);
    for (long k = 1; k <= C; ++k) {
        l.ConstraintName(k) = ConstraintName(k);
        l.Abbrev(k) = Abbrev(k);
    }
    const long F = NumberOfForms;
    l.NumberOfForms = F;
    l.InputForm.ReDim(F);
    l.Winner.ReDim(F);
    l.WinnerFrequency.ReDim(F);
    l.WinnerViolations.ReDim(F, C);
    // Only the counts of the forms in use decide the candidate axis, not the caller's bounds.
    Array1<long> counts(F);
    for (long f = 1; f <= F; ++f) counts(f) = NumberOfRivals(f);
    const long R = FindMaximumNumberOfRivals(counts);
    l.MaximumNumberOfRivals = R;
    l.Rival.ReDim(F, R);
    l.RivalFrequency.ReDim(F, R);
    l.RivalViolations.ReDim(F, R, C);
    l.NumberOfRivals.ReDim(F);
    for (long f = 1; f <= F; ++f) l.NumberOfRivals(f) = NumberOfRivals(f);
    for (long f = 1; f <= F; ++f) {
        l.InputForm(f) = InputForm(f);
        l.Winner(f) = Winner(f);
        l.WinnerFrequency(f) = WinnerFrequency(f);
        for (long k = 1; k <= C; ++k) l.WinnerViolations(f, k) = WinnerViolations(f, k);
        for (long c = 1; c <= l.NumberOfRivals(f); ++c) {
            l.Rival(f, c) = Rival(f, c);
            l.RivalFrequency(f, c) = RivalFrequency(f, c);
            for (long k = 1; k <= C; ++k) l.RivalViolations(f, c, k) = RivalViolations(f, c, k);
        }
    }
    l.HandedOverCandidatesKept = false;
    l.TmpFile = TmpFile;
    l.DocFile = DocFile;
    l.HTMFile = HTMFile;
}

void DimensionRunArrays(GradualLearner& learner) {
    GradualLearner& l = learner;
    const long C = l.NumberOfConstraints, F = l.NumberOfForms, R = l.MaximumNumberOfRivals;
    if (l.IsGLA()) {
        l.RankingValue.ReDim(C);
        l.InitialRankingValue.ReDim(C);
        l.Active.ReDim(C);
    } else {
        l.Weight.ReDim(C);
        l.InitialWeight.ReDim(C);
    }
    l.CandidateShare.ReDim(F, R);
    l.LearningTokens.ReDim(F, R);
    l.SamplingThreshold.ReDim(F, R, 1);
    l.Frequency.ReDim(F, R);
    l.Faithfulness.ReDim(C);
}

void CloseHistoryFiles(KestovState& state, GradualLearner& learner) {
    for (long* number : {&learner.HistoryFile, &learner.FullHistoryFile}) {
        if (*number > 0 && state.Files().IsOpen(static_cast<int>(*number)))
            state.Files().Close(static_cast<int>(*number));
        *number = 0;
    }
}

}  // namespace kestov
