// The hand-over of a run to the learner windows (GLA, Noisy Harmonic Grammar, maximum entropy):
// the ranking driver calls the chosen window's Main through this interface, which the main window
// implements with its learner windows. Each Main copies the data set and the three result-file
// numbers into its window, shows the window without blocking and returns at once; from then on
// the window owns the three open result files, which the driver opened under the window's name as
// file-channel owner ("GLA", "NoisyHarmonicGrammar", "MyMaxEnt"), so that viewing spares them.
#pragma once

#include "data/DataSet.h"

namespace kestov {

class LearnerWindows {
  public:
    virtual ~LearnerWindows() = default;

    // GLA.Main: the Gradual Learning Algorithm window takes over the data and the result files.
    virtual void GLAMain(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) = 0;

    // NoisyHarmonicGrammar.Main: the same for the Noisy Harmonic Grammar window.
    virtual void NoisyHarmonicGrammarMain(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) = 0;

    // MyMaxEnt.Main: the same for the maximum entropy window.
    virtual void MyMaxEntMain(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) = 0;
};

}  // namespace kestov
