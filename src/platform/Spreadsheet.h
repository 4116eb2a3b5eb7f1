// Reading a workbook cell by cell: the spreadsheet reader interface that the spreadsheet input file
// reads through (open a workbook, the formula text of a cell of its active sheet, the font of a
// cell, close), its LibreOffice implementation, and the replaceable factory that tests use to put
// a fake grid in its place.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kestov {

class FlatOdsDocument;

// Run-time error numbers of the spreadsheet program.
namespace ErrorNumber {
constexpr int CannotCreateObject = 429;   // the spreadsheet program cannot be started (not installed)
constexpr int ApplicationDefined = 1004;  // the workbook cannot be opened or read
}  // namespace ErrorNumber

// What Kestov says when the spreadsheet program `program` is not there to read a workbook: that
// LibreOffice is needed, and which Debian package installs it.
std::string SpreadsheetProgramMissingMessage(const std::string& program);

class SpreadsheetReader {
  public:
    virtual ~SpreadsheetReader() = default;

    // Opens the workbook at `path`. A failure (no spreadsheet program, a workbook it cannot open)
    // throws a RunTimeError whose description says what went wrong.
    virtual void Open(const std::string& path) = 0;

    // The cell's formula text on the sheet that is active when the workbook opens (rows and
    // columns from 1): a formula as written, a number as its digits, a text as written; "" for an
    // empty cell or a cell outside the sheet.
    virtual std::string CellFormulaText(long row, long column) = 0;

    // The name of the font the cell is set in.
    virtual std::string FontName(long row, long column) = 0;

    // Closes the open workbook; nothing happens when none is open.
    virtual void Close() = 0;
};

// LibreOffice, started headless with an argument list and a private profile of its own (so it
// neither touches the user's profile nor meets a LibreOffice that is already running), converts a
// copy of the workbook to a flat OpenDocument spreadsheet in a private temporary folder; the cells
// are then read from that file. The temporary folder is removed before Open returns.
class LibreOfficeSpreadsheetReader : public SpreadsheetReader {
  public:
    explicit LibreOfficeSpreadsheetReader(std::string program = "soffice", double timeOutSeconds = 120);
    ~LibreOfficeSpreadsheetReader() override;

    void Open(const std::string& path) override;
    std::string CellFormulaText(long row, long column) override;
    std::string FontName(long row, long column) override;
    void Close() override;

  private:
    const FlatOdsDocument& Document() const;

    std::string program_;
    double timeOutSeconds_;
    std::unique_ptr<FlatOdsDocument> document_;
};

// Makes the reader that the spreadsheet input file reads through.
using SpreadsheetReaderFactory = std::function<std::unique_ptr<SpreadsheetReader>()>;

// A new reader: the LibreOffice reader unless a test installed a factory.
std::unique_ptr<SpreadsheetReader> CreateSpreadsheetReader();

// Installs `factory` for the lifetime of the object and restores the previous one afterwards.
class ScopedSpreadsheetReaderFactory {
  public:
    explicit ScopedSpreadsheetReaderFactory(SpreadsheetReaderFactory factory);
    ~ScopedSpreadsheetReaderFactory();
    ScopedSpreadsheetReaderFactory(const ScopedSpreadsheetReaderFactory&) = delete;
    ScopedSpreadsheetReaderFactory& operator=(const ScopedSpreadsheetReaderFactory&) = delete;

  private:
    SpreadsheetReaderFactory previous_;
};

// The spreadsheet letters of a column: 1 is A, 26 Z, 27 AA, 28 AB.
std::string ColumnLetters(long column);

}  // namespace kestov
