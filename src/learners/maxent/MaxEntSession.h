// What the maximum entropy window holds between its events: its own copy of the data set, the
// three result-file numbers it took over, its limits and run flags, and the working arrays of a
// run. The window's boxes and progress box are reached through MaxEntControls, so the learning,
// the reports and the sampling run without a display.
#pragma once

#include <string>

#include "data/DataSet.h"
#include "data/KestovArray.h"

namespace kestov {

// The window's controls as the core reads and writes them.
class MaxEntControls {
  public:
    virtual ~MaxEntControls() = default;
    virtual std::string txtPrecisionText() const = 0;      // number of learning cycles (or samples)
    virtual std::string txtDecimalPlacesText() const = 0;  // decimals of the reports
    virtual std::string txtWeightMinimumText() const = 0;
    virtual std::string txtWeightMaximumText() const = 0;
    // The progress box pctProgressWindow.
    virtual void ClearProgressWindow() = 0;
    virtual void PrintToProgressWindow(const std::string& line) = 0;
    // The caption of the Run button.
    virtual void SetRunCaption(const std::string& caption) = 0;
};

// The owner under which the window holds its files on the file channels.
inline constexpr const char* MaxEntFileOwner = "MyMaxEnt";

// The window's state. Its DataSet part is its own copy of the data set, as CopyHandedOverDataSet
// fills it: candidates run from 1 to NumberOfRivals(f) as handed over; a run's preparation installs
// the winner as candidate 0.
struct MaxEntSession : DataSet {
    // The result files the window took over (or reopened).
    long TmpFile = 0, DocFile = 0, HTMFile = 0;

    // Limits and run state.
    double WeightMinimum = 0, WeightMaximum = 0;
    bool LearningInProgress = false;
    bool FirstRunInWindow = true;

    // Working arrays of a run.
    Array1<double> Weight, ObservedViolations, ExpectedViolations;
    Array1<double> FormTotal;
    Array2<double> Frequency, ObservedRivalProportions, PredictedRivalProportions, ExponentiatedScores;
    double TotalFrequency = 0;
    double SlowingFactor = 0;

    // The report: constraints by descending weight, and the side files left open until the run ends.
    Array1<long> ConstraintOrder;
    long TabbedOutputFile = 0;
    long MostRecentWeightsFile = 0;

    // The sampling typology seeds the generator from the clock; a test that seeded it turns this off.
    bool SeedSamplingFromClock = true;
};

}  // namespace kestov
