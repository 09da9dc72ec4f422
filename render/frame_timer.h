#pragma once
#include <cstdint>

// Frame-time statistics in milliseconds, measured with the steady clock (only
// differences of its readings are used).
class FrameTimer {
public:
    // Records the start of a measurement.
    void start();
    // Completes the measurement and updates the statistics.
    void stop();
    // Completes a measurement of `startSeconds` to `stopSeconds` (clock values, kept in
    // double: a float of seconds steps by 62 ms after a week).
    void record(double startSeconds, double stopSeconds);

    std::int32_t frameCount() const { return frameCount_; }
    // The shortest and longest frame so far; before the first, 1000 and -1000.
    float averageMs() const { return averageMs_; }
    float minMs() const { return minMs_; }
    float maxMs() const { return maxMs_; }
    float lastMs() const { return lastMs_; }
    float totalMs() const { return totalMs_; }

private:
    double startTime_ = 0.0;
    double stopTime_ = 0.0;
    float lastMs_ = 0.0f;
    float totalMs_ = 0.0f;
    float averageMs_ = 0.0f;
    float minMs_ = 1000.0f;
    float maxMs_ = -1000.0f;
    std::int32_t frameCount_ = 0;
};
