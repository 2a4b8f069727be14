/*
 * Gives the fractional milliseconds since construction by the steady clock, so changes to the
 * system time do not distort them.
 */
#pragma once

#include <chrono>

namespace Host {

// Runs from its creation.
class CStopwatch {
public:
    double Milliseconds() const { return std::chrono::duration<double, std::milli>(CClock::now() - start).count(); }

private:
    using CClock = std::chrono::steady_clock;
    CClock::time_point start = CClock::now();
};

} // namespace Host
