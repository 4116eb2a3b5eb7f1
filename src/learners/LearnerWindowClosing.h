// The rule a learner window follows when it is closed or exited: while it learns, the running loop
// must not go on writing into files nobody will see, so the learning is cancelled and the window
// unloads only once the run has closed its files.
#pragma once

namespace kestov {

// True when the window is not learning and may unload now. While it learns: clears
// `LearningInProgress` (the loop stops at its next test of the flag), sets `unloadWhenRunEnds`
// and returns false.
bool MayUnloadNow(bool& LearningInProgress, bool& unloadWhenRunEnds);

}  // namespace kestov
