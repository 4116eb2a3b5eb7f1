// The date and the time of day, and a clock for elapsed times; replaceable in tests.
#pragma once

namespace kestov {

struct DateTime {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
    // Seconds since midnight, with fractions (for time-outs and progress intervals).
    virtual double Timer() const = 0;
    // Seconds on a clock that only runs forward, from an arbitrary start: the difference of two
    // readings is the time elapsed between them, across midnight and changes of the system time.
    virtual double MonotonicSeconds() const = 0;
};

// Seconds from `start` to `now`, both readings of Timer(); a span that runs across midnight keeps
// counting instead of going negative.
inline double TimerSecondsSince(double start, double now) {
    constexpr double SecondsPerDay = 86400;
    if (now < start) now += SecondsPerDay;
    return now - start;
}

class SystemClock : public Clock {
  public:
    DateTime Now() const override;
    double Timer() const override;
    double MonotonicSeconds() const override;
};

}  // namespace kestov
