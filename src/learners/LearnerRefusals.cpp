// The learners' refusals of a run and their messages.
#include "learners/LearnerRefusals.h"

#include <cmath>

#include "platform/NumberFormat.h"

namespace kestov {

// Holds the texts that explain a refused run and the checks on number and count boxes. A check
// returns the message to show, or an empty string when the box is acceptable. The count check
// builds on the number check and adds an upper limit.
const char* const ZeroTotalFrequencyMessage =
    "Sorry, but the total frequency of forms in your data is zero, making learning impossible.  Please "
    "correct your input file before running the learner again.";

const char* const FrequencyOverflowMessage =
    "Sorry, but the frequencies in your data are too large for me to add up:  their total (or, for "
    "maximum entropy, their total weighted by a constraint's violations) goes beyond the largest number I "
    "can "
    "hold, making learning impossible.  Please scale the frequencies down (only their "
    "proportions matter to the learner) before running the learner again.";

std::string NotAValidNumberMessage(const std::string& label) {
    return "Please enter a valid number in the box labeled \"" + label + "\"";
}

std::string RefusalOfNumberBox(const std::string& text, const std::string& label, bool negativeAllowed) {
    if (!IsNumericText(text)) return NotAValidNumberMessage(label);
    // Reached only once the text has passed as numeric, so the sign test never judges text that is
    // not a number.
    if (!negativeAllowed && Val(text) < 0)
        return "Please enter a number of zero or more in the box labeled \"" + label + "\"";
    return {};
}

std::string RefusalOfCountBox(const std::string& text, const std::string& label) {
    if (std::string refusal = RefusalOfNumberBox(text, label, false); !refusal.empty()) return refusal;
    // The rounded value is compared, so 2147483647.4 passes while 2147483647.6 rounds to
    // 2147483648 and is refused.
    if (std::nearbyint(Val(text)) > LargestLearnerCount)
        return "Please enter a number no larger than 2147483647 in the box labeled \"" + label + "\"";
    return {};
}

}  // namespace kestov
