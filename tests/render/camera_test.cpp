/*
 * Checks the camera's frame vectors after construction and after a pitch, the view matrix built
 * from them, and that each built view stays in its slot, unchanged by later moves of the vectors.
 */
#include "render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectVectorNear(const Vector3f& actual, const Vector3f& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(GLFWCameraTest, ConstructionSetsTheFrame) {
    GLFWCamera camera(1, 2, 3);
    EXPECT_EQ(camera.getViewIndex(), 0);
    expectVectorNear(camera.getPosition(), Vector3f(1, 2, 3), 0);
    expectVectorNear(camera.getForward(), Vector3f(0, 0, -1), 0);
    expectVectorNear(camera.getRight(), Vector3f(1, 0, 0), 0);
    expectVectorNear(camera.getUp(), Vector3f(0, 1, 0), 0);
    // The target is the position plus one unit of forward: (1, 2, 3) + (0, 0, -1) = (1, 2, 2).
    expectVectorNear(camera.getTarget(), Vector3f(1, 2, 2), 0);
}

TEST(GLFWCameraTest, PitchedCameraView) {
    GLFWCamera camera(0, 0, 100);
    camera.pitch(1.0f);
    // A pitch of 1 degree turns forward upward about the right axis to (0, sin 1°, -cos 1°), and
    // up to (0, cos 1°, sin 1°).
    expectVectorNear(camera.getForward(), Vector3f(0, 0.017452f, -0.999848f), 1e-6f);
    expectVectorNear(camera.getUp(), Vector3f(0, 0.999848f, 0.017452f), 1e-6f);
    expectVectorNear(camera.getRight(), Vector3f(1, 0, 0), 0);
    const Vector3f forward = camera.getForward();
    expectVectorNear(camera.getTarget(), Vector3f(0, forward.y, 100 + forward.z), 0);

    camera.buildView(0);
    Matrix4f view = camera.getView();
    const Vector3f up = camera.getUp();
    // Rows: right, up, -forward.
    const Vector3f rows[3] = {Vector3f(1, 0, 0), up, -forward};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        // view[c][r] is column c, row r, so row r of the upper 3 x 3 block must equal the r-th
        // frame vector.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(view[c][r], rows[r][c], 1e-6f);
        // Followed by the translation by (0, 0, -100): column 3 = rows times -eye.
        EXPECT_NEAR(view[3][r], -100.0f * rows[r].z, 1e-4f);
    }
    EXPECT_EQ(view[3][3], 1.0f);
}

TEST(GLFWCameraTest, ViewSlotsAreIndependent) {
    GLFWCamera camera(0, 0, 100);
    camera.buildView(0);
    camera.pitch(30.0f);
    // Slot 0 holds the view built before the pitch: its third row, -forward, is (0, 0, 1), so its
    // translation is -100 x 1.
    EXPECT_EQ(camera.getView()[3][2], -100.0f);  // moving the vectors changes no slot
    camera.buildView(3);
    EXPECT_EQ(camera.getViewIndex(), 3);
    Matrix4f pitched = camera.getView();
    camera.setViewIndex(0);
    Matrix4f straight = camera.getView();
    EXPECT_EQ(straight[1][1], 1.0f);
    // Entry [1][1] is up's y component: 1 for the straight view, cos 30° for the view built after
    // the 30 degree pitch.
    EXPECT_NEAR(pitched[1][1], std::cos(30.0 * 3.14159265358979 / 180.0), 1e-5);
}

}  // namespace
