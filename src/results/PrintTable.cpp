// Tables in the result files, in their quality, HTML and draft forms.
#include "results/PrintTable.h"

#include <algorithm>
#include <string_view>

#include "data/TextHelpers.h"
#include "platform/TextEncoding.h"
#include "results/HTMLEscape.h"

namespace kestov {

namespace {

// Prints a table, indexed by column and then row from 1, as tab-separated mark-up, as HTML or as
// aligned plain text. PrintTable passes one array to the three writers, and their order matters
// because two of them change the cells in place. The word-processor writer comes first and copies
// cells with their "\sh" codes; the HTML writer turns a trailing code into a background colour,
// removes it and fills empty cells with "&nbsp;"; the plain-text writer then strips what is left
// of both.
bool EndsWithShadeCode(const std::string& text) {
    return text.size() >= 3 && text.compare(text.size() - 3, 3, "\\sh") == 0;
}

// The text filled with blanks on the right to `width` characters; a longer text stays whole.
std::string PadCellRight(const std::string& text, long width) {
    long length = CharLength(text);
    return length >= width ? text : text + std::string(static_cast<size_t>(width - length), ' ');
}

// The text centred in `width` characters, the odd blank going to the right; never cut.
std::string CenterCellInField(const std::string& text, long width) {
    // "ab" in width 5 leaves 3 blanks: one before, two after.
    long difference = width - CharLength(text);
    if (difference <= 0) return text;
    long before = difference / 2;
    return std::string(static_cast<size_t>(before), ' ') + text +
           std::string(static_cast<size_t>(difference - before), ' ');
}

}  // namespace

// A file number of 0 or less skips that form. The caller's array does not survive unchanged: after
// the HTML form the trailing shade codes are gone, so printing the same array again would lose the
// shading.
void PrintTable(KestovState& state, long DocFile, long TmpFile, long HTMFile, Array2<std::string>& Table,
                bool BoldFirstRow, bool BoldFirstColumn, bool Center) {
    if (DocFile > 0) PrintWordProcessorTable(state, Table, DocFile, BoldFirstRow, BoldFirstColumn);
    if (HTMFile > 0) PrintHTMLTable(state, Table, HTMFile, BoldFirstRow, BoldFirstColumn, Center, true);
    if (TmpFile > 0) PrintPlainTextTable(state, Table, TmpFile, Center);
}

void PrintWordProcessorTable(KestovState& state, Array2<std::string>& Table, long DocFile, bool BoldFirstRow,
                             bool BoldFirstColumn) {
    FileChannels& files = state.Files();
    const long columns = Table.UBound(1);
    const long rows = Table.UBound(2);
    files.PrintLine(DocFile, "\\ks");
    files.PrintLine(DocFile, "\\ts" + std::to_string(std::max(columns, 0L)));
    for (long row = 1; row <= rows; ++row) {
        std::string line;
        // Stands once at the head of a line, so BoldFirstColumn puts it on every row and
        // BoldFirstRow on row 1 alone.
        if (BoldFirstColumn || (row == 1 && BoldFirstRow)) line = "\\nt";
        for (long column = 1; column <= columns; ++column) {
            if (column > 1) line += '\t';
            line += Table(column, row);
        }
        files.PrintLine(DocFile, line);
    }
    files.PrintLine(DocFile, "\\te\\ke");
}

void PrintHTMLTable(KestovState& state, Array2<std::string>& Table, long HTMFile, bool BoldFirstRow,
                    bool BoldFirstColumn, bool Center, bool EscapeCells) {
    FileChannels& files = state.Files();
    const long columns = Table.UBound(1);
    const long rows = Table.UBound(2);
    files.PrintLine(HTMFile, "<p>");
    files.PrintLine(HTMFile, state.HTMLTableTag);
    for (long row = 1; row <= rows; ++row) {
        files.PrintLine(HTMFile, "<tr>");
        for (long column = 1; column <= columns; ++column) {
            // A reference on purpose: the changes below go into the caller's table.
            std::string& cell = Table(column, row);
            files.Print(HTMFile, "<td");
            if (Center && column >= 2) files.PrintLine(HTMFile, " align=\"center\"");
            // Checked while the "<td" tag is still open, since the colour is one of its
            // attributes. Only a code at the very end of the cell counts.
            if (EndsWithShadeCode(cell)) {
                files.PrintLine(HTMFile, " bgcolor=#" + state.HTMLShadingColor);
                cell.erase(cell.size() - 3);
            }
            files.PrintLine(HTMFile, ">");
            const bool bold = (row == 1 && BoldFirstRow) || (column == 1 && BoldFirstColumn);
            if (bold) files.PrintLine(HTMFile, "<b>");
            // Taken after the code is removed, so a cell holding only "\sh" counts as empty, and
            // before the filler goes in, so that "&nbsp;" is not escaped into visible text. With
            // EscapeCells off, cells are written as mark-up and the caller must have escaped them.
            const bool empty = cell.empty();
            if (empty) cell = "&nbsp;";
            files.PrintLine(HTMFile, EscapeCells && !empty ? HTMLEscape(cell) : cell);
            files.PrintLine(HTMFile, bold ? "</b></td>" : "</td>");
        }
        files.PrintLine(HTMFile, "</tr>");
    }
    files.PrintLine(HTMFile, "</table>");
    files.PrintLine(HTMFile, "<p>");
}

void PrintPlainTextTable(KestovState& state, Array2<std::string>& Table, long TmpFile, bool Center) {
    FileChannels& files = state.Files();
    const long columns = Table.UBound(1);
    const long rows = Table.UBound(2);
    // A separate pass before measuring; otherwise codes that are not printed would widen their
    // columns, as "&nbsp;" would count 6 characters instead of 1.
    for (long column = 1; column <= columns; ++column) {
        for (long row = 1; row <= rows; ++row) {
            std::string& cell = Table(column, row);
            cell = ReplaceAll(ReplaceAll(cell, "\\sh", ""), "&nbsp;", " ");
        }
    }
    Array1<long> width(std::max(columns, 0L));
    for (long column = 1; column <= columns; ++column) {
        for (long row = 1; row <= rows; ++row)
            width(column) = std::max(width(column), CharLength(Table(column, row)));
    }
    for (long row = 1; row <= rows; ++row) {
        std::string line;
        for (long column = 1; column <= columns; ++column) {
            const std::string& cell = Table(column, row);
            if (column == 1) {
                line += PadCellRight(cell, width(column));
            } else {
                line += "  ";
                // Center leaves the first column left-aligned, as the HTML form does by centring
                // from column 2 on.
                line += Center ? CenterCellInField(cell, width(column)) : PadCellRight(cell, width(column));
            }
        }
        files.PrintLine(TmpFile, line);
    }
    files.PrintLine(TmpFile);
}

}  // namespace kestov
