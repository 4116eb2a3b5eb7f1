// Elapsed seconds on the clock of seconds since midnight.
#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace kestov::testing {
namespace {

TEST(ClockTest, TimerSecondsSinceCountsOnAcrossMidnight) {
    struct Case {
        double Start, Now, Seconds;
    };
    for (const Case& c :
         {Case{100, 102.5, 2.5}, Case{43200, 43200, 0}, Case{86399, 1, 2}, Case{86399.5, 0.25, 0.75}})
        EXPECT_DOUBLE_EQ(TimerSecondsSince(c.Start, c.Now), c.Seconds) << c.Start << " to " << c.Now;
}

}  // namespace
}  // namespace kestov::testing
