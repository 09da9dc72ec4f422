#include "app/fps_meter.h"

#include <cstdio>

bool FpsMeter::frameShown(double seconds, std::string* line) {
    // The first frame starts the first interval: the time before it is set-up, not drawing.
    if (!started_) {
        started_ = true;
        intervalStart_ = seconds;
        lastFrame_ = seconds;
        return false;
    }
    // A frame after a pause follows no frame of its own drawing: it resumes the interval
    // where the last frame left it, so the hidden time makes neither the report's length
    // nor its mean frame time look slow.
    if (paused_) {
        paused_ = false;
        intervalStart_ += seconds - lastFrame_;
        lastFrame_ = seconds;
        return false;
    }
    ++frames_;
    lastFrame_ = seconds;
    double elapsed = seconds - intervalStart_;
    if (elapsed < 1.0) return false;
    char text[96];
    std::snprintf(text, sizeof text, "%d frames in %.2f s, mean frame time %.1f ms", frames_, elapsed,
                  1000.0 * elapsed / frames_);
    *line = text;
    intervalStart_ = seconds;
    frames_ = 0;
    return true;
}

void FpsMeter::drawingPaused() {
    // Before the first frame nothing was drawn yet: that frame starts the count anyway.
    paused_ = started_;
}
