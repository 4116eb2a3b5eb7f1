// Form1's File, Edit and Help menu commands.
#include <QAction>
#include <QLabel>

#include "mainwindow/RecentFiles.h"
#include "mainwindow/qt/Form1.h"

namespace kestov {

void Form1::mnuOpen_Click() {
    lblProgressWindow->setText("");
    const MsgBoxResult answer =
        MsgBox("To open a new file in Kestov 2.5, drag the file onto the program itself.\r\nClick Ok to continue, "
               "Cancel to exit Kestov.",
               MsgBoxButtons::OKCancel, MsgBoxIcon::None, "");
    if (answer == MsgBoxResult::Cancel) {
        // Ends at once: the settings are not saved and the recent-files list is not updated.
        files_.CloseAll();
        EndProgram();
    }
}

void Form1::mnuSaveAs_Click() {
    MsgBox("This menu item is deactivated, sorry.  However, a file of the form FileNameBackup.txt is automatically "
           "installed in the output folder for your input file, whenever Kestov is run, and you can move this file "
           "wherever you like.  Click OK to continue.",
           MsgBoxButtons::OK, MsgBoxIcon::None, "");
}

void Form1::mnuOpenRecent_Click(int k) { OpenRecentFile(state_, k); }

// Editing the input file in an outside program arrives with the File menu's commands.
void Form1::mnuEditCurrentFile_Click() {}

}  // namespace kestov
