#pragma once
#include <string>

// The "--fps" report: counts the frames shown and, once a second of drawing has passed
// since the last report, describes that time. Time in which no frame could be shown
// (the window covered, the display off) is no drawing: it counts in no report.
class FpsMeter {
public:
    // Records a frame shown at `seconds` (the window library's clock). Returns true and
    // sets `*line` when at least a second of drawing has passed since the first frame
    // or the last report: "N frames in S s, mean frame time M ms", the frames, the
    // seconds of drawing and the mean time from one frame to the next.
    bool frameShown(double seconds, std::string* line);

    // Says that a frame could not be shown: the time from the last frame shown to the
    // next one is left out, and that next frame starts the drawing again as the first
    // frame did. Any number of calls in a row count as one.
    void drawingPaused();

private:
    // The start of the report's time, moved on by each pause's length.
    double intervalStart_ = 0.0;
    double lastFrame_ = 0.0;
    int frames_ = 0;
    bool started_ = false;
    bool paused_ = false;
};
