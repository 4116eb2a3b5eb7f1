// The learner windows that "Compute ranking" hands a run over to: the GLA, Noisy Harmonic Grammar
// and maximum entropy windows, each made on its first hand-over and kept until the program ends
// (closing one only hides it). The main window holds one host and gives it to the core as
// state.Learners.
#pragma once

#include <memory>

#include "ranking/LearnerWindows.h"

namespace kestov {

struct KestovState;
class GLA;
class NoisyHarmonicGrammar;
class MyMaxEnt;

class LearnerWindowHost : public LearnerWindows {
  public:
    explicit LearnerWindowHost(KestovState& state);
    ~LearnerWindowHost() override;

    void GLAMain(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) override;
    void NoisyHarmonicGrammarMain(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) override;
    void MyMaxEntMain(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) override;

    // Unloads every learner window that is loaded (the program is ending).
    void UnloadAll();

    // The windows made so far (null until their first hand-over); tests look at them.
    GLA* GLAWindow() const { return gla_.get(); }
    NoisyHarmonicGrammar* NoisyHarmonicGrammarWindow() const { return nhg_.get(); }
    MyMaxEnt* MyMaxEntWindow() const { return maxEnt_.get(); }

  private:
    KestovState& state_;
    std::unique_ptr<GLA> gla_;
    std::unique_ptr<NoisyHarmonicGrammar> nhg_;
    std::unique_ptr<MyMaxEnt> maxEnt_;
};

}  // namespace kestov
