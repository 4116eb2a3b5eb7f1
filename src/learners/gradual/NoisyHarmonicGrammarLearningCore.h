// Noisy Harmonic Grammar's learning loop: one weight per constraint, harmony = the sum of weight
// times violations with noise added by the window's five check boxes, the lowest harmony wins
// (ties within 0.00001 broken at random); on a mismatch every constraint on which the two
// candidates differ changes its weight by (generated - heard violations) x plasticity, weights
// below 0 set back to 0 unless negative weights are allowed. Also GenerateAForm, the one noisy
// evaluation that the grammar test shares.
#pragma once

#include <cstddef>
#include <vector>

namespace kestov {

struct KestovState;
struct GradualLearner;
class EvaluationTables;

// Learns by the schedule on learner.Weight; like GLACore in its calling and its cancel. Sets the four
// counters to 0 first; they go on counting through the grammar test that follows.
void NoisyHarmonicGrammarCore(KestovState& state, GradualLearner& learner);

// One noisy evaluation at a time over evaluation tables made once for many evaluations (a learning
// call, a grammar test), with working space that it sizes once: an evaluation then allocates nothing.
class NoisyEvaluation {
  public:
    NoisyEvaluation(const GradualLearner& learner, const EvaluationTables& tables);
    // The candidate (0 to NumberOfRivals(MyFormIndex)) one noisy evaluation of the form outputs under
    // the current weights and check boxes. Raises the counters and sets TieWindow.
    long GenerateAForm(KestovState& state, GradualLearner& learner, long MyFormIndex);

    // The deviates one evaluation of the form takes under the check boxes, in one run.
    std::size_t DeviatesOf(const GradualLearner& learner, long MyFormIndex) const;
    // GenerateAForm with the run of deviates given: the best candidate, unless Tied(), when the
    // output is the TiedCandidate that the next single-precision uniform number chooses.
    long Evaluate(GradualLearner& learner, long MyFormIndex, const double* deviate);
    // Whether Evaluate takes the form's four candidates (or fewer) in one vector register, and
    // EvaluateFour may stand for it: the same output and counters, with less to decide.
    bool FourAtOnce(const GradualLearner& learner, long MyFormIndex) const;
    long EvaluateFour(GradualLearner& learner, long MyFormIndex, const double* deviate);
    bool Tied() const { return tiedCount_ > 1; }
    long TiedCandidate(double uniform) const;

  private:
    // The comparison of the harmonies made: the best candidate, the ties and their counters.
    long Choose(GradualLearner& learner, long nc);
    const EvaluationTables& tables_;
    std::vector<float> harmony_;                        // by candidate
    std::vector<float> noisyWeight_, constraintNoise_;  // by constraint, from 1
    std::vector<double> deviate_;                       // the deviates of one evaluation
    std::vector<long> tied_;                            // the candidates tied with the best, in order
    long tiedCount_ = 0;
};

}  // namespace kestov
