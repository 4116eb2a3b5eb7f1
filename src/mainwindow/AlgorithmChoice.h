// The choice of ranking algorithm among the main window's six option buttons, and the "What is it?"
// boxes that explain each algorithm and offer its reference on the Web.
#pragma once

#include <optional>
#include <string>

namespace kestov {

struct KestovState;
struct MainWindowOptions;

enum class AlgorithmOption {
    ConstraintDemotion,
    GLA,
    FaithfulnessLow,
    CDZentorOlbrin,
    MaximumEntropy,
    NoisyHarmonicGrammar
};

// The selected option, tested in the order the ranking driver tests them; Constraint Demotion when
// none of the others is selected.
AlgorithmOption SelectedAlgorithm(const MainWindowOptions& options);

// True for the three learners (GLA, Maximum Entropy, Noisy Harmonic Grammar).
bool IsLearner(AlgorithmOption option);

// Selects `chosen` alone among the six options. When the choice moves between a learner and a
// strict ranker (from `previous`), the data in memory are marked as not digested: the winners are
// chosen by a different rule for the two kinds, so the next run reads the file again.
void SelectAlgorithmOption(KestovState& state, AlgorithmOption chosen, AlgorithmOption previous);

// What choosing the option does to the menu item "BCD favors specific Faithfulness constraints":
// true shows it, false hides it, nothing leaves it as it is.
std::optional<bool> SpecificBCDVisibilityAfterChoosing(AlgorithmOption option);

// The "What is it?" explanation of an algorithm, as its box shows it, and the page Yes opens.
std::string AlgorithmExplanation(AlgorithmOption option);
std::string AlgorithmReferenceAddress(AlgorithmOption option);

// Shows the explanation box (information icon, Yes and No, no title); Yes opens the reference page.
void ExplainAlgorithm(KestovState& state, AlgorithmOption option);

}  // namespace kestov
