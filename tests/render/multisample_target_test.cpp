// The box that a mesh covers on the screen, and the multisampled target resolved over a
// box of the frame.
#include "render/multisample_target.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/gl_test_fixture.h"
#include "render/offscreen_target.h"

namespace {

// Clip space is the object space itself (w = 1): x and y from -1 to 1 span the viewport.
Matrix4f identityMatrix() {
    return translate(0.0f, 0.0f, 0.0f);
}

TEST(ScreenBox, BoundsTheCornersWithAPixelToSpare) {
    struct Case {
        const char* name;
        Matrix4f toClip;
        std::vector<float> points;
        PixelBox expected;
    };
    const Case cases[] = {
        // x -0.5..0.25 of 200 pixels is 50..125, y 0..0.5 of 100 is 50..75.
        {"inside", identityMatrix(), {-0.5f, 0.0f, 0.0f, 0.25f, 0.5f, 0.0f}, {49, 49, 77, 27}},
        // Between pixel edges the box takes the whole pixels either side.
        {"between pixel edges", identityMatrix(), {-0.505f, 0.013f, 0.0f, 0.255f, 0.51f, 0.0f}, {48, 49, 79, 28}},
        {"clipped to the viewport", identityMatrix(), {-2.0f, -0.5f, 0.0f, 0.5f, 3.0f, 0.0f}, {0, 24, 151, 76}},
        {"off the screen", identityMatrix(), {2.0f, 2.0f, 0.0f, 3.0f, 3.0f, 0.0f}, {0, 0, 0, 0}},
        {"no corners", identityMatrix(), {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelBox box =
            screenBox(c.toClip, c.points.data(), static_cast<int>(c.points.size() / 3), 200, 100);
        EXPECT_EQ(box.x, c.expected.x);
        EXPECT_EQ(box.y, c.expected.y);
        EXPECT_EQ(box.width, c.expected.width);
        EXPECT_EQ(box.height, c.expected.height);
    }
}

TEST(ScreenBox, ACornerBehindTheCameraGivesTheWholeViewport) {
    Matrix4f toClip = identityMatrix();
    toClip[3][3] = 0.0f;  // w = -z: the corner at z = 1 is behind the camera
    toClip[2][3] = -1.0f;
    const float points[] = {0.0f, 0.0f, -1.0f, 0.1f, 0.1f, 1.0f};
    const PixelBox box = screenBox(toClip, points, 2, 200, 100);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, 200);
    EXPECT_EQ(box.height, 100);
}

TEST(ScreenBox, UniteHoldsBothBoxes) {
    const PixelBox a{10, 20, 30, 40}, b{50, 5, 10, 10}, none{};
    const PixelBox both = unite(a, b);
    EXPECT_EQ(both.x, 10);
    EXPECT_EQ(both.y, 5);
    EXPECT_EQ(both.width, 50);
    EXPECT_EQ(both.height, 55);
    EXPECT_EQ(unite(none, a).width, 30);
    EXPECT_EQ(unite(a, none).height, 40);
}

class MultisampleTargetTest : public GLTest {};

// The strips and the box cover every pixel of the viewport once, wherever the box lies.
TEST(ScreenBox, StripsAroundTheBoxCoverTheRestOnce) {
    struct Case {
        const char* name;
        PixelBox box;
    };
    const Case cases[] = {
        {"inside", {5, 4, 6, 3}},
        {"at the bottom left corner", {0, 0, 6, 3}},
        {"at the top right corner", {14, 7, 6, 3}},
        {"the whole viewport", {0, 0, 20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int covered[10][20] = {};
        auto cover = [&](const PixelBox& b) {
            for (int y = b.y; y < b.y + b.height; ++y)
                for (int x = b.x; x < b.x + b.width; ++x) ++covered[y][x];
        };
        cover(c.box);
        for (const PixelBox& strip : stripsAround(c.box, 20, 10)) {
            if (strip.isEmpty()) continue;
            EXPECT_GE(strip.x, 0);
            EXPECT_GE(strip.y, 0);
            EXPECT_LE(strip.x + strip.width, 20);
            EXPECT_LE(strip.y + strip.height, 10);
            cover(strip);
        }
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) EXPECT_EQ(covered[y][x], 1) << "pixel " << x << ", " << y;
    }
}

// Resolving writes the box and nothing else of the frame: a colour cleared into the
// target's samples lands inside the box, the frame's own colour stays outside it.
TEST_F(MultisampleTargetTest, ResolvesTheBoxOnly) {
    OffscreenTarget frame(64, 32, 0);
    ASSERT_TRUE(frame.isComplete());
    const GLfloat frameColour[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    glClearBufferfv(GL_COLOR, 0, frameColour);
    GLint frameName = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frameName);

    MultisampleTarget target;
    target.size(64, 32, 4);
    ASSERT_TRUE(target.isComplete());
    EXPECT_EQ(target.samples(), 4);
    target.bind();
    const GLfloat boxColour[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    glClearBufferfv(GL_COLOR, 0, boxColour);
    const PixelBox box{8, 4, 20, 10};
    target.resolveInto(static_cast<GLuint>(frameName), box);
    GLint drawing = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    EXPECT_EQ(drawing, frameName);

    const std::vector<unsigned char> pixels = frame.readRgba();
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * 64 + x) * 4];
            const bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            wrong += inside ? !(p[0] == 255 && p[2] == 0) : !(p[0] == 0 && p[2] == 255);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
