// The algorithm options and their explanation boxes.
#include "mainwindow/AlgorithmChoice.h"

#include "data/KestovState.h"
#include "data/UseWindowsPrograms.h"

namespace kestov {

namespace {
const std::string LF = "\n";
const std::string kVisitClosing =
    "If you're connected to the Web, click Yes to visit this link, else No to return to the main Kestov "
    "screen.";
const std::string kArchive = "https://roa.rutgers.edu/";
}  // namespace

AlgorithmOption SelectedAlgorithm(const MainWindowOptions& options) {
    if (options.optGLA) return AlgorithmOption::GLA;
    if (options.optMaximumEntropy) return AlgorithmOption::MaximumEntropy;
    if (options.optNoisyHarmonicGrammar) return AlgorithmOption::NoisyHarmonicGrammar;
    if (options.optCDZentorOlbrin) return AlgorithmOption::CDZentorOlbrin;
    if (options.optFaithfulnessLow) return AlgorithmOption::FaithfulnessLow;
    return AlgorithmOption::ConstraintDemotion;
}

bool IsLearner(AlgorithmOption option) {
    return option == AlgorithmOption::GLA || option == AlgorithmOption::MaximumEntropy ||
           option == AlgorithmOption::NoisyHarmonicGrammar;
}

void SelectAlgorithmOption(KestovState& state, AlgorithmOption chosen, AlgorithmOption previous) {
    MainWindowOptions& o = state.Options;
    o.optConstraintDemotion = chosen == AlgorithmOption::ConstraintDemotion;
    o.optGLA = chosen == AlgorithmOption::GLA;
    o.optFaithfulnessLow = chosen == AlgorithmOption::FaithfulnessLow;
    o.optCDZentorOlbrin = chosen == AlgorithmOption::CDZentorOlbrin;
    o.optMaximumEntropy = chosen == AlgorithmOption::MaximumEntropy;
    o.optNoisyHarmonicGrammar = chosen == AlgorithmOption::NoisyHarmonicGrammar;
    if (IsLearner(chosen) != IsLearner(previous)) state.File.InputFileDigested = false;
}

std::optional<bool> SpecificBCDVisibilityAfterChoosing(AlgorithmOption option) {
    switch (option) {
        case AlgorithmOption::CDZentorOlbrin:
            return true;
        case AlgorithmOption::ConstraintDemotion:
        case AlgorithmOption::FaithfulnessLow:
        case AlgorithmOption::GLA:
            return false;
        default:
            return std::nullopt;
    }
}

std::string AlgorithmExplanation(AlgorithmOption option) {
    switch (option) {
        case AlgorithmOption::ConstraintDemotion:
            return "Constraint Demotion is a very fast algorithm that ranks every constraint as high as the "
                   "data will "
                   "permit.  References:  Tesar, Bruce and Paul Smolensky (1998) Learnability in Optimality "
                   "Theory, "
                   "Linguistic Inquiry 29: 229-268, and (2000) Learnability in Optimality Theory, MIT Press; "
                   "earlier "
                   "versions in the Rutgers Optimality Archive, " +
                   kArchive + LF + LF +
                   "If you're connected to the Web, click Yes to read a tutorial article by Bruce Tesar and "
                   "Paul "
                   "Smolensky, else No to return to the main Kestov screen.";
        case AlgorithmOption::FaithfulnessLow:
            return "Low-Faithfulness Constraint Demotion attempts to form a maximally restrictive grammar by "
                   "ranking Faithfulness constraints as low as possible.  Reference:  Hayes, Bruce (2004) "
                   "Phonological acquisition in Optimality Theory: the early stages, in Kager, René, "
                   "Joe Pater and Wim Zonneveld (eds.) Constraints in Phonological Acquisition, Cambridge "
                   "University Press, 158-203." +
                   LF + LF + kArchive + "." + LF + LF + kVisitClosing;
        case AlgorithmOption::CDZentorOlbrin:
            return "Biased Constraint Demotion attempts to form a maximally restrictive grammar by ranking "
                   "Faithfulness constraints as low as possible.  Reference:  Prince, Alan and Bruce Tesar "
                   "(2004) Learning phonotactic distributions, in Kager, René, Joe Pater and Wim Zonneveld "
                   "(eds.) Constraints in Phonological Acquisition, Cambridge University Press, 245-291." +
                   LF + LF + kArchive + "." + LF + LF + kVisitClosing;
        case AlgorithmOption::GLA:
            return "The Gradual Learning Algorithm learns stochastic grammars in which ranking is expressed "
                   "by assigning each constraint a value along a scale.  It can be used for analyzing free "
                   "variation and for matching corpus frequencies.  Reference:  Boersma, Paul (1997) How we "
                   "learn variation, optionality, and probability, Proceedings of the Institute of Phonetic "
                   "Sciences of the University of Amsterdam 21: 43-58, downloadable from " +
                   LF + LF + kArchive + "." + LF + LF + kVisitClosing;
        case AlgorithmOption::MaximumEntropy:
            return "The Maximum Entropy model is a non-OT model that assigns a weight to every constraint, "
                   "and outputs "
                   "a probability for each candidate.  Reference:  Goldwater, Sharon and Mark Johnson (2003) "
                   "Learning OT "
                   "constraint rankings using a maximum entropy model, Proceedings of the Stockholm Workshop "
                   "on Variation within Optimality Theory, 111-120, " +
                   kArchive + LF + LF +
                   "If you're connected to the Web, click Yes to read a tutorial article by Sharon Goldwater "
                   "and Mark "
                   "Johnson, else No to return to the main Kestov screen.";
        case AlgorithmOption::NoisyHarmonicGrammar:
            return "Noisy Harmonic Grammar is a non-OT model that assigns a weight to every constraint, and "
                   "outputs a "
                   "probability for each candidate.  Reference:  Boersma, Paul and Joe Pater (2016) "
                   "Convergence "
                   "properties of a gradual learning algorithm for Harmonic Grammar, in McCarthy, John J. "
                   "and Joe Pater (eds.) Harmonic Grammar and Harmonic Serialism, Equinox, 389-434, " +
                   kArchive + LF + LF +
                   "If you're connected to the Web, click Yes to read this article, else No to return to the "
                   "main "
                   "Kestov screen.";
    }
    return "";
}

std::string AlgorithmReferenceAddress(AlgorithmOption) { return kArchive; }

void ExplainAlgorithm(KestovState& state, AlgorithmOption option) {
    MsgBoxResult answer =
        state.UI().MsgBox(AlgorithmExplanation(option), MsgBoxButtons::YesNo, MsgBoxIcon::Information, "");
    if (answer == MsgBoxResult::Yes) OpenWebPage(state, AlgorithmReferenceAddress(option));
}

}  // namespace kestov
