// Writing to a learner window's files: a report line to a file the window may not have, the fresh
// result files of a later run and their closing at its end, a side file opened under the window's
// owner name (a failure reported, not fatal), and the block of one value per constraint that the
// side files hold.
#pragma once

#include <string>

#include "data/KestovArray.h"

namespace kestov {

struct KestovState;

// Prints `text` as one line of file `file`; a file number of 0 or below (the window has no such
// file, or could not open it) writes nothing.
void LearnerLine(KestovState& state, long file, const std::string& text = {});

// Opens the side file `path` for output on a free number under `owner`. A file that cannot be
// opened (another program holds it, the folder is read-only) is reported, and 0 is returned so
// the report goes on without it.
long OpenLearnerSideFile(KestovState& state, const std::string& path, const std::string& owner);

// A later run of a learner window: makes the output folder and opens a fresh set of result files
// (draft, then quality, then HTML, with the HTML head) under `owner` into the three numbers, and
// starts the section count again. The numbers are 0 until their file is open.
void ReopenLearnerResultFiles(KestovState& state, long& TmpFile, long& DocFile, long& HTMFile,
                              const std::string& owner);

// The end of a learner run: the three result files closed, the HTML file after its closing
// "</BODY>" line, each only while it is still open under `owner` (a file number another window has
// reused since is left alone), and they replace the earlier results. When they cannot be written
// out (a full disk) they are discarded, the earlier results stay, and the failure is thrown. The
// numbers are 0 afterwards.
void CloseLearnerResultFiles(KestovState& state, long& TmpFile, long& DocFile, long& HTMFile,
                             const std::string& owner);

// The end of a learner run that failed: its result files (those still open under `owner`) are
// discarded and the earlier results stay. Never throws; the numbers are 0 afterwards.
void DiscardLearnerResultFiles(KestovState& state, long& TmpFile, long& DocFile, long& HTMFile,
                               const std::string& owner);

// One line per constraint 1..NumberOfConstraints: its abbreviation, a tab, and its value as the
// print operation writes it. Nothing for a file number of 0 or below.
void WriteConstraintValueLines(KestovState& state, long file, const Array1<std::string>& Abbrev,
                               const Array1<double>& values, long NumberOfConstraints);

}  // namespace kestov
