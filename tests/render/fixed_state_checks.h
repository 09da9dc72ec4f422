/*
 * Reads each part of the fixed state back through glGetIntegerv, glGetFloatv and glIsEnabled, with
 * non-fatal expectations, so a single run reports every setting that differs.
 */
#pragma once
// The fixed GL state (setFixedGLState) as the current context really has it.
#include <gtest/gtest.h>

#include <utility>

#include "gl_checks_api.h"
#include "render/gl_loader.h"

// The fixed state as the current context really has it.
inline void expectFixedState() {
    GLint depthFunc = 0, source = 0, destination = 0, front = 0, cull = 0;
    // Starting outside [0, 1] means a query that writes nothing cannot pass as 0 and 1. Likewise
    // the zeros above match none of the expected enums.
    GLfloat depthRange[2] = {-1, -1};
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    glGetIntegerv(GL_FRONT_FACE, &front);
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    glGetFloatv(GL_DEPTH_RANGE, depthRange);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(front, GL_CW);
    EXPECT_EQ(cull, GL_BACK);
    EXPECT_EQ(depthRange[0], 0.0f);
    EXPECT_EQ(depthRange[1], 1.0f);
    const std::pair<GLenum, const char*> enabled[] = {
        {GL_DEPTH_TEST, "depth test"}, {GL_BLEND, "blending"}, {GL_MULTISAMPLE, "multisampling"},
        {GL_LINE_SMOOTH, "line smoothing"}, {GL_POLYGON_SMOOTH, "polygon smoothing"},
    };
    // The label is streamed into the failure message, so a failure names the capability instead of
    // a bare enum value.
    for (const auto& [capability, name] : enabled) EXPECT_TRUE(glIsEnabled(capability)) << name;
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE)) << "face culling is left to the drawables";
}
