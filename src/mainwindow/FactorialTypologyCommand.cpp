// The factorial typology run of the main window's button.
#include "mainwindow/FactorialTypologyCommand.h"

#include <exception>

#include "data/KestovState.h"
#include "data/ReadInputFile.h"
#include "mainwindow/UserChoices.h"
#include "platform/RunTimeError.h"
#include "results/ResultFiles.h"
#include "typology/FactorialTypology.h"

namespace kestov {

namespace {

// Ends a run that could not finish: its files are closed, the buttons given back.
void GiveUp(KestovState& state) {
    // Closing by owner spares the channels that other parts of the program hold open.
    state.Files().CloseAllOwnedBy(TypologyRunOwner);
    // The closed channel numbers are dropped, so nothing later can write through them.
    state.Results.TmpFile = state.Results.DocFile = state.Results.HTMFile = 0;
    state.RunningFactorialTypology = false;
    state.UI().EnableComputeButtons(true);
}

}  // namespace

void RunFactorialTypology(KestovState& state) {
    UserInterface& ui = state.UI();
    // DoEvents below lets clicks through, and one of them could start a second run over the same
    // state, so the buttons go dead first.
    ui.EnableComputeButtons(false);
    try {
        SaveUserChoices(state);
        OpenResultFiles(state, TypologyRunOwner);
        ui.ShowProgress("Working...");
        // Pending events are handled now, so the progress text can appear before the long
        // computation holds up the window.
        ui.DoEvents();
        state.RunningFactorialTypology = true;
        // Data already in memory are used as they are. A failed read leaves through GiveUp without
        // setting the flag here.
        if (!state.File.InputFileDigested) {
            if (!DigestTheInputFile(state)) {
                GiveUp(state);
                return;
            }
            state.File.InputFileDigested = true;
        }
        FindFactorialTypology(state, state.Data, state.Results.TmpFile, state.Results.DocFile,
                              state.Results.HTMFile);
        CloseResultFiles(state);
        // Set after the typology is written and its files are closed; an exception before this
        // point skips it.
        state.Data.FactorialTypologyAlreadyRunOnThisFile = true;
        ui.ShowProgress("I'm done.");
        ui.EnableComputeButtons(true);
        state.Files().CloseAll();
        ui.HighlightViewResults(false);
        state.ResultsProduced = true;
        state.RunningFactorialTypology = false;
    } catch (const RunTimeError& error) {
        // A run-time error must not reach the event loop: it is reported and the run given up.
        ui.MsgBox("Program error, which the software calls " + error.Description() + ".  Please contact me at " +
                      state.SupportContact + ", including a copy of your input file.",
                  MsgBoxButtons::OK, MsgBoxIcon::Critical);
        GiveUp(state);
    } catch (const std::exception& error) {
        // RunTimeError is itself a std::exception, so its handler has to stand first. The explicit
        // std::string is needed because + cannot join two C strings.
        ui.MsgBox(std::string("Program error, which the software calls ") + error.what() + ".  Please contact me at " +
                      state.SupportContact + ", including a copy of your input file.",
                  MsgBoxButtons::OK, MsgBoxIcon::Critical);
        GiveUp(state);
    }
}

}  // namespace kestov
