#include "app/fps_meter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// In a case's times: a turn in which no frame could be shown.
constexpr double kPause = -1.0;

struct Case {
    const char* name;
    std::vector<double> frameTimes;  // seconds on the window library's clock, or kPause
    std::vector<std::string> lines;  // the reports, in order
};

TEST(FpsMeter, ReportsOnceASecond) {
    const Case cases[] = {
        {"no frames", {}, {}},
        {"less than a second", {5.0, 5.25, 5.5, 5.75}, {}},
        // The first frame starts the interval: set-up time before it is not counted.
        {"four frames a second", {5.0, 5.25, 5.5, 5.75, 6.0},
         {"4 frames in 1.00 s, mean frame time 250.0 ms"}},
        {"one slow frame", {0.0, 2.5}, {"1 frames in 2.50 s, mean frame time 2500.0 ms"}},
        {"two intervals", {1.0, 1.5, 2.1, 2.6, 3.2},
         {"2 frames in 1.10 s, mean frame time 550.0 ms", "2 frames in 1.10 s, mean frame time 550.0 ms"}},
        // Hidden time is no drawing: neither the report's length nor its mean holds it.
        {"covered for three seconds", {10.0, 10.5, kPause, kPause, kPause, 13.5, 14.0},
         {"2 frames in 1.00 s, mean frame time 500.0 ms"}},
        {"a pause before the first frame", {kPause, 5.0, 5.5, 6.0}, {"2 frames in 1.00 s, mean frame time 500.0 ms"}},
        {"a pause right after a report", {0.0, 0.5, 1.0, kPause, 5.0, 5.5, 6.0},
         {"2 frames in 1.00 s, mean frame time 500.0 ms", "2 frames in 1.00 s, mean frame time 500.0 ms"}},
        {"an interval on both sides of a pause", {1.0, 1.25, kPause, 9.0, 9.25, 9.5, 9.75, 10.0},
         {"4 frames in 1.00 s, mean frame time 250.0 ms"}},
        {"two pauses in one interval", {0.0, 0.25, kPause, 4.0, 4.25, kPause, 8.0, 8.25, 8.5},
         {"4 frames in 1.00 s, mean frame time 250.0 ms"}},
        {"a pause with no frame after it", {0.0, 0.5, kPause}, {}},
        {"one frame between pauses counts no time", {0.0, 0.5, kPause, 3.0, kPause, 6.0, 6.5},
         {"2 frames in 1.00 s, mean frame time 500.0 ms"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FpsMeter meter;
        std::vector<std::string> lines;
        for (double t : c.frameTimes) {
            if (t == kPause) {
                meter.drawingPaused();
                continue;
            }
            std::string line;
            if (meter.frameShown(t, &line)) lines.push_back(line);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace
