// Form1's View menu, the View Results button and the internal viewer's two screen states.
#include "mainwindow/ViewResults.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "arguments/qt/frmHasse.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/qt/Form1.h"

namespace kestov {

// Each view command stores its viewer choice in the state and then runs the same path as the View
// Results button, which hands the state and this window to the core. Text for the internal viewer
// comes back through ShowInInternalViewer, which fills the text box and switches the window to its
// viewing layout. Returning to the main menu undoes that layout and also closes the Hasse viewer.
void Form1::cmdViewResults_Click() { ViewResults(state_, *this); }

void Form1::mnuViewHere_Click() {
    // Puts the window back in its main layout first, so that a file already on show or an open
    // Hasse viewer is cleared before the new view.
    mnuReturnToMainMenu_Click();
    state_.ViewerChoice = "InternalViewer";
    cmdViewResults->setText("View Results");
    cmdViewResults_Click();
}

void Form1::mnuViewCuston_Click() {
    // Stored before the button's handler runs, because ViewResults learns the choice from the
    // state.
    state_.ViewerChoice = "User specified";
    cmdViewResults->setText("View Results");
    cmdViewResults_Click();
}

void Form1::mnuViewAsWebPage_Click() {
    state_.ViewerChoice = "WebPage";
    cmdViewResults->setText("View Results");
    cmdViewResults_Click();
}

void Form1::mnuPrepareForPrinting_Click() {
    state_.ViewerChoice = "PrepareForPrinting";
    cmdViewResults->setText("View Results");
    cmdViewResults_Click();
}

void Form1::mnuViewHasseDiagramII_Click() { mnuViewHasseDiagram_Click(); }

void Form1::mnuViewHasseDiagram_Click() { hasse_->mnuViewHasseDiagram_Click(); }

void Form1::mnuEditHasseTextFile_Click() { hasse_->mnuEditHasseTextFile_Click(); }

void Form1::mnuReplotHasse_Click() { hasse_->mnuReplotHasse_Click(); }

void Form1::mnuShowHowRankingWasDone_Click() { ShowHowRankingWasDone(state_, *this); }

void Form1::ShowInInternalViewer(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // Pairs go first: with the lone returns replaced first, "a\r\nb" would become "a\n\nb" and
    // show an extra blank line.
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    txtViewOutput->setPlainText(shown);
    PrepareTheScreenToShowAFile();
}

void Form1::PrepareTheScreenToShowAFile() {
    // Leaves the maximized or minimized state, so that the move and size that follow apply to a
    // normal window.
    showNormal();
    MoveWindowTwips(0, 0);
    SetWindowSizeTwips(ScreenWidthTwips() - 100, ScreenHeightTwips() - 400);
    const TwipScale scale = Scale();
    const int height = scale.PixelsY(WindowHeightTwips() - 900);
    // The box starts 100 twips from the left and is 200 narrower than the window, which leaves 100
    // on the right as well.
    const int width = scale.PixelsX(WindowWidthTwips() - 200);
    // A very small window could make either size zero or negative; the box then keeps its earlier
    // geometry.
    if (height > 0 && width > 0) txtViewOutput->setGeometry(scale.PixelsX(100), 0, width, height);
    txtViewOutput->setVisible(true);
    // The View Results and Exit buttons are not hidden below, so the box has to be stacked above
    // them.
    txtViewOutput->raise();
    for (QWidget* control : std::initializer_list<QWidget*>{frmArguments, Frame2, Frame3, cmdRank, cmdFacType,
                                                            cmdDifferentFile, chkDiagnosticTableaux})
        control->setVisible(false);
    mnuReturnToMainMenu->setVisible(true);
}

void Form1::mnuReturnToMainMenu_Click() {
    showNormal();
    SetWindowSizeTwips(ReferenceWindowWidth, ReferenceWindowHeight);
    // Half the spare space goes on each side: a screen 3000 twips wider than the reference window
    // puts its left edge at 1500.
    MoveWindowTwips((ScreenWidthTwips() - ReferenceWindowWidth) / 2,
                    (ScreenHeightTwips() - ReferenceWindowHeight) / 2);
    txtViewOutput->setVisible(false);
    hasse_->CloseViewer();
    for (QWidget* control :
         std::initializer_list<QWidget*>{frmArguments, Frame2, Frame3, cmdRank, cmdViewResults, cmdFacType,
                                         cmdExit, chkDiagnosticTableaux})
        control->setVisible(true);
    mnuFactorialTypology->menuAction()->setVisible(true);
    mnuAPrioriRankings->menuAction()->setVisible(true);
    mnuReturnToMainMenu->setVisible(false);
    // Lay out again now that the viewer is gone, so the "What is it?" buttons come back.
    Form_Resize();
}

void Form1::ReturnToMainMenu() { mnuReturnToMainMenu_Click(); }

}  // namespace kestov
