#include "render/background.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/camera.h"
#include "render/drawable_fixture.h"
#include "render/gl_call_recorder.h"
#include "render/program.h"
#include "resources/resource_ids.h"

namespace {

class BackgroundTest : public DrawableFixture {};

// One upload each, in the order the shaders' interface names them.
TEST_F(BackgroundTest, SkyUploadsItsSevenUniformsInOrder) {
    GLFWDrawableSky sky(&info_, &camera_, registry_.get(), "BackgroundProgram", RES_RECTANGLE_OBJ, RES_RECTANGLE_MTL, 100.0f);
    sky.init();
    const Matrix4f model = translate(0.0f, 0.0f, -100.0f);
    sky.setModelMatrix(model);
    GLCallRecorder recorder;
    sky.draw();

    const Matrix4f projectionView = projection() * camera_.getView();
    const auto uploads = recorder.only({"UniformMatrix4fv", "Uniform1f", "Uniform2f", "Uniform3fv"});
    struct Expected {
        const char* call;
        const char* uniform;
    };
    const Expected order[] = {{"UniformMatrix4fv", "model_world"}, {"UniformMatrix4fv", "world_projection"},
                              {"UniformMatrix4fv", "model_projection"}, {"Uniform2f", "ballTurn"},
                              {"Uniform1f", "ballRise"}, {"Uniform1f", "viewportWidth"},
                              {"Uniform1f", "viewportHeight"}};
    ASSERT_EQ(uploads.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(order[i].uniform);
        EXPECT_EQ(uploads[i].name, order[i].call);
        EXPECT_EQ(uploads[i].location, uniform("BackgroundProgram", order[i].uniform));
    }
    // Untransposed column-major matrices: M, P x V, P x V x M.
    expectMatrix(uploads[0].values, model);
    expectMatrix(uploads[1].values, projectionView);
    expectMatrix(uploads[2].values, projectionView * model);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(uploads[i].pointer, 0u) << "transpose flag";
    // The terms of 3.25 s: the turn -0.3 x (0.12, 0.18) x 3.25 (within half a period of
    // zero, so as it is), the rise 0.3 x 0.2 x 3.25 (below 1, so as it is).
    ASSERT_EQ(uploads[3].values.size(), 2u);
    EXPECT_FLOAT_EQ(uploads[3].values[0], -0.117f);
    EXPECT_FLOAT_EQ(uploads[3].values[1], -0.1755f);
    EXPECT_FLOAT_EQ(uploads[4].values[0], 0.195f);
    EXPECT_EQ(uploads[5].values[0], 1920.0f);
    EXPECT_EQ(uploads[6].values[0], 1080.0f);

    // The background shader reads only the full matrix.
    EXPECT_EQ(uploads[0].location, -1);
    EXPECT_GE(uploads[2].location, 0);

    const auto draws = recorder.only({"DrawElements"});
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].values[0], static_cast<float>(GL_TRIANGLES));
    EXPECT_EQ(draws[0].values[1], 6.0f);
    EXPECT_EQ(draws[0].values[2], static_cast<float>(GL_UNSIGNED_INT));
    EXPECT_EQ(draws[0].pointer, 0u);
    // The program is made current first.
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_EQ(recorder.calls.front().name, "UseProgram");
    EXPECT_EQ(recorder.calls.front().location, registry_->getProgramId("BackgroundProgram"));
}

}  // namespace
