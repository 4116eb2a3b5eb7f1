// The current input file's bookkeeping (folder, base name, suffix, output folder, whether its data
// are in the arrays) and the services every part of Kestov calls: taking a new current file,
// making the output folder, the largest rival count and the Faithfulness test of a name.
#pragma once

#include <string>

#include "data/KestovArray.h"

namespace kestov {

class UserInterface;

struct CurrentFile {
    std::string InputFilePath;  // folder, with its trailing separator
    std::string FileName;       // base name, without folder and suffix
    std::string FileSuffix;     // lower case, with its dot; empty when the name has none
    std::string OutputFolder;   // InputFilePath & "FilesFor" & FileName & "/"
    bool InputFileDigested = false;

    std::string FullPath() const { return InputFilePath + FileName + FileSuffix; }
};

// Makes `myFileName` (or, when it is empty, `commandLine`) the current file; a name without a
// folder changes nothing. Double quotes around the name are removed. The suffix is taken from
// the last component only; a last component without a dot gets an empty suffix.
void LetWindowsDictateTheFile(CurrentFile& file, const std::string& myFileName,
                              const std::string& commandLine, UserInterface& ui);

// Sets OutputFolder from InputFilePath and FileName and makes the folder; an existing folder or
// a missing parent is ignored. Any other failure shows the program-error message (#50051) and ends.
void CreateAFolderForOutputFiles(CurrentFile& file, UserInterface& ui, const std::string& supportContact);

// What stops the result files of `file` from being written into its output folder, as a message
// for the user, or an empty text when nothing does: the folder's name is taken by a file or by a
// symbolic link (results go only into a real folder of that name), the folder could not be made
// because its parent may not be written in, or the folder itself may not be written in. A missing
// input folder is left to the caller's own message.
std::string OutputFolderProblem(const CurrentFile& file);

// The message for a file (full path) that cannot be written because the disk is full: it names the
// file and its folder.
std::string DiskFullMessage(const std::string& path);

// The largest element of numbers(1 .. upper bound); 0 when none is above 0.
long FindMaximumNumberOfRivals(const Array1<long>& numbers);

// True when the constraint name marks a Faithfulness constraint by its first letters.
bool FaithfulnessConstraint(const std::string& myConstraint);

}  // namespace kestov
