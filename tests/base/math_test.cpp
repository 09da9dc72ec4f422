#include "base/math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Matrix times the column vector (x, y, z, w), written out by rows so that it does not
// share the product code under test.
Vector4f apply(const Matrix4f& m, const Vector4f& p) {
    Vector4f r;
    for (int row = 0; row < 4; ++row)
        r[row] = m[0][row] * p.x + m[1][row] * p.y + m[2][row] * p.z + m[3][row] * p.w;
    return r;
}

void expectNear(const Vector4f& actual, const Vector4f& expected, float tolerance) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

void expectMatrixNear(const Matrix4f& actual, const Matrix4f& expected, float tolerance) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], tolerance) << "row " << r << " column " << c;
}

TEST(Vector3fTest, ArithmeticAndIndexing) {
    Vector3f a(1.0f, 2.0f, 3.0f);
    Vector3f b(4.0f, -5.0f, 6.5f);
    a[1] = 2.5f;
    EXPECT_EQ(a.y, 2.5f);
    EXPECT_EQ(Vector3f::size(), 3);
    Vector3f sum = a + b;
    Vector3f diff = a - b;
    Vector3f neg = -a;
    Vector3f scaled = a * 2.0f;
    Vector3f divided = b / 2.0f;
    EXPECT_EQ(sum[0], 5.0f);
    EXPECT_EQ(sum[2], 9.5f);
    EXPECT_EQ(diff[1], 7.5f);
    EXPECT_EQ(neg[0], -1.0f);
    EXPECT_EQ(scaled[2], 6.0f);
    EXPECT_EQ(divided[2], 3.25f);
}

TEST(Vector3fTest, CrossLengthNormalize) {
    struct Case {
        const char* name;
        Vector3f a, b, cross;
    };
    const Case cases[] = {
        {"x cross y", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"y cross x", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {"y cross z", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"general", {1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
        {"parallel", {2, 4, 6}, {1, 2, 3}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3f r = cross(c.a, c.b);
        EXPECT_EQ(r.x, c.cross.x);
        EXPECT_EQ(r.y, c.cross.y);
        EXPECT_EQ(r.z, c.cross.z);
    }
    EXPECT_EQ(length(Vector3f(3, 4, 12)), 13.0f);
    Vector3f n = normalize(Vector3f(0, 3, 4));
    EXPECT_FLOAT_EQ(n.y, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
}

TEST(Vector3fTest, NormalizeOfZeroIsNotFinite) {
    Vector3f n = normalize(Vector3f(0, 0, 0));
    EXPECT_FALSE(std::isfinite(n.x));
    EXPECT_FALSE(std::isfinite(n.y));
    EXPECT_FALSE(std::isfinite(n.z));
}

TEST(Vector4fTest, IndexingAndFill) {
    Vector4f v(1, 2, 3, 4);
    EXPECT_EQ(v[3], 4.0f);
    v[2] = 7.0f;
    EXPECT_EQ(v.z, 7.0f);
    v.fill(-1.5f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i], -1.5f);
}

TEST(Matrix4fTest, LayoutIsColumnMajor) {
    Matrix4f m(Vector4f(0, 1, 2, 3), Vector4f(4, 5, 6, 7), Vector4f(8, 9, 10, 11),
               Vector4f(12, 13, 14, 15));
    const float* p = m.data();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], static_cast<float>(i));
    Matrix4f filled(0.25f);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(filled.data()[i], 0.25f);
}

TEST(Matrix4fTest, ProductAppliesRightOperandFirst) {
    Matrix4f t = translate(10, 0, 0);
    Matrix4f r = rotate(90, Vector3f(0, 0, 1));
    // translate * rotate turns the point about its own origin, then moves it.
    expectNear(apply(t * r, Vector4f(1, 0, 0, 1)), Vector4f(10, 1, 0, 1), 1e-5f);
    // rotate * translate moves it first, then turns it about the world origin.
    expectNear(apply(r * t, Vector4f(1, 0, 0, 1)), Vector4f(0, 11, 0, 1), 1e-5f);
    // The product is the composition of the two maps.
    Vector4f p(0.5f, -2.0f, 3.0f, 1.0f);
    expectNear(apply(t * r, p), apply(t, apply(r, p)), 1e-5f);
}

TEST(Matrix4fTest, Perspective) {
    Matrix4f p = perspective(50.0f, 1.0f, 0.1f, 1000.0f);
    const double f = 1.0 / std::tan(25.0 * 3.14159265358979 / 180.0);
    EXPECT_NEAR(p[0][0], f, 1e-5);
    EXPECT_NEAR(p[1][1], f, 1e-5);
    EXPECT_NEAR(p[2][2], -1.0002, 1e-6);
    EXPECT_NEAR(p[3][2], -0.20002, 1e-6);
    EXPECT_EQ(p[2][3], -1.0f);  // row 3, column 2
    EXPECT_EQ(p[3][3], 0.0f);   // row 3, column 3
    // Depth -near maps to -1 and -far to +1 after the divide by w.
    Vector4f nearPoint = apply(p, Vector4f(0, 0, -0.1f, 1));
    Vector4f farPoint = apply(p, Vector4f(0, 0, -1000.0f, 1));
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-4f);
    // The aspect ratio divides only the horizontal scale.
    Matrix4f wide = perspective(50.0f, 2.0f, 0.1f, 1000.0f);
    EXPECT_NEAR(wide[0][0], f / 2.0, 1e-5);
    EXPECT_NEAR(wide[1][1], f, 1e-5);
}

TEST(Matrix4fTest, TranslateLayout) {
    Matrix4f t = translate(1, 2, 3);
    expectNear(apply(t, Vector4f(0, 0, 0, 1)), Vector4f(1, 2, 3, 1), 0.0f);
    EXPECT_EQ(t.data()[12], 1.0f);
    EXPECT_EQ(t.data()[13], 2.0f);
    EXPECT_EQ(t.data()[14], 3.0f);
    EXPECT_EQ(t.data()[15], 1.0f);
    Matrix4f fromVector = translate(Vector3f(1, 2, 3));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(fromVector.data()[i], t.data()[i]);
}

// A point goes through the whole transform, its offset included: the same floats as the
// product with (x, y, z, 1).
TEST(Matrix4fTest, TransformPointIncludesTheOffset) {
    const Matrix4f m = perspective(50.0f, 1.5f, 0.1f, 1000.0f) * translate(3, -2, -40) * rotate(30.0f, Vector3f(1, 1, 0));
    const float point[3] = {4.0f, -1.5f, 2.25f};
    const Vector4f expected = apply(m, Vector4f(point[0], point[1], point[2], 1.0f));
    const Vector4f got = transformPoint(m, point);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], expected[i]) << "component " << i;
    expectNear(transformPoint(translate(5, 6, 7), point), Vector4f(9.0f, 4.5f, 9.25f, 1.0f), 0.0f);
}

TEST(Matrix4fTest, RotateIsCounterClockwise) {
    struct Case {
        const char* name;
        float angle;
        Vector3f axis;
        Vector4f point, expected;
    };
    const Case cases[] = {
        {"y axis 90", 90, {0, 1, 0}, {1, 0, 0, 1}, {0, 0, -1, 1}},
        {"z axis 90", 90, {0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}},
        {"x axis 90", 90, {1, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}},
        {"z axis -90", -90, {0, 0, 1}, {1, 0, 0, 1}, {0, -1, 0, 1}},
        {"y axis 180", 180, {0, 1, 0}, {1, 0, 2, 1}, {-1, 0, -2, 1}},
        {"zero angle", 0, {0, 1, 0}, {1, 2, 3, 1}, {1, 2, 3, 1}},
        {"direction ignores translation", 90, {0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(apply(rotate(c.angle, c.axis), c.point), c.expected, 1e-5f);
    }
}

// Degrees become radians through the rounded constant 0.0174533, not pi / 180: a half
// turn comes out a little over pi, and the angles of the picture follow that.
TEST(Matrix4fTest, RadiansUsesTheSinglePrecisionConstant) {
    EXPECT_FLOAT_EQ(radians(180.0f), 3.141594f);
    EXPECT_GT(radians(180.0f), static_cast<float>(3.14159265358979));
    EXPECT_FLOAT_EQ(radians(-90.0f), -1.570797f);
    EXPECT_EQ(radians(0.0f), 0.0f);
}

TEST(Matrix4fTest, LookAtAlongMinusZIsATranslation) {
    Matrix4f view = lookAt(Vector3f(0, 0, 100), Vector3f(0, 0, 99), Vector3f(0, 1, 0));
    expectMatrixNear(view, translate(0, 0, -100), 0.0f);
    expectNear(apply(view, Vector4f(0, 0, 100, 1)), Vector4f(0, 0, 0, 1), 0.0f);
}

TEST(Matrix4fTest, LookAtRowsAreTheCameraFrame) {
    // Looking from +x towards the origin: the view direction becomes -z, up stays +y,
    // and world -z lies to the viewer's right.
    Vector3f eye(5, 0, 0);
    Matrix4f view = lookAt(eye, Vector3f(0, 0, 0), Vector3f(0, 1, 0));
    // The origin lies 5 units in front of the eye.
    expectNear(apply(view, Vector4f(0, 0, 0, 1)), Vector4f(0, 0, -5, 1), 1e-5f);
    // World +y stays up, world -z is to the viewer's right.
    expectNear(apply(view, Vector4f(0, 1, 0, 0)), Vector4f(0, 1, 0, 0), 1e-6f);
    expectNear(apply(view, Vector4f(0, 0, -1, 0)), Vector4f(1, 0, 0, 0), 1e-6f);
}

TEST(Matrix4fTest, LookAtWithSlantedUpScalesX) {
    // An up vector at 45 degrees to the view direction is not made perpendicular:
    // s has length sin(45 degrees), so the view shrinks x by that factor.
    Matrix4f view = lookAt(Vector3f(0, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, -1));
    Vector4f x = apply(view, Vector4f(1, 0, 0, 0));
    EXPECT_NEAR(x.x, std::sqrt(0.5f), 1e-6f);
}

}  // namespace
