// The learners' candidate 0: a run's preparation puts each form's winner in front of its rivals,
// so that the learning loops treat all candidates alike. The gradual learners and the maximum
// entropy learner keep their data in structures of their own with the same member names.
#pragma once

namespace kestov {

// For every form: candidate 0 becomes the winner (name, frequency, violations), and the working
// Frequency of candidates 1..NumberOfRivals(f) is taken from RivalFrequency.
template <typename LearnerData>
void InstallWinnerAsCandidateZero(LearnerData& d) {
    for (long f = 1; f <= d.NumberOfForms; ++f) {
        d.Frequency(f, 0) = d.WinnerFrequency(f);
        d.Rival(f, 0) = d.Winner(f);
        for (long k = 1; k <= d.NumberOfConstraints; ++k)
            d.RivalViolations(f, 0, k) = d.WinnerViolations(f, k);
        for (long c = 1; c <= d.NumberOfRivals(f); ++c) d.Frequency(f, c) = d.RivalFrequency(f, c);
    }
}

}  // namespace kestov
