/*
 * Checks FrameTimer by feeding record() pairs of start and end clock readings in seconds. It then
 * compares the frame count and the last, minimum, maximum and average frame times, which are in
 * milliseconds.
 */
#include "render/frame_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FrameTimer, StartsEmpty) {
    FrameTimer timer;
    EXPECT_EQ(timer.frameCount(), 0);
    EXPECT_FLOAT_EQ(timer.averageMs(), 0.0f);
    // The minimum starts at 1000 and the maximum at -1000. The cases below check that the first
    // frame still sets both, even when it is longer than 1000 ms or shorter than 1 ms.
    EXPECT_FLOAT_EQ(timer.minMs(), 1000.0f);
    EXPECT_FLOAT_EQ(timer.maxMs(), -1000.0f);
}

struct Case {
    const char* name;
    std::vector<float> framesMs;
    float lastMs, minMs, maxMs, averageMs;
};

TEST(FrameTimer, Statistics) {
    // The average is the plain mean, e.g. (2500 + 1200 + 1800) / 3 = 1833.333 for "slowest first".
    const Case cases[] = {
        {"one frame", {16}, 16, 16, 16, 16},
        {"two frames", {10, 20}, 20, 10, 20, 15},
        {"all slower than a second", {1500, 2500}, 2500, 1500, 2500, 2000},
        {"slowest first", {2500, 1200, 1800}, 1800, 1200, 2500, 1833.333f},
        {"all below the starting maximum's magnitude", {0.5f, 0.25f}, 0.25f, 0.25f, 0.5f, 0.375f},
        {"zero-length frame", {0, 30}, 30, 0, 30, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTimer timer;
        // Each frame starts one second after the last, so only the gap between the two arguments
        // sets the frame time. For example, {10, 20} gives record(2, 2.01) and then record(3,
        // 3.02).
        float clock = 2.0f;  // seconds since the window library started
        for (float ms : c.framesMs) {
            timer.record(clock, clock + ms / 1000.0f);
            clock += 1.0f;
        }
        EXPECT_EQ(timer.frameCount(), static_cast<int>(c.framesMs.size()));
        EXPECT_NEAR(timer.lastMs(), c.lastMs, 1e-3f);
        EXPECT_NEAR(timer.minMs(), c.minMs, 1e-3f);
        EXPECT_NEAR(timer.maxMs(), c.maxMs, 1e-3f);
        EXPECT_NEAR(timer.averageMs(), c.averageMs, 1e-3f);
    }
}

// A week into a run a frame still measures to well within a microsecond.
TEST(FrameTimer, MeasuresFramesOfLongRuns) {
    FrameTimer timer;
    // A float is spaced 0.0625 s apart at 604800 s and 1 s apart at 1e7 s. Readings narrowed to
    // float would therefore lose the 16.7 ms gap, and the 1e-3 ms tolerance is one microsecond.
    for (double start : {604800.0, 1e7}) {
        SCOPED_TRACE(start);
        timer.record(start, start + 0.0167);
        EXPECT_NEAR(timer.lastMs(), 16.7f, 1e-3f);
    }
}

}  // namespace
