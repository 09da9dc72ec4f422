#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Frames start at the given times; after each, the next is due at the given time.
TEST(FramePacer, SchedulesFramesOneIntervalApart) {
    struct Case {
        const char* name;
        double interval;
        double firstDue;
        std::vector<double> starts;
        std::vector<double> dues;
    };
    const double k = 1.0 / 64;  // exact in binary, so sums compare exactly
    const Case cases[] = {
        {"on time", k, 0.0, {0.0, k, 2 * k}, {k, 2 * k, 3 * k}},
        {"a little late: the schedule holds", k, 0.0, {0.0, k + k / 4, 2 * k + k / 8}, {k, 2 * k, 3 * k}},
        {"more than an interval late: the schedule moves", k, 0.0, {0.0, 3 * k, 4 * k}, {k, 4 * k, 5 * k}},
        {"exactly one interval late: the schedule holds, the next is due at once", k, 0.0, {0.0, 2 * k}, {k, 2 * k}},
        {"no cap: every frame due at once", 0.0, 0.0, {0.0, 0.5, 0.75}, {0.0, 0.5, 0.75}},
        {"restarted later", k, 10.0, {10.0, 10.0 + k}, {10.0 + k, 10.0 + 2 * k}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer(c.interval);
        pacer.restart(c.firstDue);
        EXPECT_EQ(pacer.due(), c.firstDue);
        EXPECT_EQ(pacer.capped(), c.interval > 0.0);
        ASSERT_EQ(c.starts.size(), c.dues.size());
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            EXPECT_EQ(pacer.frameStarted(c.starts[i]), c.dues[i]) << "frame " << i;
            EXPECT_EQ(pacer.due(), c.dues[i]);
        }
    }
}

}  // namespace
