// The result files of a "Compute ranking" or "Compute factorial typology" run: their names, the
// guard against a learner window that still holds them, opening one with a retry while another
// program holds it, and closing them (and every file but the learner windows') however a run ends.
#pragma once

#include <string>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "settings/ResultFilePaths.h"

namespace kestov {

// True when a learner window still holds one of the result files a run would open: opening them
// again would take from the learner the files it is about to write its report into.
bool ResultFilesHeldByLearner(KestovState& state);

// When a learner window holds the result files, says so (the command named by `whatTheUserAsked`,
// such as "compute a new ranking", is not run) and returns true; else returns false and says nothing.
bool RefusedWhileLearnerHoldsResultFiles(KestovState& state, const std::string& whatTheUserAsked);

// The message for a result file (`name` as the message shows it) that another program holds open.
std::string FileHeldOpenMessage(const std::string& name);

// Opens a draft of `path` (it replaces `path` when the run closes it well) on a free number under
// `owner` into `number`. While the file is held open elsewhere (error 70) the message names
// `nameForMessage` and, after OK, the opening is tried again; any other error reaches the caller.
void OpenOneResultFile(KestovState& state, long& number, const std::string& path, const std::string& owner,
                       const std::string& nameForMessage);

// The end of a run that failed or gave up: the three result files are discarded, the earlier
// results stay as they were, and their numbers are set to 0. Never throws.
void DropTheResultFiles(KestovState& state);

// The end of a run that went well (CloseResultFiles): the result files replace the earlier ones;
// when they cannot be written out, they are discarded all the same and the failure is thrown.
void CloseTheResultFiles(KestovState& state);

// Closes every file still open, except those a learner window holds for a run of its own; a
// cleanup that reports no failure (a draft left open is discarded).
void CloseEveryFileButTheLearners(KestovState& state);

// Enables both compute buttons, except while a run is under way (it re-enables them when it ends).
void EnableComputeButtonsUnlessRunning(KestovState& state);

}  // namespace kestov
