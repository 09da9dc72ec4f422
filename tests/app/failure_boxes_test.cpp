/*
 * Tests the failure handler that installFailureBoxes sets up, with the platform's message sink
 * replaced by a recorder. reportFailure with a detail shows the detail first and then the kind's
 * own text, both under the kind's caption and icon, and then returns. fail with an unsupported
 * context shows only its detail, in a "Debug" box, and ends the process with code 0.
 */
#include "app/failure_boxes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/failure.h"
#include "platform/message_box.h"

namespace {

std::vector<std::string> gBoxes;
void recordBox(const char* caption, const char* text, platform::MessageIcon icon) {
    gBoxes.push_back(std::string(caption) + ": " + text +
                     (icon == platform::MessageIcon::Warning ? " (warning)" : " (information)"));
}

// The screensaver's handler shows the detail, then the kind's text, with the kind's
// caption and icon; for a kind that does not end the process it then returns.
TEST(FailureBoxesTest, BoxesOfAKindThatDoesNotEndTheProcess) {
    installFailureBoxes();
    gBoxes.clear();
    platform::setMessageSink(recordBox);
    reportFailure(Failure::kWindowLibraryStart);
    reportFailure(Failure::kAboutRegistration, "class taken");
    platform::setMessageSink(nullptr);
    EXPECT_EQ(gBoxes, (std::vector<std::string>{"Debug: Failed to initialize GLFW (information)",
                                                "Error!: class taken (warning)",
                                                "Error!: Window Registration Failed! (warning)"}));
}

void boxToStderr(const char* caption, const char* text, platform::MessageIcon) {
    std::fprintf(stderr, "[%s] %s\n", caption, text);
}

// EXPECT_EXIT runs the block in a child process, so the exit does not end the test. The anchored
// pattern requires exactly one line on stderr.
TEST(FailureBoxesDeathTest, AnUnsupportedContextShowsItsDetailAloneAndExitsZero) {
    EXPECT_EXIT(
        {
            installFailureBoxes();
            platform::setMessageSink(boxToStderr);
            fail(Failure::kUnsupportedContext, "OpenGL 3.0 or later is required");
        },
        testing::ExitedWithCode(0), "^\\[Debug\\] OpenGL 3.0 or later is required\n$");
}

}  // namespace
