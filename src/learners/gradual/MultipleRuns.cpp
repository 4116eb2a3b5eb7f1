// The GLA window's series of runs and the collated runs file.
#include "learners/gradual/MultipleRuns.h"

#include "data/KestovState.h"
#include "platform/NumberFormat.h"
#include "ranking/Rank.h"

namespace kestov {

std::string CollateRunsFilePath(const KestovState& state) {
    return state.File.InputFilePath + "CollateRuns.txt";
}

void WriteCollatedRunBlock(KestovState& state, int fileNumber, long k, const GradualLearner& learner) {
    const GradualLearner& l = learner;
    FileChannels& files = state.Files();
    const std::string run = std::to_string(k);
    for (long i = 1; i <= l.NumberOfConstraints; ++i)
        files.PrintLine(fileNumber,
                        "G\t" + run + "\t" + l.ConstraintName(i) + "\t" + PrintForm(l.RankingValue(i)));
    for (long f = 1; f <= l.NumberOfForms; ++f) {
        for (long c = 0; c <= l.NumberOfRivals(f); ++c) {
            // The candidate's own slot: after a merge of duplicates the candidates have closed up and a
            // merged one holds the sum of its members' frequencies.
            const double frequency = l.Frequency(f, c);
            files.PrintLine(fileNumber, "O\t" + run + "\t" + PrintForm(static_cast<double>(f)) + "\t" +
                                            l.InputForm(f) + "\t" + PrintForm(static_cast<double>(c)) + "\t" +
                                            l.Rival(f, c) + "\t" + PrintForm(frequency) + "\t" +
                                            PrintForm(l.GeneratedProportion(f, c)));
        }
    }
}

void MultipleRuns(KestovState& state, GLASeriesWindow& window, const long& RunCount) {
    // A series started during a run would hand data over under the running learning.
    if (window.Learner().LearningInProgress) return;

    FileChannels& files = state.Files();
    const std::string path = CollateRunsFilePath(state);
    {
        const int file = files.FreeFile();
        files.OpenForOutput(file, path);
        files.Close(file);
    }

    for (long k = 1; k <= RunCount; ++k) {
        // The run goes under the prefixed name, in the output folder of that name; the name, the
        // output folder and what is known of the Hasse picture are the input file's again
        // afterwards, whatever way the run ends, so that the Hasse menu looks for the current
        // file's own files and does not take the run's picture for one of them.
        struct KeptFileName {
            KestovState& State;
            std::string Name, OutputFolder;
            bool PictureAvailable;
            ~KeptFileName() {
                State.File.FileName = Name;
                State.File.OutputFolder = OutputFolder;
                State.HassePictureAvailable = PictureAvailable;
            }
        } kept{state, state.File.FileName, state.File.OutputFolder, state.HassePictureAvailable};
        state.File.FileName = std::to_string(k) + kept.Name;

        const long handOvers = window.WindowControls().HandOverCount;
        Rank(state);
        // Rank did not hand the data over to this window: there is no run to make.
        if (window.WindowControls().HandOverCount == handOvers) return;
        const GradualRunOutcome outcome = window.RunGLA();
        // A setting or the data refuse every run alike: one message ends the series.
        if (outcome == GradualRunOutcome::Refused) return;
        if (outcome != GradualRunOutcome::Completed) continue;

        const int file = files.FreeFile();
        files.OpenForAppend(file, path);
        try {
            WriteCollatedRunBlock(state, file, k, window.Learner());
        } catch (...) {
            files.Close(file);
            throw;
        }
        files.Close(file);
    }
}

}  // namespace kestov
