// The ranking driver: the run behind "Compute ranking" and the parts of the report only it writes.
#include "ranking/Rank.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "arguments/Fred.h"
#include "arguments/HasseDrawing.h"
#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "data/ReadInputFile.h"
#include "data/TextHelpers.h"
#include "platform/NumberFormat.h"
#include "platform/RunTimeError.h"
#include "platform/TextEncoding.h"
#include "ranking/APrioriRankings.h"
#include "ranking/BCD.h"
#include "ranking/CheckSubsetRelations.h"
#include "ranking/FailureDiagnosis.h"
#include "ranking/FindUnnecessaryConstraints.h"
#include "ranking/LearnerWindows.h"
#include "ranking/LowFaithfulnessConstraintDemotion.h"
#include "ranking/RecursiveConstraintDemotion.h"
#include "results/HTMLEscape.h"
#include "results/PrintTable.h"
#include "results/PrintTableaux.h"
#include "results/ResultFiles.h"
#include "results/RunResultFiles.h"
#include "settings/ResultFilePaths.h"
#include "settings/UserChoices.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// Drives one ranking run from the opening of its result files to the finished report, with
// run-time errors funnelled into a single handler. Rank prepares the state and calls RunRanking,
// which opens three result files, makes sure the data are in memory and then splits. A selected
// learner window receives the data and the open files; a strict ranker returns one line of text,
// which ParseRankerResult unpacks into the state. The report functions read the strata from there,
// so parsing has to come before them. The file numbers in state.Results are shared throughout.
constexpr const char* StrictRunOwner = "Rank";

// What the run's error handler needs to know: the name (without folder) of the file it was
// working on, for the messages of errors 70 and 75.
struct RunContext {
    // Holds a bare name because the handler adds the output folder itself. It is empty until the
    // first result file is about to be opened, and is later moved on to side files such as the a
    // priori rankings.
    std::string RememberedFileName;
};

// The owner of the result files: a learner window takes them over, a strict run keeps them.
std::string OwnerOfResultFiles(const MainWindowOptions& options) {
    // The tests run in the same order as in HandOverToLearner and AlgorithmNameOfSelectedOption.
    // If two options were ever on together, all three would still settle on the same learner.
    if (options.optGLA) return "GLA";
    if (options.optMaximumEntropy) return "MyMaxEnt";
    if (options.optNoisyHarmonicGrammar) return "NoisyHarmonicGrammar";
    return StrictRunOwner;
}

// Opens one result file of the run in the output folder; the error handler's messages name the
// file last being opened.
void OpenOneResultFile(KestovState& state, RunContext& context, long& number, const std::string& name,
                       const std::string& owner) {
    // Stored before the open, not after it: if the open throws, the handler must already find the
    // name of the file that failed.
    context.RememberedFileName = name;
    const std::string path = state.File.OutputFolder + name;
    // The second argument is a number, not a RunContext, so this call picks the overload from
    // another header and does not recurse.
    OpenOneResultFile(state, number, path, owner, path);
}

// The end of a run that gives up: its files closed and the compute buttons usable again.
void GiveUpTheRun(KestovState& state) {
    CloseTheResultFiles(state);
    state.RunInProgress = false;
    state.UI().EnableComputeButtons(true);
}

// The handler of the run: the message for the error number, then the end of the run.
void HandleRunError(KestovState& state, const RunContext& context, int number,
                    const std::string& description) {
    UserInterface& ui = state.UI();
    const std::string& folder = state.File.OutputFolder;
    // Each case leaves the switch by break, so the run is wound up below whatever the message was.
    // Without that the compute buttons would stay disabled.
    switch (number) {
        case ErrorNumber::PermissionDenied:
            ui.MsgBox(FileHeldOpenMessage(folder + context.RememberedFileName), MsgBoxButtons::OK,
                      MsgBoxIcon::Exclamation);
            break;
        case ErrorNumber::DiskNotReady:
            ui.MsgBox(
                "Error.  Windows reports to me that \"a disk is not ready.\"  Try inserting the relevant "
                "disk, "
                "or looking for your file by clicking the Work With A Different File button.\n\nClick OK to "
                "continue.",
                MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            break;
        case ErrorNumber::PathFileAccessError:
            ui.MsgBox(
                "Error.  I conjecture that " + context.RememberedFileName + " already exists in " + folder +
                    " as a Read-Only file.  Try deleting this file (or right click, Properties, decheck "
                    "Read-Only) and rerunning Kestov.",
                MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            // This is the one error that also asks for the program to end. Should EndProgram
            // return, the break still leads to the normal winding up.
            ui.EndProgram();
            break;
        case ErrorNumber::PathNotFound:
            ui.MsgBox(
                "Error.  I conjecture that you have moved your input file to a different directory.  Try "
                "clicking the Work With Different File button to relocate your input file.",
                MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            break;
        case ErrorNumber::FileNotFound:
            ui.MsgBox(
                "I can't find this input file.  Please look for it using the Work With Different File "
                "button.",
                MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            break;
        default:
            // Exceptions without an error number also arrive here, passed by Rank as number 0 with
            // the text of what() as the description.
            ui.MsgBox("Program error, which the software calls " + description + ".  Please contact me at " +
                          state.SupportContact +
                          ", including a copy of your input file, and the error code 15092.",
                      MsgBoxButtons::OK, MsgBoxIcon::Critical);
            break;
    }
    GiveUpTheRun(state);
}

// Hands the data set and the open result files to the selected learner window.
void HandOverToLearner(KestovState& state) {
    // Must not be null: RunRanking checks the pointer before it calls this function.
    LearnerWindows* learners = state.Learners;
    const DataSet& d = state.Data;
    const ResultFileNumbers& r = state.Results;
    const MainWindowOptions& options = state.Options;
    // The last branch takes Noisy Harmonic Grammar for granted, so this may be called only when
    // some learner option is selected.
    if (options.optGLA)
        learners->GLAMain(d, r.TmpFile, r.DocFile, r.HTMFile);
    else if (options.optMaximumEntropy)
        learners->MyMaxEntMain(d, r.TmpFile, r.DocFile, r.HTMFile);
    else
        learners->NoisyHarmonicGrammarMain(d, r.TmpFile, r.DocFile, r.HTMFile);
}

// The caption is set before the item is made visible, so the menu does not briefly show the name
// of an earlier file.
void ShowReloadItem(KestovState& state) {
    state.UI().SetCaption("mnuReload", "Reload " + state.File.FileName + state.File.FileSuffix);
    state.UI().SetMenuVisible("mnuReload", true);
}

// Returns the ranker's result text unread; RunRanking passes it to ParseRankerResult. With neither
// option on, Recursive Constraint Demotion is the default.
std::string RunTheSelectedRanker(KestovState& state) {
    const DataSet& d = state.Data;
    const MainWindowOptions& options = state.Options;
    // Keep this order in step with AlgorithmNameOfSelectedOption, or the report could name a
    // different algorithm from the one that ran.
    if (options.optCDZentorOlbrin)
        return RankByBiasedConstraintDemotion(state, d.NumberOfForms, d.NumberOfRivals, d.WinnerViolations,
                                              d.RivalViolations, d.NumberOfConstraints, d.Abbrev,
                                              d.ConstraintName);
    if (options.optFaithfulnessLow)
        return RankByLowFaithfulnessConstraintDemotion(state, d.NumberOfForms, d.InputForm, d.NumberOfRivals,
                                                       d.WinnerViolations, d.Rival, d.RivalViolations,
                                                       d.NumberOfConstraints, d.Abbrev, d.ConstraintName);
    return RankByConstraintDemotion(state, d.NumberOfForms, d.InputForm, d.NumberOfRivals, d.WinnerViolations,
                                    d.Rival, d.RivalViolations, d.NumberOfConstraints, d.Abbrev,
                                    d.ConstraintName);
}

// The report of a successful ranking after its strata: tableaux, necessity of the constraints, the
// a priori rankings file from the strata and, when asked for, the ranking arguments.
void ReportSuccessfulRanking(KestovState& state, RunContext& context) {
    DataSet& d = state.Data;
    const ResultFileNumbers& r = state.Results;
    // Mind the order of the file numbers: headers and paragraphs take Doc, Tmp, HTM, while the
    // tableaux and argument calls below take Tmp, Doc, HTM. All have the same type, so a swap
    // would compile and send text to the wrong file.
    PrintLevel1Header(state, r.DocFile, r.TmpFile, r.HTMFile, "Tableaux");
    PrintAllTableaux(state, d, state.Stratum, r.TmpFile, r.DocFile, r.HTMFile, state.AlgorithmName,
                     state.RunningFactorialTypology, 0, true, true,
                     SortedCopyRequest::WriteWhenOptionChecked);
    FindUnnecessaryConstraints(state, d.ConstraintName, d.Abbrev, d.WinnerViolations, d.NumberOfRivals,
                               d.RivalViolations);
    if (state.UseStrataForAPrioriRankingFile) {
        // Renamed before the save, so that a failure while writing is reported under this file's
        // name and not under the HTML file's. An input called Sample gives SampleAPriori.txt.
        context.RememberedFileName = state.File.FileName + "APriori.txt";
        SaveStrataAsAPrioriRankings(state, state.NumberOfStrata, state.Stratum, d.NumberOfConstraints,
                                    d.Abbrev);
    }
    if (state.Options.chkArguerOn)
        FindRankingArguments(state, d, state.Stratum, state.RunningFactorialTypology, 0, r.TmpFile, r.DocFile,
                             r.HTMFile);
}

// The diagnosis of a failed ranking, when asked for.
void DiagnoseFailedRanking(KestovState& state) {
    if (!state.Options.chkDiagnosticTableaux) return;
    const DataSet& d = state.Data;
    const ResultFileNumbers& r = state.Results;
    // The diagnostic tableaux are a fallback: they are prepared only when the search for minimal
    // pairs returns false.
    if (!LookForMinimalPairs(state))
        PrepareDiagnosticTableaux(state, d.NumberOfConstraints, d.Abbrev, d.ConstraintName,
                                  state.NumberOfStrata, state.Stratum, d.NumberOfForms, d.InputForm, d.Winner,
                                  d.WinnerViolations, d.WinnerFrequency, d.NumberOfRivals,
                                  d.MaximumNumberOfRivals, d.Rival, d.RivalViolations, d.RivalFrequency,
                                  r.TmpFile, r.DocFile, r.HTMFile);
}

// The run itself; run-time errors go to Rank's handler.
void RunRanking(KestovState& state, RunContext& context) {
    UserInterface& ui = state.UI();
    CurrentFile& file = state.File;
    ResultFileNumbers& results = state.Results;

    // No second run can start until this one ends.
    ui.EnableComputeButtons(false);
    // Every return from RunRanking must clear this flag again, either through GiveUpTheRun or
    // directly, and an exception does so through the handler.
    state.RunInProgress = true;
    SaveUserChoices(state);
    // Has to come before the opens below, whose paths begin with the output folder.
    CreateAFolderForOutputFiles(file, ui, state.SupportContact);
    // A strict ranking draws its own Hasse diagram or none: no earlier picture may pass for its.
    if (!state.Options.LearnerSelected()) RemoveOldHassePictures(state);

    // A fresh set of result files.
    const std::string owner = OwnerOfResultFiles(state.Options);
    // The three opens fill the numbers that Rank set to 0. If a later one fails, the handler still
    // finds in state.Results what was opened before it.
    OpenOneResultFile(state, context, results.TmpFile, DraftOutputName(file), owner);
    // Reset so that section numbering does not carry on from an earlier run.
    results.SectionCounter = 0;
    OpenOneResultFile(state, context, results.DocFile, QualityOutputName(file), owner);
    OpenOneResultFile(state, context, results.HTMFile, HTMLOutputName(file), owner);
    PrintHTMLHeader(state, results.HTMFile);

    // The data, read unless they are in memory already.
    if (!file.InputFileDigested && !DigestTheInputFile(state)) {
        // The result files are closed first, then whatever else a broken-off read may have left
        // open, sparing the learners' files. The digested mark is not set on this path, so the
        // next run tries to read the input again.
        GiveUpTheRun(state);
        CloseEveryFileButTheLearners(state);
        return;
    }
    // From now on a new run on the same file skips the reading and works on the data in memory.
    file.InputFileDigested = true;

    // A learner window takes over.
    if (state.Options.LearnerSelected()) {
        // Set before the hand-over, so the learner finds its own name in the state and not that of
        // the previous run.
        state.AlgorithmName = AlgorithmNameOfSelectedOption(state.Options);
        if (state.Learners == nullptr) {
            // No learner window can take the files: they are closed rather than left open unowned.
            GiveUpTheRun(state);
            return;
        }
        HandOverToLearner(state);
        // No file is closed on this path, because the learner window goes on writing to them. Only
        // the run itself ends here, which is why GiveUpTheRun is not used.
        state.RunInProgress = false;
        ui.EnableComputeButtons(true);
        // The two negated tests repeat the precedence of the hand-over: the reload item appears
        // only if Noisy Harmonic Grammar was the learner really started.
        if (state.Options.optNoisyHarmonicGrammar && !state.Options.optGLA &&
            !state.Options.optMaximumEntropy)
            ShowReloadItem(state);
        return;
    }

    // A strict ranking holds the strata of at most 1000 constraints.
    const DataSet& d = state.Data;
    // A data set of exactly 1000 constraints passes and one of 1001 is refused. Without the check,
    // ParseRankerResult would cut the result off at the array's bound and constraints beyond it
    // would have no stratum.
    if (d.NumberOfConstraints > MaximumNumberOfRankedConstraints) {
        ui.MsgBox("Sorry, I can rank at most " + std::to_string(MaximumNumberOfRankedConstraints) +
                      " constraints, but your input file " + file.FileName + file.FileSuffix + " has " +
                      std::to_string(d.NumberOfConstraints) +
                      ".\n\nClick OK to return to the main Kestov screen.",
                  MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        GiveUpTheRun(state);
        return;
    }

    // The strict rankers take one winner per input.
    if (!CheckChoiceOfAlgorithm(state)) {
        // Reached when the user answers No. The question comes after the learner branch, so users
        // of a learner window are not asked it.
        GiveUpTheRun(state);
        return;
    }

    // The ranking.
    state.AlgorithmName = AlgorithmNameOfSelectedOption(state.Options);
    // The ranker may write its own log, but its verdict comes back solely as this text.
    const std::string rankerResult = RunTheSelectedRanker(state);
    // Parsed even when empty, and before the test for that: an empty text clears the flag and
    // strata of the previous run, which would otherwise stay in the state as if they belonged to
    // this one.
    ParseRankerResult(state, rankerResult);
    if (rankerResult.empty()) {
        // The ranker stopped on a program error, which it has reported: there is no ranking to report.
        GiveUpTheRun(state);
        return;
    }

    // The report.
    PrintRankerHeader(state);
    // Set ahead of the subset check, so that an error raised during it is reported under this
    // name.
    context.RememberedFileName = "StringencyRelationsAmongContraintsFor" + file.FileName + ".txt";
    // A true result cuts the report short: no strata, tableaux or diagnosis follow. The run still
    // counts as complete, so the files are closed and the results are offered for viewing as
    // usual.
    if (!CheckSubsetRelations(state)) {
        SummarizeRankerResults(state, state.ConvergenceFlag, state.Stratum, state.NumberOfStrata,
                               d.ConstraintName);
        // The flag was set by ParseRankerResult from the ranker's text. Both branches come after
        // the summary, because tableaux and diagnosis follow the result section in the report.
        if (state.ConvergenceFlag)
            ReportSuccessfulRanking(state, context);
        else
            DiagnoseFailedRanking(state);
    }

    // The end of a complete run.
    CloseResultFiles(state);
    ui.ShowProgress("I'm done.");
    ui.HighlightViewResults(true);
    ui.SetCaption("cmdRank", "Rank " + file.FileName + file.FileSuffix);
    state.RunInProgress = false;
    ui.EnableComputeButtons(true);
    // Set only once the files are closed, so a run that gives up does not set it.
    state.ResultsProduced = true;
    ShowReloadItem(state);
}

}  // namespace

std::string AlgorithmNameOfSelectedOption(const MainWindowOptions& options) {
    // Learner options are tested first, so they win over a strict option that is also on.
    if (options.optGLA) return "GLA";
    if (options.optMaximumEntropy) return "Maximum Entropy";
    if (options.optNoisyHarmonicGrammar) return "Noisy Harmonic Grammar";
    // PrintRankerHeader compares the stored name with this exact text to decide on its note about
    // specific Faithfulness, so the wording must be changed in both places.
    if (options.optCDZentorOlbrin) return "Biased Constraint Demotion";
    if (options.optFaithfulnessLow) return "Low Faithfulness Constraint Demotion";
    return "Recursive Constraint Demotion";
}

void Rank(KestovState& state) {
    // Must stay ahead of the reset below: a refused call leaves the file numbers in the state
    // untouched.
    if (RefusedWhileLearnerHoldsResultFiles(state, "compute a new ranking")) return;
    // The numbers of an earlier run (perhaps handed to a learner window) are not this run's to close.
    state.Results.TmpFile = state.Results.DocFile = state.Results.HTMFile = 0;
    // Declared outside the try block so that the handlers can still read the file name after
    // RunRanking has been unwound.
    RunContext context;
    try {
        RunRanking(state, context);
    } catch (const RunTimeError& error) {
        HandleRunError(state, context, error.Number(), error.Description());
    } catch (const std::exception& error) {
        HandleRunError(state, context, 0, error.what());
    }
}

// Walks through the text by cutting off one field at a time. For "True", 2, 1, 2, 1 separated by
// tabs, the flag becomes true, NumberOfStrata 2, and constraints 1 and 3 land in stratum 1 and
// constraint 2 in stratum 2.
void ParseRankerResult(KestovState& state, const std::string& rankerResult) {
    auto readNumber = [](const std::string& field) { return RoundHalfEven(Val(field)); };
    std::string rest = rankerResult;
    // Only the exact text "True" counts as success; a different spelling or an empty field gives a
    // failed ranking.
    state.ConvergenceFlag = TextBeforeTab(rest) == "True";
    rest = TextAfterTab(rest);
    state.NumberOfStrata = readNumber(TextBeforeTab(rest));
    // Clears the whole array, not just the constraints in use, so that strata of an earlier and
    // larger data set cannot linger above the current count.
    for (long k = 1; k <= state.Stratum.UBound(); ++k) state.Stratum(k) = 0;
    // Guards the writes below against a data set with more constraints than the array has places.
    const long n = std::min(state.Data.NumberOfConstraints, state.Stratum.UBound());
    for (long k = 1; k <= n; ++k) {
        // The cut comes before the read because rest still begins with the number of strata when
        // the loop starts.
        rest = TextAfterTab(rest);
        state.Stratum(k) = readNumber(TextBeforeTab(rest));
    }
}

void PrintRankerHeader(KestovState& state) {
    FileChannels& files = state.Files();
    const ResultFileNumbers& r = state.Results;
    const CurrentFile& file = state.File;
    const std::string fileAndSuffix = file.FileName + file.FileSuffix;

    const std::string title = "Results of Applying " + state.AlgorithmName + " to ";
    // The title goes out in two calls because the file name needs escaping in the HTML file alone:
    // A&B.txt must become A&amp;B.txt there but stay as it is in the other two. The -1 stands in
    // for the files a call is not meant for.
    PrintTitle(state, r.DocFile, r.TmpFile, -1, title + fileAndSuffix);
    PrintTitle(state, -1, -1, r.HTMFile, title + HTMLEscape(fileAndSuffix));
    // The menu setting may be on while another algorithm is selected, so the name is tested as
    // well.
    if (state.AlgorithmName == "Biased Constraint Demotion" && state.Options.mnuSpecificBCD)
        PrintParagraph(state, r.DocFile, r.TmpFile, r.HTMFile,
                       "Version of BCD:  specific Faithfulness constraints get priority.");

    const int Tmp = static_cast<int>(r.TmpFile), Doc = static_cast<int>(r.DocFile),
              HTM = static_cast<int>(r.HTMFile);
    files.PrintLine(Doc, "\\hrRankings for " + fileAndSuffix + "\t" + FormattedDate(state) + "\t\\pn");

    files.PrintLine(Tmp);
    files.PrintLine(Tmp, FormattedDate(state) + ", " + FormattedTime(state));
    files.PrintLine(Tmp);
    files.PrintLine(Tmp, KestovVersionLine());
    files.PrintLine(Tmp);

    files.PrintLine(Doc);
    files.PrintLine(Doc, "\\cn" + FormattedDate(state) + ", " + FormattedTime(state));
    files.PrintLine(Doc);
    // The literal is made a std::string first so that + joins text even if the other operand is a
    // plain character pointer.
    files.PrintLine(Doc, std::string("\\cnKestov ") + KestovVersion);
    files.PrintLine(Doc, std::string("\\cnRelease date ") + ReleaseDate);
    files.PrintLine(Doc);

    files.PrintLine(HTM, "<p><p>" + FormattedDate(state) + ", " + FormattedTime(state));
    files.PrintLine(HTM, "<p><p>" + KestovVersionLine());
}

void SummarizeRankerResults(KestovState& state, bool ConvergenceFlag, const Array1<long>& Stratum,
                            long NumberOfStrata, const Array1<std::string>& ConstraintName) {
    const ResultFileNumbers& r = state.Results;
    const DataSet& d = state.Data;
    FileChannels& files = state.Files();

    // The caution precedes the result because the strata rest on the single winner chosen for each
    // input.
    if (d.MoreThanOneWinner) {
        PrintLevel1Header(state, r.DocFile, r.TmpFile, r.HTMFile, "Cautionary Note");
        PrintParagraph(
            state, r.DocFile, r.TmpFile, r.HTMFile,
            "The " + state.AlgorithmName +
                " algorithm assumes that for each input, PARAthere is only one winning candidate.  However, "
                "your input file included PARAmultiple winners. PARAFor purposes of ranking, Kestov adopted "
                "the highest frequency candidate as PARAthe single \"winner\".");
        if (d.TieForHighestFrequency)
            PrintParagraph(
                state, r.DocFile, r.TmpFile, r.HTMFile,
                "Moreover, in at least one case, two candidate were tied for the highest PARAfrequency. "
                "Kestov selected the first of these as the winner for purposes PARAof computation.");
        PrintParagraph(
            state, r.DocFile, r.TmpFile, r.HTMFile,
            "Unless this is actually what you want to have happen, you may find it PARAbetter to use the "
            "Gradual Learning Algorithm or MaxEnt instead.");
    }

    if (ConvergenceFlag) {
        PrintLevel1Header(state, r.DocFile, r.TmpFile, r.HTMFile, "Result");
        PrintParagraph(state, r.DocFile, r.TmpFile, r.HTMFile,
                       "A ranking was found that generates the correct outputs.");

        // One row per ranked constraint below the heading row.
        long rows = 1;
        // This condition must select the same constraints as the filling loop below. With strata
        // 1, 2, 1, 0 and two strata, three constraints qualify and rows becomes 4; the one with
        // stratum 0 gets no row in either place.
        for (long k = 1; k <= d.NumberOfConstraints; ++k)
            if (Stratum(k) >= 1 && Stratum(k) <= NumberOfStrata) ++rows;
        // Both tables are indexed by column first, then row, counting from 1.
        Array2<std::string> htmlTable(3, rows), qualityTable(3, rows);
        const char* headings[] = {"Stratum", "Constraint Name", "Abbreviation"};
        // The headings array counts from 0 and the table columns from 1, hence c - 1.
        for (long c = 1; c <= 3; ++c) htmlTable(c, 1) = qualityTable(c, 1) = headings[c - 1];

        const int Tmp = static_cast<int>(r.TmpFile);
        // Starts on the heading row and is raised before each use, so the first constraint goes
        // into row 2.
        long row = 1;
        // Scanning all constraints once per stratum groups them by stratum and keeps their input
        // order within it. Strata 2, 1, 2 for constraints 1 to 3 are listed as constraint 2, then
        // 1, then 3.
        for (long s = 1; s <= NumberOfStrata; ++s) {
            files.PrintLine(Tmp, "   Stratum #" + std::to_string(s));
            bool firstOfStratum = true;
            for (long k = 1; k <= d.NumberOfConstraints; ++k) {
                if (Stratum(k) != s) continue;
                ++row;
                files.PrintLine(Tmp, "      " + PadToLength(ConstraintName(k), 36) + "      " + d.Abbrev(k));
                // The stratum is named only beside its first constraint. Later rows get a
                // non-breaking space in HTML, which keeps the cell from being empty, and an empty
                // text in the word processor table.
                htmlTable(1, row) = firstOfStratum ? "Stratum #" + std::to_string(s) : "&nbsp";
                qualityTable(1, row) = firstOfStratum ? "Stratum #" + std::to_string(s) : "";
                // Names may hold "<" or "&" (as in "*<C>"), which the browser would take for mark-up.
                htmlTable(2, row) = HTMLEscape(ConstraintName(k));
                htmlTable(3, row) = HTMLEscape(d.Abbrev(k));
                // Names go unescaped into this table, wrapped in the small capitals tags held in
                // the state.
                qualityTable(2, row) = state.SmallCapsTag1 + ConstraintName(k) + state.SmallCapsTag2;
                qualityTable(3, row) = state.SmallCapsTag1 + d.Abbrev(k) + state.SmallCapsTag2;
                firstOfStratum = false;
            }
        }
        PrintHTMLTable(state, htmlTable, r.HTMFile, true, false, false);
        PrintWordProcessorTable(state, qualityTable, r.DocFile, true, false);
    } else {
        PrintLevel1Header(state, r.DocFile, r.TmpFile, r.HTMFile, "Result");
        PrintParagraph(
            state, r.DocFile, r.TmpFile, r.HTMFile,
            "There is no ranking of the proposed constraints which yields the correct outputs.  PARAYou can "
            "learn more about why the constraints fail by selecting Show How Ranking Was Done from the View "
            "menu.");
        // With the option on this advice would be pointless, since DiagnoseFailedRanking runs
        // right after this summary.
        if (!state.Options.chkDiagnosticTableaux) {
            files.PrintLine(static_cast<int>(r.TmpFile));
            PrintParagraph(state, r.DocFile, r.TmpFile, r.HTMFile,
                           "To obtain diagnostic tableaux, try running the program again, first checking the "
                           "PARADiagnostics if Ranking Fails box.");
            PrintParagraph(
                state, r.DocFile, r.TmpFile, r.HTMFile,
                "You can also diagnose by selecting Show How Ranking Was Done from the View menu.");
        }
    }

    // Placed after both branches, so the table is printed for a failed ranking too, where the a
    // priori rankings may help to explain the outcome.
    if (StrictRankingUsesAPrioriRankings(state))
        PrintOutTheAprioriRankings(state, r.TmpFile, r.DocFile, r.HTMFile);
}

bool CheckChoiceOfAlgorithm(KestovState& state) {
    // Without multiple winners there is nothing to ask. Apart from GLA no learner is exempted
    // here; RunRanking keeps the others away by handling learners before it makes this call.
    if (state.Options.optGLA || !state.Data.MoreThanOneWinner) return true;
    std::string text =
        "Caution:  you've selected a ranking algorithm that can't deal with multiple winners, but your input "
        "file "
        "contains some.  \n\n";
    // Both branches break off at the word "sole", and the text appended afterwards completes the
    // sentence for either of them.
    if (state.Data.TieForHighestFrequency)
        text +=
            "Moreover, for at least one of your input forms, there are multiple candidates that are tied for "
            "highest "
            "frequency.\n\nIf you continue, I will choose the first-listed highest-frequency candidate for "
            "each of "
            "your inputs to serve as the sole ";
    else
        text +=
            "If you continue, I will choose the highest-frequency candidate for each of your inputs to serve "
            "as the sole ";
    text +=
        "\"winning candidate\" for purposes of learning, and ignore the positive input frequencies of all "
        "other "
        "candidates.\n\nYou may find it more effective to chose the Gradual Learning Algorithm or Maxent (on "
        "the "
        "\"Choose Ranking Algorithm\" menu), which can deal with multiple winners.\n\nClick Yes to continue "
        "with "
        "ranking, No to return to the main Kestov screen.";
    // Anything but Yes counts as a refusal, and RunRanking then gives up the run before a ranker
    // has started.
    return state.UI().MsgBox(text, MsgBoxButtons::YesNo, MsgBoxIcon::Exclamation) == MsgBoxResult::Yes;
}

}  // namespace kestov
