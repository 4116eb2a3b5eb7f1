// The read of the current input file: pre-scan, sizing, reader by suffix, winner choice, backup.
#include "data/ReadInputFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <new>
#include <optional>

#include "data/DataSetSizing.h"
#include "data/KestovState.h"
#include "data/LegacyInputFile.h"
#include "data/SpreadsheetInputFile.h"
#include "data/StructuralDescriptions.h"
#include "data/TabDelimitedInputFile.h"
#include "data/TextHelpers.h"
#include "platform/FileChannels.h"
#include "platform/Machine.h"
#include "platform/Paths.h"
#include "platform/RunTimeError.h"
#include "platform/TextEncoding.h"
#include "platform/UserInterface.h"

namespace kestov {

namespace {

// Loads the current input file into the data set and, at the end, sends a save request to the
// writer that fits the suffix. A load counts constraints, inputs and candidates, sizes the arrays
// from those counts plus margins, lets the reader for the suffix fill them with all candidates
// listed as rivals, then splits each form's winner off. Workbooks are not counted here: their
// reader does its own count and calls RedimensioningFinalStep a second time. The steps share
// state.Data and depend on their order, since the bounds must stand before the sizing, and the
// sizing drops whatever the arrays held.
const char* const kProductTitle = "Kestov 2.5";

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Closes an input channel however the scan ends.
struct ChannelCloser {
    FileChannels& files;
    int number;
    ~ChannelCloser() { files.Close(number); }
};

// The legacy file, item by item as its reader takes it: constraints, inputs, rivals and a priori
// rankings are counted; winner lines are not.
void ScanLegacyFile(FileChannels& files, const std::string& path, DataSet& data) {
    int number = files.FreeFile();
    files.OpenForInput(number, path);
    // Declared after the open, so a failed open leaves nothing to close, while an error in the
    // loop below still releases the channel.
    ChannelCloser closer{files, number};
    long rivalCount = 0, largestRivalCount = 0;
    while (!files.Eof(number)) {
        std::string item = LowerCaseAscii(TrimBlanks(files.InputItem(number)));
        if (StartsWith(item, "constraint:  ")) {
            ++data.MaximumNumberOfConstraints;
        } else if (StartsWith(item, "input:  ")) {
            ++data.MaximumNumberOfForms;
            // A new input ends the run of the input before it, so that run is compared here before
            // the counter restarts. Rivals listed before the first input count as a run too.
            largestRivalCount = std::max(largestRivalCount, rivalCount);
            rivalCount = 0;
        } else if (StartsWith(item, "rival:  ")) {
            ++rivalCount;
        } else if (StartsWith(item, "a priori ranking:")) {
            ++data.MaximumNumberOfAPrioriRankingPairs;
        }
    }
    // The last input has no later "input:" item to close its run, so it is compared here. With
    // runs of 2, 5 and 7 the loop has recorded 5, and this line makes it 7.
    data.MaximumNumberOfRivals = std::max(largestRivalCount, rivalCount);
}

// The tab-delimited file, row by row as its reader takes it: the same blank lines are skipped and
// the same abbreviation decision is made, so that the bounds hold every row the reader fills.
// Constraints: the tabs of row 1 less 2. Forms: data rows with an input. Rivals: the longest run
// of data rows without an input that follow one (each input's candidates less its first).
void ScanTabDelimitedFile(FileChannels& files, const std::string& path, DataSet& data) {
    bool hasAbbreviationRow = TabDelimitedFileHasAbbreviationRow(files, path);
    int number = files.FreeFile();
    files.OpenForInput(number, path);
    ChannelCloser closer{files, number};
    // Three tabs stand before the first constraint name and one between neighbours, so two names
    // give 4 tabs, and 4 - 2 = 2. A file with no row to read stays at -2, which
    // RedimensioningFinalStep treats like 0.
    data.MaximumNumberOfConstraints = -2;
    long row = 0, runCount = 0, largestRun = 0;
    while (!files.Eof(number)) {
        std::string line = files.LineInput(number);
        // Skipped before the row counter moves, so rows 1 and 2 below mean the first two lines
        // with content, wherever they stand in the file.
        if (VacuousLine(line)) continue;
        ++row;
        if (row == 1) {
            data.MaximumNumberOfConstraints += static_cast<long>(std::count(line.begin(), line.end(), '\t'));
        } else if (row == 2 && hasAbbreviationRow) {
            // The abbreviation row adds nothing to the bounds.
        } else if (!TrimBlanks(TextBeforeTab(line)).empty()) {
            ++data.MaximumNumberOfForms;
            runCount = 0;
        } else if (line.find('\t') != std::string::npos) {
            // An input with three candidates has one row with the input and two without, so the
            // run is 2. The margin added in RedimensioningFinalStep makes room for the first
            // candidate.
            ++runCount;
            largestRun = std::max(largestRun, runCount);
        }
    }
    data.MaximumNumberOfRivals = largestRun;
}

void NoConstraintsAfterTheRead(UserInterface& ui) {
    ui.MsgBox("Sorry, it looks like your input file doesn't have any constraints in it.", MsgBoxButtons::OK,
              MsgBoxIcon::None);
}

void NoFormsAfterTheRead(KestovState& state) {
    MsgBoxResult answer = state.UI().MsgBox(
        "Sorry, it looks like your input file doesn't have any learning data in it.    \n\n"
        "Click Yes to edit the file, No to exit Kestov.\n\n"
        "Note:  the location of your input file is as follows:  " +
            state.File.FullPath(),
        MsgBoxButtons::YesNo, MsgBoxIcon::Exclamation, kProductTitle);
    if (answer == MsgBoxResult::Yes)
        state.UI().EditCurrentFile();
    else
        state.UI().RunExitCommand();
}

void TooLargeForTheMemory(KestovState& state, long inputs, long candidates, long constraints, double need,
                          double have) {
    state.UI().MsgBox("Sorry, your input file " + state.File.FullPath() +
                          " is too large for the memory of this computer:  for its " +
                          std::to_string(inputs) + " inputs, up to " + std::to_string(candidates) +
                          " candidates per input and " + std::to_string(constraints) +
                          " constraints I would need " + GigabytesText(need, true) +
                          " GB of memory, and this computer has " + GigabytesText(have, false) +
                          " GB.  Click OK to continue.",
                      MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
}

// Puts the counts computed from a spreadsheet's structural descriptions in place of the file's.
void TakeComputedViolations(DataSet& data, const StructuralDescriptions& descriptions) {
    // Needs the winners already taken out: the winner's counts go to WinnerViolations, and r runs
    // over the losers that are left, in the numbering the descriptions were computed with. The
    // counts the reader stored from the cells are overwritten.
    for (long f = 1; f <= data.NumberOfForms; ++f) {
        for (long k = 1; k <= data.NumberOfConstraints; ++k)
            data.WinnerViolations(f, k) = descriptions.ComputedWinnerViolations(f, k);
        for (long r = 1; r <= data.NumberOfRivals(f); ++r)
            for (long k = 1; k <= data.NumberOfConstraints; ++k)
                data.RivalViolations(f, r, k) = descriptions.ComputedRivalViolations(f, r, k);
    }
}

}  // namespace

// Falls back on the exact spelling when the folder or a match is missing, so the caller's own
// FileExists test reports the failure. The suffix must come in lower case, or the comparison below
// cannot succeed.
std::string InputFileOnDisk(const std::string& folder, const std::string& baseName,
                            const std::string& suffix) {
    std::string exact = folder + baseName + suffix;
    if (FileExists(exact) || !FolderExists(folder)) return exact;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        // The base name must match letter for letter; the suffix alone may differ in case. For
        // "demo" and ".txt", "demo.TXT" is accepted and "Demo.txt" is passed over.
        if (name.size() != baseName.size() + suffix.size() || name.compare(0, baseName.size(), baseName) != 0)
            continue;
        if (LowerCaseAscii(name.substr(baseName.size())) == suffix && FileExists(folder + name))
            return folder + name;
    }
    return exact;
}

bool DigestTheInputFile(KestovState& state) {
    // The arrays are re-created by this read: until it succeeds they hold no file's data.
    state.File.InputFileDigested = false;
    // For an .xls file neither scan runs, so this call leaves the arrays at their bare margins,
    // and DigestTrueExcelFile sizes them again after counting the rows.
    if (!RedimensionTheArrays(state)) return false;
    DataSet& data = state.Data;
    data.FactorialTypologyAlreadyRunOnThisFile = false;

    const std::string& suffix = state.File.FileSuffix;
    if (suffix == ".txt") {
        if (!DigestTabDelimitedTextFile(state, state.File.FileName, state.File.FileSuffix)) return false;
        DeduceWinnersFromFrequencies(state);
    } else if (suffix == ".in") {
        if (!DigestTraditionalFile(state)) return false;
        DeduceWinnersFromFrequencies(state);
    } else if (suffix == ".xls") {
        if (!DigestTrueExcelFile(state, state.File.InputFilePath, state.File.FileName, state.File.FileSuffix))
            return false;
        DeduceWinnersFromFrequencies(state);
        // Done after the winner choice, because the computed counts are copied back by winner and
        // remaining rival, not by the file's candidate order.
        StructuralDescriptions descriptions(state.UI(), ProgramFolder() + "NatClasses/",
                                            state.SupportContact);
        descriptions.ComputeViolationsFromStructuralDescriptions(data, state.StructuralDescriptionCell,
                                                                 state.NumberOfStructuralDescriptionRows);
        TakeComputedViolations(data, descriptions);
    }

    // RedimensioningFinalStep stops a .txt or .in file whose scan found no constraints, but lets a
    // workbook through, so a workbook without constraint names gets its message here. The same
    // holds for the forms below.
    if (data.NumberOfConstraints == 0) {
        NoConstraintsAfterTheRead(state.UI());
        return false;
    }
    if (data.NumberOfForms == 0) {
        NoFormsAfterTheRead(state);
        return false;
    }
    // Reached once the data hold at least one constraint and one form, so an empty read does not
    // produce a backup.
    SaveAsTabDelimitedTextFile(state, state.File.FileName + "Backup");
    state.UI().ShowProgress("Ready");
    state.UI().DoEvents();
    return true;
}

bool RedimensionTheArrays(KestovState& state) {
    const CurrentFile& file = state.File;
    DataSet& data = state.Data;
    std::string path = InputFileOnDisk(file.InputFilePath, file.FileName, file.FileSuffix);
    if (!FileExists(path)) {
        state.UI().MsgBox("Sorry, I can't find the file " + file.FullPath() + ".  Click OK to continue.",
                          MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return false;
    }
    data.MaximumNumberOfForms = 0;
    data.MaximumNumberOfConstraints = 0;
    data.MaximumNumberOfRivals = 0;
    // ScanLegacyFile adds to this figure, so a legacy file with 12 ranking items ends at 100012.
    // The other formats keep 100000; the spreadsheet reader resets the other three bounds but
    // relies on this one.
    data.MaximumNumberOfAPrioriRankingPairs = 100000;
    if (file.FileSuffix == ".in")
        ScanLegacyFile(state.Files(), path, data);
    else if (file.FileSuffix == ".txt")
        ScanTabDelimitedFile(state.Files(), path, data);
    return RedimensioningFinalStep(state);
}

bool RedimensioningFinalStep(KestovState& state) {
    DataSet& data = state.Data;
    const std::string& suffix = state.File.FileSuffix;
    // A workbook must be exempt: RedimensionTheArrays sends it through here with zero counts
    // before it has been opened, and the test would end the program.
    if (suffix == ".txt" || suffix == ".in") {
        if (data.MaximumNumberOfConstraints <= 0) {
            state.UI().MsgBox(
                "There's a problem with your input file:  I couldn't detect any constraints in it.  Please "
                "edit the "
                "file and try again.\n\nClick OK to exit Kestov.",
                MsgBoxButtons::OK, MsgBoxIcon::Critical);
            state.UI().EndProgram();
        }
        if (data.MaximumNumberOfForms <= 0) {
            state.UI().MsgBox(
                "There's a problem with your input file:  I couldn't detect any input forms in it.  Please "
                "edit the "
                "file and try again.\n\nClick OK to exit Kestov.",
                MsgBoxButtons::OK, MsgBoxIcon::Critical);
            state.UI().EndProgram();
        }
    }
    // Forms get as many spare places as there are constraints: 40 inputs and 12 constraints make
    // room for 52 forms.
    const long forms = data.MaximumNumberOfForms + data.MaximumNumberOfConstraints;
    // The scans leave out an input's first candidate, yet the readers store all candidates as
    // rivals, so one of these three places is needed. A longest run of 7 stands for 8 candidates
    // and gives 10 places.
    const long rivals = data.MaximumNumberOfRivals + 3;
    const long constraints = std::max(0L, data.MaximumNumberOfConstraints);
    // Refused before anything is made, with the counts of the pre-scan. A re-read (an export, Reload)
    // finds the arrays of the last read still held: they are let go before the new ones are made, so
    // their bytes count as room beside what the process can still take.
    const double need = DataSetBytes(forms, rivals, constraints, data.MaximumNumberOfAPrioriRankingPairs);
    // When the memory left is not a finite number there is nothing to compare with, so the size
    // test is skipped and a failed allocation is caught further down.
    if (const double left = MemoryLeftForTheProgram(state.MemoryInformation); std::isfinite(left)) {
        const double have = left + HeldDataSetBytes(data);
        if (need > have) {
            // The counts shown are those of the file, without margins; the 1 puts back the first
            // candidate that the scans left out.
            TooLargeForTheMemory(state, data.MaximumNumberOfForms, data.MaximumNumberOfRivals + 1,
                                 constraints, need, have);
            return false;
        }
    }
    // The bounds now include the margins, so another call without a fresh count would add them
    // again: 52 forms with 12 constraints would become 64.
    data.MaximumNumberOfForms = forms;
    data.MaximumNumberOfRivals = rivals;
    // Old and new arrays would otherwise have to fit in memory together. From here on the earlier
    // data are gone, even if the allocation below fails.
    ReleaseDataSetArrays(data);
    try {
        DimensionDataSetArrays(data, forms, rivals, constraints);
        data.Faithfulness.ReDim(constraints);
        data.APrioriRankingsTable.ReDim(constraints, constraints);
        data.APrioriRankingPair.ReDim(data.MaximumNumberOfAPrioriRankingPairs, 1);
    } catch (const std::bad_alloc&) {
        throw RunTimeError(ErrorNumber::OutOfMemory, "Out of memory");
    }
    data.NumberOfForms = 0;
    data.NumberOfConstraints = 0;
    data.NumberOfAPrioriRankingPairs = 0;
    return true;
}

void InitializeArrays(DataSet& data) {
    data.NumberOfForms = 0;
    // Runs to the array's upper bound, since NumberOfForms was just set to 0 and could not say how
    // far the old counts reach.
    for (long f = 1; f <= data.NumberOfRivals.UBound(); ++f) data.NumberOfRivals(f) = 0;
    data.NumberOfConstraints = 0;
}

void DeduceWinnersFromFrequencies(KestovState& state) {
    DeduceWinnersFromFrequencies(state.Data, state.Options.LearnerSelected());
}

// Must run once per read, because it removes a candidate from each form that has one. Frequencies
// 0, 3, 3 without a learner choose candidate 2, set both flags, and leave two rivals with
// frequencies 0 and 3.
void DeduceWinnersFromFrequencies(DataSet& data, bool learnerSelected) {
    data.MoreThanOneWinner = false;
    data.TieForHighestFrequency = false;
    for (long f = 1; f <= data.NumberOfForms; ++f) {
        const long candidates = data.NumberOfRivals(f);
        // The readers refuse an input without candidates; such a form has no winner to take out.
        if (candidates < 1) continue;
        // Starts below 0 so that a frequency of 0 counts as a new highest; a form whose
        // frequencies are all 0 thus takes its first candidate.
        double highest = -1;
        long chosen = 1;
        bool tie = false;
        long positiveFrequencies = 0;
        for (long j = 1; j <= candidates; ++j) {
            double frequency = data.RivalFrequency(f, j);
            if (frequency > highest) {
                chosen = learnerSelected ? 1 : j;
                highest = data.RivalFrequency(f, chosen);
                // An equality found among lower values no longer matters once a higher one turns
                // up. Without a learner, 1, 1, 5 sets the tie at the second candidate and clears
                // it at the third.
                tie = false;
            } else if (frequency == highest) {
                tie = true;
            }
            if (frequency > 0) ++positiveFrequencies;
        }
        // Both flags speak for the whole data set: one such form sets them, and later forms do not
        // clear them.
        if (tie) data.TieForHighestFrequency = true;
        if (positiveFrequencies > 1) data.MoreThanOneWinner = true;

        // Copied out before the loop below shifts the candidates, because the shift overwrites the
        // winner's place.
        data.Winner(f) = data.Rival(f, chosen);
        data.WinnerFrequency(f) = data.RivalFrequency(f, chosen);
        for (long k = 1; k <= data.NumberOfConstraints; ++k)
            data.WinnerViolations(f, k) = data.RivalViolations(f, chosen, k);
        // The losers keep their file order: every candidate after the winner moves up one place.
        for (long j = chosen; j < candidates; ++j) {
            data.Rival(f, j) = data.Rival(f, j + 1);
            data.RivalFrequency(f, j) = data.RivalFrequency(f, j + 1);
            for (long k = 1; k <= data.NumberOfConstraints; ++k)
                data.RivalViolations(f, j, k) = data.RivalViolations(f, j + 1, k);
        }
        // The last place still holds a copy of the candidate that moved up; lowering the count
        // puts it out of reach. A form with one candidate ends with 0 rivals.
        data.NumberOfRivals(f) = candidates - 1;
    }
}

void SaveInputFile(KestovState& state) {
    const std::string& suffix = state.File.FileSuffix;
    if (suffix == ".txt") {
        SaveCurrentFileAsTabDelimited(state);
    } else if (suffix == ".in") {
        // The True or False of this writer is not passed on: a refused save is known from its
        // message, and a write failure reaches the caller as RunTimeError.
        SaveAsLegacyInFile(state);
    } else if (suffix == ".xls") {
        state.UI().MsgBox(
            "Sorry, this program can't save your file as an Excel file.  Please use the Tab-delimited text "
            "option, "
            "open the resulting .txt file in Excel, then save the result as an Excel Workbook.",
            MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
    } else {
        state.UI().MsgBox("Illegal file suffix type.", MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
    }
}

}  // namespace kestov
