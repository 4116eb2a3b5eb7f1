// The maximum entropy window's hand-over, boxes, report header and run driver.
#include "learners/maxent/MaxEntRun.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "learners/LearnerFiles.h"
#include "learners/LearnerFormatting.h"
#include "learners/LearnerHandOver.h"
#include "learners/LearnerRefusals.h"
#include "learners/maxent/MaxEntLearning.h"
#include "learners/maxent/MaxEntResults.h"
#include "platform/NumberFormat.h"
#include "platform/RunTimeError.h"
#include "results/HTMLEscape.h"
#include "results/ResultFiles.h"
#include "settings/ResultFileOwners.h"
#include "settings/UserChoices.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// Closes one of the window's files when it is still open under the window's name.
void CloseIfOurs(KestovState& state, long number) {
    FileChannels& files = state.Files();
    // The owner is compared as well as the number, because channel numbers can be used again: a
    // number remembered from this run could by now belong to a file opened under another name. A
    // number of 0 means that the file was not opened.
    if (number > 0 && files.IsOpen(static_cast<int>(number)) &&
        files.OwnerOf(static_cast<int>(number)) == MaxEntFileOwner)
        files.Close(static_cast<int>(number));
}

}  // namespace

// Only the numbers of the result files are taken over, not new files, so the first run writes to
// the files that were already open when the window received them.
void CopyDataSetIntoWindow(MaxEntSession& s, const DataSet& handedOver, long TmpFile, long DocFile,
                           long HTMFile) {
    CopyHandedOverDataSet(s, handedOver);
    s.TmpFile = TmpFile;
    s.DocFile = DocFile;
    s.HTMFile = HTMFile;
}

std::string NDecimalPlaces(const MaxEntControls& controls, double ALong) {
    const std::string box = controls.txtDecimalPlacesText();
    // The blank box has to be caught before Val, which gives 0 for it; the report would otherwise
    // be printed without decimals instead of in full.
    if (TrimBlanks(box).empty()) return NumberText(ALong);
    const double n = Val(box);
    // The comparison with floor rejects fractions before the cast could cut them off. "3" gives
    // three decimals, while "2.5", "12" and "-1" fall through to the full digits.
    if (n >= 0 && n <= 10 && n == std::floor(n)) return FormatWithThousands(ALong, static_cast<int>(n));
    return NumberText(ALong);
}

long WholeNumberFromBox(const std::string& text) {
    // With the usual rounding mode a half goes to the even neighbour, so "2.5" gives 2 and "3.5"
    // gives 4.
    const double value = std::nearbyint(Val(text));
    // A Long holds no more; a larger count would not finish anyway.
    const double limit = 2147483647.0;
    // The value is clamped while it is still a double, because converting a double that does not
    // fit into a long is undefined in C++.
    return static_cast<long>(std::clamp(value, -limit, limit));
}

bool ObtainValuesFromInterface(KestovState& state, MaxEntSession& s, const MaxEntControls& controls) {
    // The cycle count is stored before the limits are checked, so it changes even when a limit is
    // refused afterwards. Only the two weight limits are held back until everything has passed.
    state.Settings.NumberOfCycles = WholeNumberFromBox(controls.txtPrecisionText());
    // Shows the message and returns false, so that each check below can report and leave in a
    // single return statement.
    auto refuse = [&](const std::string& message) {
        state.UI().MsgBox(message, MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return false;
    };
    const std::string minimum = TrimBlanks(controls.txtWeightMinimumText());
    if (minimum.empty()) return refuse("Please specify a minimum weight.  A typically-used value is zero.");
    if (!IsNumericText(minimum)) return refuse(NotAValidNumberMessage("Minimum"));
    const std::string maximum = TrimBlanks(controls.txtWeightMaximumText());
    if (maximum.empty()) return refuse("Please specify a maximum weight.  A typically-used value is 50.");
    if (!IsNumericText(maximum)) return refuse(NotAValidNumberMessage("Maximum"));
    // Limits the wrong way round would hold every weight at the upper one.
    if (Val(minimum) > Val(maximum))
        return refuse("Sorry, the minimum weight (" + minimum + ") is greater than the maximum weight (" +
                      maximum +
                      ").  Please correct the box labeled \"Minimum\" or the box labeled \"Maximum\"");
    // Both limits are set together, after the last check, so a refusal never leaves a new minimum
    // beside an old maximum. Equal limits are accepted.
    s.WeightMinimum = Val(minimum);
    s.WeightMaximum = Val(maximum);
    return true;
}

void PrintAHeader(KestovState& state, const MaxEntSession& s, const std::string& MyAlgorithmName) {
    const CurrentFile& file = state.File;
    const std::string title =
        "Result of Applying " + MyAlgorithmName + " to " + file.FileName + file.FileSuffix;
    const std::string when = FormattedDate(state) + ", " + FormattedTime(state);
    const long Tmp = s.TmpFile, Doc = s.DocFile, HTM = s.HTMFile;

    LearnerLine(state, Doc, "\\ft\\ti" + title);
    LearnerLine(state, Doc);
    LearnerLine(state, Doc, "\\cn" + when);
    LearnerLine(state, Doc);
    LearnerLine(state, Doc, "\\cn" + KestovVersionLine());
    LearnerLine(state, Doc);

    LearnerLine(state, Tmp, title);
    LearnerLine(state, Tmp);
    LearnerLine(state, Tmp);
    // Only the HTML copy escapes the file name. A name such as "a<b.txt" would otherwise be read
    // as markup; the draft and quality files need the name as it is.
    LearnerLine(state, HTM,
                "<b>Result of Applying " + MyAlgorithmName + " to " +
                    HTMLEscape(file.FileName + file.FileSuffix) + "</b><p><p>");

    // The quality file is left out of these two paragraphs because it already received the version
    // and the date as lines of its own above.
    PrintParagraph(state, 0, Tmp, HTM, KestovVersionLine());
    PrintParagraph(state, 0, Tmp, HTM, when);
    LearnerLine(state, Tmp);

    const std::string detailed =
        "For more detailed examination of results, please use a spreadsheet program to open the file "
        "PARATabbedOutput.txt, located in the folder FilesFor";
    // The same sentence is sent in two calls, because the file name must be escaped for HTML and
    // left plain for the other two files. Each call passes -1 for the files it leaves out.
    PrintParagraph(state, Doc, Tmp, -1, detailed + file.FileName + ".");
    PrintParagraph(state, -1, -1, HTM, detailed + HTMLEscape(file.FileName) + ".");

    LearnerLine(state, Doc,
                "\\hr" + MyAlgorithmName + " Results for " + file.FileName + file.FileSuffix + "\t" +
                    FormattedDate(state) + "\t\\pn");
}

// Needs the counts of the data set, so it runs after the hand-over and before the preparation. The
// arrays by form and rival are also used at rival 0, the place of the winner.
void ReDimWorkingArrays(MaxEntSession& s) {
    const long nf = s.NumberOfForms, nc = s.NumberOfConstraints, nr = s.MaximumNumberOfRivals;
    s.Weight.ReDim(nc);
    s.ObservedViolations.ReDim(nc);
    s.ExpectedViolations.ReDim(nc);
    s.FormTotal.ReDim(nf);
    s.Frequency.ReDim(nf, nr);
    s.ObservedRivalProportions.ReDim(nf, nr);
    s.PredictedRivalProportions.ReDim(nf, nr);
    s.ExponentiatedScores.ReDim(nf, nr);
    s.ConstraintOrder.ReDim(nc);
    s.TotalFrequency = 0;
    s.SlowingFactor = 0;
    // The side file numbers go back to 0 so that a run which fails before opening them does not
    // try to close files by the numbers of an earlier run.
    s.TabbedOutputFile = 0;
    s.MostRecentWeightsFile = 0;
}

void ReopenResultFiles(KestovState& state, MaxEntSession& s) {
    ReopenLearnerResultFiles(state, s.TmpFile, s.DocFile, s.HTMFile, MaxEntFileOwner);
}

void CloseMaxEntFiles(KestovState& state) {
    FileChannels& files = state.Files();
    for (int number : files.OpenNumbers()) {
        const std::string owner = files.OwnerOf(number);
        // The window's own name is tested first, so its files are closed even if that name also
        // counts as a learner's. Files whose owner is not a learner are closed too; only those of
        // another learner stay open.
        const bool anotherLearners = owner != MaxEntFileOwner && IsLearnerFileOwner(owner);
        if (!anotherLearners) files.Close(number);
    }
}

// LearningInProgress carries the outcome. It is set before learning, a second press arriving
// during the learning clears it, and its value afterwards tells a completed run from a cancelled
// one. Whatever ends the run, the files are closed and the caption restored before the method
// returns.
MaxEntRunOutcome MaxEntRunPress(KestovState& state, MaxEntSession& s, MaxEntControls& controls) {
    // A press during learning is its Cancel, whatever the boxes hold: the learning loop sees it at
    // its next cycle.
    if (s.LearningInProgress) {
        s.LearningInProgress = false;
        return MaxEntRunOutcome::CancelRequested;
    }
    if (!ObtainValuesFromInterface(state, s, controls)) return MaxEntRunOutcome::NothingDone;
    // The preparation needs only the data and the limits, so data with nothing to learn from are
    // refused before the run starts.
    ReDimWorkingArrays(s);
    if (!MaxEntPreliminaries(state, s)) return MaxEntRunOutcome::NothingDone;
    // The choices are saved only once the limits and the data have passed, so a refused press does
    // not store them.
    SaveUserChoices(state);

    bool failed = false;
    try {
        controls.SetRunCaption("Cancel");
        s.LearningInProgress = true;
        // The first run writes to the files handed over with the data. Every run that gets this
        // far closes its result files at the end, so a later one has to open new ones first.
        if (!s.FirstRunInWindow) ReopenResultFiles(state, s);
        controls.ClearProgressWindow();
        controls.PrintToProgressWindow("Learning...");
        PrintAHeader(state, s, "Maximum Entropy");
        MaxEntCore(state, s, controls);
        // A cancelled run skips the sorted weights, the side files and the tableaux, since its
        // weights are not the final ones.
        if (s.LearningInProgress) {
            PrintMaxentResults(state, s, controls, s.Weight, "Weights");
            PrintTableaux(state, s, controls);
            // Closing inside the try means that a run-time error raised while the files are being
            // finished is reported like one raised while writing, and the run does not count as
            // completed.
            CloseLearnerResultFiles(state, s.TmpFile, s.DocFile, s.HTMFile, MaxEntFileOwner);
            CloseMaxEntFiles(state);
        }
    } catch (const RunTimeError& error) {
        // The run cannot go on (a result file could not be opened or written): it ends as a
        // cancelled run does, with its message, and the window stays ready for another run.
        failed = true;
        // The flag must be cleared here, or the next press of Run would be taken for a Cancel and
        // no run could start.
        s.LearningInProgress = false;
        state.UI().MsgBox("Program error, which the software calls " + error.Description() +
                              ".  Please contact me at " + state.SupportContact +
                              ", including a copy of your input file.",
                          MsgBoxButtons::OK, MsgBoxIcon::Critical);
    }
    // Reached by completed, cancelled and failed runs alike. A completed run has already closed
    // its files above; this call serves the other two.
    CloseLearnerResultFiles(state, s.TmpFile, s.DocFile, s.HTMFile, MaxEntFileOwner);
    // Only a failed run can still hold side files here: a cancelled one never opened them, and a
    // completed one closed them with CloseMaxEntFiles.
    if (failed) {
        CloseIfOurs(state, s.TabbedOutputFile);
        CloseIfOurs(state, s.MostRecentWeightsFile);
    }
    s.FirstRunInWindow = false;
    controls.SetRunCaption("&Run Maxent");

    if (failed) return MaxEntRunOutcome::Failed;
    // The flag is still set only when nobody cancelled. It is cleared now that the results are
    // written, so that the window no longer counts as busy.
    if (s.LearningInProgress) {
        s.LearningInProgress = false;
        state.UI().ShowProgress("I'm done.");
        state.UI().EnableComputeButtons(true);
        state.UI().HighlightViewResults(true);
        state.ResultsProduced = true;
        return MaxEntRunOutcome::Completed;
    }
    controls.ClearProgressWindow();
    controls.PrintToProgressWindow("Learning Cancelled.");
    return MaxEntRunOutcome::Cancelled;
}

void MaxEntExit(KestovState& state) { state.UI().EnableComputeButtons(true); }

}  // namespace kestov
