/*
 * Checks scanMaxFpsOption, which returns the cap given as "--max-fps N", or -1 when there is none.
 * A later "--max-fps" with a good value replaces an earlier one, but a later bad one leaves the
 * earlier value standing. The "=" form and values that are negative, out of range or not numbers
 * give -1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/max_fps_option.h"

namespace {

struct Case {
    std::vector<const char*> argv;  // after the program name
    int expected;
};

TEST(MaxFpsOption, ReadsTheCapAndLeavesTheRest) {
    const Case cases[] = {
        {{}, -1},
        {{"/s"}, -1},
        {{"--max-fps", "30"}, 30},
        {{"--max-fps", "0"}, 0},
        {{"/s", "--max-fps", "10"}, 10},
        {{"--max-fps", "10", "--max-fps", "45"}, 45},
        {{"--root", "--max-fps", "24", "--window-id", "0x40000c"}, 24},
        {{"--max-fps"}, -1},
        {{"--max-fps", "fast"}, -1},
        {{"--max-fps", "-5"}, -1},
        {{"--max-fps", "12x"}, -1},
        {{"--max-fps", "5000"}, -1},
        {{"--max-fps", "20", "--max-fps", "oops"}, 20},
        {{"--max-fps=30"}, -1},
    };
    for (const Case& c : cases) {
        // The program name comes first, since the function receives the whole argv.
        std::vector<const char*> argv = {"vestrelle"};
        argv.insert(argv.end(), c.argv.begin(), c.argv.end());
        // The copy checks that scanning neither removes nor reorders any argument.
        const std::vector<const char*> before = argv;
        EXPECT_EQ(scanMaxFpsOption(static_cast<int>(argv.size()), argv.data()), c.expected)
            << "case with " << c.argv.size() << " arguments, first " << (c.argv.empty() ? "-" : c.argv[0]);
        EXPECT_EQ(argv, before);
    }
}

}  // namespace
