// The date and the time of day, replaceable in tests.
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
};

class SystemClock : public Clock {
public:
    DateTime Now() const override;
    double Timer() const override;
};

}  // namespace kestov
