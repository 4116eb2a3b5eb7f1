// The cells and cell fonts of a flat OpenDocument spreadsheet (.fods), read from its XML: the
// tables with their rows and cells (repeated rows and cells kept as runs, so a sheet of a million
// empty rows costs nothing), the cells' formula or text, and the fonts of the cell styles.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestov {

// The largest sheet LibreOffice writes; rows and columns beyond it are not kept.
inline constexpr long MaximumSheetRows = 1048576;
inline constexpr long MaximumSheetColumns = 16384;

// One table: runs of rows, each with runs of equal cells.
class SheetGrid {
  public:
    struct CellRun {
        long FirstColumn = 0, Count = 0;
        std::string Text;       // formula text, or the cell's value or text
        std::string StyleName;  // table:style-name, empty when none
    };
    struct RowRun {
        long FirstRow = 0, Count = 0;
        std::vector<CellRun> Cells;  // by FirstColumn, not overlapping
    };

    std::string Name;
    std::vector<RowRun> Rows;                  // by FirstRow, not overlapping
    std::vector<CellRun> ColumnDefaultStyles;  // Text unused: default cell style per column

    // The cell at (row, column), from 1; nullptr when the sheet holds nothing there.
    const CellRun* CellAt(long row, long column) const;
    // The default cell style of a column ("" when none).
    std::string ColumnDefaultStyle(long column) const;
};

class FlatOdsDocument {
  public:
    std::vector<SheetGrid> Tables;
    std::string ActiveTable;  // the view's active table, when the file names one

    // Cell styles: automatic ones first, then the named ones; parents are named styles.
    struct CellStyle {
        std::string Parent;
        std::string FontName;  // style:font-name (a font face) or fo:font-family
    };
    std::map<std::string, CellStyle> AutomaticStyles, NamedStyles;
    std::map<std::string, std::string> FontFaces;  // font face name -> font family
    std::string DefaultCellFont;                   // the default style of table cells

    // The table named as active, else the first one; nullptr when there is none.
    const SheetGrid* ActiveSheet() const;
    // The text of a cell of the active sheet; "" when empty.
    std::string CellText(long row, long column) const;
    // The font family of a cell of the active sheet, through its style, the column's default
    // style, the style's parents and the default cell style.
    std::string FontNameOfCell(long row, long column) const;
};

// Parses the XML of a flat OpenDocument spreadsheet. Malformed XML throws a RunTimeError (1004).
FlatOdsDocument ReadFlatOds(std::string_view xml);

// An OpenDocument formula ("of:=SUM([.A1:.B2];2)") in the notation the spreadsheet shows it in
// ("=SUM(A1:B2,2)").
std::string ShownFormula(std::string_view odfFormula);

}  // namespace kestov
