// The preparation of a gradual learning run and the header lines of its history files.
#include "learners/gradual/LearnerPreparation.h"

#include <cmath>
#include <vector>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "learners/CandidateZero.h"
#include "learners/LearnerRefusals.h"
#include "learners/gradual/APrioriRankingsDuringLearning.h"
#include "learners/gradual/CandidateAmalgamation.h"
#include "learners/gradual/GradualLearnerData.h"
#include "learners/gradual/LearningSchedule.h"
#include "platform/NumberFormat.h"
#include "platform/RunTimeError.h"
#include "ranking/APrioriRankings.h"

namespace kestov {

namespace {

// Brings a gradual learner from its loaded candidates to the point where learning can begin, or
// refuses the run. Control enters at LearnerPreliminaries, which settles the candidates and
// sampling intervals and then hands over to PrepareFromStartingValues for values, files and
// schedule. The order matters: the intervals and the token list are built from the frequencies
// left after merging, and the first full-history row from the values left after the a priori step.
// The results stay in the GradualLearner. A refusal comes back as false and a run-time error is
// caught in LearnerPreliminaries, where the history files are then closed.
MsgBoxIcon LearnerIcon(const GradualLearner& l) {
    return l.IsGLA() ? MsgBoxIcon::Exclamation : MsgBoxIcon::None;
}

std::string OutputPath(const KestovState& state, const std::string& suffix) {
    return state.File.OutputFolder + state.File.FileName + suffix;
}

// Keeps the candidates as handed over before the first merge, so that later runs start from them.
void KeepHandedOverCandidates(GradualLearner& l) {
    // The copy is taken once. Later runs get it back through InstallWinnerAsRival before they look
    // for duplicates again.
    if (l.HandedOverCandidatesKept) return;
    l.HandedOverNumberOfRivals = l.NumberOfRivals;
    l.HandedOverRival = l.Rival;
    l.HandedOverRivalViolations = l.RivalViolations;
    l.HandedOverCandidatesKept = true;
}

// Line k of the file gives constraint k: the text after its first TAB, trimmed, read as a number.
// A file with fewer lines than constraints leaves the remaining constraints at their mode-1 value.
void ReadInitialValuesFile(KestovState& state, GradualLearner& l, const std::string& path) {
    Array1<double>& v = l.Values();
    FileChannels& files = state.Files();
    const int file = files.FreeFile();
    files.OpenForInput(file, path);
    const double fallback = l.IsGLA() ? 100 : 0;
    for (long k = 1; k <= l.NumberOfConstraints; ++k) {
        // The end of the file is tested before each read, so a short file is no error. Lines
        // beyond the last constraint are not read.
        if (files.Eof(file)) {
            v(k) = fallback;
            continue;
        }
        const std::string line = TrimBlanks(files.LineInput(file));
        // A line made of a name, a TAB and " 98.5 " gives 98.5: the part after the TAB is trimmed
        // again because blanks may follow the TAB.
        v(k) = Val(TrimBlanks(TextAfterTab(line)));
    }
    files.Close(file);
}

void OpenHistoryFile(KestovState& state, GradualLearner& l, long& number, const std::string& path) {
    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    FileChannels& files = state.Files();
    const int file = files.FreeFile();
    const std::string owner = l.IsGLA() ? GLAFileOwner : NoisyHarmonicGrammarFileOwner;
    files.OpenForOutput(file, path, owner);
    // The number is handed out after the file has opened. If opening throws, the learner keeps the
    // 0 that LearnerPreliminaries put there.
    number = file;
}

void WriteHistoryHeader(KestovState& state, GradualLearner& l) {
    std::string line;
    // The TAB goes before each name except the first, so the header has no empty column at its
    // end.
    for (long k = 1; k <= l.NumberOfConstraints; ++k) line += (k > 1 ? "\t" : "") + l.Abbrev(k);
    state.Files().PrintLine(static_cast<int>(l.HistoryFile), line);
}

void WriteFullHistoryHeader(KestovState& state, GradualLearner& l) {
    std::string line = "Generated\tHeard\t";
    if (l.APrioriRankingsInEffect) line += "Adj. Num\t";
    // Each constraint takes two columns, its abbreviation and "now". RecordInitialValues depends
    // on this layout, including the extra column for a priori rankings, so the two must be changed
    // together.
    for (long k = 1; k <= l.NumberOfConstraints; ++k) line += l.Abbrev(k) + "\tnow\t";
    state.Files().PrintLine(static_cast<int>(l.FullHistoryFile), line);
}

void RecordInitialValues(KestovState& state, GradualLearner& l) {
    if (!FullHistoryWanted(state, l)) return;
    std::string line = "(Initial)\t\t";
    if (l.APrioriRankingsInEffect) line += "\t";
    const Array1<double>& v = l.Values();
    // The leading TAB skips the column under the abbreviation, so the value lands under "now".
    // With two constraints and no a priori column, the values stand in columns 4 and 6.
    for (long k = 1; k <= l.NumberOfConstraints; ++k) line += "\t" + PrintForm(v(k)) + "\t";
    state.Files().PrintLine(static_cast<int>(l.FullHistoryFile), line);
}

// The preparation from the starting values on: the initial values kept, the exact-proportion list,
// the history files, the a priori rankings, the learning schedule and the full history's first
// line. False when one of them refused the run (after its message); the caller handles the
// run-time errors.
bool PrepareFromStartingValues(KestovState& state, GradualLearner& l, const std::string*& fileBeingOpened) {
    if (!SetStartingValues(state, l)) return false;
    const Array1<double>& v = l.Values();
    Array1<double>& initial = l.InitialValues();
    // The copy is made before the a priori step below, so it holds the values just as
    // SetStartingValues left them.
    for (long k = 1; k <= l.NumberOfConstraints; ++k) initial(k) = v(k);
    if (l.Controls.mnuExactProportions) FormDataPresentationArray(state, l);

    // The history files are opened only for a run that learns (or whose previous run learned).
    if (state.Settings.NumberOfCycles > 0 || l.TotalLearningCycles > 0) {
        // The names are static because fileBeingOpened still points at one of them when
        // LearnerPreliminaries handles an exception. Ordinary locals would be destroyed by then.
        static const std::string historyName = "History.xls", fullHistoryName = "FullHistory.xls";
        if (l.Controls.mnuGenerateHistory) {
            // Set before the opening, so that a permission error can be reported with the name of
            // the file concerned.
            fileBeingOpened = &historyName;
            OpenHistoryFile(state, l, l.HistoryFile, HistoryFilePath(state));
            WriteHistoryHeader(state, l);
        }
        if (l.Controls.mnuFullHistory) {
            fileBeingOpened = &fullHistoryName;
            OpenHistoryFile(state, l, l.FullHistoryFile, FullHistoryFilePath(state));
            WriteFullHistoryHeader(state, l);
        }
        // From here on a permission error no longer concerns a history file. Without this reset
        // the handler would blame the last one opened.
        fileBeingOpened = nullptr;
    }

    if (l.APrioriRankingsInEffect) {
        const std::string& margin = l.Controls.txtValueThatImplementsAPrioriRankings;
        // The margin is checked as text before Val converts it. A refusal here comes after the
        // history files may have been opened, which is why the caller closes them on false.
        if (!IsADecimalNumber(margin)) {
            state.UI().MsgBox(NotAValidNumberMessage("Constraints ranked a priori must differ by"),
                              MsgBoxButtons::OK, LearnerIcon(l));
            return false;
        }
        l.APrioriMargin = Val(margin);
        // A failed read does not stop the run. The option is switched off, its menu item is
        // unchecked, and preparation goes on with the learning schedule.
        if (ReadAPrioriRankings(state, l.NumberOfConstraints, l.Abbrev)) {
            AdjustAPrioriRankings_Up(state, l);
        } else {
            state.Options.mnuConstrainAlgorithmsByAPrioriRankings = false;
            state.UI().SetMenuChecked("mnuConstrainAlgorithmsByAPrioriRankings", false);
        }
    }
    if (!DetermineLearningSchedule(state, l)) return false;
    // Written last, so the row shows the current values after the a priori step, whereas
    // InitialValues keeps the earlier ones.
    RecordInitialValues(state, l);
    return true;
}

}  // namespace

std::string HistoryFilePath(const KestovState& state) { return OutputPath(state, "History.xls"); }
std::string FullHistoryFilePath(const KestovState& state) { return OutputPath(state, "FullHistory.xls"); }
std::string InitialRankingsFilePath(const KestovState& state) {
    return OutputPath(state, "InitialRankings.txt");
}
std::string MostRecentValuesFilePath(const KestovState& state, const GradualLearner& learner) {
    // Each kind of learner has its own file, so weights are not taken up as ranking values or the
    // other way round. LearnerResults.cpp writes the same names.
    return OutputPath(state, learner.IsGLA() ? "MostRecentRankingValues.txt" : "MostRecentWeights.txt");
}

void InstallWinnerAsRival(GradualLearner& learner) {
    GradualLearner& l = learner;
    // A run with duplicates passes these three arrays to AmalgamateCandidates. They are put back
    // before the winner is installed, so that candidate 0 joins the full list and not a merged
    // one.
    if (l.HandedOverCandidatesKept) {
        l.NumberOfRivals = l.HandedOverNumberOfRivals;
        l.Rival = l.HandedOverRival;
        l.RivalViolations = l.HandedOverRivalViolations;
    }
    InstallWinnerAsCandidateZero(l);
}

void FrequencyThresholds(GradualLearner& learner) {
    GradualLearner& l = learner;
    // The total runs over all forms together, not per form, so one draw between 0 and 1 picks both
    // the form and the candidate.
    double total = 0;
    for (long f = 1; f <= l.NumberOfForms; ++f)
        for (long c = 0; c <= l.NumberOfRivals(f); ++c) total += l.Frequency(f, c);
    double bound = 0;
    for (long f = 1; f <= l.NumberOfForms; ++f) {
        for (long c = 0; c <= l.NumberOfRivals(f); ++c) {
            l.CandidateShare(f, c) = 0;
            l.SamplingThreshold(f, c, 0) = 0;
            l.SamplingThreshold(f, c, 1) = 0;
            // This test also guards the division: with no positive frequency anywhere, the total
            // is never used as a divisor.
            if (l.Frequency(f, c) > 0) {
                l.CandidateShare(f, c) = l.Frequency(f, c) / total;
                l.SamplingThreshold(f, c, 0) = bound;
                // Frequencies 3 and 1 in form 1 and 4 in form 2 total 8, giving shares 0.375,
                // 0.125 and 0.5 and the intervals [0, 0.375), [0.375, 0.5) and [0.5, 1). The upper
                // end and the next lower end come from the same sum, so neighbours meet exactly,
                // which SamplingIntervals::Build tests with ==.
                l.SamplingThreshold(f, c, 1) = bound + l.CandidateShare(f, c);
                bound += l.CandidateShare(f, c);
            }
        }
    }
}

void FormDataPresentationArray(KestovState& state, GradualLearner& learner) {
    GradualLearner& l = learner;
    std::vector<DataPresentationEntry> list;
    bool whole = true;
    for (long f = 1; f <= l.NumberOfForms && whole; ++f) {
        for (long c = 0; c <= l.NumberOfRivals(f); ++c) {
            const double frequency = l.Frequency(f, c);
            // The first fractional frequency ends both loops, since "whole" is also a condition of
            // the outer one.
            if (std::floor(frequency) != frequency) {
                whole = false;
                break;
            }
            // A frequency of 3 adds three equal entries, and a frequency of 0 adds none.
            for (double t = 1; t <= frequency; ++t) list.push_back({f, c});
        }
    }
    if (!whole) {
        state.UI().MsgBox(
            "Caution:  you've requested exact frequency matching, but Kestov can do this only if "
            "frequencies are all whole numbers.  Please fix your input file first if you want to use "
            "this method.  When you click ok, Kestov will proceed with inexact frequency matching.",
            MsgBoxButtons::OK, LearnerIcon(l));
    }
    l.DataPresentationArray.ReDim(static_cast<long>(list.size()));
    // The vector counts from 0 and the learner's array from 1.
    for (size_t i = 0; i < list.size(); ++i) l.DataPresentationArray(static_cast<long>(i) + 1) = list[i];
    // After a fractional frequency the list is incomplete, and -1 marks it as unusable.
    // StartLearningStages requires a count above 0 and otherwise draws by the sampling intervals.
    l.DataPresentationCount = whole ? static_cast<long>(list.size()) : -1;
}

bool SetStartingValues(KestovState& state, GradualLearner& learner) {
    GradualLearner& l = learner;
    Array1<double>& v = l.Values();
    const UserSettings& s = state.Settings;
    switch (s.InitialRankingMode) {
        case 2:
            for (long k = 1; k <= l.NumberOfConstraints; ++k)
                v(k) = l.Faithfulness(k) ? s.InitialFaithfulnessValue : s.InitialMarkednessValue;
            return true;
        case 3:
        case 4: {
            // Mode 3 reads the user's own file and mode 4 the values left by an earlier run. Apart
            // from the path and the message, both are handled alike.
            const bool custom = s.InitialRankingMode == 3;
            const std::string path =
                custom ? InitialRankingsFilePath(state) : MostRecentValuesFilePath(state, l);
            // Tested before opening, so a missing file ends in a message and a refused run, not in
            // a run-time error.
            if (!FileExists(path)) {
                std::string text;
                if (custom) {
                    text =
                        std::string(
                            l.IsGLA() ? "Sorry, I can't find the file containing your initial rankings.  It "
                                        "is supposed to be at "
                                      : "Sorry, I can't find the file containing your initial weights.  It "
                                        "is supposed to be at ") +
                        state.File.OutputFolder + state.File.FileName +
                        "InitialRankings.txt.  Click OK to continue.";
                } else {
                    text =
                        "Sorry, I can't find the file containing your most recent rankings.  It is supposed "
                        "to be "
                        "at " +
                        state.File.OutputFolder + state.File.FileName +
                        (l.IsGLA() ? "MostRecentRankingValues.txt.  Click OK to continue."
                                   : "MostRecentWeights.txt.  Click OK to continue.");
                }
                state.UI().MsgBox(text, MsgBoxButtons::OK, LearnerIcon(l));
                return false;
            }
            ReadInitialValuesFile(state, l, path);
            return true;
        }
        default:
            // Mode 1 and any mode not listed above start all constraints level: at 100 for GLA, at
            // 0 for the other learner.
            for (long k = 1; k <= l.NumberOfConstraints; ++k) v(k) = l.IsGLA() ? 100 : 0;
            return true;
    }
}

void RecordInitialRankingValues(KestovState& state, GradualLearner& learner) {
    RecordInitialValues(state, learner);
}
void RecordInitialWeights(KestovState& state, GradualLearner& learner) {
    RecordInitialValues(state, learner);
}

bool LearnerPreliminaries(KestovState& state, GradualLearner& learner) {
    GradualLearner& l = learner;
    // Both numbers are cleared first, so that numbers left by an earlier run are not taken for
    // files of this one.
    l.HistoryFile = 0;
    l.FullHistoryFile = 0;
    for (long k = 1; k <= l.NumberOfConstraints; ++k)
        l.Faithfulness(k) = FaithfulnessConstraint(l.ConstraintName(k));
    // Without this flag the generator simply goes on from its present state.
    if (l.SeedFromClockAtRunStart) state.Outside.TheRandom.SeedFromClock();
    if (l.IsGLA()) l.Display().PrintAHeader("Gradual Learning Algorithm");
    InstallWinnerAsRival(l);
    // Duplicates are looked for in GLA runs alone; the other learner keeps its candidates as
    // installed.
    if (l.IsGLA()) {
        if (HuntForDuplicateViolations(state, l.NumberOfForms, l.InputForm, l.NumberOfRivals, l.Rival,
                                       l.RivalViolations, l.NumberOfConstraints, l.DocFile, l.TmpFile,
                                       l.HTMFile)) {
            // Rival and RivalViolations still hold the handed-over candidates from 1 on.
            KeepHandedOverCandidates(l);
            AmalgamateCandidates(l.NumberOfForms, l.MaximumNumberOfRivals, l.NumberOfRivals, l.Rival,
                                 l.RivalViolations, l.Frequency, l.NumberOfConstraints);
        }
    }
    // Comes after the merge, because the intervals must match the final candidate numbering and
    // the summed frequencies.
    FrequencyThresholds(l);

    const std::string* fileBeingOpened = nullptr;
    try {
        // On success the history files stay open, as the learning loop writes to them.
        if (PrepareFromStartingValues(state, l, fileBeingOpened)) return true;
    } catch (const RunTimeError& error) {
        // Both conditions are needed: a permission error outside the opening of a history file
        // gets the general message below.
        if (error.Number() == ErrorNumber::PermissionDenied && fileBeingOpened) {
            state.UI().MsgBox("Error.  I conjecture that the file " + state.File.OutputFolder +
                                  state.File.FileName + *fileBeingOpened +
                                  " is already open.  Please close this file, then run Kestov again.",
                              MsgBoxButtons::OK, LearnerIcon(l));
            state.UI().EndProgram();
        }
        state.UI().MsgBox("Program error.  Please contact " + state.SupportContact +
                              ", including a copy of your input file and specifying error #14897.",
                          MsgBoxButtons::OK, l.IsGLA() ? MsgBoxIcon::Critical : MsgBoxIcon::None);
    }
    // Reached after a refusal as well as after a handled error, so no history file of a failed run
    // is left open.
    CloseHistoryFiles(state, l);
    return false;
}

bool GLAPreliminaries(KestovState& state, GradualLearner& learner) {
    return LearnerPreliminaries(state, learner);
}
bool NoisyHarmonicGrammarPreliminaries(KestovState& state, GradualLearner& learner) {
    return LearnerPreliminaries(state, learner);
}

}  // namespace kestov
