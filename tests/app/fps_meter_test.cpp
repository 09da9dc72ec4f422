#include "app/fps_meter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<double> frameTimes;  // seconds on the window library's clock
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FpsMeter meter;
        std::vector<std::string> lines;
        for (double t : c.frameTimes) {
            std::string line;
            if (meter.frameShown(t, &line)) lines.push_back(line);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace
