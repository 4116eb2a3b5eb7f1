// Viewing results after a run: the "View Results" button in the viewer of the user's choice (the
// internal viewer, the word processor, the associated program, the web browser, the word processor
// for printing) and "Show how ranking was done". The main window's screen is reached through
// ResultsScreen, so this runs without a display in tests.
#pragma once

#include <string>

#include "data/CurrentFile.h"
#include "settings/ResultFileOwners.h"
#include "settings/ResultFilePaths.h"

namespace kestov {

struct KestovState;

// What viewing asks of the main window's screen.
class ResultsScreen {
  public:
    virtual ~ResultsScreen() = default;
    // Puts `text` into the internal viewer and switches the window to it.
    virtual void ShowInInternalViewer(const std::string& text) = 0;
    // Switches the window back from the internal viewer to its main screen.
    virtual void ReturnToMainMenu() = 0;
    // Sets the View Results button back to 8 pt, not bold.
    virtual void ResetViewResultsFont() = 0;
};

// The draft output file's line count above which the internal viewer refuses it.
inline constexpr long InternalViewerLineLimit = 2000;

// View Results: shows the results in the viewer that ViewerChoice names, then closes the files left
// open by ended runs and resets its button's font.
void ViewResults(KestovState& state, ResultsScreen& screen);

// Puts the text of the file open for input on `outFile` into the internal viewer; false when the
// caller must show it another way (a draft output file of more than 2000 lines, or a failure).
bool FillTheOutputWindow(KestovState& state, ResultsScreen& screen, int outFile);

// Show how ranking was done: the GLA's full history file in the spreadsheet program when the GLA
// option is selected, else the ranking log in the internal viewer.
void ShowHowRankingWasDone(KestovState& state, ResultsScreen& screen);

}  // namespace kestov
