// The learner's own copy of the data set, the run arrays and the history files' closing.
#include "learners/gradual/GradualLearnerData.h"

#include "data/KestovState.h"
#include "learners/LearnerHandOver.h"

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
    learner.FirstRunInWindow = true;
    CopyHandedOverDataSet(learner, NumberOfForms, InputForm, Winner, WinnerFrequency, WinnerViolations,
                          NumberOfRivals, Rival, RivalFrequency, RivalViolations, NumberOfConstraints,
                          ConstraintName, Abbrev, TmpFile, DocFile, HTMFile);
    learner.Faithfulness.ReDim(NumberOfConstraints);
    learner.HandedOverCandidatesKept = false;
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
            state.Files().CloseQuietly(static_cast<int>(*number));
        *number = 0;
    }
}

}  // namespace kestov
