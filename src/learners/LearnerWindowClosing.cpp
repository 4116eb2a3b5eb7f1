// Closing or exiting a learner window while it learns.
#include "learners/LearnerWindowClosing.h"

namespace kestov {

bool MayUnloadNow(bool& LearningInProgress, bool& unloadWhenRunEnds) {
    if (!LearningInProgress) return true;
    LearningInProgress = false;
    unloadWhenRunEnds = true;
    return false;
}

}  // namespace kestov
