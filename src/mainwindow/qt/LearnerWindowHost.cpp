// The learner windows' hand-over, made on first use.
#include "mainwindow/qt/LearnerWindowHost.h"

#include "data/KestovState.h"
#include "learners/gradual/qt/GLA.h"
#include "learners/gradual/qt/NoisyHarmonicGrammar.h"
#include "learners/maxent/qt/MyMaxEnt.h"

namespace kestov {

// Makes each learner window when a run is first handed to it, then forwards the data set and file
// arguments to its Main. Later runs reuse the same object, and all three windows are built on one
// state reference.
LearnerWindowHost::LearnerWindowHost(KestovState& state) : state_(state) {}

// Defined here because the header only forward-declares the window classes, and unique_ptr needs
// the complete types to delete them.
LearnerWindowHost::~LearnerWindowHost() = default;

void LearnerWindowHost::GLAMain(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) {
    if (!gla_) gla_ = std::make_unique<GLA>(state_);
    gla_->Main(Data, TmpFile, DocFile, HTMFile);
}

void LearnerWindowHost::NoisyHarmonicGrammarMain(const DataSet& Data, long TmpFile, long DocFile,
                                                 long HTMFile) {
    if (!nhg_) nhg_ = std::make_unique<NoisyHarmonicGrammar>(state_);
    nhg_->Main(Data, TmpFile, DocFile, HTMFile);
}

void LearnerWindowHost::MyMaxEntMain(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) {
    if (!maxEnt_) maxEnt_ = std::make_unique<MyMaxEnt>(state_);
    maxEnt_->Main(Data, TmpFile, DocFile, HTMFile);
}

void LearnerWindowHost::UnloadAll() {
    // A window that was never handed a run is still null, so the pointer is tested before
    // IsLoaded.
    if (gla_ && gla_->IsLoaded()) gla_->Form_Unload();
    if (nhg_ && nhg_->IsLoaded()) nhg_->Form_Unload();
    if (maxEnt_ && maxEnt_->IsLoaded()) maxEnt_->Form_Unload();
}

}  // namespace kestov
