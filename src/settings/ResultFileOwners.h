// The owners under which the result files are held open: viewing opens its files under one owner,
// and each learner window holds the result files of its run under its own until the run ends.
// Whoever closes files (viewing, printing, a new run, Reload) spares a learner's files and those of
// a run still under way.
#pragma once

#include <string>
#include <vector>

namespace kestov {

inline constexpr const char* ViewingFileOwner = "ViewResults";
const std::vector<std::string>& LearnerFileOwners();
// True when `owner` is one of LearnerFileOwners().
bool IsLearnerFileOwner(const std::string& owner);

}  // namespace kestov
