// Form1's start-up (Form_Load) and the exit command with everything that runs it.
#include <QApplication>
#include <QPushButton>

#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/qt/Form1.h"
#include "mainwindow/qt/LearnerWindowHost.h"
#include "settings/SoftwareLocations.h"
#include "settings/UserChoices.h"

namespace kestov {

// Start-up fits the window to the screen, fills the state and then the widgets, takes the start-up
// file and sets the captions from it. Exit saves the choices, unloads the learner windows, closes
// files and other windows, and ends the program. Restoring the default settings runs start-up
// again, so it has to bear repeating.
void Form1::Form_Load() {
    const WindowRect rect =
        FitWindowToScreen(WindowWidthTwips(), WindowHeightTwips(), ScreenWidthTwips(), ScreenHeightTwips());
    SetWindowSizeTwips(rect.Width, rect.Height);
    MoveWindowTwips(rect.Left, rect.Top);

    const bool userChoicesFound = FindSafePlace(state_);
    ReadKestovIni(state_);
    // Comes after ReadKestovIni so that the widgets take the values it left in the state.
    SyncWidgetsFromState();
    ReadSoftwareLocations(state_);
    TakeStartUpFile(state_, !userChoicesFound);
    CaptionForCurrentFile();
    UpdateOpenRecentMenu(state_);
    cmdViewResults->setText("View Results");
    ResetStartUpFlags(state_);
}

void Form1::CaptionForCurrentFile() {
    const CurrentFile& file = state_.File;
    cmdRank->setText(QString::fromStdString(RankButtonCaption(file)));
    cmdFacType->setText(QString::fromStdString(FactorialTypologyButtonCaption(file)));
    setWindowTitle(QString::fromStdString(MainWindowCaption(file)));
    mnuEditCurrentFile->setText(QString::fromStdString(EditCurrentFileCaption(file)));
}

void Form1::cmdExit_Click() {
    if (!exiting_) {
        // Set before the clean-up, so that a call arriving while windows are being closed skips it
        // and goes straight to EndProgram.
        exiting_ = true;
        SaveUserChoices(state_);
        std::string myFileName = state_.File.FullPath();
        RefreshRecentlyOpenedFiles(state_, myFileName);
        if (state_.Options.mnuDeleteTmpFiles) DeleteTmpFiles(state_.File);
        learners_->UnloadAll();
        files_.CloseAll();
        // Every other window goes too.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != this && window->isVisible()) window->close();
    }
    // Reached on first and repeated calls alike; this function is declared noreturn, so the call
    // must not come back.
    Form1::EndProgram();
}

void Form1::mnuExitWithoutSaving_Click() { cmdExit_Click(); }

void Form1::Form1_Unload() { cmdExit_Click(); }

}  // namespace kestov
