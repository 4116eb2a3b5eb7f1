// Draft printing of the draft output file: pagination, page numbers and the printer's messages.
#include "results/DraftPrinting.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "data/KestovState.h"
#include "platform/FileChannels.h"
#include "platform/NumberFormat.h"
#include "platform/Printer.h"
#include "platform/RunTimeError.h"
#include "settings/ResultFileOwners.h"
#include "settings/ResultFilePaths.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// Prints the draft output file line by line, deciding itself where pages end and numbering them.
// PrintDraftCopy finds and opens the file and hands it to PrintTheFile, which sets up the printer,
// lays out the lines and sends the job. An exception on the way comes back to PrintDraftCopy,
// which drops the document, closes the file and has ShowPrintingFailure pick the message. Vertical
// positions are kept in twips and stretched by the inverse of the reduction, so that they fall at
// the same place on paper at each zoom.
constexpr double TwipsPerInch = 1440;
constexpr double TopOfPageOnPaper = 900;  // twips at full size
constexpr double LeftEdge = 800;          // twips, the same at every reduction
const char* const DraftPrintingOwner = "DraftPrinting";

void ShowPrintingFailure(KestovState& state, int errorNumber) {
    UserInterface& ui = state.UI();
    // A failure that is not a RunTimeError arrives as 0 and gets the default message.
    switch (errorNumber) {
        case ErrorNumber::FileNotFound:
            ui.MsgBox(
                "I can't print your results.  Possible cause:  you need to run the program first, to get an "
                "output file I can print.  Try clicking the Rank button.",
                MsgBoxButtons::OK, MsgBoxIcon::Exclamation, "");
            return;
        case ErrorNumber::DeviceError:
            ui.MsgBox(
                "I can't print your results.  Possible cause:  I'm having trouble accessing the printer.",
                MsgBoxButtons::OK, MsgBoxIcon::Exclamation, "");
            return;
        default:
            ui.MsgBox("I can't print your results, and I don't know why.  Contact product support (" +
                          state.SupportContact + ").",
                      MsgBoxButtons::OK, MsgBoxIcon::Critical, "");
    }
}

// The printing proper, on the draft output file open on `fileNumber`: the zoom from the reduction,
// the orientation, then the lines page by page, and the job sent.
void PrintTheFile(KestovState& state, Printer& printer, int fileNumber, const std::string& reductionText,
                  bool portrait) {
    FileChannels& files = state.Files();
    const double reduction = Val(reductionText);
    // A reduction of 0 has no factor; one that rounds to no size at all would print blank pages
    // and report them as sent.
    if (reduction == 0)
        throw RunTimeError(ErrorNumber::DivisionByZero, DescriptionOfError(ErrorNumber::DivisionByZero));
    // Rounds to the nearest whole percent: 0.5 becomes 1 and is accepted, while 0.4 becomes 0 and
    // is refused, as is a negative reduction. Both checks come before the printer is touched.
    const long zoom = std::lround(reduction);
    if (zoom < 1) throw RunTimeError(ErrorNumber::InvalidCall, DescriptionOfError(ErrorNumber::InvalidCall));
    // At a reduction of 50 the factor is 2, so the top margin becomes 1800 twips, which the zoom
    // brings back to 900 on paper.
    const double factor = 100.0 / reduction;
    const double topOfPage = factor * TopOfPageOnPaper;

    printer.SetZoom(zoom);
    long pageNumber = 1;
    printer.SetOrientation(portrait ? PrinterOrientation::Portrait : PrinterOrientation::Landscape);
    // The distances follow the orientation the printer reports after the setting, not the one
    // requested.
    const DraftPageDistances distances = DistancesForOrientation(printer.Orientation());
    // In portrait at a reduction of 50 this is 2 * 9 * 1440 = 25920 twips, and the hard limit is
    // 28800.
    const double blankLineLimit = factor * distances.BlankLineLimit * TwipsPerInch;
    const double hardLimit = factor * distances.HardLimit * TwipsPerInch;
    // Measured once, after the zoom is set, and used for each line, so the layout relies on a
    // constant line height.
    const double lineHeight = printer.TextHeight();

    double y = topOfPage;
    while (!files.Eof(fileNumber)) {
        const std::string line = files.LineInput(fileNumber);
        // Between the two limits an empty line ends the page, which tends to put the break between
        // blocks of text; past the hard limit any line does. The test comes before printing, so
        // the line that causes the break is itself printed on the new page. The first page gets no
        // number, and the first one printed is 2.
        if (y > hardLimit || (y > blankLineLimit && line.empty())) {
            printer.NewPage();
            ++pageNumber;
            y = topOfPage;
            printer.PrintTextAt(factor * distances.PageNumberPosition * TwipsPerInch, y,
                                "p. " + Str(pageNumber));
            y += lineHeight;
            y += lineHeight;  // the empty line below the page number
        }
        printer.PrintTextAt(LeftEdge, y, line);
        y += lineHeight;
    }
    // Reached only when the whole file has been read; an exception skips it and leaves the
    // document to be dropped by the caller.
    printer.EndDoc();
}

}  // namespace

DraftPageDistances DistancesForOrientation(int orientation) {
    // The values follow the field order of the struct: blank-line limit, hard limit, page number
    // position.
    if (orientation == PrinterOrientation::Landscape) return {6, 7.5, 10};
    return {9, 10, 7};
}

std::string DraftPrintingCaption() {
    return std::string("Kestov ") + KestovVersion + " - Print in Draft Mode";
}

void SwitchPrinters(UserInterface& ui) {
    ui.MsgBox(
        "Switching printers is now a disabled function -- sorry!  You can pick a default printer in "
        "your system's printer settings, or else use your word processor to open one of your output files "
        "(see folder FilesForXXX) "
        "and print it from there. Click OK to continue.",
        MsgBoxButtons::OK, MsgBoxIcon::None, "");
}

void PrintDraftCopy(KestovState& state, Printer& printer, const std::string& reductionText, bool portrait) {
    FileChannels& files = state.Files();
    int fileNumber = 0;
    bool documentBegun = false;
    try {
        state.UI().ShowProgress("Printing...");
        // Must come before the open, so that a file left open by an ended run is closed by then.
        CloseFilesOfEndedRuns(state);
        const std::string draft = DraftOutputPath(state.File);
        if (!FileExists(draft)) {
            state.UI().MsgBox("Sorry, I can't find the file needed to draft-print your results, " + draft +
                                  ".  Click OK to continue.",
                              MsgBoxButtons::OK, MsgBoxIcon::Exclamation, "");
            return;
        }
        fileNumber = files.FreeFile();
        files.OpenForInput(fileNumber, draft, DraftPrintingOwner);
        documentBegun = true;
        PrintTheFile(state, printer, fileNumber, reductionText, portrait);
        // The job has been sent, so a later exception must not drop it.
        documentBegun = false;
        files.Close(fileNumber);
        // Tells the handler that there is no file left to close if the progress message throws.
        fileNumber = 0;
        state.UI().ShowProgress("File " + state.File.FileName +
                                "DraftOutput.txt has been sent to the printer " + printer.DeviceName() + ".");
    } catch (const std::exception& error) {
        // Half a document is not sent: the printing stops here.
        if (documentBegun) printer.KillDoc();
        // A number may have been taken without the open succeeding, hence the second test.
        if (fileNumber > 0 && files.IsOpen(fileNumber)) files.Close(fileNumber);
        const auto* runTimeError = dynamic_cast<const RunTimeError*>(&error);
        ShowPrintingFailure(state, runTimeError ? runTimeError->Number() : 0);
    }
}

}  // namespace kestov
