// Learning the weights of a maximum entropy grammar by generalized iterative scaling: the
// preparation of a run (winners as candidate 0, observed proportions and violations, starting
// weights, slowing factor), the probabilities a set of weights gives the candidates, the expected
// violations, the log probability of the data, and the learning loop.
#pragma once

#include <string>

#include "data/KestovArray.h"
#include "learners/maxent/MaxEntSession.h"

namespace kestov {

struct KestovState;

// The preparation steps below, in order. False, after its message, for data whose total frequency
// is zero: there is nothing to learn from, and the run must not start.
bool MaxEntPreliminaries(KestovState& state, MaxEntSession& s);

// Frequency(f, 0), Rival(f, 0) and RivalViolations(f, 0, k) from the winner; Frequency(f, c) for
// the rivals. From then on every form's candidates run from 0 (the winner) to NumberOfRivals(f).
void InstallWinnerAsRival(MaxEntSession& s);
// FormTotal, TotalFrequency and ObservedRivalProportions (0 for a form whose total is 0); a total
// frequency of zero shows its message.
void CalculateObservedProportions(KestovState& state, MaxEntSession& s);
// O(k): the violations of k counted over every token of the data.
void CalculateObservedViolations(MaxEntSession& s);
// Every weight 1, except the upper limit for a constraint the data never violate.
void InitialWeights(MaxEntSession& s);
// C: the largest total violation count of any one candidate (0 when nothing is violated).
void CalculateSlowingFactor(MaxEntSession& s);

// exp(x), and 0 when the result is too large for a double.
double SafeExp(double MyDouble);

// ExponentiatedScores(f, c) = exp(-H) and PredictedRivalProportions(f, c) under Weight. The
// probabilities are exact also where exp(-H) leaves the range of a double: each form's scores are
// then taken relative to its best candidate, so a form never divides by a sum of zeros.
void CalculatePredictedRivalProportions(MaxEntSession& s);
// The probabilities, then E(k) = sum of FormTotal(f) x probability x RivalViolations(f, c, k).
void CalculateExpectedViolations(MaxEntSession& s);

// The natural logarithm of the probability of the data under LocalWeights, every token counted
// (candidates of frequency 0 contribute nothing); always finite. Refills ExponentiatedScores with
// the plain exp(-H), infinite where it overflows.
double LogProbabilityOfData(MaxEntSession& s, const Array1<double>& LocalWeights);
// LogProbabilityOfData(Weight).
double ObjectiveFunction(MaxEntSession& s);
// The sum over constraints of (E(k) - O(k)) squared.
double Slope(const MaxEntSession& s, const Array1<double>& MyExpectedViolations,
             const Array1<double>& MyObservedViolations);

// The learning loop: NumberOfCycles cycles (taken once at the start), each moving every weight the
// data violate by -ln(O/E)/C and then holding every weight within the limits; a progress report
// and a yield every 100 cycles. Returns at the top of the first cycle that finds
// LearningInProgress False, without a printout; after the last cycle, QuickiePrintout.
void MaxEntCore(KestovState& state, MaxEntSession& s, MaxEntControls& controls);

}  // namespace kestov
