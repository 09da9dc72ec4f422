#include "app/fps_meter.h"

#include <cstdio>

bool FpsMeter::frameShown(double seconds, std::string* line) {
    // The first frame starts the first interval: the time before it is set-up, not drawing.
    if (!started_) {
        started_ = true;
        intervalStart_ = seconds;
        return false;
    }
    ++frames_;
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
