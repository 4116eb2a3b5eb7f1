// The user's manual, shipped in the program folder as a PDF file and as an OpenDocument text file
// for the word processor: the Help commands that show it with the PDF reader, or with the word
// processor.
#pragma once

#include <string>

namespace kestov {

struct KestovState;

// The manuals' full paths in the program folder: "KestovManual_2.5.pdf" and "KestovManual.odt".
std::string PDFManualPath();
std::string WordManualPath();

// "View manual as Adobe PDF file" (mnuOpenHelpAsPDF_Click): opens the PDF manual with the program
// the desktop associates with it. A missing manual, a missing PDF reader (with an offer to open its
// download page) and any other failure each get their own message.
void OpenHelpAsPDF(KestovState& state);

// "View manual as Word file" (mnuViewManual_Click): opens the word-processor manual in the word
// processor of the software locations file without waiting for it, else with the associated
// program. A missing manual, a missing word processor and any other failure get their messages.
void ViewManual(KestovState& state);

}  // namespace kestov
