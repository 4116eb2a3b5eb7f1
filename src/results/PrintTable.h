// Tables in the result files: one in-memory table of String cells, indexed (column, row) from 1,
// written to the quality, HTML and draft output files in the form each needs. A cell ending in
// "\sh" is shaded; an empty cell is "&nbsp;" in HTML. The printers change the cells they are given.
#pragma once

#include <string>

#include "data/KestovArray.h"
#include "data/KestovState.h"

namespace kestov {

// Writes `Table` to each result file whose number is greater than 0: quality first (cells as the
// caller made them), then HTML, then draft (cells as the HTML printer left them).
void PrintTable(KestovState& state, long DocFile, long TmpFile, long HTMFile, Array2<std::string>& Table,
                bool BoldFirstRow, bool BoldFirstColumn, bool Center);

// The quality output file's form: "\ks", "\ts" and the column count, TAB-separated rows ("\nt"
// before a heading row), "\te\ke". Leaves the cells unchanged.
void PrintWordProcessorTable(KestovState& state, Array2<std::string>& Table, long DocFile, bool BoldFirstRow,
                             bool BoldFirstColumn);

// The HTML output file's form. Cuts the final "\sh" from shaded cells (the cell gets the shading
// colour) and puts "&nbsp;" into every empty cell.
void PrintHTMLTable(KestovState& state, Array2<std::string>& Table, long HTMFile, bool BoldFirstRow,
                    bool BoldFirstColumn, bool Center);

// The draft output file's form: padded columns two blanks apart, then an empty line. Removes every
// "\sh" from the cells and turns every "&nbsp;" into one blank.
void PrintPlainTextTable(KestovState& state, Array2<std::string>& Table, long TmpFile, bool Center);

}  // namespace kestov
