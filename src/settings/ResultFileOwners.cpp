// The owners of result files held open by learner windows, and the closing that spares them.
#include "settings/ResultFileOwners.h"

#include <algorithm>

#include "data/KestovState.h"

namespace kestov {

const std::vector<std::string>& LearnerFileOwners() {
    static const std::vector<std::string> owners = {"GLA", "NoisyHarmonicGrammar", "MyMaxEnt"};
    return owners;
}

bool IsLearnerFileOwner(const std::string& owner) {
    const std::vector<std::string>& owners = LearnerFileOwners();
    return std::find(owners.begin(), owners.end(), owner) != owners.end();
}

void CloseFilesOfEndedRuns(KestovState& state) {
    FileChannels& files = state.Files();
    for (int number : files.OpenNumbers()) {
        if (state.RunInProgress || IsLearnerFileOwner(files.OwnerOf(number))) continue;
        files.CloseQuietly(number);
    }
}

}  // namespace kestov
