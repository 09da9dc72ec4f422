// The ball-by-ball background's own decisions, in a real context.
#include "render/heart_ball_field.h"

#include <gtest/gtest.h>

#include "render/camera.h"
#include "render/gl_test_fixture.h"
#include "render/program.h"
#include "render/scene_info.h"
#include "resources/resource_ids.h"

namespace {

class HeartBallFieldTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        camera_.pitch(1.0f);  // the scene's camera
        camera_.buildView(0);
        field_ = std::make_unique<HeartBallField>(&info_, &camera_, &registry_, RES_RECTANGLE_OBJ,
                                                  RES_RECTANGLE_MTL, 100.0f);
    }
    void TearDown() override {
        field_.reset();
        GLTest::TearDown();
    }

    GLFWSceneInfo info_{0.0f};
    GLFWCamera camera_{0.0f, 0.0f, 100.0f};
    GLFWProgramRegistry registry_;
    std::unique_ptr<HeartBallField> field_;
};

// The scene's rectangle, 500 units wide, 200 units ahead where the view is 186.5 units
// high, covers the viewport up to a width about 2.68 times its height.
TEST_F(HeartBallFieldTest, TheRectangleCoversTheViewportUpToItsWidth) {
    struct Case {
        const char* name;
        float aspect;
        float z;  // the rectangle's place along the view
        bool covers;
    };
    const Case cases[] = {
        {"16:9", 16.0f / 9.0f, -100.0f, true},
        {"5:4", 1.25f, -100.0f, true},
        {"a monitor on its side", 9.0f / 16.0f, -100.0f, true},
        {"2.6:1", 2.6f, -100.0f, true},
        {"2.75:1", 2.75f, -100.0f, false},
        {"32:9", 32.0f / 9.0f, -100.0f, false},
        {"16:9, twice as far: still 500 wide but the view is wider there", 16.0f / 9.0f, -300.0f, false},
        {"16:9, through the camera", 16.0f / 9.0f, 100.0f, false},
        {"16:9, behind the camera", 16.0f / 9.0f, 150.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera_.setProjection(perspective(50.0f, c.aspect, 0.1f, 1000.0f));
        field_->setModelMatrix(translate(0.0f, 0.0f, c.z));
        EXPECT_EQ(field_->coversViewport(), c.covers);
    }
}

}  // namespace
