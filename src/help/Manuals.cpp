// Showing the user's manual from the Help menus.
#include "help/Manuals.h"

#include <exception>

#include "data/KestovState.h"
#include "data/UseWindowsPrograms.h"
#include "platform/FileChannels.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/RunTimeError.h"
#include "settings/SoftwareLocations.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// Two entry points find a manual's path, try to open it and turn the outcome into a message box.
// The PDF route switches on the result code of the desktop's opener; the other first tries the
// word processor named in the settings and turns to the opener when there is none. Both test that
// the file exists before starting a program, so a missing manual gets its own message. Exceptions
// thrown while opening are caught in each entry point and reported there. Nothing is kept between
// calls.
const std::string LF = "\n";
const std::string ReturnToMainScreen = "Click OK to return to the main Kestov screen.";

void Exclaim(KestovState& state, const std::string& text) {
    state.UI().MsgBox(text, MsgBoxButtons::OK, MsgBoxIcon::Exclamation, "");
}

// Serves two cases: FileExists said no, or the opener itself reported code 2, as for a file
// removed between the test and the start.
void PDFManualNotFound(KestovState& state) {
    Exclaim(state, "Sorry, I can't find" + LF + LF + PDFManualPath() + "," + LF + LF +
                       "which is the PDF version of the manual." + LF + LF +
                       "You may have better luck trying to open this file outside of Kestov." + LF + LF +
                       ReturnToMainScreen);
}

// Only Yes leads on to the page. OpenWebPage catches its own exceptions, so a failure there does
// not reach the handler in OpenHelpAsPDF.
void OfferPDFReaderDownload(KestovState& state) {
    const std::string text =
        "I can't find a PDF viewer, needed to read the PDF version of the manual." + LF + LF +
        "If you don't have one, install one, for example the Debian package evince (sudo apt-get install "
        "evince); it is described at" +
        LF + LF + state.PDFReaderDownloadAddress + LF + LF + "and try again." + LF + LF +
        "If you do have a PDF viewer, then there is a program error.  Please contact " +
        state.SupportContact + ", specifying error #99457." + LF + LF +
        "Click Yes if you would like to see that page, No to return to the main Kestov screen.";
    if (state.UI().MsgBox(text, MsgBoxButtons::YesNo, MsgBoxIcon::Exclamation, "") == MsgBoxResult::Yes)
        OpenWebPage(state, state.PDFReaderDownloadAddress);
}

}  // namespace

// The folder and the name are joined without a separator, so ProgramFolder() has to end in one.
// The shipped file's name must change together with KestovVersion, or the existence test in
// OpenHelpAsPDF fails.
std::string PDFManualPath() { return ProgramFolder() + "KestovManual_" + KestovVersion + ".pdf"; }

// This name carries no version, so it stays the same when KestovVersion changes.
std::string WordManualPath() { return ProgramFolder() + "KestovManual.odt"; }

// A missing file is given the same code the opener uses for it, so one switch covers both sources.
// For example, exit code 3 of xdg-open arrives as 31 and brings the offer of a reader.
void OpenHelpAsPDF(KestovState& state) {
    try {
        // A manual that is not there is reported as such whatever the desktop's opener makes of it.
        const long result = FileExists(PDFManualPath()) ? OpenWithWindowsProgram(state, PDFManualPath())
                                                        : OpenResult::FileNotFound;
        switch (result) {
            case OpenResult::Opened:
                return;
            case OpenResult::FileNotFound:
                PDFManualNotFound(state);
                return;
            // OpenWithWindowsProgram does not return this constant by name, but a 5 can still
            // arrive as a raw exit code or errno.
            case OpenResult::AccessRefused:
            case OpenResult::NoProgram:
                OfferPDFReaderDownload(state);
                return;
            // Raw codes end here: exit code 1, other errno values from a failed start, and 128
            // plus the signal number, so an opener ended by signal 9 gives 137.
            default:
                Exclaim(state,
                        "Program error.  I can't open the PDF version of the manual.  Please contact " +
                            state.SupportContact + ", specifying error #95457." + LF + LF +
                            ReturnToMainScreen);
        }
    } catch (const std::exception&) {
        Exclaim(state,
                "Program error.  For help contact " + state.SupportContact +
                    ", enclosing a copy of your input file and specifying error #99376." + LF + LF +
                    "You can consult the Help file on your own if you like; use a PDF viewer (for example "
                    "the Debian package evince, " +
                    state.PDFReaderDownloadAddress + ") to open this file:" + LF + LF + "   " +
                    PDFManualPath() + LF + LF + ReturnToMainScreen);
    }
}

void ViewManual(KestovState& state) {
    // Built outside the try block because the handler at the end names the file too.
    const std::string manual = WordManualPath();
    try {
        if (!FileExists(manual)) {
            Exclaim(state,
                    "Currently, Help consists of showing you the manual (which has contents and links)." +
                        LF + LF + "But I can't find the manual in its proper place, i.e. " + LF + LF +
                        manual + LF + LF +
                        "Please check the folder in which you installed Kestov; if all else fails, you might "
                        "try reinstalling Kestov to fix this problem.");
            return;
        }
        // An empty setting, or one naming a file that is not there, is passed over without a
        // message and the associated program is tried instead.
        const std::string& wordProcessor = state.WordProcessorLocation;
        if (!wordProcessor.empty() && FileExists(wordProcessor)) {
            // The manual's path is one argument, whatever blanks or quotes it holds.
            if (!StartProgram(wordProcessor, {manual}))
                throw RunTimeError(ErrorNumber::FileNotFound, DescriptionOfError(ErrorNumber::FileNotFound));
            return;
        }
        const long result = OpenWithWindowsProgram(state, manual);
        if (result == OpenResult::Opened) return;
        // The file passed the existence test above, so this answers one that has vanished since or
        // that the opener cannot find.
        if (result == OpenResult::FileNotFound) {
            Exclaim(state, "Sorry, I can't find" + LF + LF + manual + "," + LF + LF +
                               "which is the Word version of the manual." + LF + LF +
                               "You may have better luck trying to open this file outside of Kestov." + LF +
                               LF + ReturnToMainScreen);
            return;
        }
        // Every code other than Opened and FileNotFound comes here, not just NoProgram.
        Exclaim(state,
                "Currently, Help consists of using your word processor to show you the manual." + LF + LF +
                    "But I can't find your word processor for this purpose.  Please open this file:" + LF +
                    LF + ProgramFolder() + SoftwareLocationsFileName + LF + LF +
                    "and type in the name and location of your word processor.  Then try Help again.");
    } catch (const std::exception&) {
        // Also receives the RunTimeError thrown above when the word processor exists but does not
        // start; that case does not go on to the associated program.
        Exclaim(state,
                "Sorry, I can't display Help.  For assistance contact " + state.SupportContact +
                    ", specifying error #14773.  " + LF + LF +
                    "You may be able to read the Help file simply by opening it in the following location:" +
                    LF + LF + manual + LF + LF + "Click OK to return to the main Kestov menu.");
    }
}

}  // namespace kestov
