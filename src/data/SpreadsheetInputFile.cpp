// The reader of the spreadsheet input file: layout checks, sizing, the data rows, and the
// structural-description cells of the constraint columns.
#include "data/SpreadsheetInputFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "data/KestovState.h"
#include "data/ReadInputFile.h"
#include "data/StructuralDescriptions.h"
#include "data/TabDelimitedInputFile.h"
#include "data/TextHelpers.h"
#include "platform/NumberFormat.h"
#include "platform/RunTimeError.h"
#include "platform/Spreadsheet.h"
#include "platform/TextEncoding.h"
#include "platform/UserInterface.h"

namespace kestov {

namespace {

// Reads an Excel workbook into the data set, working from the trimmed text of its cells. Row 1
// holds constraint names from column D, row 2 may hold abbreviations, and the rows below give
// input, candidate, frequency and violations in columns A, B, C and from D on. A first pass checks
// the layout and counts; RedimensioningFinalStep then sizes the arrays; a second pass stores the
// rows. The constraint cells are also kept as text, with the rows below the data, for the
// structural descriptions. A refused file shows a message and gives False.
const char* const kProductTitle = "Kestov 2.5";
const std::string LF2 = "\n\n";
const std::string kProblemWithTheInputFile =
    "Sorry, but it looks like there's a problem with the input file.  ";
const std::string kTopRowDiscontinuous = "The top row of your file is discontinuous, ";
const std::string kConfusedByBlanks =
    ".  Since I get confused by such blanks, this needs to be fixed before I can proceed.";
const std::string kNamesAndAbbreviations =
    "The first row should contain full constraint names, the second row constraint abbreviations.  ";
const std::string kNeedBoth =
    "Since I need both full constraint names and abbreviations, this needs to be fixed before I can proceed.";

// The reader is limited to these many cells beyond the constraint names, the abbreviations and
// the end of the descriptions.
constexpr long CellsCheckedRightOfNames = 30;
// With 12 constraints the names end in column 15, so columns 16 to 21 of row 2 are looked at.
constexpr long CellsCheckedRightOfAbbreviations = 6;
constexpr long RowsCheckedBelowDescriptions = 10;

// Serves one read of one workbook. It borrows the state and the sheet, which must outlive it
// because the destructor may still call the sheet.
class SpreadsheetInputReader {
  public:
    // The path given here is used in messages; Read receives the path to open, whose suffix may be
    // spelled differently on disk.
    SpreadsheetInputReader(KestovState& state, SpreadsheetReader& sheet, std::string messagePath)
        : state_(state), data_(state.Data), sheet_(sheet), path_(std::move(messagePath)) {}

    // The workbook is closed however the read ends.
    ~SpreadsheetInputReader() { CloseWorkbook(); }

    bool Read(const std::string& workbook) {
        UserInterface& ui = state_.UI();
        ui.ShowProgress("Processing Input File...");
        try {
            sheet_.Open(workbook);
        } catch (const RunTimeError& error) {
            // Other errors go on to the caller. Since open_ is still false at this point, the
            // destructor does not try to close a workbook that was not opened.
            if (error.Number() != ErrorNumber::CannotCreateObject) throw;
            // Without the spreadsheet program no workbook can be read: the user is told what to
            // install, and the read fails as any refused read does.
            ui.ShowProgress("");
            ui.MsgBox(error.Description(), MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            return false;
        }
        // Set after Open has succeeded; from here on, whichever way Read is left, the workbook
        // gets closed.
        open_ = true;

        // Phonetic font of the transcriptions.
        if (IsPhoneticFontName(sheet_.FontName(3, 1))) {
            // The font of cell A3 decides for the whole workbook.
            state_.SymbolTag1 = "\\ss";
            state_.SymbolTag2 = "\\se";
        } else {
            // The tags live in the shared state, so they are emptied here lest those of an earlier
            // phonetic workbook stay in force.
            state_.SymbolTag1.clear();
            state_.SymbolTag2.clear();
        }

        // Constraint count: row 1 from column D up to the first empty cell.
        data_.MaximumNumberOfConstraints = 0;
        data_.MaximumNumberOfForms = 0;
        // The earlier sizing with zero counts left this bound at its margin of 3; without the
        // reset the count below would start from there.
        data_.MaximumNumberOfRivals = 0;
        while (!Cell(1, 4 + data_.MaximumNumberOfConstraints).empty()) ++data_.MaximumNumberOfConstraints;
        // Names in D, E and F give 3 constraints, and the first empty cell is then column 4 + 3 =
        // 7, which is G.
        const long constraints = data_.MaximumNumberOfConstraints;

        // Top-row gap check.
        const long firstEmpty = 4 + constraints;
        // Starts one past the first empty cell, which is known to be blank. The first text met
        // beyond it shows that the loop above stopped at a gap and not at the end of the names.
        for (long column = firstEmpty + 1; column <= firstEmpty + CellsCheckedRightOfNames; ++column) {
            if (Cell(1, column).empty()) continue;
            if (column == firstEmpty + 1)
                return Refuse(kProblemWithTheInputFile + kTopRowDiscontinuous +
                                  "with a blank cell in column " + ColumnLetters(firstEmpty) +
                                  kConfusedByBlanks,
                              MsgBoxIcon::Exclamation, true);
            // With G the first empty column and text found in J, column 10, the message names
            // columns G to I.
            return Refuse(kProblemWithTheInputFile + kTopRowDiscontinuous + "with blank cells in columns " +
                              ColumnLetters(firstEmpty) + " to " + ColumnLetters(column - 1) +
                              kConfusedByBlanks,
                          MsgBoxIcon::None, true);
        }

        // Row 2: abbreviations, or the first data row.
        Array1<std::string> secondRow(3 + constraints);
        // Columns A to C are included because the test that tells violations from abbreviations is
        // given the whole row.
        for (long column = 1; column <= 3 + constraints; ++column) secondRow(column) = Cell(2, column);
        const bool abbreviationRow = !SecondRowIsViolations(secondRow);
        if (abbreviationRow) {
            for (long column = 4; column <= 3 + constraints; ++column)
                if (secondRow(column).empty())
                    return Refuse(kProblemWithTheInputFile + kNamesAndAbbreviations +
                                      "There's a constraint name that appears to lack an abbreviation." +
                                      LF2 + kNeedBoth,
                                  MsgBoxIcon::Exclamation, true);
            // Looks for the opposite fault: text to the right of the last constraint name would be
            // an abbreviation without a name.
            for (long column = 4 + constraints; column <= 3 + constraints + CellsCheckedRightOfAbbreviations;
                 ++column)
                if (!Cell(2, column).empty())
                    return Refuse(
                        kProblemWithTheInputFile + kNamesAndAbbreviations +
                            "There's a constraint abbreviation that appears to lack a corresponding name (or "
                            "perhaps, you've left out one of these two rows)." +
                            LF2 + kNeedBoth,
                        MsgBoxIcon::Exclamation, true);
        }
        const long firstDataRow = abbreviationRow ? 3 : 2;

        // Pre-count of inputs and candidates.
        long row = firstDataRow, runCount = 0;
        // The candidate column decides where the data end, and the input column decides where a
        // form starts. An input with three candidates gives a run of 2, as in the scans of the
        // text formats.
        while (!Cell(row, 2).empty()) {
            if (!Cell(row, 1).empty()) {
                ++data_.MaximumNumberOfForms;
                runCount = 0;
            } else {
                ++runCount;
                data_.MaximumNumberOfRivals = std::max(data_.MaximumNumberOfRivals, runCount);
            }
            ++row;
        }
        // The first row with an empty candidate cell. Description rows may start right here.
        const long endOfData = row;

        // A row without candidate inside the data ends the program.
        if (!Cell(endOfData + 1, 2).empty()) {
            ui.MsgBox(kProblemWithTheInputFile + "You have a row, number " + std::to_string(endOfData) +
                          ", that has no candidate in it; i.e. there's a gap.  I can only read files that "
                          "have no gaps "
                          "of this sort.  Please fix your input file, then try again.  When you click OK, "
                          "Kestov will "
                          "close down.",
                      MsgBoxButtons::OK, MsgBoxIcon::Critical);
            // Closed explicitly, so that the closing does not depend on the destructor running
            // once the Exit command has started.
            CloseWorkbook();
            ui.RunExitCommand();
        }

        // The second sizing of this load, now with the workbook's own counts. It enlarges the
        // bounds by the margins, and ReadDataRow checks against those enlarged bounds.
        if (!RedimensioningFinalStep(state_)) {
            // Its message has been shown; the workbook is not read.
            CloseWorkbook();
            ui.ShowProgress("");
            return false;
        }
        InitializeArrays(data_);
        // ReadDataRow raises this count row by row, so it has to start at 0.
        state_.NumberOfStructuralDescriptionRows = 0;

        // Constraints.
        for (long k = 1; k <= constraints; ++k) {
            // Constraint k stands in column 3 + k, so the first one is in D. Without an
            // abbreviation row the full name also serves as the abbreviation.
            data_.ConstraintName(k) = Cell(1, 3 + k);
            data_.Abbrev(k) = abbreviationRow ? secondRow(3 + k) : data_.ConstraintName(k);
        }
        // Must be set before the data rows are read, because ReadDataRow loops up to this count
        // when it stores the violations.
        data_.NumberOfConstraints = constraints;

        // Data rows; every row's constraint cells are kept for the structural descriptions.
        std::vector<std::vector<std::string>> descriptionRows;
        for (row = firstDataRow; row < endOfData; ++row) {
            // One element more than there are constraints, so that k can be used directly as the
            // index; element 0 stays empty.
            std::vector<std::string> texts(static_cast<size_t>(constraints) + 1);
            for (long k = 1; k <= constraints; ++k) texts[static_cast<size_t>(k)] = Cell(row, 3 + k);
            // The message has been shown by then, and the destructor closes the workbook if
            // ReadDataRow has not.
            if (!ReadDataRow(row, texts)) return false;
            // A row that ReadDataRow drops for want of an input is kept here all the same, so
            // entry n stays tied to the n-th row from the first data row.
            descriptionRows.push_back(std::move(texts));
        }

        // Description rows below the data, up to the first row whose constraint columns are all empty.
        for (row = endOfData;; ++row) {
            std::vector<std::string> texts(static_cast<size_t>(constraints) + 1);
            bool any = false;
            for (long k = 1; k <= constraints; ++k) {
                texts[static_cast<size_t>(k)] = Cell(row, 3 + k);
                any = any || !texts[static_cast<size_t>(k)].empty();
            }
            // With no constraints nothing sets the flag, so the loop ends at its first row instead
            // of running on down the sheet.
            if (!any) break;
            descriptionRows.push_back(std::move(texts));
        }
        const long endOfDescriptions = row;

        const long rows = static_cast<long>(descriptionRows.size());
        // Sized by constraint first and row second, the reverse of the collected rows. With 40
        // data rows and 5 description rows, n runs to 45, and 41 is the first row below the data.
        state_.StructuralDescriptionCell.ReDim(constraints, rows);
        for (long n = 1; n <= rows; ++n)
            for (long k = 1; k <= constraints; ++k)
                state_.StructuralDescriptionCell(k, n) =
                    std::move(descriptionRows[static_cast<size_t>(n - 1)][static_cast<size_t>(k)]);
        // Replaces the count of data rows kept by ReadDataRow with the total that includes the
        // description rows.
        state_.NumberOfStructuralDescriptionRows = rows;

        // Description gap check.
        for (row = endOfDescriptions; row < endOfDescriptions + RowsCheckedBelowDescriptions; ++row) {
            // The first row looked at is the empty one that ended the descriptions; text in a
            // later one means that the column goes on after a gap. The arrays are already filled
            // here, but the False result keeps the caller from using them.
            for (long k = 1; k <= constraints; ++k) {
                if (Cell(row, 3 + k).empty()) continue;
                return Refuse(
                    "There's a problem with your input file.  I find that for the constraint" + LF2 + "    " +
                        data_.ConstraintName(k) + LF2 +
                        "there is a column of structural descriptions that has a gap in it.  "
                        "Since I can't deal with such gaps, , this needs to be fixed before I can proceed.",
                    MsgBoxIcon::Exclamation, true);
            }
        }

        CloseWorkbook();
        ui.ShowProgress("");
        return true;
    }

  private:
    // Cell contents are read through here, so a cell holding nothing but blanks counts as empty in
    // the layout tests.
    std::string Cell(long row, long column) { return TrimBlanks(sheet_.CellFormulaText(row, column)); }

    void CloseWorkbook() {
        if (!open_) return;
        // Cleared before the call, so a later call, such as the destructor's, does not close the
        // workbook a second time.
        open_ = false;
        sheet_.Close();
    }

    // The Yes/No box of a refused file: Yes opens it for editing, No runs the Exit command.
    bool Refuse(const std::string& text, MsgBoxIcon icon, bool emptyTheLabel) {
        // Closed before the question is asked, so that this reader no longer has the file open
        // when the user chooses to edit it.
        CloseWorkbook();
        if (emptyTheLabel) state_.UI().ShowProgress("");
        MsgBoxResult answer =
            state_.UI().MsgBox(text + LF2 + "Click Yes to edit the file, No to exit Kestov." + LF2 +
                                   "Note:  the location of your input file is as follows:  " + path_,
                               MsgBoxButtons::YesNo, icon, kProductTitle);
        if (answer == MsgBoxResult::Yes)
            state_.UI().EditCurrentFile();
        else
            state_.UI().RunExitCommand();
        // The result is False whichever button was pressed, which lets callers return this call
        // directly.
        return false;
    }

    bool ReadDataRow(long row, const std::vector<std::string>& texts) {
        ++state_.NumberOfStructuralDescriptionRows;
        const std::string input = Cell(row, 1), candidate = Cell(row, 2), frequency = Cell(row, 3);
        // The form that a row without an input belongs to; it is 0 until the first input has been
        // met.
        long f = data_.NumberOfForms;
        if (!input.empty()) {
            // The pre-count read these same cells, so the bounds hold every form and candidate.
            if (f + 1 > data_.MaximumNumberOfForms) BeyondTheBounds();
            f = ++data_.NumberOfForms;
            data_.InputForm(f) = input;
            data_.NumberOfRivals(f) = 0;
        }
        long j = 0;
        if (f > 0) {
            // The bound includes the margin of 3, so a longest run of 7 allows 10 candidates
            // before this stops the read.
            if (data_.NumberOfRivals(f) + 1 > data_.MaximumNumberOfRivals) BeyondTheBounds();
            j = ++data_.NumberOfRivals(f);
            data_.Rival(f, j) = candidate;
        }
        // Tested before the row can be dropped, so even a row ahead of the first input needs a
        // number or an empty cell in column C.
        if (!IsUnsignedDecimalOrEmpty(frequency))
            return Refuse(
                "Sorry, but there's a problem with your input file.  The third column should contain only "
                "numbers (1's for outright winners, 0's for outright losers, other values when there is free "
                "variation).  But in the third column of your input file, I find the following "
                "non-numerical expression:  " +
                    LF2 + "    " + frequency,
                MsgBoxIcon::None, false);
        // A row before the first input belongs to no input and is dropped.
        if (f == 0) return true;
        data_.RivalFrequency(f, j) = Val(frequency);
        for (long k = 1; k <= data_.NumberOfConstraints; ++k) {
            const std::string& cell = texts[static_cast<size_t>(k)];
            double value = Val(cell);
            if (!std::isfinite(value)) value = 0;
            // Rounded before the range test, because rounding can cross the limit: 2147483647.4
            // becomes 2147483647 and passes, while 2147483647.6 becomes 2147483648 and is refused.
            // Converting such a value to a 32-bit number would not be defined.
            const double rounded = std::nearbyint(value);
            // Violation counts are 32-bit whole numbers; a larger one is refused rather than wrapped.
            if (rounded > INT32_MAX || rounded < INT32_MIN) {
                // This refusal offers no editing, just OK, so it closes the workbook itself
                // instead of going through Refuse. The row's form and candidate are already
                // stored; the False result ends the read.
                CloseWorkbook();
                state_.UI().ShowProgress("");
                state_.UI().MsgBox("Caution:  in row #" + std::to_string(row) +
                                       " of your input file, the number " + cell +
                                       " is too large to be a number of constraint violations.",
                                   MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
                return false;
            }
            data_.RivalViolations(f, j, k) = RoundHalfEven(value);
        }
        return true;
    }

    // Stops a write past the end of the arrays if the sheet changes between the two passes. The
    // exception leaves Read, and the destructor closes the workbook on the way out.
    [[noreturn]] void BeyondTheBounds() {
        throw RunTimeError(ErrorNumber::SubscriptOutOfRange,
                           "The workbook held more rows when it was read than when it was counted.");
    }

    KestovState& state_;
    DataSet& data_;
    SpreadsheetReader& sheet_;
    std::string path_;
    // True while a Close is owed to the sheet; CloseWorkbook does nothing when it is false.
    bool open_ = false;
};

}  // namespace

bool IsPhoneticFontName(const std::string& fontName) {
    // Letter case is ignored, but the whole name must match, so a name with an added word such as
    // "bold" is not taken as phonetic.
    const std::string lower = LowerCaseAscii(fontName);
    return lower == "sildoulosipa93" || lower == "sildoulos ipa93" || lower == "sildoulosipa" ||
           lower == "sildoulos ipa";
}

bool DigestTrueExcelFile(KestovState& state, const std::string& InputFilePath, const std::string& FileName,
                         const std::string& FileSuffix) {
    // Created before the reader object and therefore destroyed after it, so the reader's
    // destructor can still close the workbook.
    std::unique_ptr<SpreadsheetReader> sheet = CreateSpreadsheetReader();
    SpreadsheetInputReader reader(state, *sheet, InputFilePath + FileName + FileSuffix);
    // The suffix is written out in lower case, as InputFileOnDisk needs for its comparison, while
    // the caller's spelling goes into the messages.
    return reader.Read(InputFileOnDisk(InputFilePath, FileName, ".xls"));
}

}  // namespace kestov
