// The test of a learned grammar: every form generated CyclesToTest times with fresh noise, the
// generated proportions compared with the proportions of the input frequencies, the sum of squared
// differences returned; with printing on, the section "Matchup to Input Frequencies" in the three
// result files and the candidate rows of the tabbed output file, which it then closes. The GLA test
// also marks the constraints that were active in deciding a winner.
#pragma once

#include "data/KestovArray.h"

namespace kestov {

struct KestovState;
struct GradualLearner;

// GLA: selection points RankingValue(k) + a deviate of standard deviation 2, strict domination.
double GLATestGrammar(KestovState& state, GradualLearner& learner, const Array1<double>& RankingValue,
                      bool ShouldIPrint, long CyclesToTest);

// Noisy HG: GenerateAForm under the learner's current weights.
double NHGTestGrammar(KestovState& state, GradualLearner& learner, bool ShouldIPrint, long CyclesToTest);

}  // namespace kestov
