// The three result files of a run (draft, quality, HTML output files): opening and closing a set,
// the HTML head, and the three text primitives every report uses. File numbers of 0 or less are
// skipped by the primitives, so a caller can write to only some of the files.
#pragma once

#include <string>

#include "data/KestovState.h"

namespace kestov {

// Makes the output folder and opens a fresh set of result files on free numbers (draft, then
// quality, then HTML), sets SectionCounter to 0 and writes the HTML head. The numbers go into
// state.Results; `owner` names the writer of the files for the file channels. The files are
// written as drafts beside the earlier results, which they replace only when closed well.
void OpenResultFiles(KestovState& state, const std::string& owner = "");

// The end of a run that went well: writes "</BODY>" to the HTML output file, and the three files
// replace the earlier results together; the numbers in state.Results are set to 0. When a file
// cannot be written out (a full disk), all three are discarded, the earlier results stay, and the
// failure is thrown. Files that are not open are passed over.
void CloseResultFiles(KestovState& state);

// The same for three result files held under other numbers (a learner window's).
void CommitResultFiles(FileChannels& files, long TmpFile, long DocFile, long HTMFile);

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
