// The progress display of a gradual learner window: while learning, the picture box
// pctProgressWindow shows the trials completed, the current plasticity (and, for GLA, noise) and
// the current ranking values or weights. Every call redraws the whole box through the window.
#pragma once

#include "learners/gradual/GradualLearnerData.h"

namespace kestov {

// The GLA window's display: "Completed learning cycle # n / total ", the plasticity and noise
// (one shared pair, or four separate lines under a custom learning schedule), then "Current
// ranking values:" and every constraint by descending RankingValue.
void GLAReportProgress(GradualLearner& learner, long CycleIndex, double PlastMark, double PlastFaith,
                       double NoiseMark, double NoiseFaith);

// The Noisy HG window's display: the same without noise lines, then "Current weights:" and every
// constraint in constraint order.
void NoisyHarmonicGrammarReportProgress(GradualLearner& learner, long CycleIndex, double PlastMark,
                                        double PlastFaith);

// The display of the learner's kind; what a window's GradualLearnerWindow::ReportProgress calls.
void LearnerReportProgress(GradualLearner& learner, long CycleIndex, double PlastMark, double PlastFaith,
                           double NoiseMark, double NoiseFaith);

}  // namespace kestov
