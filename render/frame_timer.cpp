#include "render/frame_timer.h"

#include <GLFW/glfw3.h>

void FrameTimer::start() {
    startTime_ = static_cast<float>(glfwGetTime());
}

void FrameTimer::stop() {
    record(startTime_, static_cast<float>(glfwGetTime()));
}

void FrameTimer::record(float startSeconds, float stopSeconds) {
    startTime_ = startSeconds;
    stopTime_ = stopSeconds;
    lastMs_ = (stopTime_ - startTime_) * 1000.0f;
    if (lastMs_ > maxMs_) maxMs_ = lastMs_;
    if (minMs_ > lastMs_) minMs_ = lastMs_;
    totalMs_ = totalMs_ + lastMs_;
    frameCount_ = frameCount_ + 1;
    averageMs_ = totalMs_ / static_cast<float>(frameCount_);
}
