// The owners under which the result files are held open: viewing opens its files under one owner,
// and each learner window holds the result files of its run under its own until the run ends.
// Whoever closes files (viewing, printing, a new run, Reload) spares a learner's files and those of
// a run still under way.
#pragma once

#include <string>
#include <vector>

namespace kestov {

struct KestovState;

inline constexpr const char* ViewingFileOwner = "ViewResults";
const std::vector<std::string>& LearnerFileOwners();
// True when `owner` is one of LearnerFileOwners().
bool IsLearnerFileOwner(const std::string& owner);

// Closes every open file except those still being written: every file while a ranking or typology
// run is under way (it may have yielded to the event loop), and the files a learner window holds
// until its run ends, which closing would cut off.
void CloseFilesOfEndedRuns(KestovState& state);

}  // namespace kestov
