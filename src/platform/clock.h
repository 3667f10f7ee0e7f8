#pragma once

#include <chrono>

namespace pilvikit::platform {

// Seconds on a monotonic clock, in double precision: unaffected by midnight or by changes
// of the time of day, and fine enough for waits of a few milliseconds.
inline double monotonicSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace pilvikit::platform
