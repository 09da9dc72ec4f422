#include "render/frame_timer.h"

#include <chrono>

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void FrameTimer::start() {
    startTime_ = steadySeconds();
}

void FrameTimer::stop() {
    record(startTime_, steadySeconds());
}

void FrameTimer::record(double startSeconds, double stopSeconds) {
    startTime_ = startSeconds;
    stopTime_ = stopSeconds;
    lastMs_ = static_cast<float>((stopTime_ - startTime_) * 1000.0);
    // The first frame is both extremes: the starting values only stand for "none yet"
    // and must not take part (a first frame of 1.5 s would leave a minimum of 1 s).
    if (frameCount_ == 0 || lastMs_ > maxMs_) maxMs_ = lastMs_;
    if (frameCount_ == 0 || lastMs_ < minMs_) minMs_ = lastMs_;
    totalMs_ = totalMs_ + lastMs_;
    frameCount_ = frameCount_ + 1;
    averageMs_ = totalMs_ / static_cast<float>(frameCount_);
}
