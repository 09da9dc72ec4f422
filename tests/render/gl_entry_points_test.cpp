// The program calls OpenGL only through the entry points of its one list
// (render/gl_calls.txt). A call to another does not build, since only the listed ones are
// declared; this test also sees a call that reaches the table another way: every other
// slot is replaced by a trap, and the scene is built, drawn in every background mode
// into a one-sample target (as into a window) and a four-sample one, and released. A
// call outside the list would be a null call on a driver without it, instead of the
// start-up's "Debug" box.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/fixed_state.h"
#include "render/gl_test_fixture.h"
#include "render/heart_scene.h"
#include "render/offscreen_target.h"

namespace {

std::set<std::string>& trapped() {
    static std::set<std::string> names;
    return names;
}

// One trap per slot, so that it knows its name. Its arguments are not looked at.
template <int I>
void VGL_APIENTRY trap() {
    trapped().insert(kGLEntryPoints[I].name);
}

template <int... I>
void trapSlotsOutsideTheList(std::integer_sequence<int, I...>) {
    ((kGLEntryPoints[I].use == GLUse::kRequired || kGLEntryPoints[I].use == GLUse::kOptional
          ? void()
          : void(*kGLEntryPoints[I].slot = reinterpret_cast<void*>(&trap<I>))),
     ...);
}

class GLEntryPointsTest : public GLTest, public testing::WithParamInterface<int> {};

TEST_P(GLEntryPointsTest, TheSceneCallsOnlyTheListedEntryPoints) {
    // The test's own framebuffer is made before the traps are set.
    OffscreenTarget target(64, 48, GetParam());
    ASSERT_TRUE(target.isComplete());
    std::vector<void*> table;
    for (const GLEntryPoint& entry : kGLEntryPoints) table.push_back(*entry.slot);
    trapped().clear();
    trapSlotsOutsideTheList(std::make_integer_sequence<int, kGLEntryPointCount>());

    setFixedGLState();
    {
        HeartScene scene;
        scene.init();
        scene.reshape(64, 48);
        for (BackgroundMode mode : {BackgroundMode::kPerPixel, BackgroundMode::kBallByBall, BackgroundMode::kNone}) {
            scene.setBackgroundMode(mode);
            scene.draw(1.0f);
            scene.reshape(32, 24);  // the ball-by-ball target is made again
            scene.draw(2.0f);
        }
    }

    for (int i = 0; i < kGLEntryPointCount; ++i) *kGLEntryPoints[i].slot = table[i];
    EXPECT_TRUE(trapped().empty()) << [] {
        std::string list;
        for (const std::string& name : trapped()) list += " " + name;
        return "called outside the list:" + list;
    }();
    EXPECT_TRUE(messages().empty());
}

// A window's one sample a pixel (the target's 0), where the scene multisamples the hearts
// itself, and four.
INSTANTIATE_TEST_SUITE_P(Samples, GLEntryPointsTest, testing::Values(0, 4),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("OneSample") : std::to_string(info.param) + "Samples";
                         });

}  // namespace
