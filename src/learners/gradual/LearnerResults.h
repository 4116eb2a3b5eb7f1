// The parts of a gradual learner's report that do not depend on how the grammar was learned: the
// run header at the top of the three result files, the results section listing the learned ranking
// values (GLA) or weights (Noisy HG) in descending order, and the two side files written with it:
// the tabbed output file for a spreadsheet and the most recent values file a later run starts from.
#pragma once

#include <string>

#include "data/KestovArray.h"
#include "learners/gradual/GradualLearnerData.h"

namespace kestov {

struct KestovState;

// The run header (GLA.PrintAHeader / NoisyHarmonicGrammar.PrintAHeader by the learner's kind):
// "Result of Applying " + MyAlgorithmName + " to " + the file's name, the date and time, the version
// line, and the quality file's running header. The GLA header reaches all three result files; the
// Noisy HG header the quality and draft output files only.
void PrintAHeader(KestovState& state, const GradualLearner& learner, const std::string& MyAlgorithmName);

// The results section of the GLA window: heading ThingFound + " Found", every constraint with its
// ranking value in descending order (quality, draft and HTML output files); then the tabbed output
// file opened (its number in learner.TabbedOutputFile, left open for the grammar test) with one line
// per constraint and an empty line; then "MostRecentRankingValues.txt" written and closed.
void PrintGLAResults(KestovState& state, GradualLearner& learner, const Array1<double>& RankingValue,
                     const std::string& ThingFound);

// The same for the Noisy HG window: a heading row in the quality and HTML tables, the draft rows
// with the weight first, no empty line after the tabbed block, and "MostRecentWeights.txt".
void PrintNHGResults(KestovState& state, GradualLearner& learner, const Array1<double>& Weight,
                     const std::string& ThingFound);

// OutputFolder & FileName & "TabbedOutput.txt".
std::string TabbedOutputFilePath(const KestovState& state);

}  // namespace kestov
