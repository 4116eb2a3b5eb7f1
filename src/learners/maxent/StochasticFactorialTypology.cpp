// The sampling exploration of a maximum entropy grammar's typology.
#include "learners/maxent/StochasticFactorialTypology.h"

#include <cmath>
#include <optional>
#include <string>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "learners/maxent/MaxEntLearning.h"
#include "learners/maxent/MaxEntRun.h"
#include "platform/Machine.h"
#include "platform/NumberFormat.h"
#include "platform/RunTimeError.h"
#include "settings/UserChoices.h"

namespace kestov {

namespace {

// A uniform number in [0, 1) with the 24-bit precision of a single.
double SinglePrecisionUniform(Random& random) { return std::floor(random.Next() * 16777216.0) / 16777216.0; }

}  // namespace

// Prepares the arrays and the candidate list, then hands the sampling to ComputeFactorialTypology.
// True means that the results file was written; a refusal, a Cancel or a file that could not be
// written all give false.
bool ExploreFactorialTypologyThroughSampling(KestovState& state, MaxEntSession& s, MaxEntControls& controls) {
    // Learning and sampling share the weight and probability arrays.
    if (s.LearningInProgress) return false;
    s.Frequency.ReDim(s.NumberOfForms, s.MaximumNumberOfRivals);
    s.Weight.ReDim(s.NumberOfConstraints);
    s.PredictedRivalProportions.ReDim(s.NumberOfForms, s.MaximumNumberOfRivals);
    SaveUserChoices(state);
    // Has to come before the candidates are counted and listed, because both count candidate 0 of
    // each form, which is the winner only after this step.
    InstallWinnerAsRival(s);
    // Asked before the statistics are dimensioned, so that too large a data set ends with a
    // message and not with a failed allocation.
    if (!RoomForThePairStatistics(state, s)) return false;
    StochasticTypologyStatistics t;
    FormCandidatesInOneArray(s, t);
    // Sampling takes the window as a learning run does: Run becomes its Cancel, and Exit or a new
    // hand-over stop it between samples.
    s.LearningInProgress = true;
    controls.SetRunCaption("Cancel");
    bool written = false;
    try {
        written = ComputeFactorialTypology(state, s, controls, t);
    } catch (...) {
        // Any exception is passed on, but the flag and the caption are put back first. With the
        // flag left set, the window would treat the next press of Run as a Cancel.
        s.LearningInProgress = false;
        controls.SetRunCaption("&Run Maxent");
        throw;
    }
    s.LearningInProgress = false;
    controls.SetRunCaption("&Run Maxent");
    return written;
}

// Calculated in double, because the number of pairs grows with the square of M and could overflow
// a long. For M = 1000, m is 1001 and the pairs alone take 1001 * 1000 * 8 = 8,008,000 bytes with
// 8-byte doubles. There are m * (m - 1) / 2 pairs, and the two numbers kept for each cancel the
// division.
double PairStatisticsBytes(long M) {
    const double m = static_cast<double>(M) + 1;
    // Two numbers for every pair, five for every candidate and the candidate list.
    return m * (m - 1) * sizeof(double) + m * (5 * sizeof(double) + 2 * sizeof(long));
}

bool RoomForThePairStatistics(KestovState& state, const MaxEntSession& s) {
    long M = 0;
    // The 1 added for each form is its candidate 0. The count must agree with the one in
    // FormCandidatesInOneArray, or the memory asked about would not be the memory used.
    for (long f = 1; f <= s.NumberOfForms; ++f) M += s.NumberOfRivals(f) + 1;
    const double need = PairStatisticsBytes(M);
    const double left = MemoryLeftForTheProgram(state.MemoryInformation);
    if (need <= left) return true;
    state.UI().MsgBox("Sorry, but to sample the typology of your " + std::to_string(M) +
                          " candidates I would need " + GigabytesText(need, true) +
                          " GB of memory for the differences between their probabilities, and this computer "
                          "has " +
                          GigabytesText(left, false) + " GB.  Click OK to continue.",
                      MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
    return false;
}

// Numbers the candidates of all forms in one row from 1 to M, so that any two can be compared by a
// pair of indices. Two forms with 2 and 1 rivals give M = 5: entries 1 to 3 are candidates 0 to 2
// of form 1, and entries 4 and 5 are candidates 0 and 1 of form 2.
void FormCandidatesInOneArray(const MaxEntSession& s, StochasticTypologyStatistics& t) {
    long M = 0;
    for (long f = 1; f <= s.NumberOfForms; ++f) M += s.NumberOfRivals(f) + 1;
    t.M = M;
    t.CandidateList.ReDim(2, M);
    long e = 0;
    for (long f = 1; f <= s.NumberOfForms; ++f)
        for (long c = 0; c <= s.NumberOfRivals(f); ++c) {
            ++e;
            t.CandidateList(1, e) = f;
            t.CandidateList(2, e) = c;
        }
    t.MinimumProbability.ReDim(M);
    t.MaximumProbability.ReDim(M);
    t.ProbabilitySum.ReDim(M);
    // A minimum starts at 1, the highest possible probability, so that the samples can only lower
    // it. Maxima and sums start from the zero that ReDim leaves. The differences need no starting
    // value, since the first sample sets them.
    for (long i = 1; i <= M; ++i) t.MinimumProbability(i) = 1;
    t.MinimumDifference.ReDim(M);
    t.MaximumDifference.ReDim(M);
}

// Draws the samples, gathers the extremes and sums in t, and writes the file only after the last
// sample. It relies on the caller having set LearningInProgress, because a cleared flag is how it
// learns of a Cancel.
bool ComputeFactorialTypology(KestovState& state, MaxEntSession& s, MaxEntControls& controls,
                              StochasticTypologyStatistics& t) {
    if (s.SeedSamplingFromClock) state.Outside.TheRandom.SeedFromClock();
    const long samples = WholeNumberFromBox(controls.txtPrecisionText());
    const double lo = Val(controls.txtWeightMinimumText());
    const double hi = Val(controls.txtWeightMaximumText());
    if (samples < 1) {
        // Without a sample the averages and extremes are undefined.
        state.UI().MsgBox(
            "Please enter the number of samples to draw (1 or more) in the box for the number of iterations.",
            MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return false;
    }

    const long M = t.M;
    Array1<double> p(M);
    const Clock& clock = state.Outside.TheClock;
    double lastYield = clock.MonotonicSeconds();
    for (long n = 1; n <= samples; ++n) {
        if (!s.LearningInProgress) {
            controls.ClearProgressWindow();
            controls.PrintToProgressWindow("Sampling Cancelled.");
            return false;
        }
        // Each weight is drawn on its own, evenly between the two limits. With limits 0 and 50, a
        // uniform number of 0.25 gives the weight 12.5.
        for (long k = 1; k <= s.NumberOfConstraints; ++k)
            s.Weight(k) = lo + SinglePrecisionUniform(state.Outside.TheRandom) * (hi - lo);
        CalculatePredictedRivalProportions(s);
        for (long e = 1; e <= M; ++e) {
            const double probability =
                s.PredictedRivalProportions(t.CandidateList(1, e), t.CandidateList(2, e));
            p(e) = probability;
            t.ProbabilitySum(e) += probability;
            // Two separate tests, because the first sample usually has to set both ends: a
            // probability of 0.4 replaces the starting minimum 1 and the starting maximum 0.
            if (probability < t.MinimumProbability(e)) t.MinimumProbability(e) = probability;
            if (probability > t.MaximumProbability(e)) t.MaximumProbability(e) = probability;
        }
        // The pairs in the order they are kept, so that their places follow each other.
        long place = 0;
        // The place advances in the loop header, so it also moves on for the pairs skipped below.
        // With M = 5, pairs (1,2) to (1,5) have places 0 to 3 and (2,3) has place 4. Counting only
        // the compared pairs would put the values where the report does not look for them.
        for (long i = 1; i < M; ++i)
            for (long j = i + 1; j <= M; ++j, ++place) {
                // Only candidates of different inputs are compared. The report leaves out the same
                // pairs, so their unused places are never printed.
                if (t.CandidateList(1, i) == t.CandidateList(1, j)) continue;
                // The difference keeps its sign, first candidate minus second: 0.2 and 0.7 give
                // -0.5. A minimum below zero and a maximum above it show that either candidate can
                // be the more probable one.
                const double d = p(i) - p(j);
                double& smallest = t.MinimumDifference.AtPlace(place);
                double& largest = t.MaximumDifference.AtPlace(place);
                // The first sample is stored without a comparison. Starting from zero would be
                // wrong, because the smallest of only positive differences would then stay at 0.
                if (n == 1 || d < smallest) smallest = d;
                if (n == 1 || d > largest) largest = d;
            }
        if (n % 1000 == 0) {
            controls.ClearProgressWindow();
            controls.PrintToProgressWindow("Completed learning cycle #" + Str(static_cast<double>(n)));
            for (int i = 0; i < 4; ++i) controls.PrintToProgressWindow("xxxxx");
            for (int i = 0; i < 4; ++i) controls.PrintToProgressWindow("");
        }
        // Cancel, Exit and the windows are heard at every progress report, and at least every
        // quarter second when the samples are slow (many candidates).
        if (n % 1000 == 0 || clock.MonotonicSeconds() - lastYield >= 0.25) {
            // A press of Cancel is handled inside this call and clears LearningInProgress, which
            // the loop tests before the next sample. The time is read again afterwards, so that
            // the quarter second does not include the handling of events.
            state.UI().DoEvents();
            lastYield = clock.MonotonicSeconds();
        }
    }
    // A Cancel heard after the last sample no longer meets the test at the top of the loop, so it
    // is caught here before a file is written.
    if (!s.LearningInProgress) {
        controls.ClearProgressWindow();
        controls.PrintToProgressWindow("Sampling Cancelled.");
        return false;
    }

    CurrentFile& file = state.File;
    CreateAFolderForOutputFiles(file, state.UI(), state.SupportContact);
    const std::string path = file.OutputFolder + file.FileName + "StochasticFactorialTypology.txt";
    FileChannels& files = state.Files();
    // The file is written beside an earlier one and takes its place only when complete.
    int out = 0;
    try {
        // A failure to open has its own try because there is no draft to close yet; the second
        // block must close one.
        out = files.FreeFile();
        files.OpenDraftForOutput(out, path, MaxEntFileOwner);
    } catch (const RunTimeError& error) {
        state.UI().MsgBox("I can't write the file " + path + " (" + error.Description() +
                              ").  Perhaps another program has it open.",
                          MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return false;
    }
    try {
        auto N = [&](double value) { return NDecimalPlaces(controls, value); };
        auto form = [&](long e) { return t.CandidateList(1, e); };
        auto candidate = [&](long e) { return s.Rival(t.CandidateList(1, e), t.CandidateList(2, e)); };
        files.PrintLine(out, "Maxima and minima:");
        files.PrintLine(out, "Input\tCandidate\tMin\tMax\tAve.");
        // Dividing by the number of samples asked for is right because this point is reached only
        // when all of them were drawn; a cancelled run has returned before.
        for (long e = 1; e <= M; ++e)
            files.PrintLine(out, s.InputForm(form(e)) + "\t" + candidate(e) + "\t" +
                                     N(t.MinimumProbability(e)) + "\t" + N(t.MaximumProbability(e)) + "\t" +
                                     N(t.ProbabilitySum(e) / static_cast<double>(samples)));
        files.PrintLine(out);
        files.PrintLine(out, "Differences:");
        files.PrintLine(out);
        files.PrintLine(out, "1st IO Pair\t2nd IO pair\tMin diff.\tMax diff.\tRange");
        for (long i = 1; i < M; ++i)
            for (long j = i + 1; j <= M; ++j) {
                if (form(i) == form(j)) continue;
                // The range is taken from the unrounded extremes, so it can differ from the
                // printed ones. With one decimal, 0.14 and 0.26 print as 0.1 and 0.3, but their
                // range of 0.12 prints as 0.1.
                files.PrintLine(out, s.InputForm(form(i)) + "-->" + candidate(i) + "\t" +
                                         s.InputForm(form(j)) + "-->" + candidate(j) + "\t" +
                                         N(t.MinimumDifference(i, j)) + "\t" + N(t.MaximumDifference(i, j)) +
                                         "\t" + N(t.MaximumDifference(i, j) - t.MinimumDifference(i, j)));
            }
        // The draft takes the place of an earlier file only here, after every line has been
        // written. An error before this point leaves the earlier results as they were.
        files.Commit({out});
    } catch (const RunTimeError& error) {
        // The draft is closed before the message appears, so that its channel is not left in use
        // while the window stays open for another attempt.
        files.CloseQuietly(out);
        const std::string text = error.Number() == ErrorNumber::DiskFull
                                     ? DiskFullMessage(path)
                                     : "I can't write the file " + path + " (" + error.Description() + ").";
        state.UI().MsgBox(text, MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return false;
    }

    state.UI().MsgBox(
        "Maxent factorial typology complete.  You can find the results in the output file folder (" +
            file.OutputFolder + " under the name " + file.FileName + "StochasticFactorialTypology.txt.",
        MsgBoxButtons::OK, MsgBoxIcon::None);
    return true;
}

}  // namespace kestov
