// Taking a new current file, the output folder, and two small data-set services.
#include "data/CurrentFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/FileChannels.h"
#include "platform/RunTimeError.h"
#include "platform/TextEncoding.h"
#include "platform/UserInterface.h"

namespace kestov {

// Splits a given path into folder, name and suffix, and derives from them the folder that receives
// the results. Creating that folder and explaining why it cannot be used are separate steps, both
// working on the fields filled in here. Creation stays silent about common failures, while the
// check returns a message for the user, or an empty string when it finds no obstacle. The
// remaining functions stand alone: a disk-full message, a maximum, and a test on constraint names.
void LetWindowsDictateTheFile(CurrentFile& file, const std::string& myFileName,
                              const std::string& commandLine, UserInterface& ui) {
    try {
        std::string text = myFileName.empty() ? commandLine : myFileName;
        if (text.empty()) return;
        // Each end is tested separately, so a quote on one side only is removed too. Emptiness is
        // tested again before the second step because a lone quote leaves nothing behind.
        if (!text.empty() && text.front() == '"') text.erase(0, 1);
        if (!text.empty() && text.back() == '"') text.pop_back();

        size_t separator = text.find_last_of("/\\");
        // A bare file name without a folder is ignored, and the current file stays as it was.
        if (separator == std::string::npos) return;
        // The suffix comes from the last component only: a dot in a folder name is no suffix.
        std::string lastComponent = text.substr(separator + 1);
        std::string suffix;
        size_t dot = lastComponent.find_last_of('.');
        // For "/data/my.set/Input.TXT" the suffix becomes ".txt" and the name "Input", with
        // results going to "/data/my.set/FilesForInput/". Only the last dot counts, so "a.b.txt"
        // keeps "a.b" as its name.
        if (dot != std::string::npos) {
            suffix = LowerCaseAscii(lastComponent.substr(dot));
            lastComponent.erase(dot);
        }
        // The fields are assigned only once the whole path has been taken apart, so the early
        // returns above never leave a mixture of old and new.
        file.FileSuffix = suffix;
        file.FileName = lastComponent;
        file.InputFilePath = text.substr(0, separator + 1);
        file.OutputFolder = file.InputFilePath + "FilesFor" + file.FileName + "/";
        // Data already read belongs to the previous file and must not pass for this one's.
        file.InputFileDigested = false;
    } catch (const std::exception&) {
        ui.MsgBox(
            "I'm having trouble finding the file you want me to work on.  Please try again using the button "
            "that "
            "says Work with Different File.",
            MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
    }
}

void CreateAFolderForOutputFiles(CurrentFile& file, UserInterface& ui, const std::string& supportContact) {
    // Derived again from the path and name, so a change to either since the file was chosen is
    // followed.
    file.OutputFolder = file.InputFilePath + "FilesFor" + file.FileName + "/";
    try {
        MakeFolder(file.OutputFolder);
    } catch (const RunTimeError& error) {
        // A folder that cannot be made shows up when the caller opens its file (a full disk too,
        // which the caller reports as such).
        if (error.Number() == ErrorNumber::PathFileAccessError ||
            error.Number() == ErrorNumber::PathNotFound || error.Number() == ErrorNumber::DiskFull)
            return;
        // Any other run-time error is treated as a fault in the program, and the program is ended
        // after the message.
        ui.MsgBox("Program error:  please contact " + supportContact +
                      ", providing a copy of your input file and specifying error #50051.",
                  MsgBoxButtons::OK, MsgBoxIcon::Critical);
        ui.EndProgram();
    }
}

std::string OutputFolderProblem(const CurrentFile& file) {
    // Trailing separators are removed below because lstat follows a link when the path ends in a
    // slash, and the symbolic link test would then miss it. A path of just "/" is kept.
    std::string folder = file.OutputFolder;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    const std::string tail = "  Click OK to return to the main Kestov screen.";
    struct stat info {};
    // lstat describes a link itself, not its target, which lets links be told apart from real
    // folders.
    if (::lstat(folder.c_str(), &info) != 0) {
        std::string parent = file.InputFilePath;
        // Drops the closing separator, so "/home/" becomes "/home", while the root stays "/".
        if (parent.size() > 1) parent.pop_back();
        // Making an entry in a folder takes both write and search permission. A parent that does
        // not exist is not reported here.
        if (FolderExists(parent) && ::access(parent.c_str(), W_OK | X_OK) != 0)
            return "I can't make the folder " + folder + " for the results of " + file.FileName +
                   file.FileSuffix + ", because I may not write in the folder " + parent +
                   ".  Please move your input file to a folder where you may write, then try again." + tail;
        return "";
    }
    if (S_ISLNK(info.st_mode))
        return "I can't write the results of " + file.FileName + file.FileSuffix + " into " + folder +
               ", because it is a symbolic link, not a folder of its own; I write results only into a real "
               "folder of that name.  Please remove or rename the link, then try again." +
               tail;
    if (!S_ISDIR(info.st_mode))
        return "I can't write the results of " + file.FileName + file.FileSuffix + " into the folder " +
               folder +
               ", because that name belongs to a file, not a folder.  Please rename or move that file, then "
               "try again." +
               tail;
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "I can't write the results of " + file.FileName + file.FileSuffix + " into the folder " +
               folder +
               ", because I may not write in that folder.  Please allow writing in it, then try again." +
               tail;
    return "";
}

std::string DiskFullMessage(const std::string& path) {
    const std::filesystem::path p(path);
    return "I can't write the file " + p.filename().string() + " in the folder " + p.parent_path().string() +
           ": the disk is full.  Nothing has been changed.  Please make room on the disk, then try again.";
}

long FindMaximumNumberOfRivals(const Array1<long>& numbers) {
    long maximum = 0;
    // Counting starts at 1, so an element at index 0 is ignored. The result is never below 0, even
    // when there are no elements.
    for (long i = 1; i <= numbers.UBound(); ++i) maximum = std::max(maximum, numbers(i));
    return maximum;
}

bool FaithfulnessConstraint(const std::string& myConstraint) {
    static const char* const prefixes[] = {"ide", "fai", "id(", "max", "dep", "map", "*ma"};
    // Only the first three letters count, in either case, so "Max-IO" matches "max". An empty or
    // shorter name matches none of the prefixes.
    std::string firstThree = LowerCaseAscii(myConstraint.substr(0, 3));
    for (const char* prefix : prefixes)
        if (firstThree == prefix) return true;
    // Searching backwards from position 0 tests the start of the name only. Unlike the prefixes
    // above, this mark must be a capital "F".
    return myConstraint.rfind("F:", 0) == 0;
}

}  // namespace kestov
