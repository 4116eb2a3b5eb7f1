// The system's clock in local time, and its steady clock for elapsed times.
#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace kestov {

// Now and Timer break the system clock down into local time, so both follow changes of that clock,
// while MonotonicSeconds reads the steady clock, which does not.
DateTime SystemClock::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
}

double SystemClock::Timer() const {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    double fraction = std::chrono::duration<double>(now.time_since_epoch()).count();
    fraction -= std::floor(fraction);
    // For example, 01:02:03.25 gives 3600 + 120 + 3 + 0.25 = 3723.25.
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

double SystemClock::MonotonicSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace kestov
