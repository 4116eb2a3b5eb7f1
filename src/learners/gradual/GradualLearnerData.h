// What a gradual learner window (GLA or Noisy Harmonic Grammar) holds between its events: its own
// copy of the data set, the result-file numbers it took over, its run flags, the live state of the
// controls the learning reads (boxes, menu check marks, check boxes), the working arrays of a run,
// the learning schedule, the cached normal deviate, the Noisy HG counters, the grammar test's
// results and the ranking probability table. The window and its run driver keep one of these and
// hand it to the core procedures; the core reaches the window itself only through
// GradualLearnerWindow, so everything runs without a display.
#pragma once

#include <string>

#include "data/DataSet.h"
#include "data/KestovArray.h"

namespace kestov {

// The two learners share one mechanism; this tells the twin procedures which one is running.
enum class LearnerKind { GLA, NoisyHarmonicGrammar };

// The owners under which the windows hold their files on the file channels.
inline constexpr const char* GLAFileOwner = "GLA";
inline constexpr const char* NoisyHarmonicGrammarFileOwner = "NoisyHarmonicGrammar";

// What the core asks of its window besides the state it writes into GradualLearner::Controls:
// the progress box, the run header and progress display (the results and display code), and the
// drawing of the Hasse diagram. Every method does nothing by default, so the core runs without one.
class GradualLearnerWindow {
  public:
    virtual ~GradualLearnerWindow() = default;
    // The picture box pctProgressWindow: empty it, or add one line.
    virtual void ClearProgressWindow() {}
    virtual void PrintToProgressWindow(const std::string& line) { (void)line; }
    // The learning cores' progress display (GLAReportProgress / NoisyHarmonicGrammarReportProgress);
    // the Noisy HG window ignores the two noise values.
    virtual void ReportProgress(long CycleIndex, double PlastMark, double PlastFaith, double NoiseMark,
                                double NoiseFaith) {
        (void)CycleIndex, (void)PlastMark, (void)PlastFaith, (void)NoiseMark, (void)NoiseFaith;
    }
    // The run header at the top of the result files (PrintAHeader), which the GLA preparation writes.
    virtual void PrintAHeader(const std::string& MyAlgorithmName) { (void)MyAlgorithmName; }
    // Form1.RunATTDot: draws the Hasse source file that the pairwise probabilities just wrote.
    virtual void RunATTDot() {}
    // The core changed the control of this name in GradualLearner::Controls ("mnuExactProportions",
    // "lblExact", "txtNumberOfCycles", ...): the window shows the new state.
    virtual void ControlChanged(const std::string& controlName) { (void)controlName; }
};

// The window's controls as the learning reads and sets them, under the controls' own names.
// The window writes a user's change here at once, so the core reading a field reads the control.
struct GradualLearnerControls {
    std::string txtNumberOfCycles, txtUpperPlasticity, txtLowerPlasticity, txtTimesToTestGrammar;
    std::string txtValueThatImplementsAPrioriRankings = "20";  // "Constraints ranked a priori must differ by"

    bool mnuExactProportions = false;  // "Present data to GLA in exact proportions"
    bool lblExact = false;             // the label's visibility
    bool mnuMagri = false;             // "Use the &Magri update rule" (GLA only)
    bool mnuGenerateHistory = false;   // "Print file with history of ranking values"
    bool mnuFullHistory = false;       // "Print file with history of all actions "
    bool mnuUseCustomLearningSchedule = false;
    bool lblCustomLearningSchedule = false;  // the label's visibility
    std::string lblCustomLearningScheduleCaption;
    bool mnuDoGLAWithAPrioriRankings = false;
    bool mnuIncludeTableaux = false;
    bool mnuPairwiseRankingProbabilities = false;
    bool mnuTestWugOnly = false;

    // The Noisy HG window's five check boxes (checked = true).
    bool chkLateNoise = false;
    bool chkNegativeWeightsOK = false;
    bool chkNoiseAppliesToTableauCells = false;
    bool chkNoiseForZeroCells = false;
    bool chkNoiseIsAddedAfterMultiplication = false;
};

// One token of the exact-proportion presentation list.
struct DataPresentationEntry {
    long FormIndex = 0;
    long CandidateIndex = 0;
};

// The learner's state. Its DataSet part is its own copy of the data set: forms from 1, constraints
// from 1, candidates from 0 (the winner, once the preparation has installed it) to NumberOfRivals(f).
// The hand-over fills what CopyHandedOverDataSet copies; Faithfulness is the learner's own, set by
// its preparation; the rest of the DataSet part (the a priori tables, the reader's bounds) stays
// empty, since the learners read those from the shared state.
struct GradualLearner : DataSet {
    explicit GradualLearner(LearnerKind kind) : Kind(kind) {}

    LearnerKind Kind;
    bool IsGLA() const { return Kind == LearnerKind::GLA; }
    // The window the core reports to; none in tests that do not need one.
    GradualLearnerWindow* Window = nullptr;
    GradualLearnerWindow& Display();

    // The result files taken over with the data set.
    long TmpFile = 0, DocFile = 0, HTMFile = 0;

    // The candidates as handed over, before any merging of duplicates: every run starts from them,
    // so a merge made by one run never misaligns the frequencies of the next.
    bool HandedOverCandidatesKept = false;
    Array1<long> HandedOverNumberOfRivals;
    Array2<std::string> HandedOverRival;
    Array3<long> HandedOverRivalViolations;

    // Run flags.
    bool LearningInProgress = false;
    bool FirstRunInWindow = false;
    bool APrioriRankingsInEffect = false;
    bool CustomLearningScheduleInEffect = false;
    // The run's start on the clock that only runs forward, and the seconds learning took, which the
    // learning core sets when it ends.
    double LearningStart = 0;
    float LearningTime = 0;

    GradualLearnerControls Controls;

    // Working arrays of a run (DimensionRunArrays sizes them afresh).
    Array1<double> RankingValue, InitialRankingValue;  // GLA
    Array1<double> Weight, InitialWeight;              // Noisy HG
    Array2<double> CandidateShare;                     // (form, candidate)
    Array2<long> LearningTokens;                       // (form, candidate)
    Array1<bool> Active;                               // GLA: constraints found active by the test
    Array3<double> SamplingThreshold;                  // (form, candidate, 0 lower / 1 upper)
    Array2<double> Frequency;                          // (form, candidate), the winner at 0
    // The learned values of this learner: RankingValue (GLA) or Weight (Noisy HG).
    Array1<double>& Values() { return IsGLA() ? RankingValue : Weight; }
    Array1<double>& InitialValues() { return IsGLA() ? InitialRankingValue : InitialWeight; }

    // The exact-proportion token list, entries from 1; -1: the data cannot be presented so.
    Array1<DataPresentationEntry> DataPresentationArray;
    long DataPresentationCount = 0;

    long HistoryFile = 0, FullHistoryFile = 0;  // 0 when not open in this run
    double APrioriMargin = 0;

    // The learning schedule.
    long NumberOfLearningStages = 0;
    Array1<long> StageTrials;
    Array1<double> StagePlastMark, StagePlastFaith;
    Array1<double> StageNoiseMark, StageNoiseFaith;  // GLA only
    long TotalLearningCycles = 0;

    // The second deviate of the last polar draw, waiting to be returned; kept for the life of the
    // window, across runs and grammar tests.
    bool GaussianCacheFull = false;
    double GaussianCacheValue = 0;

    // Noisy HG counters for the final details, and the tie window of the last evaluation.
    long NegativeWeightChances = 0, NegativeWeightCount = 0, NumberOfComparisons = 0, NumberOfTies = 0;
    double TieWindow = 0;

    // The grammar test's results.
    Array2<double> GeneratedProportion;  // (form, candidate)
    long NumberOfCandidatesTested = 0;
    double GrammarTestError = 0;
    long TabbedOutputFile = 0;  // opened by the results section, closed by the grammar test

    // The ranking probability table, rows 1 to 481 (filled by LookUpProbabilities).
    Array1<double> DifferenceLowerBound;
    Array1<std::string> RankingProbabilityText;

    // The preparation seeds the generator from the clock; tests that seed it themselves turn this off.
    bool SeedFromClockAtRunStart = true;
};

struct KestovState;

// GLA.Main / NoisyHarmonicGrammar.Main, the data part: FirstRunInWindow := True, then the data set
// copied into the learner's own (see CopyHandedOverDataSet) and the three file numbers taken over.
void TakeOverDataSet(GradualLearner& learner, const DataSet& handedOver, long TmpFile, long DocFile,
                     long HTMFile);

// The run driver's dimensioning at every run start: the working arrays all zero (Active only for GLA).
void DimensionRunArrays(GradualLearner& learner);

// Closes the history file and the full history file when this run opened them.
void CloseHistoryFiles(KestovState& state, GradualLearner& learner);

}  // namespace kestov
