// What the gradual learners' benchmarks share: a learner set up on a data set as a run starts it,
// and the default schedule (four stages, plasticities 2, 0.2, 0.02, 0.002, noise 2, a report every 200
// trials).
#pragma once

#include "BenchData.h"
#include "learners/gradual/GLALearningCore.h"
#include "learners/gradual/GradualLearnerData.h"
#include "learners/gradual/LearnerPreparation.h"
#include "learners/gradual/NoisyHarmonicGrammarLearningCore.h"

namespace kestov::bench {

struct GradualBench : BenchPlatform {
    GradualLearner Learner;

    explicit GradualBench(LearnerKind kind) : Learner(kind) { UI.Answer = MsgBoxResult::No; }

    // Takes over `d` for a run, every third constraint a faithfulness constraint.
    void TakeOver(const DataSet& d) {
        TakeOverDataSet(Learner, d, 0, 0, 0);
        DimensionRunArrays(Learner);
        Learner.SeedFromClockAtRunStart = false;
        for (long k = 1; k <= Learner.NumberOfConstraints; ++k) Learner.Faithfulness(k) = k % 3 == 0;
        InstallWinnerAsRival(Learner);
        FrequencyThresholds(Learner);
        SetStartingValues(State, Learner);
        State.Settings.ReportingFrequency = 200;
    }

    // The default schedule over `trials` trials, from the starting values.
    void Schedule(long trials) {
        GradualLearner& l = Learner;
        SetStartingValues(State, l);
        l.NumberOfLearningStages = 4;
        for (auto* a : {&l.StagePlastMark, &l.StagePlastFaith, &l.StageNoiseMark, &l.StageNoiseFaith})
            a->ReDim(4);
        l.StageTrials.ReDim(4);
        const double plasticity[] = {2, 0.2, 0.02, 0.002};
        for (long s = 1; s <= 4; ++s) {
            l.StageTrials(s) = trials / 4;
            l.StagePlastMark(s) = l.StagePlastFaith(s) = plasticity[s - 1];
            l.StageNoiseMark(s) = l.StageNoiseFaith(s) = 2;
        }
        l.TotalLearningCycles = trials;
        l.LearningInProgress = true;
    }

    // One learning run of the default schedule.
    void Learn(long trials) {
        Schedule(trials);
        if (Learner.IsGLA())
            GLACore(State, Learner);
        else
            NoisyHarmonicGrammarCore(State, Learner);
    }
};

}  // namespace kestov::bench
