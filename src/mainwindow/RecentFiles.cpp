// The recently opened files list and the File menu's "Open recent" items.
#include "mainwindow/RecentFiles.h"

#include <exception>

#include "arguments/HasseDrawing.h"
#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "mainwindow/StartUp.h"
#include "platform/FileChannels.h"
#include "platform/Paths.h"
#include "ranking/APrioriRankings.h"

namespace kestov {

namespace {

constexpr int NumberOfEntries = 6;

std::string ListFilePath(const KestovState& state) {
    return state.SafePlace + "/" + RecentlyOpenedFilesListName;
}

bool WorkingFolderIsProgramFolder(const KestovState& state) {
    return WithTrailingSeparator(state.SafePlace) == WithTrailingSeparator(ProgramFolder());
}

void CloseQuietly(FileChannels& files, int f) {
    try {
        if (f > 0 && files.IsOpen(f)) files.Close(f);
    } catch (const std::exception&) {
    }
}

}  // namespace

std::string OpenRecentCaption(int k, const std::string& entry) {
    if (entry.empty()) return "";
    return "&" + std::to_string(k) + " " + entry;
}

void ReadTheRecentlyOpenedFilesFile(KestovState& state) {
    FileChannels& files = state.Files();
    const std::string list = ListFilePath(state);
    int f = 0;
    try {
        const std::string seed = ProgramFolder() + RecentlyOpenedFilesListName;
        if (!FileExists(list) && !WorkingFolderIsProgramFolder(state) && FileExists(seed))
            CopyFileReplacing(seed, list);
    } catch (const std::exception&) {
        return;  // the entries keep what they held
    }
    for (int k = 1; k <= NumberOfEntries; ++k) state.RecentlyOpenedFile[k].clear();
    try {
        if (!FileExists(list)) return;
        f = files.FreeFile();
        files.OpenForInput(f, list);
        for (int k = 1; k <= NumberOfEntries && !files.Eof(f); ++k) {
            std::string line = files.LineInput(f);
            if (TrimBlanks(line).empty()) break;
            state.RecentlyOpenedFile[k] = line;
        }
    } catch (const std::exception&) {
        // A list that cannot be read gives the entries read so far.
    }
    CloseQuietly(files, f);
}

void WriteRecentlyOpenedFilesFile(KestovState& state) {
    FileChannels& files = state.Files();
    int f = 0;
    try {
        f = files.FreeFile();
        files.OpenForOutput(f, ListFilePath(state));
        for (int k = 1; k <= NumberOfEntries; ++k) {
            if (TrimBlanks(state.RecentlyOpenedFile[k]).empty()) break;
            files.PrintLine(f, state.RecentlyOpenedFile[k]);
        }
    } catch (const std::exception&) {
        // The list is a convenience: a working folder that cannot be written keeps the old list,
        // and the program goes on (this runs at exit too).
    }
    CloseQuietly(files, f);
    UpdateOpenRecentMenu(state);
}

void RefreshRecentlyOpenedFiles(KestovState& state, std::string& myFileName) {
    ReadTheRecentlyOpenedFilesFile(state);
    myFileName = state.File.FullPath();
    // Without a current file there is nothing to add, and no entry may be lost for it.
    if (TrimBlanks(myFileName).empty()) return;

    std::string* entry = state.RecentlyOpenedFile;
    for (int k = 1; k <= NumberOfEntries; ++k) {
        if (entry[k].empty()) {
            entry[k] = myFileName;
            WriteRecentlyOpenedFilesFile(state);
            return;
        }
        if (entry[k] == myFileName) {
            for (int j = k; j > 1; --j) entry[j] = entry[j - 1];
            entry[1] = myFileName;
            WriteRecentlyOpenedFilesFile(state);
            return;
        }
    }
    for (int j = NumberOfEntries; j > 1; --j) entry[j] = entry[j - 1];
    entry[1] = myFileName;
    WriteRecentlyOpenedFilesFile(state);
}

void UpdateOpenRecentMenu(KestovState& state) {
    ReadTheRecentlyOpenedFilesFile(state);
    for (int k = 1; k <= NumberOfEntries; ++k)
        state.UI().SetCaption("mnuOpenRecent" + std::to_string(k),
                              OpenRecentCaption(k, state.RecentlyOpenedFile[k]));
}

void OpenRecentFile(KestovState& state, int k) {
    if (k < 1 || k > NumberOfEntries) return;
    LetWindowsDictateTheFile(state.File, state.RecentlyOpenedFile[k], state.CommandLine, state.UI());
    // A newly chosen file starts with its own a priori rankings file left alone, and with no
    // Hasse diagram of the file before it.
    ForgetStrataForAPrioriRankingFile(state);
    ForgetHassePicture(state);
    state.UI().SetCaption("cmdFacType", FactorialTypologyButtonCaption(state.File));
    state.UI().SetCaption("cmdRank", RankButtonCaption(state.File));
    state.UI().SetCaption("Form1", MainWindowCaption(state.File));
    state.UI().SetCaption("mnuEditCurrentFile", EditCurrentFileCaption(state.File));
    std::string myFileName = state.File.FullPath();
    RefreshRecentlyOpenedFiles(state, myFileName);
}

}  // namespace kestov
