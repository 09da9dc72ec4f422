#pragma once
#include <string>

// The "--fps" report: counts the frames shown and, once a second has passed since the
// last report, describes that interval.
class FpsMeter {
public:
    // Records a frame shown at `seconds` (the window library's clock). Returns true and
    // sets `*line` when at least a second has passed since the first frame or the last
    // report: "N frames in S s, mean frame time M ms", the interval's frames, its length
    // and the mean time from one frame to the next.
    bool frameShown(double seconds, std::string* line);

private:
    double intervalStart_ = 0.0;
    int frames_ = 0;
    bool started_ = false;
};
