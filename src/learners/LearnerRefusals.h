// What the learners' Run buttons refuse before a run starts, and the messages that say why: a box
// that does not hold a number, a negative number where only zero or more make sense, and data that
// give nothing to learn from. Each message text stands here once; a message names the box by the
// label the window shows beside it.
#pragma once

#include <string>

namespace kestov {

// "Please enter a valid number in the box labeled " and the label in double quotes.
std::string NotAValidNumberMessage(const std::string& label);

// The message for a box whose text is not a number in full (blank included), or, unless
// `negativeAllowed`, a negative number; empty when the box holds a usable number.
std::string RefusalOfNumberBox(const std::string& text, const std::string& label, bool negativeAllowed);

// The largest count the learners keep in the settings file, which holds it as a Long.
constexpr double LargestLearnerCount = 2147483647;

// As RefusalOfNumberBox for a count of zero or more, which also refuses a number that rounds to
// more than LargestLearnerCount.
std::string RefusalOfCountBox(const std::string& text, const std::string& label);

// Data whose frequencies add up to zero: no candidate is ever heard, so nothing can be learned.
extern const char* const ZeroTotalFrequencyMessage;

// Data whose frequencies add up to more than a number holds (an infinite frequency among them): every
// candidate's share of the total would be zero, so nothing would be heard either. A learner that
// weighs violations by frequency refuses their products on the same grounds.
extern const char* const FrequencyOverflowMessage;

}  // namespace kestov
