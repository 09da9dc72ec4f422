#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The cap wins over the delay, the delay over the mode's default; 0 in either is no cap.
TEST(FramePacer, FrameIntervalIsTheCapThenTheDelayThenTheModesDefault) {
    struct IntervalCase {
        ScreensaverMode mode;
        int maxFps;
        int frameDelayMicros;
        double seconds;
    };
    const IntervalCase cases[] = {
        {ScreensaverMode::Run, -1, -1, 1.0 / 60},
        {ScreensaverMode::Embedded, -1, -1, 1.0 / 60}, {ScreensaverMode::Windowed, -1, -1, 1.0 / 60},
        {ScreensaverMode::Preview, -1, -1, 1.0 / 30},  {ScreensaverMode::Run, 5, -1, 0.2},
        {ScreensaverMode::Preview, 0, -1, 0.0},        {ScreensaverMode::Embedded, -1, 100000, 0.1},
        {ScreensaverMode::Preview, -1, 16666, 0.016666}, {ScreensaverMode::Run, -1, 0, 0.0},
        {ScreensaverMode::Run, 10, 0, 0.1},            {ScreensaverMode::Embedded, 0, 500000, 0.0},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", cap " << c.maxFps
                                        << ", delay " << c.frameDelayMicros);
        ScreensaverArgs args;
        args.mode = c.mode;
        args.maxFps = c.maxFps;
        args.frameDelayMicros = c.frameDelayMicros;
        EXPECT_DOUBLE_EQ(frameInterval(args), c.seconds);
    }
}

// A frame lasts the whole number of refreshes nearest to the cap, at least one; with an
// unknown refresh rate the cap itself paces, and no cap paces nothing.
TEST(FramePacer, AFrameLastsTheWholeRefreshesNearestTheCap) {
    struct Case {
        const char* name;
        double capInterval;  // seconds a frame
        double refreshHz;
        int refreshes;       // refreshesPerFrame
        double framesASecond;  // 1 / pacedInterval; 0 for no pacing
        int swapInterval;
    };
    const Case cases[] = {
        {"144 Hz under 60", 1.0 / 60, 144, 2, 72, 2},
        {"165 Hz under 60", 1.0 / 60, 165, 3, 55, 3},
        {"120 Hz under 60", 1.0 / 60, 120, 2, 60, 2},
        {"75 Hz under 60", 1.0 / 60, 75, 1, 75, 1},
        {"60 Hz under 60", 1.0 / 60, 60, 1, 60, 1},
        {"59.94 Hz under 60", 1.0 / 60, 59.94, 1, 59.94, 1},
        {"a preview's 30 at 60 Hz", 1.0 / 30, 60, 2, 30, 2},
        {"a delay of 16666 us at 144 Hz", 0.016666, 144, 2, 72, 2},
        {"a cap above the refresh rate: every refresh", 1.0 / 1000, 60, 1, 60, 1},
        {"refresh rate unknown: the cap itself", 1.0 / 60, 0, 0, 60, 1},
        {"the hardware's default (1 Hz): unknown", 1.0 / 60, 1, 0, 60, 1},
        {"a preview's 30, refresh rate unknown", 1.0 / 30, 0, 0, 30, 1},
        {"no cap at 144 Hz: no pacing", 0.0, 144, 0, 0, 1},
        {"no cap, refresh rate unknown", 0.0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refreshesPerFrame(c.capInterval, c.refreshHz), c.refreshes);
        const double interval = pacedInterval(c.capInterval, c.refreshHz);
        if (c.framesASecond == 0)
            EXPECT_EQ(interval, 0.0);
        else
            EXPECT_NEAR(1.0 / interval, c.framesASecond, 1e-9);
        EXPECT_EQ(swapIntervalFor(c.capInterval, c.refreshHz), c.swapInterval);
    }
}

// Frames start at the given times; each is drawn for the given time, and the next is
// then due an interval after it.
TEST(FramePacer, DrawsEachFrameForItsPlannedTime) {
    struct Case {
        const char* name;
        double interval;
        double restartAt;
        std::vector<double> starts;
        std::vector<double> drawnFor;
    };
    const double k = 1.0 / 64;  // exact in binary, so sums compare exactly
    const Case cases[] = {
        {"on time", k, 0.0, {0.0, k, 2 * k}, {0.0, k, 2 * k}},
        {"a little late: drawn for the planned time", k, 0.0, {0.0, k + k / 4, 2 * k + k / 8}, {0.0, k, 2 * k}},
        {"exactly one interval late: still on schedule", k, 0.0, {0.0, 2 * k, 2 * k}, {0.0, k, 2 * k}},
        {"more than an interval late: drawn for the clock, then on schedule from there", k, 0.0,
         {0.0, 3 * k, 4 * k + k / 2}, {0.0, 3 * k, 4 * k}},
        {"no cap: drawn for when it starts", 0.0, 0.0, {0.0, 0.5, 0.75}, {0.0, 0.5, 0.75}},
        {"restarted later", k, 10.0, {10.0, 10.0 + k}, {10.0, 10.0 + k}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer(c.interval);
        pacer.restart(c.restartAt);
        EXPECT_EQ(pacer.due(), c.restartAt);
        EXPECT_EQ(pacer.capped(), c.interval > 0.0);
        ASSERT_EQ(c.starts.size(), c.drawnFor.size());
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            EXPECT_EQ(pacer.frameStarts(c.starts[i]), c.drawnFor[i]) << "frame " << i;
            EXPECT_EQ(pacer.due(), c.drawnFor[i] + c.interval) << "frame " << i;
        }
    }
}

// At 144 Hz under a cap of 60, a loop whose frames take anything from 1 to 20 ms to draw
// (some longer than the 13.9 ms a frame lasts) and that waits for each frame's due time
// draws frames for times exactly two refreshes apart, never ahead of the clock and never
// more than an interval behind it; after a stall of 100 ms it draws for the clock and
// steps evenly again from there.
TEST(FramePacer, FrameTimesStepByWholeRefreshesWhateverTheDrawingTakes) {
    const double interval = pacedInterval(1.0 / 60, 144);
    ASSERT_NEAR(interval, 2.0 / 144, 1e-12);
    const std::vector<double> drawMs = {3, 12, 1, 20, 2, 9, 13, 16, 1, 100, 4, 11, 18, 2, 7};
    const std::size_t stall = 9;  // the 100 ms frame
    FramePacer pacer(interval);
    double clock = 5.0;
    pacer.restart(clock);
    std::vector<double> drawnFor;
    std::vector<double> startedAt;
    for (double ms : drawMs) {
        clock = std::max(clock, pacer.due());  // the loop waits for the due time
        startedAt.push_back(clock);
        drawnFor.push_back(pacer.frameStarts(clock));
        clock += ms / 1000;
    }
    for (std::size_t i = 0; i < drawnFor.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        EXPECT_LE(drawnFor[i], startedAt[i]);
        EXPECT_LE(startedAt[i] - drawnFor[i], interval);
        if (i == 0) continue;
        if (i == stall + 1) {
            // Over six intervals late: drawn for the clock.
            EXPECT_EQ(drawnFor[i], startedAt[i]);
            EXPECT_GT(drawnFor[i] - drawnFor[i - 1], 2 * interval);
        } else {
            EXPECT_NEAR(drawnFor[i] - drawnFor[i - 1], interval, 1e-9);
        }
    }
}

}  // namespace
