// The three result files of a run (draft, quality, HTML output files): opening and closing a set,
// the HTML head, and the three text primitives every report uses. File numbers of 0 or less are
// skipped by the primitives, so a caller can write to only some of the files.
#pragma once

#include <string>

#include "data/KestovState.h"

namespace kestov {

// Makes the output folder and opens a fresh set of result files on free numbers (draft, then
// quality, then HTML), sets SectionCounter to 0 and writes the HTML head. The numbers go into
// state.Results; `owner` names the writer of the files for the file channels.
void OpenResultFiles(KestovState& state, const std::string& owner = "");

// Closes the draft and quality output files, writes "</BODY>" to the HTML output file and closes
// it; the numbers in state.Results are set to 0. Files that are not open are passed over.
void CloseResultFiles(KestovState& state);

// Numbered level-1 heading; advances SectionCounter on every call, also when the draft is skipped.
void PrintLevel1Header(KestovState& state, long DocFile, long TmpFile, long HTMFile, const std::string& Text);

// The title line of a run.
void PrintTitle(KestovState& state, long DocFile, long TmpFile, long HTMFile, const std::string& Text);

// One paragraph; "PARA" in the text breaks the line in the draft output file and is dropped elsewhere.
void PrintParagraph(KestovState& state, long DocFile, long TmpFile, long HTMFile, const std::string& Text);

// The head of the HTML output file, written unconditionally to HTMFile.
void PrintHTMLHeader(KestovState& state, long HTMFile);

// `Text` with every "PARA" removed, as the quality and HTML output files get it: ten passes, so a
// marker that only forms when an inner one is removed goes too.
std::string RemoveParagraphMarkers(const std::string& Text);

}  // namespace kestov
