#include "render/fixed_state.h"

#include <gtest/gtest.h>

#include "render/fixed_state_checks.h"
#include "render/gl_test_fixture.h"

namespace {

using FixedState = GLTest;

// Whatever state the context had before, the fixed state is what it has after.
TEST_F(FixedState, ReachesTheContextWhateverItHadBefore) {
    glCullFace(GL_FRONT);
    glFrontFace(GL_CCW);
    glDepthFunc(GL_GREATER);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthRange(0.25, 0.75);
    for (GLenum capability : {GL_DEPTH_TEST, GL_BLEND, GL_MULTISAMPLE, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH})
        glDisable(capability);
    setFixedGLState();
    expectFixedState();
}

}  // namespace
