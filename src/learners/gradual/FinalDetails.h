// The last sections of a completed gradual learner run: the Hasse diagram (when one is to be
// inserted), the details of the grammar test (test trials, average error or, without test trials,
// that the grammar was not tested, learning time), and the parameter values of the run (initial
// values, learning schedule, total trials, presentation mode and the GLA update rule or the Noisy
// HG noise options with their counts).
#pragma once

#include "learners/gradual/GradualLearnerData.h"

namespace kestov {

struct KestovState;

// GLA.PrintFinalDetails / NoisyHarmonicGrammar.PrintFinalDetails by the learner's kind. The GLA's
// parameter section reaches all three result files; the Noisy HG's goes line by line into the quality
// and draft output files, the HTML output file getting its heading only. Changes nothing but the
// result files, which must be open; learning and the grammar test of this run must be complete.
void PrintFinalDetails(KestovState& state, GradualLearner& learner);

}  // namespace kestov
