// The gradual learners' progress display in the window's picture box.
#include "learners/gradual/LearnerProgressDisplay.h"

#include <string>

#include "data/TextHelpers.h"
#include "learners/ConstraintOrder.h"
#include "learners/LearnerFormatting.h"
#include "learners/gradual/LearnerResults.h"
#include "platform/NumberFormat.h"

namespace kestov {

namespace {

// Redraws the learner's progress window from scratch at each report. LearnerReportProgress picks
// the display by the learner's kind; each display clears the box through ShowCycle, prints the
// plasticity figures in the form the schedule calls for, and then lists the constraints through
// ShowValue. Nothing is kept between calls: the figures come in as arguments, and the values are
// read from the learner at that moment.
void ShowCycle(GradualLearnerWindow& box, const GradualLearner& l, long CycleIndex) {
    box.ClearProgressWindow();
    box.PrintToProgressWindow("Completed learning cycle #" + PrintForm(static_cast<double>(CycleIndex)) +
                              "/" + PrintForm(static_cast<double>(l.TotalLearningCycles)));
}

void ShowValue(GradualLearnerWindow& box, const GradualLearner& l, const Array1<double>& values, long k) {
    // Padding the number to 11 characters and adding three blanks makes the constraint names start
    // in one column.
    box.PrintToProgressWindow(PadToLength(ThreeDecPlaces(values(k)), 11) + "   " + l.ConstraintName(k));
}

}  // namespace

void GLAReportProgress(GradualLearner& learner, long CycleIndex, double PlastMark, double PlastFaith,
                       double NoiseMark, double NoiseFaith) {
    GradualLearnerWindow& box = learner.Display();
    ShowCycle(box, learner, CycleIndex);
    if (learner.CustomLearningScheduleInEffect) {
        // The four labels are of one length, so the values line up.
        box.PrintToProgressWindow("");
        box.PrintToProgressWindow("Plasticity for faithfulness is currently:  " + ThreeDecPlaces(PlastFaith));
        box.PrintToProgressWindow("Plasticity for markedness is currently:    " + ThreeDecPlaces(PlastMark));
        box.PrintToProgressWindow("Noise for faithfulness is currently:       " + ThreeDecPlaces(NoiseFaith));
        box.PrintToProgressWindow("Noise for markedness is currently:         " + ThreeDecPlaces(NoiseMark));
        box.PrintToProgressWindow("");
    } else {
        // This branch reads the faithfulness figures alone. Markedness figures that differ from
        // them show up only when CustomLearningScheduleInEffect is set.
        box.PrintToProgressWindow("Plasticity is currently " + ThreeDecPlaces(PlastFaith) + ".");
        box.PrintToProgressWindow("Noise is currently " + ThreeDecPlaces(NoiseFaith) + ".");
    }
    box.PrintToProgressWindow("Current ranking values:");
    // The order holds constraint numbers, not values: order(1) is the constraint with the highest
    // ranking value. It is worked out anew for each report because learning changes the values.
    const Array1<long> order = DescendingValueOrder(learner.RankingValue, learner.NumberOfConstraints);
    for (long i = 1; i <= learner.NumberOfConstraints; ++i)
        ShowValue(box, learner, learner.RankingValue, order(i));
}

void NoisyHarmonicGrammarReportProgress(GradualLearner& learner, long CycleIndex, double PlastMark,
                                        double PlastFaith) {
    GradualLearnerWindow& box = learner.Display();
    ShowCycle(box, learner, CycleIndex);
    if (learner.CustomLearningScheduleInEffect) {
        box.PrintToProgressWindow("");
        box.PrintToProgressWindow("Plasticity for faithfulness is currently:  " + ThreeDecPlaces(PlastFaith));
        box.PrintToProgressWindow("Plasticity for markedness is currently:    " + ThreeDecPlaces(PlastMark));
    } else {
        box.PrintToProgressWindow("Plasticity is currently " + ThreeDecPlaces(PlastFaith) + ".");
    }
    box.PrintToProgressWindow("Current weights:");
    // Weights are listed by constraint number, so each constraint keeps its line from one report
    // to the next.
    for (long k = 1; k <= learner.NumberOfConstraints; ++k) ShowValue(box, learner, learner.Weight, k);
}

void LearnerReportProgress(GradualLearner& learner, long CycleIndex, double PlastMark, double PlastFaith,
                           double NoiseMark, double NoiseFaith) {
    // The two noise figures are dropped for the learner that is not GLA, as its display has no
    // lines for them.
    if (learner.IsGLA())
        GLAReportProgress(learner, CycleIndex, PlastMark, PlastFaith, NoiseMark, NoiseFaith);
    else
        NoisyHarmonicGrammarReportProgress(learner, CycleIndex, PlastMark, PlastFaith);
}

}  // namespace kestov
