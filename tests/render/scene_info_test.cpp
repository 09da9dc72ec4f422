#include "render/scene_info.h"

#include <gtest/gtest.h>

namespace {

// The scene's time keeps a frame's fraction a week in, and its terms follow it; terms
// set apart from a time replace them and leave the time as it is. (Viewport and light
// are seen reaching OpenGL in the drawables' upload tests.)
TEST(SceneInfo, KeepsTheTimeInDoubleWithItsTerms) {
    GLFWSceneInfo info(2.5f);
    info.setCurrentTime(7.0f);
    EXPECT_FLOAT_EQ(info.getTimeTerms().ballRise, 0.42f);
    info.setCurrentTime(604800.0 + 1.0 / 60.0);
    EXPECT_EQ(info.getCurrentTime(), 604800.0 + 1.0 / 60.0);
    TimeTerms terms;
    terms.ballRise = 0.5f;
    info.setTimeTerms(terms);
    EXPECT_EQ(info.getTimeTerms().ballRise, 0.5f);
    EXPECT_EQ(info.getCurrentTime(), 604800.0 + 1.0 / 60.0);
}

}  // namespace
