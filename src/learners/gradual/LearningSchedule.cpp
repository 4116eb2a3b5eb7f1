// The learning schedule: default stages, the custom schedule file, and its editing.
#include "learners/gradual/LearningSchedule.h"

#include <cmath>
#include <limits>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "data/UseWindowsPrograms.h"
#include "learners/gradual/GradualLearnerData.h"
#include "platform/CubeRoot.h"
#include "platform/Launcher.h"
#include "platform/NumberFormat.h"
#include "platform/Paths.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// Stands in all three boxes while a custom schedule is in effect, because its stages need not
// share one trial count or one pair of plasticities.
constexpr const char* CustomText = "(cust.)";

MsgBoxIcon LearnerIcon(const GradualLearner& l) {
    return l.IsGLA() ? MsgBoxIcon::Exclamation : MsgBoxIcon::None;
}

// A whole number of trials from a number read from a box or a cell: to the nearest, halves to
// even; numbers beyond the range of a Long are held at its ends instead of overflowing.
long TrialsFrom(double value) {
    // The cap is an eighth of what a long can hold, which leaves room to add up several stages
    // held at it. Where long has 32 bits the cap is 268435455, so a cell with 3000000000 gives
    // 268435455 trials.
    constexpr double top = static_cast<double>(std::numeric_limits<long>::max() / 8);
    // NaN has to be caught first: both comparisons below are false for it, and it would reach the
    // rounding.
    if (std::isnan(value)) return 0;
    if (value > top) return static_cast<long>(top);
    if (value < -top) return -static_cast<long>(top);
    return RoundHalfEven(value);
}

// With keep true the rows already read survive, which lets the custom file grow the arrays line by
// line; with keep false they start afresh. The noise arrays are sized for GLA alone, so code for
// the other learner must not index them.
void SizeStages(GradualLearner& l, long n, bool keep) {
    auto size = [&](auto& a) {
        if (keep)
            a.ReDimPreserve(n);
        else
            a.ReDim(n);
    };
    size(l.StageTrials);
    size(l.StagePlastMark);
    size(l.StagePlastFaith);
    if (l.IsGLA()) {
        size(l.StageNoiseMark);
        size(l.StageNoiseFaith);
    }
}

// All three texts are set before the first notification, so whatever reacts to a change finds the
// boxes already consistent.
void ShowBoxes(GradualLearner& l, const std::string& cycles, const std::string& upper,
               const std::string& lower) {
    l.Controls.txtNumberOfCycles = cycles;
    l.Controls.txtUpperPlasticity = upper;
    l.Controls.txtLowerPlasticity = lower;
    l.Display().ControlChanged("txtNumberOfCycles");
    l.Display().ControlChanged("txtUpperPlasticity");
    l.Display().ControlChanged("txtLowerPlasticity");
}

// Replaces the stages with one per line after the header. On false the learner may already hold
// part of the file, with the incomplete stage counted and TotalLearningCycles still from before,
// so a caller must not start a run then.
bool ReadCustomSchedule(KestovState& state, GradualLearner& l) {
    const std::string path = CustomLearningSchedulePath(state);
    if (!FileExists(path)) {
        state.UI().MsgBox(
            "You've requested a custom learning schedule, but I can't find the file containing it.  "
            "It's supposed to be at" +
                state.File.OutputFolder + state.File.FileName + "CustomLearningSchedule.txt" +
                "You can edit such a file by selecting this choice on the Learning Schedule menu." +
                "Click OK to return to the GLA screen.",
            MsgBoxButtons::OK, LearnerIcon(l));
        return false;
    }
    FileChannels& files = state.Files();
    const int file = files.FreeFile();
    files.OpenForInput(file, path);
    // The first line is dropped whatever it holds, so a file without a header would lose its first
    // stage.
    if (!files.Eof(file)) files.LineInput(file);  // the header
    l.NumberOfLearningStages = 0;
    SizeStages(l, 0, false);
    // Closes the channel before the message and returns false, so each cell check can leave the
    // function with a single return.
    auto blank = [&]() {
        files.Close(file);
        state.UI().MsgBox(
            "Sorry, your input file for the learning schedule contains one or more blank cells.  Please fix "
            "before "
            "continuing.",
            MsgBoxButtons::OK, LearnerIcon(l));
        return false;
    };
    auto isBlank = [](const std::string& cell) { return TrimBlanks(cell).empty(); };
    while (!files.Eof(file)) {
        std::string line = files.LineInput(file);
        // The number of lines is not known beforehand, so the stage is counted and every array
        // grown by one before its cells are read.
        const long n = ++l.NumberOfLearningStages;
        SizeStages(l, n, true);
        std::string cell = TextBeforeTab(line);
        if (isBlank(cell)) return blank();
        l.StageTrials(n) = TrialsFrom(Val(cell));
        line = TextAfterTab(line);
        cell = TextBeforeTab(line);
        if (isBlank(cell)) return blank();
        l.StagePlastMark(n) = Val(cell);
        line = TextAfterTab(line);
        cell = TextBeforeTab(line);
        if (isBlank(cell)) return blank();
        l.StagePlastFaith(n) = Val(cell);
        // Another learner stops after the third cell; further columns in its file are ignored.
        if (l.IsGLA()) {
            line = TextAfterTab(line);
            cell = TextBeforeTab(line);
            if (isBlank(cell)) return blank();
            l.StageNoiseMark(n) = Val(cell);
            // The last cell is all that follows the fourth tab, so nothing cuts off further
            // columns before Val reads it.
            cell = TextAfterTab(line);
            if (isBlank(cell)) return blank();
            l.StageNoiseFaith(n) = Val(cell);
        }
    }
    files.Close(file);
    long total = 0;
    for (long s = 1; s <= l.NumberOfLearningStages; ++s) total += l.StageTrials(s);
    l.TotalLearningCycles = total;
    ShowBoxes(l, CustomText, CustomText, CustomText);
    return true;
}

// Makes four equal stages from the boxes. It reads DataPresentationCount, so the token list must
// have been prepared before this call when exact proportions are chosen.
bool DefaultSchedule(KestovState& state, GradualLearner& l) {
    l.NumberOfLearningStages = 4;
    SizeStages(l, 4, false);
    const double cycles = Val(l.Controls.txtNumberOfCycles);
    state.Settings.NumberOfCycles = TrialsFrom(cycles);
    long a = TrialsFrom(std::floor(cycles / 4));
    if (l.Controls.mnuExactProportions) {
        // With no usable token list (frequencies not whole, or no token at all) the run draws its
        // data by the sampling thresholds instead.
        if (l.DataPresentationCount <= 0) {
            l.Controls.mnuExactProportions = false;
            l.Controls.lblExact = false;
            l.Display().ControlChanged("mnuExactProportions");
            l.Display().ControlChanged("lblExact");
        } else {
            const long N = l.DataPresentationCount;
            // Rounds the stage up to a whole number of passes through the token list. With 1000
            // cycles and N = 7, a is 250, 250/7 is about 35.71, and 36 passes give 252 trials,
            // 1008 in all. The 0.0001 keeps an exact multiple as it is: 252 stays 252 instead of
            // becoming 259.
            a = (static_cast<long>(std::floor(static_cast<double>(a) / N - 0.0001)) + 1) * N;
            state.Settings.NumberOfCycles = 4 * a;
            l.Controls.txtNumberOfCycles = std::to_string(state.Settings.NumberOfCycles);
            l.Display().ControlChanged("txtNumberOfCycles");
        }
    }
    l.TotalLearningCycles = state.Settings.NumberOfCycles;
    const double p1 = Val(l.Controls.txtUpperPlasticity);
    const double p4 = Val(l.Controls.txtLowerPlasticity);
    // The real cube root, the same bits on every processor: a negative plasticity gives a negative
    // root, never an undefined number.
    const double p[5] = {0, p1, CubeRoot(p1 * p1 * p4), CubeRoot(p4 * p4 * p1), p4};
    // Each plasticity is the one before times the same ratio. With 2 and .002 in the boxes, the
    // cube roots of .008 and .000008 give 2, .2, .02, .002. Element 0 only fills the place before
    // stage 1.
    for (long s = 1; s <= 4; ++s) {
        l.StageTrials(s) = a;
        l.StagePlastMark(s) = p[s];
        l.StagePlastFaith(s) = p[s];
        if (l.IsGLA()) {
            l.StageNoiseMark(s) = 2;
            l.StageNoiseFaith(s) = 2;
        }
    }
    state.Settings.InitialPlasticity = p1;
    state.Settings.FinalPlasticity = p4;
    return true;
}

}  // namespace

// Built anew from the current names at each call, so a changed FileName, as during MultipleRuns,
// leads to another path.
std::string CustomLearningSchedulePath(const KestovState& state) {
    return state.File.OutputFolder + state.File.FileName + "CustomLearningSchedule.txt";
}

// Has to run before RunLearningStages, which takes the number of stages and their trials from what
// is set here.
bool DetermineLearningSchedule(KestovState& state, GradualLearner& learner) {
    if (learner.CustomLearningScheduleInEffect) return ReadCustomSchedule(state, learner);
    return DefaultSchedule(state, learner);
}

void WriteDefaultCustomLearningScheduleFile(KestovState& state, const GradualLearner& learner) {
    const std::string path = CustomLearningSchedulePath(state);
    // Keeps the stages the user has already edited from being overwritten by the defaults.
    if (FileExists(path)) return;
    FileChannels& files = state.Files();
    const int file = files.FreeFile();
    files.OpenForOutput(file, path);
    const bool gla = learner.Kind == LearnerKind::GLA;
    files.PrintLine(
        file, gla ? "Trials\tPlastMark\tPlastFaith\tNoiseMark\tNoiseFaith" : "Trials\tPlastMark\tPlastFaith");
    // Four stages of 15000 trials, 60000 in all, with the plasticities the default schedule
    // derives from 2 and .002. The column order must stay the one ReadCustomSchedule reads.
    for (const char* plasticity : {"2", ".2", ".02", ".002"}) {
        std::string line = std::string("15000\t") + plasticity + "\t" + plasticity;
        if (gla) line += "\t2\t2";
        files.PrintLine(file, line);
    }
    files.Close(file);
}

void ShowCustomLearningScheduleInEffect(GradualLearner& learner) {
    learner.Controls.mnuUseCustomLearningSchedule = true;
    // This flag, not the menu mark or the label, is what DetermineLearningSchedule tests.
    learner.CustomLearningScheduleInEffect = true;
    ShowBoxes(learner, CustomText, CustomText, CustomText);
    learner.Controls.lblCustomLearningScheduleCaption = "Customized learning schedule in effect";
    learner.Controls.lblCustomLearningSchedule = true;
    learner.Display().ControlChanged("mnuUseCustomLearningSchedule");
    learner.Display().ControlChanged("lblCustomLearningSchedule");
}

void mnuEditFileWithCustomLearningSchedule_Click(KestovState& state, GradualLearner& learner) {
    // The folder comes first because the schedule file is written into it.
    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    WriteDefaultCustomLearningScheduleFile(state, learner);
    const std::string path = CustomLearningSchedulePath(state);
    bool started = false;
    if (FileExists(state.SpreadsheetProgramLocation)) {
        // The path reaches the program as one argument, whatever blanks it holds.
        const StartResult start =
            ProgramLauncher().Start(state.SpreadsheetProgramLocation, {AbsolutePathForProgram(path)});
        // The handle is given up at once: nothing here waits for the spreadsheet program to end.
        if (start.Started()) ProgramLauncher().Release(start.Handle);
        started = true;
    }
    if (!started) {
        const std::string locations = ProgramFolder() + SoftwareLocationsFileName;
        const MsgBoxResult answer = state.UI().MsgBox(
            "To edit your custom learning schedule, it would be most convenient to use Excel or some other "
            "spreadsheet program to edit your custom learning schedule file.  But I can't find your program. "
            " The "
            "place where I'm looking is\n\n" +
                state.SpreadsheetProgramLocation +
                "\n\nBut I can't find it there.  You can specify the correct location by opening the "
                "file\n\n" +
                locations +
                "\n\nand typing it in.\n\nClick Yes to edit KestovAuxiliarySoftwareLocations.txt (Kestov "
                "will exit), "
                "No to edit your custom learning schedule file with whatever program your computer currently "
                "uses "
                "to open a .txt file.",
            MsgBoxButtons::YesNo, LearnerIcon(learner));
        if (answer == MsgBoxResult::Yes) {
            OpenWithWindowsProgram(state, locations);
            state.UI().RunExitCommand();
        }
        OpenWithWindowsProgram(state, path);
    }
    // Only switches the schedule on. The file is read when DetermineLearningSchedule next runs, so
    // edits saved before then count.
    ShowCustomLearningScheduleInEffect(learner);
}

}  // namespace kestov
