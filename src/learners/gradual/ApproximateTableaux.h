// The approximate tableaux of a learned grammar: every constraint in a stratum of its own by its
// final value, each input's winner the candidate the learned values prefer (GLA: strict domination
// in that order; Noisy HG: the lowest harmony under the weights), the candidates labelled with the
// proportions the grammar test generated, the constraint heads labelled with the probability of
// outranking the next one down (GLA) or with their weight (Noisy HG), all handed to the shared
// tableau printer. The GLA window then prints the pairwise ranking probabilities and the active
// constraints.
#pragma once

#include <string>

#include "data/DataSet.h"
#include "data/KestovArray.h"
#include "learners/gradual/GradualLearnerData.h"

namespace kestov {

struct KestovState;

// What the tableau printer is given: the relabelled data set (the preferred candidate in the
// winner's place, the other candidates from slot 1 in their numbering order) and the strata.
struct ApproximateTableauData {
    Array1<long> SlotFiller;  // (rank) constraint numbers in descending order of final value
    Array1<long> Stratum;     // (constraint) its own stratum, 1 for the highest value
    DataSet Tableaux;
};

// The strata by final value: pass s gives stratum s to the unplaced constraint of the highest value,
// the lowest-numbered one among equals. Every constraint gets a stratum of its own, whatever its value.
Array1<long> ApproximateStrata(const Array1<double>& values, long NumberOfConstraints);

// The Noisy HG head label's weight: rounded to three decimals and written in its shortest plain
// form, with a 0 before the point (100, 12.5, 1234.568, 0, -3.5, 0.25).
std::string ShortWeightText(double weight);

// Builds what the printer is given from the learner's final values and GeneratedProportion. The GLA
// labels read the ranking probability table, which must have been filled (LookUpProbabilities).
ApproximateTableauData MakeApproximateTableaux(const GradualLearner& learner);

// GLA.PrepareApproximateTableaux / NoisyHarmonicGrammar.PrepareApproximateTableaux by the learner's
// kind: refills the probability table (GLA), prints the tableaux when "Include tableaux in output
// file" bears its check mark, and in the GLA window always goes on with the pairwise ranking
// probabilities and the active constraints. Needs the three result files open and the grammar
// test of this run done.
void PrepareApproximateTableaux(KestovState& state, GradualLearner& learner);

}  // namespace kestov
