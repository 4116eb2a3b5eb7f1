// Reader and writer of the tab-delimited input file, the backup copy and "Save as .txt".
#include "data/TabDelimitedInputFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "data/FileReplacing.h"
#include "data/KestovState.h"
#include "data/ReadInputFile.h"
#include "data/TextHelpers.h"
#include "platform/FileChannels.h"
#include "platform/NumberFormat.h"
#include "platform/RunTimeError.h"
#include "platform/TextEncoding.h"
#include "platform/UserInterface.h"

namespace kestov {

namespace {

// Turns tab-delimited lines into the 1-based arrays of the data set and prints those arrays back
// in the same layout. For reading, one pass over the file judges whether its second row holds
// abbreviations, then a second pass hands each line to TabDelimitedReader, which splits it into
// cells and stores them by row and column. The counts of constraints, forms and rivals double as
// write positions, so cells must be taken from left to right and rows from top to bottom. Saving
// prints into a replacement file and turns run-time errors into a retry or the end of the program.
const char* const kProductTitle = "Kestov 2.5";

// Closes an input channel however the read ends.
struct ChannelCloser {
    FileChannels& files;
    int number;
    // Runs on a normal return, an early return and an exception alike. After a refusal
    // RefusalBegins has already closed the channel, so Close must accept a number that is closed.
    ~ChannelCloser() { files.Close(number); }
};

std::string LocationNote(const std::string& path) {
    return "\n\nNote:  the location of your input file is as follows:  " + path;
}

// A header cell (constraint name or abbreviation) of blanks only counts as empty: the writer
// writes an empty last name as one blank so that the column survives the line's end.
std::string HeaderCell(std::string_view cell) {
    // Only a cell made up of blanks is changed; " Max" keeps its leading blank.
    return cell.find_first_not_of(' ') == std::string_view::npos ? std::string() : std::string(cell);
}

// The frequency cell: Val, where a text that reads as infinity or not-a-number holds no number.
double FrequencyOf(std::string_view cell) {
    double value = Val(cell);
    return std::isfinite(value) ? value : 0;
}

// The print form of a non-zero number, nothing for 0.
std::string NumberCell(double value) { return value == 0 ? std::string() : PrintForm(value); }

// One object serves one Read: row_ starts at 0 and is not reset. The caller opens the channel, and
// the state must outlive the reader.
class TabDelimitedReader {
  public:
    // Reads from input channel `channel`; `path` is the file as the messages name it.
    TabDelimitedReader(KestovState& state, int channel, std::string path, bool hasAbbreviationRow)
        : state_(state),
          data_(state.Data),
          channel_(channel),
          path_(std::move(path)),
          hasAbbreviationRow_(hasAbbreviationRow) {}

    // True at the end of the file; False after the message of a refusal.
    bool Read() {
        FileChannels& files = state_.Files();
        while (!files.Eof(channel_)) {
            std::string line = files.LineInput(channel_);
            if (VacuousLine(line)) continue;
            ++row_;
            if (!ReadRow(line)) return false;
        }
        // ReadInput checks the previous input when a new one begins; the last input has no
        // successor, so it is checked here.
        return InputHasCandidates();
    }

  private:
    // Next goes on to the next cell, EndOfRow drops the rest of the row but keeps reading the
    // file, and Refused ends the whole read after a message has been shown.
    enum class Outcome { Next, EndOfRow, Refused };

    bool ReadRow(std::string_view line) {
        size_t position = 0;
        // Empty cells still use up a column number: "a", TAB, TAB, "3" gives "a" as column 1, an
        // empty column 2 and "3" as column 3. The cells are views into the line, so whatever is
        // kept must be copied.
        for (long c = 1;; ++c) {
            size_t tab = line.find('\t', position);
            std::string_view cell =
                tab == std::string_view::npos ? line.substr(position) : line.substr(position, tab - position);
            // A tab at the very end of the line opens no further cell.
            bool last = tab == std::string_view::npos || tab + 1 == line.size();
            Outcome outcome = ReadCell(c, cell);
            if (outcome == Outcome::Refused) return false;
            if (outcome == Outcome::EndOfRow || last) return true;
            position = tab + 1;
        }
    }

    Outcome ReadCell(long c, std::string_view cell) {
        // Columns 1 to 3 of the header rows are skipped without a look, whatever they hold.
        if (row_ == 1) return c >= 4 ? ReadConstraintName(cell) : Outcome::Next;
        if (row_ == 2 && hasAbbreviationRow_) return c >= 4 ? ReadAbbreviation(c, cell) : Outcome::Next;
        switch (c) {
            case 1:
                return ReadInput(cell);
            case 2:
                return ReadCandidate(cell);
            case 3:
                // Goes to the candidate that column 2 of this same row has just added.
                // ReadCandidate either adds one or stops the row, so column 3 is not reached
                // without a form and a rival to index.
                data_.RivalFrequency(data_.NumberOfForms, data_.NumberOfRivals(data_.NumberOfForms)) =
                    FrequencyOf(cell);
                return Outcome::Next;
            default:
                return ReadViolation(c, cell);
        }
    }

    Outcome ReadConstraintName(std::string_view cell) {
        // The bound is tested before the count goes up, so a refused cell leaves the count at what
        // was really stored.
        if (data_.NumberOfConstraints + 1 > data_.MaximumNumberOfConstraints) return BeyondTheBounds();
        // Each cell from column 4 on adds one constraint, even an empty cell, which keeps
        // constraint k in column k + 3. The later rows rely on this when they use c - 3 as the
        // index.
        long k = ++data_.NumberOfConstraints;
        data_.ConstraintName(k) = HeaderCell(cell);
        // The full name stands in as the abbreviation. It remains when there is no abbreviation
        // row, or when that row is shorter than the first.
        data_.Abbrev(k) = data_.ConstraintName(k);
        return Outcome::Next;
    }

    Outcome ReadAbbreviation(long c, std::string_view cell) {
        // With 2 constraints, columns 4 and 5 are allowed and column 6 gives 3 > 2. The cell's
        // text is not looked at, so an extra empty cell is refused as well.
        if (c - 3 > data_.NumberOfConstraints) {
            RefusalBegins();
            MsgBoxResult answer = state_.UI().MsgBox(
                "The first row should contain full constraint names, the second row constraint "
                "abbreviations.  "
                "There's a constraint abbreviation that appears to lack a corresponding full name (or "
                "perhaps, "
                "you've left out one of these two rows).\n\nSince I need both full constraint names and "
                "abbreviations, this needs to be fixed before I can proceed.\n\nClick Yes to edit the file, "
                "No to "
                "exit Kestov." +
                    LocationNote(path_),
                MsgBoxButtons::YesNo, MsgBoxIcon::Exclamation, kProductTitle);
            if (answer == MsgBoxResult::Yes)
                state_.UI().EditCurrentFile();
            else
                state_.UI().RunExitCommand();
            // Whichever command was run, the read itself ends here, with the constraint names
            // already stored.
            return Outcome::Refused;
        }
        data_.Abbrev(c - 3) = HeaderCell(cell);
        return Outcome::Next;
    }

    Outcome ReadInput(std::string_view cell) {
        if (TrimBlanks(cell).empty()) return Outcome::Next;  // continues the input above
        // Must come before the count goes up, because it examines the form that is current until
        // now.
        if (!InputHasCandidates()) return Outcome::Refused;
        if (data_.NumberOfForms + 1 > data_.MaximumNumberOfForms) return BeyondTheBounds();
        long f = ++data_.NumberOfForms;
        // Stored with its surrounding blanks, unlike a candidate, which is trimmed.
        data_.InputForm(f) = std::string(cell);
        // Column 2 of this row or of a later one raises this count; while it is 0 the input has no
        // candidate.
        data_.NumberOfRivals(f) = 0;
        inputRow_ = row_;
        return Outcome::Next;
    }

    Outcome ReadCandidate(std::string_view cell) {
        // A row before the first input belongs to no input and is dropped.
        if (data_.NumberOfForms == 0) return Outcome::EndOfRow;
        long f = data_.NumberOfForms;
        if (data_.NumberOfRivals(f) + 1 > data_.MaximumNumberOfRivals) return BeyondTheBounds();
        // Column 2 is not tested for blanks: a row that reaches it adds a candidate even when the
        // cell is empty.
        long j = ++data_.NumberOfRivals(f);
        data_.Rival(f, j) = TrimBlanks(cell);
        data_.RivalFrequency(f, j) = 0;
        // Later cells write only when they hold a usable number, and a row may stop before its
        // last column. Zeroing first makes every such gap count as 0 instead of keeping what the
        // array held before.
        for (long k = 1; k <= data_.NumberOfConstraints; ++k) data_.RivalViolations(f, j, k) = 0;
        return Outcome::Next;
    }

    Outcome ReadViolation(long c, std::string_view cell) {
        // With 3 constraints, columns 4 to 6 are allowed and column 7 is refused, even if its cell
        // is empty.
        if (c > 3 + data_.NumberOfConstraints) {
            RefusalBegins();
            state_.UI().MsgBox(
                "Caution:  in row #" + std::to_string(row_) +
                    " of your input file, you have more columns of constraint violations than you "
                    "have actual constraints.",
                MsgBoxButtons::OK, MsgBoxIcon::None);
            return Outcome::Refused;
        }
        // Text that is not a number leaves the 0 set by ReadCandidate and raises no message.
        if (!IsNumericText(cell)) return Outcome::Next;
        double value = Val(TrimBlanks(cell));
        if (!std::isfinite(value)) return Outcome::Next;
        // The range test looks at the rounded value, since that is what gets stored. In the
        // default rounding mode 2147483647.4 becomes 2147483647 and passes, while 2147483647.5
        // becomes 2147483648 and is refused.
        double rounded = std::nearbyint(value);
        // Violation counts are 32-bit whole numbers; a larger one is refused rather than wrapped.
        if (rounded > INT32_MAX || rounded < INT32_MIN) {
            RefusalBegins();
            state_.UI().MsgBox("Caution:  in row #" + std::to_string(row_) +
                                   " of your input file, the number " + TrimBlanks(cell) +
                                   " is too large to be a number of constraint violations.",
                               MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            return Outcome::Refused;
        }
        long f = data_.NumberOfForms;
        data_.RivalViolations(f, data_.NumberOfRivals(f), c - 3) = RoundHalfEven(value);
        return Outcome::Next;
    }

    // An input that ends without any candidate must not reach the winner choice.
    bool InputHasCandidates() {
        long f = data_.NumberOfForms;
        // No form yet means nothing to object to, so the first input and a file with only header
        // rows pass. A row with just an input fails only if no row below it supplies a candidate
        // before the next input or the end of the file.
        if (f == 0 || data_.NumberOfRivals(f) > 0) return true;
        RefusalBegins();
        state_.UI().MsgBox("There's a problem with your input file:  the input " + data_.InputForm(f) +
                               " in row #" + std::to_string(inputRow_) +
                               " has no candidates.  Every input needs at least one candidate, in the second "
                               "column of its own row or of the rows below it." +
                               LocationNote(path_),
                           MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return false;
    }

    // The pre-scan and the reader count rows alike, so this arises only when the file changed
    // between them or the reader runs on arrays sized for another file; the read stops instead
    // of writing outside the arrays.
    Outcome BeyondTheBounds() {
        RefusalBegins();
        state_.UI().MsgBox("There's a problem with your input file:  row #" + std::to_string(row_) +
                               " holds more than I found there when I first went through the file, so I have "
                               "stopped reading it.  Please check the file and try again." +
                               LocationNote(path_),
                           MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return Outcome::Refused;
    }

    // Called before the message is shown, so that this read no longer holds the file open while
    // the user reads the message or goes on to edit the file.
    void RefusalBegins() {
        state_.UI().ShowProgress("");
        state_.Files().Close(channel_);
    }

    KestovState& state_;
    DataSet& data_;
    int channel_;
    // Used in messages only; the channel may have been opened under the different path that
    // InputFileOnDisk gave.
    std::string path_;
    // Decides whether row 2 is read as abbreviations or already as the first candidate row.
    bool hasAbbreviationRow_;
    long row_ = 0;       // rows that are not blank, header rows included
    long inputRow_ = 0;  // the row where the current input began
};

// Appends one candidate row's cells: TAB candidate, TAB frequency, TAB count per constraint.
void AppendCandidateCells(std::string& line, const std::string& candidate, double frequency,
                          long numberOfConstraints, const auto& violationOf) {
    line += '\t';
    line += candidate;
    line += '\t';
    line += NumberCell(frequency);
    // Zeros become empty cells: counts 1 and 0 give TAB, "1", TAB. The reader opens no cell after
    // that final tab, and the 0 comes back because ReadCandidate zeroes the counts.
    for (long k = 1; k <= numberOfConstraints; ++k) {
        line += '\t';
        line += NumberCell(static_cast<double>(violationOf(k)));
    }
}

// A header line: TAB TAB, then TAB and a cell per constraint. An empty last cell is written as a
// blank, since a tab at the end of a line opens no cell and the constraint would be lost.
std::string HeaderLine(long numberOfConstraints, const Array1<std::string>& cells) {
    // Two tabs here and one before each name put the first name in column 4, which is where the
    // reader starts taking names.
    std::string line = "\t\t";
    for (long k = 1; k <= numberOfConstraints; ++k) {
        line += '\t';
        line += (k == numberOfConstraints && cells(k).empty()) ? std::string(" ") : cells(k);
    }
    return line;
}

// Writes the data set to `target` through a temporary file beside it, so that a failure never
// leaves the target half-written. Errors reach the caller as RunTimeError.
void WriteFileInPlace(KestovState& state, const std::string& target) {
    FileChannels& files = state.Files();
    WriteFileReplacing(files, target, [&](int number) {
        WriteTabDelimitedInputFile(files, number, false, state.Data);
        return true;
    });
}

}  // namespace

bool VacuousLine(std::string_view myString) {
    // The cast matters where char is signed: bytes of 128 and above would be negative there and
    // pass for control characters. A blank has code 32, so a line of blanks is not vacuous and
    // counts as a row.
    return std::all_of(myString.begin(), myString.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 32; });
}

Array1<std::string> SecondRowCells(std::string_view line) {
    std::vector<std::string> cells;
    std::string rest(line);
    // Only blanks are trimmed, so remaining tabs keep the loop going: "a", TAB, TAB gives the
    // cells "a" and "". When no tab is left, TextAfterTab returns an empty text and the loop ends.
    while (!TrimBlanks(rest).empty()) {
        cells.push_back(TextBeforeTab(rest));
        rest = TextAfterTab(rest);
    }
    Array1<std::string> result(static_cast<long>(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i) result(static_cast<long>(i) + 1) = cells[i];
    return result;
}

bool SecondRowIsViolations(const Array1<std::string>& secondRow) {
    // The length test comes first because cells 1 and 2 may not exist. A row with an input and a
    // candidate has text in both; an abbreviation row starts with empty cells.
    return secondRow.UBound() >= 2 && !secondRow(1).empty() && !secondRow(2).empty();
}

bool TabDelimitedFileHasAbbreviationRow(FileChannels& files, const std::string& path) {
    int number = files.FreeFile();
    files.OpenForInput(number, path);
    ChannelCloser closer{files, number};
    long row = 0;
    while (!files.Eof(number)) {
        std::string line = files.LineInput(number);
        if (VacuousLine(line)) continue;
        if (++row == 2) return !SecondRowIsViolations(SecondRowCells(line));
    }
    // With fewer than two rows there is no second row to judge, and the reader never gets to use
    // the answer.
    return true;
}

bool DigestTabDelimitedTextFile(KestovState& state, const std::string& fileName,
                                const std::string& fileSuffix) {
    const std::string path = state.File.InputFilePath + fileName + fileSuffix;
    // This is the path that is tested and opened; the messages name the other one.
    const std::string diskPath = InputFileOnDisk(state.File.InputFilePath, fileName, fileSuffix);
    if (!FileExists(diskPath)) {
        state.UI().MsgBox("Sorry, I can't find the file " + path + ".  Press OK to continue.",
                          MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return false;
    }
    bool hasAbbreviationRow = TabDelimitedFileHasAbbreviationRow(state.Files(), diskPath);
    // Comes after the test for a missing file, which therefore leaves the data set alone. A
    // refusal later on leaves the rows read so far in the arrays.
    InitializeArrays(state.Data);

    FileChannels& files = state.Files();
    int number = files.FreeFile();
    files.OpenForInput(number, diskPath);
    ChannelCloser closer{files, number};
    return TabDelimitedReader(state, number, path, hasAbbreviationRow).Read();
}

void WriteTabDelimitedInputFile(FileChannels& files, int fileNumber, bool WinnerIsRivalZero,
                                const DataSet& data) {
    WriteTabDelimitedInputFile(files, fileNumber, WinnerIsRivalZero, data.NumberOfConstraints,
                               data.ConstraintName, data.Abbrev, data.NumberOfForms, data.InputForm,
                               data.Winner, data.WinnerFrequency, data.WinnerViolations, data.NumberOfRivals,
                               data.Rival, data.RivalFrequency, data.RivalViolations);
}

void WriteTabDelimitedInputFile(FileChannels& files, int fileNumber, bool WinnerIsRivalZero,
                                long NumberOfConstraints, const Array1<std::string>& ConstraintName,
                                const Array1<std::string>& Abbrev, long NumberOfForms,
                                const Array1<std::string>& InputForm, const Array1<std::string>& Winner,
                                const Array1<double>& WinnerFrequency, const Array2<long>& WinnerViolations,
                                const Array1<long>& NumberOfRivals, const Array2<std::string>& Rival,
                                const Array2<double>& RivalFrequency, const Array3<long>& RivalViolations) {
    files.PrintLine(fileNumber, HeaderLine(NumberOfConstraints, ConstraintName));
    // Printed even where the abbreviations equal the names. Its first two cells are empty, which
    // is how a later read recognizes it as the abbreviation row.
    files.PrintLine(fileNumber, HeaderLine(NumberOfConstraints, Abbrev));
    std::string line;
    for (long f = 1; f <= NumberOfForms; ++f) {
        // Only the first row of a form carries the input. The line is cleared after each print, so
        // the following rows start with an empty column 1, which the reader takes as continuing
        // the same input.
        line = InputForm(f);
        if (!WinnerIsRivalZero) {
            AppendCandidateCells(line, Winner(f), WinnerFrequency(f), NumberOfConstraints,
                                 [&](long k) { return WinnerViolations(f, k); });
            files.PrintLine(fileNumber, line);
            line.clear();
        }
        for (long r = WinnerIsRivalZero ? 0 : 1; r <= NumberOfRivals(f); ++r) {
            AppendCandidateCells(line, Rival(f, r), RivalFrequency(f, r), NumberOfConstraints,
                                 [&](long k) { return RivalViolations(f, r, k); });
            files.PrintLine(fileNumber, line);
            line.clear();
        }
    }
}

void SaveAsTabDelimitedTextFile(KestovState& state, const std::string& baseName) {
    // Called before OutputFolder is read below, since it is given the same File record.
    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    // "MyFileBackup" ends in "Backup", which matches after lowering, so that file goes to the
    // output folder.
    const bool isBackup = LowerCaseAscii(CharRight(baseName, 6)) == "backup";
    const std::string folder = isBackup ? state.File.OutputFolder : state.File.InputFilePath;
    const std::string target = folder + baseName + ".txt";
    // Only a denied permission leads to another round, with the same target and no limit on tries.
    // Success returns, and the other failures end the program.
    for (;;) {
        try {
            WriteFileInPlace(state, target);
            return;
        } catch (const RunTimeError& error) {
            if (error.Number() == ErrorNumber::PermissionDenied) {
                state.UI().MsgBox(
                    "Error.  Probably what is happening is this:  I'm trying to open the file " + target +
                        " for purposes of storing my results, but a file of this name is already "
                        "open.  I suggest you try to find this file, close it, then click OK.",
                    MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
                continue;
            }
            if (error.Number() == ErrorNumber::PathFileAccessError) {
                state.UI().MsgBox(
                    "Error.  I conjecture that " + baseName + ".txt" + " already exists in " + folder +
                        " as a Read-Only file.  Try deleting this file (or right click, Properties, "
                        "decheck Read-Only) and rerunning Kestov.",
                    MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
                state.UI().EndProgram();
            }
        } catch (const std::exception&) {
        }
        // Reached by run-time errors with other numbers and by other standard exceptions.
        state.UI().MsgBox("Program error.  You can ask for help at " + state.SupportContact +
                              ".  Please send a copy of your input file with your message.",
                          MsgBoxButtons::OK, MsgBoxIcon::Critical);
        state.UI().EndProgram();
    }
}

bool SaveCurrentFileAsTabDelimited(KestovState& state) {
    if (!state.File.InputFileDigested) {
        if (!DigestTheInputFile(state)) return false;
        // Set only after a successful read, so a failed one is tried again at the next call.
        state.File.InputFileDigested = true;
    }
    SaveAsTabDelimitedTextFile(state, state.File.FileName);
    return true;
}

}  // namespace kestov
