// The result files of a ranking or factorial typology run.
#include "results/RunResultFiles.h"

#include <exception>
#include <filesystem>
#include <vector>

#include "platform/RunTimeError.h"
#include "results/ResultFiles.h"
#include "settings/ResultFileOwners.h"

namespace kestov {

namespace {

// The same file reached by two spellings of its path compares equal.
std::string ComparablePath(const std::string& path) {
    std::error_code ec;
    // weakly_canonical also accepts a path whose last parts do not exist yet, so result files not
    // written so far can be compared. If it reports an error, the path is compared as it was
    // given.
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path : p.string();
}

}  // namespace

// Builds the three result paths from the input file's path and name and looks for them among the
// open files. It opens and closes nothing, so it can be asked before a run starts.
bool ResultFilesHeldByLearner(KestovState& state) {
    const CurrentFile& file = state.File;
    const std::string folder = file.InputFilePath + "FilesFor" + file.FileName + "/";
    const std::vector<std::string> ours = {ComparablePath(folder + DraftOutputName(file)),
                                           ComparablePath(folder + QualityOutputName(file)),
                                           ComparablePath(folder + HTMLOutputName(file))};
    FileChannels& files = state.Files();
    for (int number : files.OpenNumbers()) {
        // Files with other owners are passed over, so a run's own open result files do not count
        // as held.
        if (!IsLearnerFileOwner(files.OwnerOf(number))) continue;
        const std::string held = ComparablePath(files.PathOf(number));
        for (const std::string& path : ours)
            if (held == path) return true;
    }
    return false;
}

// A result of true means the user has already been told, and the caller should stop.
// `whatTheUserAsked` has to complete the sentence "before you ...", for example "rank the
// constraints".
bool RefusedWhileLearnerHoldsResultFiles(KestovState& state, const std::string& whatTheUserAsked) {
    if (!ResultFilesHeldByLearner(state)) return false;
    state.UI().MsgBox(
        "The learner window that is still open holds the result files of " + state.File.FileName +
            state.File.FileSuffix +
            " and will write its results into them.  Please run or exit that window before you " +
            whatTheUserAsked + ".\n\nClick OK to return to the main Kestov screen.",
        MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
    return true;
}

std::string FileHeldOpenMessage(const std::string& name) {
    return "Error.  Probably what is happening is this:  I'm trying to open the file " + name +
           " for purposes of storing my results, but a file of this name is already open.  I suggest you try "
           "to find this file, close it, then click OK.";
}

// Tries again after each click on OK until the file opens or a different error occurs. `number` is
// set only after a successful open, so it keeps its old value when an error is thrown.
void OpenOneResultFile(KestovState& state, long& number, const std::string& path, const std::string& owner,
                       const std::string& nameForMessage) {
    FileChannels& files = state.Files();
    for (;;) {
        try {
            const int free = files.FreeFile();
            files.OpenDraftForOutput(free, path, owner);
            number = free;
            return;
        } catch (const RunTimeError& error) {
            // Only a denied permission is something the user can cure by closing the file. Other
            // errors go straight to the caller.
            if (error.Number() != ErrorNumber::PermissionDenied) throw;
            state.UI().MsgBox(FileHeldOpenMessage(nameForMessage), MsgBoxButtons::OK,
                              MsgBoxIcon::Exclamation);
        }
    }
}

// The counterpart of CloseTheResultFiles for a run that is given up: no "</BODY>" is written and
// nothing is committed, so the earlier results stay. Since the numbers are set to 0, a second call
// finds nothing to close.
void DropTheResultFiles(KestovState& state) {
    FileChannels& files = state.Files();
    ResultFileNumbers& results = state.Results;
    for (long number : {results.TmpFile, results.DocFile, results.HTMFile})
        if (number > 0 && files.IsOpen(static_cast<int>(number)))
            files.CloseQuietly(static_cast<int>(number));
    results.TmpFile = results.DocFile = results.HTMFile = 0;
}

void CloseTheResultFiles(KestovState& state) { CloseResultFiles(state); }

void CloseEveryFileButTheLearners(KestovState& state) {
    FileChannels& files = state.Files();
    for (int number : files.OpenNumbers())
        if (!IsLearnerFileOwner(files.OwnerOf(number))) files.CloseQuietly(number);
}

void EnableComputeButtonsUnlessRunning(KestovState& state) {
    // During a run this does nothing, so the buttons come back only through a call made after
    // RunInProgress has been cleared.
    if (!state.RunInProgress) state.UI().EnableComputeButtons(true);
}

}  // namespace kestov
