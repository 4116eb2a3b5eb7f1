// Form1's Options, Print, Factorial Typology and A Priori Rankings menus: check-mark items whose
// mark is the setting, and the commands beside them.
#include <QAction>

#include "arguments/qt/frmHasse.h"
#include "data/UseWindowsPrograms.h"
#include "mainwindow/qt/Form1.h"
#include "platform/FileChannels.h"
#include "ranking/APrioriRankings.h"
#include "results/qt/frmHTMLOptions.h"
#include "results/qt/frmPrinting.h"
#include "settings/UserChoices.h"

namespace kestov {

void Form1::mnuSaveAsTxtSortedByRank_Click() {
    state_.Options.mnuSaveAsTxtSortedByRank = mnuSaveAsTxtSortedByRank->isChecked();
}

void Form1::mnuSmallCaps_Click() {
    const bool on = mnuSmallCaps->isChecked();
    state_.Options.mnuSmallCaps = on;
    state_.SmallCapsTag1 = on ? "\\cs" : "";
    state_.SmallCapsTag2 = on ? "\\ce" : "";
}

void Form1::mnuDeleteTmpFiles_Click() { state_.Options.mnuDeleteTmpFiles = mnuDeleteTmpFiles->isChecked(); }

void Form1::mnuSpecificBCD_Click() { state_.Options.mnuSpecificBCD = mnuSpecificBCD->isChecked(); }

void Form1::mnuSortCandidatesByHarmony_Click() {
    state_.Options.mnuSortCandidatesByHarmony = mnuSortCandidatesByHarmony->isChecked();
}

// The two inclusion items never leave tableaux included without the rankings.
void Form1::mnuIncludeRankingInFTResults_Click() {
    const bool on = mnuIncludeRankingInFTResults->isChecked();
    state_.Options.mnuIncludeRankingInFTResults = on;
    if (!on) SetMenuChecked("mnuIncludeTableaux", false);
}

void Form1::mnuIncludeTableaux_Click() {
    const bool on = mnuIncludeTableaux->isChecked();
    state_.Options.mnuIncludeTableaux = on;
    if (on) SetMenuChecked("mnuIncludeRankingInFTResults", true);
}

void Form1::mnuFTSumFile_Click() {
    const bool on = mnuFTSumFile->isChecked();
    state_.Options.mnuFTSumFile = on;
    mnuViewCompactFactorialTypologySummaryFile->setVisible(on);
    mnuSepFacType->setVisible(on);
}

void Form1::mnuCompactFTFile_Click() {
    const bool on = mnuCompactFTFile->isChecked();
    state_.Options.mnuCompactFTFile = on;
    mnuViewCompactFileCollapsingNeutralizedOutputs->setVisible(on);
    mnuSepFacType->setVisible(on);
}

void Form1::mnuViewCompactFactorialTypologySummaryFile_Click() {
    try {
        OpenWithWindowsProgram(state_, state_.File.OutputFolder + state_.File.FileName + "FTSum.txt");
    } catch (const std::exception&) {
        // A missing or unopenable summary file shows nothing.
    }
}

void Form1::mnuViewCompactFileCollapsingNeutralizedOutputs_Click() {
    try {
        OpenWithWindowsProgram(state_, state_.File.OutputFolder + state_.File.FileName + "CompactSum.txt");
    } catch (const std::exception&) {
    }
}

void Form1::mnuConstrainAlgorithmsByAPrioriRankings_Click() {
    // The trigger has already turned the mark over; decide from the mark it had before.
    const bool wasChecked = !mnuConstrainAlgorithmsByAPrioriRankings->isChecked();
    if (wasChecked) {
        SetMenuChecked("mnuConstrainAlgorithmsByAPrioriRankings", false);
        return;
    }
    if (FileExists(APrioriRankingsFilePath(state_))) {
        SetMenuChecked("mnuConstrainAlgorithmsByAPrioriRankings", true);
        ShowProgress("A priori rankings in effect");
        return;
    }
    SetMenuChecked("mnuConstrainAlgorithmsByAPrioriRankings", false);
    MsgBox(
        "I can't use a priori rankings until you make a file that specifies them.  You can do this by "
        "selecting "
        "\"Make a file for a priori rankings\" from the \"A priori rankings\" menu.",
        MsgBoxButtons::OK, MsgBoxIcon::Exclamation, "");
}

void Form1::mnuTemplateForAprioriRankings_Click() {
    MakeAPrioriRankingsFile(state_, state_.Data.NumberOfConstraints, state_.Data.Abbrev);
    SyncMenusFromState();
}

// The core turns the setting over and sets the check mark from it, whatever the trigger did to it.
void Form1::mnuSaveAPrioriRankings_Click() { kestov::mnuSaveAPrioriRankings_Click(state_); }

void Form1::mnuPrintMenuPrepareForPrinting_Click() { mnuPrepareForPrinting_Click(); }

void Form1::mnuDraftPrint_Click() { frmPrinting::Main(state_); }

void Form1::mnuHTMLOptions_Click() { frmHTMLOptions::Main(state_); }

void Form1::mnuRestoreDefaultSettings_Click() {
    const std::string before = state_.File.FullPath();
    if (!RestoreDefaultSettings(state_)) return;
    SyncWidgetsFromState();
    Form_Load();
    // An open Hasse viewer shows the earlier file's diagram.
    if (state_.File.FullPath() != before) hasse_->CloseViewer();
}

}  // namespace kestov
