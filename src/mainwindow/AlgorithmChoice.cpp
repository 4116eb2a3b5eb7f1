// The algorithm options and their explanation boxes.
#include "mainwindow/AlgorithmChoice.h"

#include "data/KestovState.h"
#include "data/UseWindowsPrograms.h"

namespace kestov {

namespace {
// Used in pairs below: the first ends the line, the second leaves a blank one.
const std::string LF = "\n";
// Ends the boxes of Low-Faithfulness Constraint Demotion, Biased Constraint Demotion and the
// Gradual Learning Algorithm. The other three word their own ending, so a change here does not
// reach them.
const std::string kVisitClosing =
    "If you're connected to the Web, click Yes to visit this link, else No to return to the main Kestov "
    "screen.";
// Where each box's reference can be read: the article's DOI, the volume's DOI for the chapters and
// the volume cited from Constraints in Phonological Acquisition, and the authors' pages that offer
// the papers of proceedings and of the Harmonic Grammar volume.
const std::string kTesarSmolensky1998 = "https://doi.org/10.1162/002438998553734";
// Like the other addresses, it is kept without a closing full stop, because the same string is
// both shown in the text and handed to OpenWebPage; the explanations add the stop themselves.
const std::string kConstraintsInPhonologicalAcquisition = "https://doi.org/10.1017/CBO9780511486418";
const std::string kBoersmaPapers = "https://www.fon.hum.uva.nl/paul/";
const std::string kGoldwaterPapers = "https://homepages.inf.ed.ac.uk/sgwater/";
const std::string kPaterPapers = "https://people.umass.edu/pater/";
}  // namespace

// The first flag found true wins: with optGLA and optFaithfulnessLow both set, the answer is GLA.
// optConstraintDemotion is not read, since its option is what remains when the other five are
// false.
AlgorithmOption SelectedAlgorithm(const MainWindowOptions& options) {
    if (options.optGLA) return AlgorithmOption::GLA;
    if (options.optMaximumEntropy) return AlgorithmOption::MaximumEntropy;
    if (options.optNoisyHarmonicGrammar) return AlgorithmOption::NoisyHarmonicGrammar;
    if (options.optCDZentorOlbrin) return AlgorithmOption::CDZentorOlbrin;
    if (options.optFaithfulnessLow) return AlgorithmOption::FaithfulnessLow;
    return AlgorithmOption::ConstraintDemotion;
}

// An option added to the enumeration counts as a strict ranker until it is named here, which also
// decides when SelectAlgorithmOption asks for a new reading of the file.
bool IsLearner(AlgorithmOption option) {
    return option == AlgorithmOption::GLA || option == AlgorithmOption::MaximumEntropy ||
           option == AlgorithmOption::NoisyHarmonicGrammar;
}

// Each flag is set from a comparison with `chosen`, so exactly one of the six ends up true,
// whatever they held before. The caller must supply `previous`, as the old choice is not read from
// the flags before they are overwritten.
void SelectAlgorithmOption(KestovState& state, AlgorithmOption chosen, AlgorithmOption previous) {
    MainWindowOptions& o = state.Options;
    o.optConstraintDemotion = chosen == AlgorithmOption::ConstraintDemotion;
    o.optGLA = chosen == AlgorithmOption::GLA;
    o.optFaithfulnessLow = chosen == AlgorithmOption::FaithfulnessLow;
    o.optCDZentorOlbrin = chosen == AlgorithmOption::CDZentorOlbrin;
    o.optMaximumEntropy = chosen == AlgorithmOption::MaximumEntropy;
    o.optNoisyHarmonicGrammar = chosen == AlgorithmOption::NoisyHarmonicGrammar;
    // From GLA to Maximum Entropy both sides are true and the mark stays as it was; from GLA to
    // Constraint Demotion they differ and it is cleared. It is never set to true here, so
    // switching there and back still leaves the data to be read again.
    if (IsLearner(chosen) != IsLearner(previous)) state.File.InputFileDigested = false;
}

// Callers must test for a value before reading it: an optional holding false still counts as true
// in a plain `if`, because that tests only whether something is there.
std::optional<bool> SpecificBCDVisibilityAfterChoosing(AlgorithmOption option) {
    switch (option) {
        case AlgorithmOption::CDZentorOlbrin:
            return true;
        case AlgorithmOption::ConstraintDemotion:
        case AlgorithmOption::FaithfulnessLow:
        case AlgorithmOption::GLA:
            return false;
        // Maximum Entropy and Noisy Harmonic Grammar come here, unlike GLA, which hides the item.
        // After Biased Constraint Demotion, choosing Maximum Entropy therefore leaves the item
        // shown, while choosing GLA removes it.
        default:
            return std::nullopt;
    }
}

// Adjacent literals are joined with nothing between them, so each piece must carry its own space
// at the break. The address in each text is the same constant that AlgorithmReferenceAddress
// returns for that option; change both together, or Yes opens a page other than the one shown.
std::string AlgorithmExplanation(AlgorithmOption option) {
    switch (option) {
        case AlgorithmOption::ConstraintDemotion:
            return "Constraint Demotion is a very fast algorithm that ranks every constraint as high as the "
                   "data will "
                   "permit.  References:  Tesar, Bruce and Paul Smolensky (1998) Learnability in Optimality "
                   "Theory, "
                   "Linguistic Inquiry 29: 229-268, and (2000) Learnability in Optimality Theory, MIT Press; "
                   "the article: " +
                   kTesarSmolensky1998 + LF + LF +
                   "If you're connected to the Web, click Yes to read a tutorial article by Bruce Tesar and "
                   "Paul "
                   "Smolensky, else No to return to the main Kestov screen.";
        case AlgorithmOption::FaithfulnessLow:
            return "Low-Faithfulness Constraint Demotion attempts to form a maximally restrictive grammar by "
                   "ranking Faithfulness constraints as low as possible.  Reference:  Kager, René, Joe Pater "
                   "and Wim Zonneveld (eds.) (2004) Constraints in Phonological Acquisition, Cambridge "
                   "University Press." +
                   LF + LF + kConstraintsInPhonologicalAcquisition + "." + LF + LF + kVisitClosing;
        case AlgorithmOption::CDZentorOlbrin:
            return "Biased Constraint Demotion attempts to form a maximally restrictive grammar by ranking "
                   "Faithfulness constraints as low as possible.  Reference:  Prince, Alan and Bruce Tesar "
                   "(2004) Learning phonotactic distributions, in Kager, René, Joe Pater and Wim Zonneveld "
                   "(eds.) Constraints in Phonological Acquisition, Cambridge University Press, 245-291." +
                   LF + LF + kConstraintsInPhonologicalAcquisition + "." + LF + LF + kVisitClosing;
        case AlgorithmOption::GLA:
            return "The Gradual Learning Algorithm learns stochastic grammars in which ranking is expressed "
                   "by assigning each constraint a value along a scale.  It can be used for analyzing free "
                   "variation and for matching corpus frequencies.  Reference:  Boersma, Paul (1997) How we "
                   "learn variation, optionality, and probability, Proceedings of the Institute of Phonetic "
                   "Sciences of the University of Amsterdam 21: 43-58, downloadable from " +
                   LF + LF + kBoersmaPapers + "." + LF + LF + kVisitClosing;
        case AlgorithmOption::MaximumEntropy:
            return "The Maximum Entropy model is a non-OT model that assigns a weight to every constraint, "
                   "and outputs "
                   "a probability for each candidate.  Reference:  Goldwater, Sharon and Mark Johnson (2003) "
                   "Learning OT "
                   "constraint rankings using a maximum entropy model, Proceedings of the Stockholm Workshop "
                   "on Variation within Optimality Theory, 111-120, " +
                   kGoldwaterPapers + LF + LF +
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
                   kPaterPapers + LF + LF +
                   "If you're connected to the Web, click Yes to read this article, else No to return to the "
                   "main "
                   "Kestov screen.";
    }
    // Reached only by a value outside the six options. With no default case in the switch, a
    // compiler can warn when a new option lacks its text.
    return "";
}

// Kept apart from the explanation so that the page to open need not be picked out of the text. The
// two Faithfulness-based options share one address, since both references lead to the same volume.
std::string AlgorithmReferenceAddress(AlgorithmOption option) {
    switch (option) {
        case AlgorithmOption::ConstraintDemotion:
            return kTesarSmolensky1998;
        case AlgorithmOption::FaithfulnessLow:
        case AlgorithmOption::CDZentorOlbrin:
            return kConstraintsInPhonologicalAcquisition;
        case AlgorithmOption::GLA:
            return kBoersmaPapers;
        case AlgorithmOption::MaximumEntropy:
            return kGoldwaterPapers;
        case AlgorithmOption::NoisyHarmonicGrammar:
            return kPaterPapers;
    }
    return "";
}

// The same `option` selects both the text and the page, which keeps the two in step. The page is
// opened only after the box has been answered, and any answer but Yes ends the call with nothing
// changed.
void ExplainAlgorithm(KestovState& state, AlgorithmOption option) {
    MsgBoxResult answer =
        state.UI().MsgBox(AlgorithmExplanation(option), MsgBoxButtons::YesNo, MsgBoxIcon::Information, "");
    if (answer == MsgBoxResult::Yes) OpenWebPage(state, AlgorithmReferenceAddress(option));
}

}  // namespace kestov
