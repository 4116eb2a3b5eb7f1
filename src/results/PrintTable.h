// Tables in the result files: one in-memory table of String cells, indexed (column, row) from 1,
// written to the quality, HTML and draft output files in the form each needs. A cell ending in
// "\sh" is shaded; an empty cell is "&nbsp;" in HTML. The printers change the cells they are given.
#pragma once

#include <string>

#include "data/KestovArray.h"
#include "data/KestovState.h"

namespace kestov {

// Writes `Table` to each result file whose number is greater than 0: quality first (cells as the
// caller made them), then HTML (the cells are plain text, so "&", "<", ">" and '"' in them are
// escaped), then draft (cells as the HTML printer left them).
void PrintTable(KestovState& state, long DocFile, long TmpFile, long HTMFile, Array2<std::string>& Table,
                bool BoldFirstRow, bool BoldFirstColumn, bool Center);

// The quality output file's form: "\ks", "\ts" and the column count, TAB-separated rows ("\nt"
// before a heading row), "\te\ke". Leaves the cells unchanged.
void PrintWordProcessorTable(KestovState& state, Array2<std::string>& Table, long DocFile, bool BoldFirstRow,
                             bool BoldFirstColumn);

// The HTML output file's form. Cuts the final "\sh" from shaded cells (the cell gets the shading
// colour) and puts "&nbsp;" into every empty cell. With `EscapeCells` the cells are plain text and
// are written escaped for HTML (the cells themselves stay unescaped); without it they are written
// as the caller made them, mark-up and escaped names included.
void PrintHTMLTable(KestovState& state, Array2<std::string>& Table, long HTMFile, bool BoldFirstRow,
                    bool BoldFirstColumn, bool Center, bool EscapeCells = false);

// The draft output file's form: padded columns two blanks apart, then an empty line. Removes every
// "\sh" from the cells and turns every "&nbsp;" into one blank.
void PrintPlainTextTable(KestovState& state, Array2<std::string>& Table, long TmpFile, bool Center);

}  // namespace kestov
