// The learner's own copy of the data set, the run arrays and the history files' closing.
#include "learners/gradual/GradualLearnerData.h"

#include "data/KestovState.h"
#include "learners/LearnerHandOver.h"

namespace kestov {

// Without a window this returns one static base-class object, shared by all learners, whose
// methods do nothing, so callers need no null check.
GradualLearnerWindow& GradualLearner::Display() {
    static GradualLearnerWindow none;
    return Window ? *Window : none;
}

void TakeOverDataSet(GradualLearner& learner, const DataSet& handedOver, long TmpFile, long DocFile,
                     long HTMFile) {
    learner.FirstRunInWindow = true;
    CopyHandedOverDataSet(learner, handedOver);
    learner.TmpFile = TmpFile;
    learner.DocFile = DocFile;
    learner.HTMFile = HTMFile;
    // Must follow the copy, which brings in the constraint count used as the bound.
    learner.Faithfulness.ReDim(learner.NumberOfConstraints);
    // Candidates kept from an earlier data set must not stand for this one.
    learner.HandedOverCandidatesKept = false;
}

void DimensionRunArrays(GradualLearner& learner) {
    GradualLearner& l = learner;
    const long C = l.NumberOfConstraints, F = l.NumberOfForms, R = l.MaximumNumberOfRivals;
    // Only the running kind's arrays are sized, by the same test Values() uses to choose between
    // them.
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
    // Clears Faithfulness too, so values set before this call are lost.
    l.Faithfulness.ReDim(C);
}

void CloseHistoryFiles(KestovState& state, GradualLearner& learner) {
    // Pointers let the loop reset the learner's own fields, so a second call finds 0 and closes
    // nothing.
    for (long* number : {&learner.HistoryFile, &learner.FullHistoryFile}) {
        if (*number > 0 && state.Files().IsOpen(static_cast<int>(*number)))
            state.Files().Close(static_cast<int>(*number));
        *number = 0;
    }
}

}  // namespace kestov
