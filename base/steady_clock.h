#pragma once
#include <chrono>

// Seconds on the steady clock (CLOCK_MONOTONIC on Linux, where the system's own
// deadlines count on it too): for waits and intervals, never for the time of day.
inline double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
