#pragma once
// A context with the heart and background programs, a camera and a scene info of a
// 1920 x 1080 viewport, for the tests of what drawables send to OpenGL.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/math.h"
#include "render/camera.h"
#include "render/gl_test_fixture.h"
#include "render/program.h"
#include "render/scene_info.h"
#include "resources/resource_ids.h"

class DrawableFixture : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        registry_ = std::make_unique<GLFWProgramRegistry>();
        registry_->addProgram("BigHeartProgram", RES_HEART_VERT, RES_HEART_FRAG);
        registry_->addProgram("BackgroundProgram", RES_BACKGROUND_VERT, RES_BACKGROUND_FRAG);
        camera_.pitch(1.0f);
        camera_.buildView(0);
        camera_.setProjection(projection());
        info_.setViewportSize(1920.0f, 1080.0f);
        info_.setLightPosition(Vector3f(50, 80, 80));
    }

    // The projection the camera is given: the uploads must carry it.
    static Matrix4f projection() { return perspective(50.0f, 1920.0f / 1080.0f, 0.1f, 1000.0f); }

    GLint uniform(const char* program, const char* name) {
        return registry_->getProgram(program)->getUniformLocation(name);
    }
    GLint attribute(const char* program, const char* name) {
        return registry_->getProgram(program)->getAttribLocation(name);
    }

    std::unique_ptr<GLFWProgramRegistry> registry_;
    GLFWSceneInfo info_{3.25f};
    GLFWCamera camera_{0.0f, 0.0f, 100.0f};
};

inline void expectMatrix(const std::vector<float>& uploaded, const Matrix4f& expected) {
    ASSERT_EQ(uploaded.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(uploaded[i], expected.data()[i]) << "element " << i;
}

