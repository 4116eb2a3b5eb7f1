// Draft printing: the draft output file of the current input sent line by line to the printer, at a
// reduction the user chooses, with Kestov's own page breaks and page numbers. No widgets here: the
// draft-printing window passes its box's text and its orientation choice.
#pragma once

#include <string>

namespace kestov {

struct KestovState;
class Printer;
class UserInterface;

// Where a page of draft output ends and where its number goes, in inches on paper.
struct DraftPageDistances {
    double BlankLineLimit;      // past it, the next empty line starts a new page
    double HardLimit;           // past it, the next line starts a new page whatever it holds
    double PageNumberPosition;  // the page number's distance from the left
};

// The distances for the orientation the printer reports: landscape (2) has its own, anything else
// is printed with the portrait distances.
DraftPageDistances DistancesForOrientation(int orientation);

// The draft-printing window's caption: "Kestov 2.5 - Print in Draft Mode".
std::string DraftPrintingCaption();

// The "Switch printers" button: explains that the function is disabled; nothing else.
void SwitchPrinters(UserInterface& ui);

// Prints the current file's draft output file on `printer` at the reduction read from
// `reductionText` (100 = full size), portrait or landscape. Shows "Printing..." and, when done, the
// printer's name in the progress label. Closes the files that ended runs left open first (files held
// by a run under way or a learner window stay open). A missing draft output file is answered by a
// message; a failure while printing drops the document and shows one message chosen by its error
// number (a reduction below one percent counts as such a failure).
void PrintDraftCopy(KestovState& state, Printer& printer, const std::string& reductionText, bool portrait);

}  // namespace kestov
