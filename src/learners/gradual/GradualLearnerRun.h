// A gradual learner window's work apart from its widgets: the window's own controls that only its
// commands read, the hand-over of the data set and result files (Main), the run driver behind the
// Run/Cancel button (RunGLA / RunNHG), the Exit hand-back, the noise check box rule, the layout rule
// of the progress box, and the closing of the window's files.
#pragma once

#include <string>

#include "data/KestovArray.h"
#include "learners/gradual/GradualLearnerData.h"

namespace kestov {

struct KestovState;

// The controls of a learner window that the learning does not read (those it reads are in
// GradualLearnerControls). Default values are the design state of a freshly opened window.
struct GradualWindowControls {
    std::string Caption;  // the window's caption
    std::string cmdRun;   // the Run button's caption: "&Run GLA" / "&Run Noisy HG", or "Cancel"

    // The "&Initial rankings" menu: the four mode items' check marks and the two items that can be hidden.
    bool mnuUseDefaultInitialRankingValues = true;
    bool mnuUseSeparateMarkFaithInitialRankings = false;
    bool mnuUseFullyCustomizedInitialRankingValues = false;
    bool mnuUsePreviousResultsAsInitialRankingValues = false;
    bool mnuUseSeparateMarkFaithInitialRankingsVisible = false;
    bool mnuUseFullyCustomizedInitialRankingValuesVisible = true;

    // Labels (visibility and caption).
    bool lblCustomRank = false;
    std::string lblCustomRankCaption = "Custom initial rankings in effect";
    // "A priori rankings in effect"; the margin box and its label are shown exactly with it.
    bool lblAPrioriRankings = false;

    // Noisy HG: "Include noise even in cells that have no violation" is shown only while the box
    // "Apply noise after multiplication of weights by violations" is checked.
    bool chkNoiseForZeroCellsVisible = false;

    // Counts the hand-overs this window has taken (the multiple runs tell by it that Rank handed over).
    long HandOverCount = 0;
};

// The design state of the window's controls, as a reopened window shows them before Main sets them.
void RestoreDesignState(GradualLearner& learner, GradualWindowControls& window);

// The Run button's caption at rest: "&Run GLA" or "&Run Noisy HG".
std::string RunCaption(LearnerKind kind);

// "Kestov 2.5 - GLA - " or "Kestov 2.5 - Noisy Harmonic Grammar - ", then FileName and FileSuffix.
std::string LearnerWindowCaption(const KestovState& state, LearnerKind kind);

// A number as the window's boxes show it: its shortest text with a 0 before the decimal point (0.001).
std::string BoxText(double value);

// GLA.Main / NoisyHarmonicGrammar.Main apart from showing the window: copies the data set and the
// three result-file numbers, sets the caption, the boxes, the a priori items, the initial-value
// mode (3 when the initial rankings file exists, else 1) and the check marks from the settings.
void LearnerMain(KestovState& state, GradualLearner& learner, GradualWindowControls& window,
                 const DataSet& handedOver, long TmpFile, long DocFile, long HTMFile);

// A copy of what a hand-over brings, kept while a run of the window has to end before it applies.
struct HandedOverData {
    DataSet Data;
    long TmpFile = 0, DocFile = 0, HTMFile = 0;
};

// LearnerMain with a kept hand-over.
void LearnerMain(KestovState& state, GradualLearner& learner, GradualWindowControls& window,
                 const HandedOverData& data);

// Sets CyclesToTest from the box "Number of times to test grammar" (its number rounded, halves to
// even, held within the range of a Long; 0 when it does not begin with a number) and
// APrioriRankingsInEffect from the window's a priori item.
void ObtainInformationFromMainWindow(KestovState& state, GradualLearner& learner);

// The Noisy HG rule of "Apply noise after multiplication of weights by violations": unchecked, it
// unchecks and hides "Include noise even in cells that have no violation"; checked, it shows it.
void chkNoiseIsAddedAfterMultiplication_Click(GradualLearner& learner, GradualWindowControls& window);

// What stops a run before it starts, as the message that says so; empty when the run may go ahead.
// Every box the run reads must hold a number in full, of zero or more: the number of times to go
// through forms and the two plasticities (unless the custom schedule gives them), and the number of
// times to test the grammar. The data must give some candidate a frequency above zero.
std::string RefusalOfTheRun(const GradualLearner& learner);

enum class GradualRunOutcome {
    CancelRequested,    // the press was a Cancel of the run in progress: nothing else happened
    Refused,            // a setting or the data cannot make a run: its message, nothing else happened
    PreparationFailed,  // the preparation stopped the run (its message shown); result files still open
    Completed,          // all sections written, files closed, control handed back: the window unloads
    Cancelled,          // learning stopped by a Cancel: files closed, the window stays open
    Failed              // a run-time error stopped the run: its message, files closed, window open
};

// The Run button of either window (RunGLA / RunNHG by the learner's kind), apart from the unloading
// that follows a completed run.
GradualRunOutcome RunGradualLearner(KestovState& state, GradualLearner& learner,
                                    GradualWindowControls& window);
GradualRunOutcome RunGLA(KestovState& state, GradualLearner& learner, GradualWindowControls& window);
GradualRunOutcome RunNHG(KestovState& state, GradualLearner& learner, GradualWindowControls& window);

// Exit ("E&xit to main screen"), before the window closes: the compute buttons are enabled again.
void LearnerExit(KestovState& state);

// Form_Unload: closes every open file of the program except those another learner window holds
// for a run of its own; while a ranking or typology run is under way, only this window's own files.
void CloseGradualLearnerFiles(KestovState& state, const GradualLearner& learner);

// The layout rule: the progress box keeps its place and fills the window but for 390 twips on the
// right and 780 below; each side whole twips and at least 200.
struct ProgressBoxSize {
    double Width = 0, Height = 0;
};
ProgressBoxSize ProgressBoxSizeFor(double windowWidth, double windowHeight, double boxLeft, double boxTop);

// The owner under which this learner's window holds its files.
const char* FileOwnerOf(const GradualLearner& learner);

}  // namespace kestov
