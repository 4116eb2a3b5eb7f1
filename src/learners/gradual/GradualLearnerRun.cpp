// The gradual learner windows' hand-over, run driver, Exit, noise check box rule, layout rule and
// file closing.
#include "learners/gradual/GradualLearnerRun.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "learners/LearnerFiles.h"
#include "learners/LearnerRefusals.h"
#include "learners/gradual/ApproximateTableaux.h"
#include "learners/gradual/FinalDetails.h"
#include "learners/gradual/GLALearningCore.h"
#include "learners/gradual/GrammarTest.h"
#include "learners/gradual/InitialValues.h"
#include "learners/gradual/LearnerPreparation.h"
#include "learners/gradual/LearnerResults.h"
#include "learners/gradual/LearningSchedule.h"
#include "learners/gradual/NoisyHarmonicGrammarLearningCore.h"
#include "platform/NumberFormat.h"
#include "platform/RunTimeError.h"
#include "ranking/APrioriRankings.h"
#include "results/ResultFiles.h"
#include "settings/ResultFileOwners.h"
#include "settings/UserChoices.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

void Changed(GradualLearner& l, const char* control) { l.Display().ControlChanged(control); }

void SetRunButton(GradualLearner& l, GradualWindowControls& w, const std::string& caption) {
    w.cmdRun = caption;
    Changed(l, "cmdRun");
}

int Channel(long number) { return static_cast<int>(number); }

bool IsOpen(KestovState& state, long number) { return number > 0 && state.Files().IsOpen(Channel(number)); }

// A cleanup after a failure: nothing is thrown.
void CloseIfOpen(KestovState& state, long& number) {
    if (IsOpen(state, number)) state.Files().CloseQuietly(Channel(number));
    number = 0;
}

void CloseResultFilesOfTheRun(KestovState& state, GradualLearner& l) {
    CloseLearnerResultFiles(state, l.TmpFile, l.DocFile, l.HTMFile, FileOwnerOf(l));
}

void DiscardResultFilesOfTheRun(KestovState& state, GradualLearner& l) {
    DiscardLearnerResultFiles(state, l.TmpFile, l.DocFile, l.HTMFile, FileOwnerOf(l));
}

// The side files a run that did not complete may leave open (the history files, the tabbed output
// file, the most recent values file): a later run of the window opens them again. Nothing else is
// touched: a hand-over that waits for the run may already hold new result files under the window's name.
void CloseSideFilesOfTheRun(KestovState& state, GradualLearner& l) {
    CloseHistoryFiles(state, l);
    CloseIfOpen(state, l.TabbedOutputFile);
    FileChannels& files = state.Files();
    const std::string mostRecent = MostRecentValuesFilePath(state, l);
    for (int number : files.OpenNumbers()) {
        if (files.PathOf(number) == mostRecent) files.CloseQuietly(number);
    }
}

// A later run of the window writes a fresh set of result files: the earlier run closed its own.
void ReopenResultFiles(KestovState& state, GradualLearner& l) {
    ReopenLearnerResultFiles(state, l.TmpFile, l.DocFile, l.HTMFile, FileOwnerOf(l));
}

void TakeNoiseSettingsFromCheckBoxes(KestovState& state, const GradualLearner& l) {
    UserSettings& s = state.Settings;
    const GradualLearnerControls& c = l.Controls;
    s.LateNoise = c.chkLateNoise;
    s.NegativeWeightsOK = c.chkNegativeWeightsOK;
    s.NoiseAppliesToTableauCells = c.chkNoiseAppliesToTableauCells;
    s.NoiseForZeroCells = c.chkNoiseForZeroCells;
    s.NoiseIsAddedAfterMultiplication = c.chkNoiseIsAddedAfterMultiplication;
}

// Learning, then the report of a run that was not cancelled during learning.
void LearnAndReport(KestovState& state, GradualLearner& l) {
    if (l.IsGLA()) {
        GLACore(state, l);
        if (!l.LearningInProgress) return;
        PrintGLAResults(state, l, l.RankingValue, "Ranking Values");
    } else {
        NoisyHarmonicGrammarCore(state, l);
        if (!l.LearningInProgress) return;
        PrintAHeader(state, l, "Noisy Harmonic Grammar");
        PrintNHGResults(state, l, l.Weight, "Weights");
    }
    if (l.APrioriRankingsInEffect) {
        // The section names the margin of the window that runs.
        state.txtValueThatImplementsAPrioriRankings = l.Controls.txtValueThatImplementsAPrioriRankings;
        PrintOutTheAprioriRankings(state, l.TmpFile, l.DocFile, l.HTMFile);
    }
    l.GrammarTestError = l.IsGLA()
                             ? GLATestGrammar(state, l, l.RankingValue, true, state.Settings.CyclesToTest)
                             : NHGTestGrammar(state, l, true, state.Settings.CyclesToTest);
    PrepareApproximateTableaux(state, l);
    PrintFinalDetails(state, l);
}

// A run that learned to its end: the main window says so, gives its compute buttons back and points
// to View Results.
GradualRunOutcome FinishCompletedRun(KestovState& state, GradualLearner& l) {
    UserInterface& ui = state.UI();
    l.LearningInProgress = false;
    ui.ShowProgress("I'm done.");
    ui.EnableComputeButtons(true);
    ui.HighlightViewResults(true);
    state.ResultsProduced = true;
    return GradualRunOutcome::Completed;
}

// A run cancelled during learning: the progress box says so, and the side files it opened are
// closed.
GradualRunOutcome FinishCancelledRun(KestovState& state, GradualLearner& l) {
    l.Display().ClearProgressWindow();
    l.Display().PrintToProgressWindow("Learning Cancelled.");
    CloseSideFilesOfTheRun(state, l);
    return GradualRunOutcome::Cancelled;
}

std::string ErrorMessage(const KestovState& state, int number, const std::string& description) {
    if (number == ErrorNumber::PermissionDenied)
        return "Error.  Probably what is happening is this:  I'm trying to open a file for purposes of "
               "storing my "
               "results, but a file of this name is already open.  I suggest you try to find this file, "
               "close it, "
               "then run the learner again.";
    return "Program error, which the software calls " + description + ".  Please contact me at " +
           state.SupportContact + ", including a copy of your input file.";
}

}  // namespace

std::string RefusalOfTheRun(const GradualLearner& learner) {
    const GradualLearnerControls& c = learner.Controls;
    struct Box {
        const std::string& text;
        const char* label;
        bool read;
        bool count = false;  // kept in the settings file as a Long
    };
    // In the window's order, top to bottom; the custom schedule leaves "(cust.)" in the first three.
    const bool schedule = !learner.CustomLearningScheduleInEffect;
    const Box boxes[] = {
        {c.txtNumberOfCycles, "Number of times to go through forms", schedule, true},
        {c.txtUpperPlasticity, "Initial plasticity", schedule},
        {c.txtLowerPlasticity, "Final plasticity", schedule},
        {c.txtTimesToTestGrammar, "Number of times to test grammar", true},
    };
    for (const Box& box : boxes) {
        if (!box.read) continue;
        std::string refusal = box.count ? RefusalOfCountBox(box.text, box.label)
                                        : RefusalOfNumberBox(box.text, box.label, false);
        if (!refusal.empty()) return refusal;
    }
    // The learner hears only candidates of a positive frequency, each by its share of the total.
    bool heard = false;
    double total = 0;
    for (long f = 1; f <= learner.NumberOfForms; ++f) {
        heard = heard || learner.WinnerFrequency(f) > 0;
        total += learner.WinnerFrequency(f);
        for (long r = 1; r <= learner.NumberOfRivals(f); ++r) {
            heard = heard || learner.RivalFrequency(f, r) > 0;
            total += learner.RivalFrequency(f, r);
        }
    }
    if (!heard) return ZeroTotalFrequencyMessage;
    if (!std::isfinite(total)) return FrequencyOverflowMessage;
    return {};
}

const char* FileOwnerOf(const GradualLearner& learner) {
    return learner.IsGLA() ? GLAFileOwner : NoisyHarmonicGrammarFileOwner;
}

std::string RunCaption(LearnerKind kind) { return kind == LearnerKind::GLA ? "&Run GLA" : "&Run Noisy HG"; }

std::string LearnerWindowCaption(const KestovState& state, LearnerKind kind) {
    return std::string("Kestov ") + KestovVersion +
           (kind == LearnerKind::GLA ? " - GLA - " : " - Noisy Harmonic Grammar - ") + state.File.FileName +
           state.File.FileSuffix;
}

std::string BoxText(double value) {
    std::string text = NumberText(value);
    if (text.rfind(".", 0) == 0) return "0" + text;
    if (text.rfind("-.", 0) == 0) return "-0" + text.substr(1);
    return text;
}

void RestoreDesignState(GradualLearner& learner, GradualWindowControls& window) {
    learner.Controls = GradualLearnerControls{};
    const long handOvers = window.HandOverCount;
    window = GradualWindowControls{};
    window.HandOverCount = handOvers;
    window.cmdRun = RunCaption(learner.Kind);
}

void LearnerMain(KestovState& state, GradualLearner& learner, GradualWindowControls& window,
                 const DataSet& handedOver, long TmpFile, long DocFile, long HTMFile) {
    GradualLearner& l = learner;
    GradualWindowControls& w = window;
    TakeOverDataSet(l, handedOver, TmpFile, DocFile, HTMFile);
    ++w.HandOverCount;
    w.Caption = LearnerWindowCaption(state, l.Kind);
    Changed(l, "Caption");

    const UserSettings& s = state.Settings;
    l.Controls.txtNumberOfCycles = BoxText(static_cast<double>(s.NumberOfCycles));
    l.Controls.txtUpperPlasticity = BoxText(s.InitialPlasticity);
    l.Controls.txtLowerPlasticity = BoxText(s.FinalPlasticity);
    l.Controls.txtTimesToTestGrammar = BoxText(static_cast<double>(s.CyclesToTest));
    // A window that still learns by the custom schedule shows it, whether it stayed open or was
    // opened anew, so that what the window shows is what its next run does.
    if (l.CustomLearningScheduleInEffect) ShowCustomLearningScheduleInEffect(l);
    Changed(l, "txtTimesToTestGrammar");

    const bool aPriori = state.Options.mnuConstrainAlgorithmsByAPrioriRankings;
    l.Controls.mnuDoGLAWithAPrioriRankings = aPriori;
    w.lblAPrioriRankings = aPriori;
    Changed(l, "mnuDoGLAWithAPrioriRankings");

    if (FileExists(InitialRankingsFilePath(state))) {
        w.mnuUseFullyCustomizedInitialRankingValuesVisible = true;
        SelectInitialRankingMode(state, l, w, 3);
    } else {
        w.mnuUseFullyCustomizedInitialRankingValuesVisible = false;
        SelectInitialRankingMode(state, l, w, 1);
    }

    l.Controls.mnuIncludeTableaux = s.IncludeTableauxInGLAOutput;
    l.Controls.mnuExactProportions = s.ExactProportions;
    l.Controls.lblExact = s.ExactProportions;
    if (l.IsGLA()) {
        l.Controls.mnuMagri = s.UseMagriUpdateRule;
    } else {
        GradualLearnerControls& c = l.Controls;
        c.chkLateNoise = s.LateNoise;
        c.chkNegativeWeightsOK = s.NegativeWeightsOK;
        c.chkNoiseAppliesToTableauCells = s.NoiseAppliesToTableauCells;
        c.chkNoiseForZeroCells = s.NoiseForZeroCells;
        const bool changed = c.chkNoiseIsAddedAfterMultiplication != s.NoiseIsAddedAfterMultiplication;
        c.chkNoiseIsAddedAfterMultiplication = s.NoiseIsAddedAfterMultiplication;
        if (changed) chkNoiseIsAddedAfterMultiplication_Click(l, w);
    }
    Changed(l, "mnuIncludeTableaux");
}

void LearnerMain(KestovState& state, GradualLearner& learner, GradualWindowControls& window,
                 const HandedOverData& d) {
    LearnerMain(state, learner, window, d.Data, d.TmpFile, d.DocFile, d.HTMFile);
}

void ObtainInformationFromMainWindow(KestovState& state, GradualLearner& learner) {
    const double value = std::nearbyint(Val(learner.Controls.txtTimesToTestGrammar));
    // A Long holds no more.
    const double limit = 2147483647.0;
    state.Settings.CyclesToTest = static_cast<long>(std::clamp(value, -limit, limit));
    learner.APrioriRankingsInEffect = learner.Controls.mnuDoGLAWithAPrioriRankings;
}

void chkNoiseIsAddedAfterMultiplication_Click(GradualLearner& learner, GradualWindowControls& window) {
    if (learner.Controls.chkNoiseIsAddedAfterMultiplication) {
        window.chkNoiseForZeroCellsVisible = true;
    } else {
        learner.Controls.chkNoiseForZeroCells = false;
        window.chkNoiseForZeroCellsVisible = false;
    }
    Changed(learner, "chkNoiseForZeroCells");
}

GradualRunOutcome RunGradualLearner(KestovState& state, GradualLearner& learner,
                                    GradualWindowControls& window) {
    GradualLearner& l = learner;
    UserInterface& ui = state.UI();
    // A press during a run is its Cancel; the run sees the flag at its next test.
    if (l.LearningInProgress) {
        l.LearningInProgress = false;
        return GradualRunOutcome::CancelRequested;
    }
    if (const std::string refusal = RefusalOfTheRun(l); !refusal.empty()) {
        ui.MsgBox(refusal, MsgBoxButtons::OK, l.IsGLA() ? MsgBoxIcon::Exclamation : MsgBoxIcon::None);
        return GradualRunOutcome::Refused;
    }

    // A file that cannot be opened or written stops the run: it ends as a cancelled run does,
    // with its message; its result files are discarded, the earlier results stay, and the window
    // is ready for another run.
    auto fail = [&](const std::exception& caught) {
        const auto* error = dynamic_cast<const RunTimeError*>(&caught);
        const int number = error ? error->Number() : 0;
        const std::string description = error ? error->Description() : caught.what();
        l.LearningInProgress = false;
        DiscardResultFilesOfTheRun(state, l);
        CloseSideFilesOfTheRun(state, l);
        l.FirstRunInWindow = false;
        SetRunButton(l, window, RunCaption(l.Kind));
        l.Display().ClearProgressWindow();
        ui.MsgBox(ErrorMessage(state, number, description), MsgBoxButtons::OK, MsgBoxIcon::Critical);
        ui.EnableComputeButtons(true);
        return GradualRunOutcome::Failed;
    };

    try {
        if (l.IsGLA()) SaveUserChoices(state);
        DimensionRunArrays(l);
        l.LearningInProgress = true;
        SetRunButton(l, window, "Cancel");
        // The tableau printer and the a priori section go by the name of the algorithm that runs.
        state.AlgorithmName = l.IsGLA() ? "GLA" : "Noisy Harmonic Grammar";
        if (!l.FirstRunInWindow) ReopenResultFiles(state, l);
        ObtainInformationFromMainWindow(state, l);
        if (!l.IsGLA()) {
            TakeNoiseSettingsFromCheckBoxes(state, l);
            SaveUserChoices(state);
        }
        l.Display().ClearProgressWindow();
        l.LearningStart = state.Outside.TheClock.MonotonicSeconds();
        l.Display().PrintToProgressWindow("Learning...");

        const bool ready =
            l.IsGLA() ? GLAPreliminaries(state, l) : NoisyHarmonicGrammarPreliminaries(state, l);
        if (!ready) {
            // The result files stay open: a later press runs on them.
            l.LearningInProgress = false;
            ui.EnableComputeButtons(true);
            SetRunButton(l, window, RunCaption(l.Kind));
            return GradualRunOutcome::PreparationFailed;
        }
        LearnAndReport(state, l);
        // The report is complete (or cancelled): it replaces the earlier results.
        CloseResultFilesOfTheRun(state, l);
    } catch (const std::exception& caught) {
        return fail(caught);
    }

    l.FirstRunInWindow = false;
    SetRunButton(l, window, RunCaption(l.Kind));
    // A Cancel during learning cleared the flag; a run that learned to its end still has it set.
    return l.LearningInProgress ? FinishCompletedRun(state, l) : FinishCancelledRun(state, l);
}

GradualRunOutcome RunGLA(KestovState& state, GradualLearner& learner, GradualWindowControls& window) {
    return RunGradualLearner(state, learner, window);
}

GradualRunOutcome RunNHG(KestovState& state, GradualLearner& learner, GradualWindowControls& window) {
    return RunGradualLearner(state, learner, window);
}

void LearnerExit(KestovState& state) { state.UI().EnableComputeButtons(true); }

void CloseGradualLearnerFiles(KestovState& state, const GradualLearner& learner) {
    FileChannels& files = state.Files();
    const std::string ours = FileOwnerOf(learner);
    for (int number : files.OpenNumbers()) {
        const std::string owner = files.OwnerOf(number);
        const bool anotherLearners = owner != ours && IsLearnerFileOwner(owner);
        // While a ranking or typology run of the main window is under way (it yields to the event
        // loop), only the window's own files are closed: the others may be that run's.
        const bool spared = anotherLearners || (state.RunInProgress && owner != ours);
        if (!spared) files.CloseQuietly(number);
    }
}

ProgressBoxSize ProgressBoxSizeFor(double windowWidth, double windowHeight, double boxLeft, double boxTop) {
    ProgressBoxSize size;
    size.Width = std::max(200.0, std::round(windowWidth - boxLeft - 390));
    size.Height = std::max(200.0, std::round(windowHeight - boxTop - 780));
    return size;
}

}  // namespace kestov
