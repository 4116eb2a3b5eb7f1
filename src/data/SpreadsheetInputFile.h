// The spreadsheet input file (".xls"): the tab-delimited file's table read cell by cell through the
// spreadsheet reader (row 1 the constraint names from column D, an optional row 2 their
// abbreviations, then input, candidate, frequency and violations per row), with optional
// structural descriptions in the constraint columns below the data.
#pragma once

#include <string>

namespace kestov {

struct KestovState;

// Reads the workbook InputFilePath & FileName & ".xls": checks its layout, sizes the data set
// itself, fills it (all candidates still in Rival), keeps the constraint columns' texts in
// StructuralDescriptionCell and sets the phonetic-font tags from the font of cell A3. True when
// read; False when refused (after its message). A failure of the spreadsheet program itself is a
// RunTimeError for the caller's handler.
bool DigestTrueExcelFile(KestovState& state, const std::string& InputFilePath, const std::string& FileName,
                         const std::string& FileSuffix);

// True when the font name, in lower case, is one of the phonetic fonts whose transcriptions the
// quality output file marks.
bool IsPhoneticFontName(const std::string& fontName);

}  // namespace kestov
