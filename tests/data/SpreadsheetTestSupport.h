// A fake workbook for the tests of the spreadsheet input file: a grid of cell texts and fonts that
// the installed reader factory hands out, recording what the reader did with it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/RunTimeError.h"
#include "platform/Spreadsheet.h"

namespace kestov::testing {

struct FakeWorkbook {
    std::map<std::pair<long, long>, std::string> Cells;  // (row, column) -> formula text
    std::map<std::pair<long, long>, std::string> Fonts;
    std::string DefaultFont = "Arial";

    // What the reader did.
    std::vector<std::string> OpenedPaths;
    int Closes = 0;
    bool IsOpen = false;
    long CellReads = 0;
    long LargestRowRead = 0, LargestColumnRead = 0;
    std::vector<std::string> Events;  // "Open", "Close"

    // Failures to play.
    bool FailToOpen = false;
    bool ProgramMissing = false;  // opening finds no spreadsheet program
    long FailAtRow = 0;           // reading a cell of this row throws

    // Fills rows from `firstRow` on, columns from A.
    void SetRows(long firstRow, std::initializer_list<std::vector<std::string>> rows) {
        long row = firstRow;
        for (const auto& cells : rows) {
            for (size_t c = 0; c < cells.size(); ++c)
                if (!cells[c].empty()) Cells[{row, static_cast<long>(c) + 1}] = cells[c];
            ++row;
        }
    }
    void Set(long row, long column, const std::string& text) { Cells[{row, column}] = text; }
};

class FakeSpreadsheetReader : public SpreadsheetReader {
  public:
    explicit FakeSpreadsheetReader(FakeWorkbook& book) : book_(book) {}
    void Open(const std::string& path) override {
        book_.OpenedPaths.push_back(path);
        book_.Events.push_back("Open");
        if (book_.ProgramMissing)
            throw RunTimeError(ErrorNumber::CannotCreateObject, SpreadsheetProgramMissingMessage("soffice"));
        if (book_.FailToOpen)
            throw RunTimeError(ErrorNumber::ApplicationDefined, "The workbook cannot be opened.");
        book_.IsOpen = true;
    }
    std::string CellFormulaText(long row, long column) override {
        EXPECT_TRUE(book_.IsOpen) << "a cell read while no workbook is open";
        ++book_.CellReads;
        book_.LargestRowRead = std::max(book_.LargestRowRead, row);
        book_.LargestColumnRead = std::max(book_.LargestColumnRead, column);
        if (book_.FailAtRow != 0 && row == book_.FailAtRow)
            throw RunTimeError(ErrorNumber::ApplicationDefined, "A cell cannot be read.");
        auto found = book_.Cells.find({row, column});
        return found == book_.Cells.end() ? std::string() : found->second;
    }
    std::string FontName(long row, long column) override {
        auto found = book_.Fonts.find({row, column});
        return found == book_.Fonts.end() ? book_.DefaultFont : found->second;
    }
    void Close() override {
        ++book_.Closes;
        book_.Events.push_back("Close");
        book_.IsOpen = false;
    }

  private:
    FakeWorkbook& book_;
};

// Installs a factory that reads `book` for the lifetime of the object.
class UseFakeWorkbook {
  public:
    explicit UseFakeWorkbook(FakeWorkbook& book)
        : scope_([&book] { return std::make_unique<FakeSpreadsheetReader>(book); }) {}

  private:
    ScopedSpreadsheetReaderFactory scope_;
};

}  // namespace kestov::testing
