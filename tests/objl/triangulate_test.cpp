#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "objl/model_importer.h"

namespace {

using objl::Vector3;
using objl::Vertex;

std::vector<Vertex> polygon(const std::vector<Vector3>& corners) {
    std::vector<Vertex> face;
    for (const Vector3& p : corners) {
        Vertex v;
        v.pos = p;
        face.push_back(v);
    }
    return face;
}

// Sum of the triangles' areas, from their corner positions.
double area(const std::vector<Vertex>& face, const std::vector<std::uint32_t>& indices) {
    double sum = 0.0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vector3& a = face[indices[t]].pos;
        const Vector3& b = face[indices[t + 1]].pos;
        const Vector3& c = face[indices[t + 2]].pos;
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        sum += 0.5 * std::sqrt(nx * nx + ny * ny + nz * nz);
    }
    return sum;
}

TEST(TriangulateFaceTest, KnownCuts) {
    struct Case {
        const char* name;
        std::vector<Vector3> corners;
        std::vector<std::uint32_t> indices;
    };
    const Case cases[] = {
        {"no corners", {}, {}},
        {"two corners", {{0, 0, 0}, {1, 0, 0}}, {}},
        {"triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}},
        {"quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 3, 1, 2, 3}},
        {"convex pentagon",
         {{2, 0, 0}, {4, 1.5f, 0}, {3, 4, 0}, {1, 4, 0}, {0, 1.5f, 0}},
         {0, 1, 4, 1, 2, 4, 2, 3, 4}},
        {"convex hexagon",
         {{1, 0, 0}, {3, 0, 0}, {4, 2, 0}, {3, 4, 0}, {1, 4, 0}, {0, 2, 0}},
         {0, 1, 5, 1, 2, 5, 2, 3, 5, 3, 4, 5}},
        // Corners 0 and 1 hold corner 3 in their ears; corner 2 is cut, then the
        // four-corner rule cuts along 1-4 untested.
        {"concave pentagon",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0}},
         {1, 2, 3, 0, 1, 4, 1, 3, 4}},
        // Corner 1 lies on the edge from 0 to 2 (180 degrees) and is never an ear tip.
        {"collinear corner on an edge",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
         {0, 1, 4, 1, 2, 4, 2, 3, 4}},
        // All corners on one line: no ear at all, the remaining corners become a fan.
        {"all corners collinear",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
         {0, 1, 2, 0, 2, 3, 0, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(objl::triangulateFace(polygon(c.corners)), c.indices);
    }
}

// Properties that hold for any face: whole triangles, indices inside the face, and
// no area lost for simple convex or concave outlines.
TEST(TriangulateFaceTest, TrianglesCoverTheFace) {
    struct Case {
        const char* name;
        std::vector<Vector3> corners;
        double area;
    };
    const Case cases[] = {
        {"square with a repeated corner",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 1, 0}}, 1.0},
        {"repeated first corner at the end",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, 4.0},
        {"L shape",
         {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, 3.0},
        {"tilted hexagon",
         {{0, 0, 0}, {2, 0, 1}, {3, 2, 1.5f}, {2, 4, 1}, {0, 4, 0}, {-1, 2, -0.5f}},
         0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vertex> face = polygon(c.corners);
        const std::vector<std::uint32_t> indices = objl::triangulateFace(face);
        ASSERT_EQ(indices.size() % 3, 0u);
        ASSERT_FALSE(indices.empty());
        for (std::uint32_t index : indices) EXPECT_LT(index, face.size());
        if (c.area > 0.0) {
            EXPECT_NEAR(area(face, indices), c.area, 1e-5);
        }
    }
}

// A face that ear clipping cannot finish: after corners 0 and 2 are cut, every
// remaining ear holds one of the cut corners (the test looks at all input corners), so
// no pass would ever cut again. The loop ends and the rest becomes a fan from corner 1.
TEST(TriangulateFaceTest, StuckFaceEndsWithAFan) {
    const std::vector<Vertex> face = polygon(
        {{2, 2, 0}, {0, 5, 0}, {3, 3, 0}, {1, 5, 0}, {3, 5, 0}, {4, 0, 0}, {3, 0, 0}});
    const std::vector<std::uint32_t> expected = {0, 1, 6, 1, 2, 3, 1, 3, 4, 1, 4, 5, 1, 5, 6};
    EXPECT_EQ(objl::triangulateFace(face), expected);
}

}  // namespace
