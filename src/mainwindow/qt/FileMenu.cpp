// Form1's File, Edit and Help menu commands.
#include "mainwindow/FileMenu.h"

#include <QAction>
#include <QLabel>

#include "arguments/qt/frmHasse.h"
#include "data/ExportForPraat.h"
#include "data/ExportForR.h"
#include "data/LegacyInputFile.h"
#include "data/TabDelimitedInputFile.h"
#include "help/Manuals.h"
#include "help/qt/frmAboutKestov.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/qt/Form1.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

void Form1::mnuOpen_Click() {
    lblProgressWindow->setText("");
    const MsgBoxResult answer =
        MsgBox(std::string("To open a new file in Kestov ") + KestovVersion +
                   ", start kestov with the file's path, or pick it under File > Open recent."
                   "\r\nClick Ok to continue, "
                   "Cancel to exit Kestov.",
               MsgBoxButtons::OKCancel, MsgBoxIcon::None, "");
    if (answer == MsgBoxResult::Cancel) {
        // Ends at once: the settings are not saved and the recent-files list is not updated.
        files_.CloseAll();
        EndProgram();
    }
}

void Form1::mnuSaveAs_Click() {
    MsgBox(
        "This menu item is deactivated, sorry.  However, a file of the form FileNameBackup.txt is "
        "automatically "
        "installed in the output folder for your input file, whenever Kestov is run, and you can move this "
        "file "
        "wherever you like.  Click OK to continue.",
        MsgBoxButtons::OK, MsgBoxIcon::None, "");
}

void Form1::mnuOpenRecent_Click(int k) {
    const std::string before = state_.File.FullPath();
    OpenRecentFile(state_, k);
    // An open Hasse viewer shows the earlier file's diagram.
    if (state_.File.FullPath() != before) hasse_->CloseViewer();
}

void Form1::mnuEditCurrentFile_Click() { EditCurrentInputFile(state_); }

void Form1::mnuReload_Click() {
    mnuReturnToMainMenu_Click();
    ReloadCurrentInputFile(state_);
}

void Form1::mnuSaveAsTxt_Click() { SaveCurrentFileAsTabDelimited(state_); }

void Form1::mnuSaveAsIn_Click() {
    // The legacy writer leaves its write errors to its caller: the exports' handler reports them.
    RunExportStep(state_, state_.File.InputFilePath + state_.File.FileName + ".in",
                  [this] { SaveAsLegacyInFile(state_); });
}

void Form1::mnuSaveAsPraat_Click() { SaveAsPraat(state_); }

void Form1::mnuSaveAsR_Click() { SaveAsR(state_); }

void Form1::mnuAboutKestov_Click() { frmAboutKestov::Main(state_); }

void Form1::mnuOpenHelpAsPDF_Click() { OpenHelpAsPDF(state_); }

}  // namespace kestov
