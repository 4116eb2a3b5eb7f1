// The owners of result files held open by learner windows.
#include "settings/ResultFileOwners.h"

#include <algorithm>

namespace kestov {

const std::vector<std::string>& LearnerFileOwners() {
    static const std::vector<std::string> owners = {"GLA", "NoisyHarmonicGrammar", "MyMaxEnt"};
    return owners;
}

bool IsLearnerFileOwner(const std::string& owner) {
    const std::vector<std::string>& owners = LearnerFileOwners();
    return std::find(owners.begin(), owners.end(), owner) != owners.end();
}

}  // namespace kestov
