/*
 * Checks the objl vector helpers: exact component-wise equality and subtraction, cross and dot
 * products, length, the angle between two vectors, and the point-in-triangle test. Table cases run
 * under SCOPED_TRACE so that a failure names its case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "objl/obj_types.h"

namespace {

using objl::Vector3;

TEST(ObjMathTest, Vector3EqualityIsExact) {
    const float a = 0.1f;
    // nextafter gives the next float above 0.1f, which differs only in the last bit, so exact
    // equality must tell the two apart.
    const float b = std::nextafter(a, 1.0f);
    EXPECT_TRUE(Vector3(a, 0, 0) != Vector3(b, 0, 0));
    EXPECT_FALSE(Vector3(a, 0, 0) == Vector3(b, 0, 0));
    // Equality follows float ==: signed zeros compare equal, and NaN is unequal to itself, so !=
    // still holds for two NaN vectors.
    EXPECT_TRUE(Vector3(-0.0f, 0, 0) == Vector3(0.0f, 0, 0));
    const float nan = std::nanf("");
    EXPECT_FALSE(Vector3(nan, 0, 0) == Vector3(nan, 0, 0));
    EXPECT_TRUE(Vector3(nan, 0, 0) != Vector3(nan, 0, 0));
    Vector3 d = Vector3(3, 5, 7) - Vector3(1, 1, 1);
    EXPECT_TRUE(d == Vector3(2, 4, 6));
}

TEST(ObjMathTest, CrossDotLengthAngle) {
    Vector3 c = objl::cross(Vector3(1, 0, 0), Vector3(0, 1, 0));
    EXPECT_TRUE(c == Vector3(0, 0, 1));
    // 1*4 + 2*(-5) + 3*6 = 4 - 10 + 18 = 12.
    EXPECT_EQ(objl::dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
    // 2*2 + 3*3 + 6*6 = 49, whose square root is exactly 7.
    EXPECT_EQ(objl::length(Vector3(2, 3, 6)), 7.0f);
    EXPECT_NEAR(objl::angleBetween(Vector3(1, 0, 0), Vector3(0, 1, 0)), 1.5707963f, 1e-6f);
    EXPECT_NEAR(objl::angleBetween(Vector3(1, 0, 0), Vector3(-3, 0, 0)), 3.1415927f, 1e-6f);
    EXPECT_EQ(objl::angleBetween(Vector3(1, 0, 0), Vector3(2, 0, 0)), 0.0f);
    // The ratio is not clamped: here it rounds to just above 1.
    EXPECT_TRUE(std::isnan(objl::angleBetween(Vector3(1, 1, 0), Vector3(2, 2, 0))));
    // A zero-length vector gives NaN rather than an exception or a default angle.
    EXPECT_TRUE(std::isnan(objl::angleBetween(Vector3(1, 0, 0), Vector3(0, 0, 0))));
}

TEST(ObjMathTest, PointInTriangle) {
    const Vector3 t1(0, 0, 0), t2(3, 0, 0), t3(0, 3, 0);
    struct Case {
        const char* name;
        Vector3 p;
        bool inside;
    };
    const Case cases[] = {
        {"corner", {0, 0, 0}, true},
        {"other corner", {0, 3, 0}, true},
        {"on an edge", {1.5f, 0, 0}, true},
        {"on the slanted edge", {1.5f, 1.5f, 0}, true},
        {"centroid", {1, 1, 0}, true},
        {"centroid lifted off the plane", {1, 1, 5}, true},
        {"just outside an edge", {1, -0.001f, 0}, false},
        {"outside beyond the slanted edge", {2, 2, 0}, false},
        {"far away", {-5, -5, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(objl::pointInTriangle(c.p, t1, t2, t3), c.inside);
    }
    // Three collinear corners contain no point, not even their own.
    const Vector3 a(0, 0, 0), b(1, 1, 0), d(2, 2, 0);
    for (const Vector3& p : {a, b, d, Vector3(0.5f, 0.5f, 0), Vector3(3, 0, 0)})
        EXPECT_FALSE(objl::pointInTriangle(p, a, b, d));
}

}  // namespace
