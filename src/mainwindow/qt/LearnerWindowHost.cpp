// The learner windows' hand-over, made on first use.
#include "mainwindow/qt/LearnerWindowHost.h"

#include "data/KestovState.h"
#include "learners/gradual/qt/GLA.h"
#include "learners/gradual/qt/NoisyHarmonicGrammar.h"
#include "learners/maxent/qt/MyMaxEnt.h"
#include "mainwindow/Manuals.h"

namespace kestov {

LearnerWindowHost::LearnerWindowHost(KestovState& state) : state_(state) {}

LearnerWindowHost::~LearnerWindowHost() = default;

void LearnerWindowHost::GLAMain(const long& NumberOfForms, const Array1<std::string>& InputForm,
                                const Array1<std::string>& Winner, const Array1<double>& WinnerFrequency,
                                const Array2<long>& WinnerViolations, const Array1<long>& NumberOfRivals,
                                const Array2<std::string>& Rival, const Array2<double>& RivalFrequency,
                                const Array3<long>& RivalViolations, const long& NumberOfConstraints,
                                const Array1<std::string>& ConstraintName, const Array1<std::string>& Abbrev,
                                const long& TmpFile, const long& DocFile, const long& HTMFile) {
    if (!gla_) gla_ = std::make_unique<GLA>(state_);
    gla_->Main(NumberOfForms, InputForm, Winner, WinnerFrequency, WinnerViolations, NumberOfRivals, Rival,
               RivalFrequency, RivalViolations, NumberOfConstraints, ConstraintName, Abbrev, TmpFile, DocFile,
               HTMFile);
}

void LearnerWindowHost::NoisyHarmonicGrammarMain(
    const long& NumberOfForms, const Array1<std::string>& InputForm, const Array1<std::string>& Winner,
    const Array1<double>& WinnerFrequency, const Array2<long>& WinnerViolations, const Array1<long>& NumberOfRivals,
    const Array2<std::string>& Rival, const Array2<double>& RivalFrequency, const Array3<long>& RivalViolations,
    const long& NumberOfConstraints, const Array1<std::string>& ConstraintName, const Array1<std::string>& Abbrev,
    const long& TmpFile, const long& DocFile, const long& HTMFile) {
    if (!nhg_) nhg_ = std::make_unique<NoisyHarmonicGrammar>(state_);
    nhg_->Main(NumberOfForms, InputForm, Winner, WinnerFrequency, WinnerViolations, NumberOfRivals, Rival,
               RivalFrequency, RivalViolations, NumberOfConstraints, ConstraintName, Abbrev, TmpFile, DocFile,
               HTMFile);
}

void LearnerWindowHost::MyMaxEntMain(const long& NumberOfForms, const Array1<std::string>& InputForm,
                                     const Array1<std::string>& Winner, const Array1<double>& WinnerFrequency,
                                     const Array2<long>& WinnerViolations, const Array1<long>& NumberOfRivals,
                                     const Array2<std::string>& Rival, const Array2<double>& RivalFrequency,
                                     const Array3<long>& RivalViolations, const long& NumberOfConstraints,
                                     const Array1<std::string>& ConstraintName, const Array1<std::string>& Abbrev,
                                     const long& TmpFile, const long& DocFile, const long& HTMFile) {
    if (!maxEnt_) {
        maxEnt_ = std::make_unique<MyMaxEnt>(state_);
        maxEnt_->SetOpenHelpAsPDF([this] { OpenHelpAsPDF(state_); });
    }
    maxEnt_->Main(NumberOfForms, InputForm, Winner, WinnerFrequency, WinnerViolations, NumberOfRivals, Rival,
                  RivalFrequency, RivalViolations, NumberOfConstraints, ConstraintName, Abbrev, TmpFile, DocFile,
                  HTMFile);
}

void LearnerWindowHost::UnloadAll() {
    if (gla_ && gla_->IsLoaded()) gla_->Form_Unload();
    if (nhg_ && nhg_->IsLoaded()) nhg_->Form_Unload();
    if (maxEnt_ && maxEnt_->IsLoaded()) maxEnt_->Form_Unload();
}

}  // namespace kestov
