// Writing to a learner window's files.
#include "learners/LearnerFiles.h"

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "platform/NumberFormat.h"
#include "platform/RunTimeError.h"
#include "results/ResultFiles.h"
#include "settings/ResultFilePaths.h"

namespace kestov {

// Keeps a learner window's files as channel numbers in which 0 means no file, so report code can
// write without asking which files exist. A later run reopens the three result files, writes its
// lines and then either commits or discards them. Both endings act only on files still open under
// the owner name given at opening, and both clear the numbers, so a second call finds no file of
// its own. A side file that fails to open yields 0, and its lines are then skipped.
void LearnerLine(KestovState& state, long file, const std::string& text) {
    if (file > 0) state.Files().PrintLine(static_cast<int>(file), text);
}

void ReopenLearnerResultFiles(KestovState& state, long& TmpFile, long& DocFile, long& HTMFile,
                              const std::string& owner) {
    CurrentFile& file = state.File;
    CreateAFolderForOutputFiles(file, state.UI(), state.SupportContact);
    FileChannels& files = state.Files();
    // The number is stored only after the open has succeeded. If the quality file fails, TmpFile
    // is already set and the other two are still 0, so DiscardLearnerResultFiles can drop just the
    // draft.
    auto open = [&](long& number, const std::string& path) {
        const int free = files.FreeFile();
        files.OpenDraftForOutput(free, path, owner);
        number = free;
    };
    TmpFile = DocFile = HTMFile = 0;
    open(TmpFile, DraftOutputPath(file));
    state.Results.SectionCounter = 0;
    open(DocFile, QualityOutputPath(file));
    open(HTMFile, HTMLOutputPath(file));
    PrintHTMLHeader(state, HTMFile);
}

void CloseLearnerResultFiles(KestovState& state, long& TmpFile, long& DocFile, long& HTMFile,
                             const std::string& owner) {
    FileChannels& files = state.Files();
    auto ours = [&](long& number) {
        const long own = number > 0 && files.IsOpen(static_cast<int>(number)) &&
                                 files.OwnerOf(static_cast<int>(number)) == owner
                             ? number
                             : 0;
        number = 0;
        return own;
    };
    // All three numbers are cleared before the commit, so they are 0 even when CommitResultFiles
    // throws.
    const long tmp = ours(TmpFile), doc = ours(DocFile), htm = ours(HTMFile);
    CommitResultFiles(files, tmp, doc, htm);
}

void DiscardLearnerResultFiles(KestovState& state, long& TmpFile, long& DocFile, long& HTMFile,
                               const std::string& owner) {
    FileChannels& files = state.Files();
    // The loop runs over pointers because it has to clear the caller's own variables, also for a
    // file it does not close.
    for (long* number : {&TmpFile, &DocFile, &HTMFile}) {
        if (*number > 0 && files.IsOpen(static_cast<int>(*number)) &&
            files.OwnerOf(static_cast<int>(*number)) == owner)
            files.CloseQuietly(static_cast<int>(*number));
        *number = 0;
    }
}

long OpenLearnerSideFile(KestovState& state, const std::string& path, const std::string& owner) {
    FileChannels& files = state.Files();
    // Only a RunTimeError is turned into a message and 0; other exceptions pass on to the caller.
    try {
        const int number = files.FreeFile();
        files.OpenForOutput(number, path, owner);
        return number;
    } catch (const RunTimeError& error) {
        state.UI().MsgBox("I can't write the file " + path + " (" + error.Description() +
                              ").  Perhaps another program has it open.  The rest of the results are written "
                              "as usual.",
                          MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return 0;
    }
}

void WriteConstraintValueLines(KestovState& state, long file, const Array1<std::string>& Abbrev,
                               const Array1<double>& values, long NumberOfConstraints) {
    for (long k = 1; k <= NumberOfConstraints; ++k)
        LearnerLine(state, file, Abbrev(k) + "\t" + PrintForm(values(k)));
}

}  // namespace kestov
