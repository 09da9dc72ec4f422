#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <iterator>

#include "base/failure_kinds.h"
#include "geometry/interleaved_geometry.h"
#include "geometry/message_recorder.h"
#include "geometry/vertex_arrays.h"
#include "geometry/vertex_layout.h"
#include "objl/model_importer.h"
#include "resources/resource_ids.h"

namespace {

// The record of vertex `v`.
const float* record(const InterleavedGeometry& g, int v) {
    return g.vertexData() + static_cast<std::size_t>(v) * 24;
}

void expectFloats(const float* actual, std::initializer_list<float> expected, float tolerance) {
    int i = 0;
    for (float e : expected) {
        EXPECT_NEAR(actual[i], e, tolerance) << "float " << i;
        ++i;
    }
}

std::unique_ptr<VertexArrays> arraysFromText(const std::string& obj, const std::string& mtl,
                                             float scale) {
    objl::ModelImporter importer;
    importer.setProgressOutput(nullptr);
    EXPECT_TRUE(importer.importModelText(obj, mtl));
    return std::make_unique<VertexArrays>(importer.meshes, scale);
}

// The layout each geometry reports is the attribute table's, name by name.
TEST(GeometryBuilderTest, LayoutOfTheRecord) {
    InterleavedGeometry g(RES_RECTANGLE_OBJ, RES_RECTANGLE_MTL, 100.0f);
    const VertexLayout& l = g.layout();
    const std::pair<const char*, int> offsets[] = {
        {"position", l.positionOffset},          {"position_tex", l.texCoordOffset},
        {"position_normal", l.normalOffset},     {"position_tangent", l.tangentOffset},
        {"position_bitangent", l.bitangentOffset}, {"material_ambient", l.ambientOffset},
        {"material_diffuse", l.diffuseOffset},   {"material_specular", l.specularOffset},
    };
    ASSERT_EQ(std::size(offsets), static_cast<std::size_t>(kVertexAttributeCount));
    for (const auto& [name, offset] : offsets) {
        SCOPED_TRACE(name);
        const VertexAttribute* attribute = nullptr;
        for (const VertexAttribute& a : kVertexAttributes)
            if (std::string(a.name) == name) attribute = &a;
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(offset, attribute->offset);
    }
    EXPECT_EQ(l.floatsPerVertex, kFloatsPerVertex);
    EXPECT_EQ(g.floatsPerVertex(), kFloatsPerVertex);
    EXPECT_TRUE(g.ownsArrays());
    ASSERT_NE(g.arrays(), nullptr);
    EXPECT_EQ(g.arrays()->scale, 100.0f);
}

// The attribute table tiles the record: each attribute starts where the one before it
// ends, and the last ends at the record's 24 floats.
TEST(GeometryBuilderTest, AttributeTableTilesTheRecord) {
    int next = 0;
    for (const VertexAttribute& attribute : kVertexAttributes) {
        SCOPED_TRACE(attribute.name);
        EXPECT_EQ(attribute.offset, next);
        next += attribute.components;
    }
    EXPECT_EQ(next, 24);
    EXPECT_EQ(kVertexRecordBytes, 96);
    EXPECT_STREQ(kVertexAttributes[kRectangleAttributeCount - 1].name, "position_normal");
}

TEST(GeometryBuilderTest, BackgroundRectangleAtScale100) {
    InterleavedGeometry g(RES_RECTANGLE_OBJ, RES_RECTANGLE_MTL, 100.0f);
    ASSERT_EQ(g.vertexCount(), 6);
    ASSERT_EQ(g.indexCount(), 6);
    EXPECT_EQ(g.vertexBytes(), 6u * 96u);
    EXPECT_EQ(g.indexBytes(), 24u);
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(g.indexData()[i], i);
    // Vertex 0: position, texture coordinate, normal.
    expectFloats(record(g, 0), {-250.0f, 236.98f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}, 1e-3f);
    for (int v = 0; v < 6; ++v) {
        SCOPED_TRACE(v);
        const float* r = record(g, v);
        expectFloats(r + 8, {1, 0, 0, 0, 1, 0}, 1e-6f);  // tangent, bitangent
        expectFloats(r + 14, {0.7765f, 0.8824f, 0.3412f, 0.7765f, 0.8824f, 0.3412f}, 0.0f);
        expectFloats(r + 20, {0.35f, 0.35f, 0.35f, 32.0f}, 0.0f);
        expectFloats(r + 5, {0, 0, 1}, 0.0f);
    }
    // The last corner of the second face (2/2/1): the rectangle's lower left.
    expectFloats(record(g, 5), {-250.0f, -263.02f, 0.0f, 0.0f, 0.0f}, 1e-3f);
}

TEST(GeometryBuilderTest, ArraysAndRecordsAgree) {
    InterleavedGeometry g(RES_BOX_STACK_OBJ, RES_BOX_STACK_MTL, 2.0f);
    const VertexArrays& a = *g.arrays();
    ASSERT_EQ(a.vertexCount, g.vertexCount());
    for (int v = 0; v < a.vertexCount; ++v) {
        const float* r = record(g, v);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(r[k], a.positions[3 * v + k]);
            EXPECT_EQ(r[5 + k], a.normals[3 * v + k]);
            EXPECT_EQ(r[8 + k], a.tangents[3 * v + k]);
            EXPECT_EQ(r[11 + k], a.bitangents[3 * v + k]);
            EXPECT_EQ(r[14 + k], a.ambient[3 * v + k]);
            EXPECT_EQ(r[17 + k], a.diffuse[3 * v + k]);
        }
        for (int k = 0; k < 2; ++k) EXPECT_EQ(r[3 + k], a.texCoords[2 * v + k]);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(r[20 + k], a.specular[4 * v + k]);
    }
}

TEST(GeometryBuilderTest, MeshesFollowEachOtherWithTheirColours) {
    // The box stack: three meshes of six quads each, 24 corners and 36 indices.
    InterleavedGeometry g(RES_BOX_STACK_OBJ, RES_BOX_STACK_MTL, 1.0f);
    ASSERT_EQ(g.vertexCount(), 72);
    ASSERT_EQ(g.indexCount(), 108);
    struct Expected {
        const char* mesh;
        float diffuse[3];
        float ambient[3];
    };
    const Expected meshes[] = {
        {"box_bot", {0.2f, 0.3f, 0.9f}, {0.05f, 0.075f, 0.225f}},
        {"box_mid", {0.2f, 0.8f, 0.3f}, {0.05f, 0.2f, 0.075f}},
        {"box_top", {0.9f, 0.2f, 0.2f}, {0.225f, 0.05f, 0.05f}},
    };
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(meshes[m].mesh);
        // Indices of mesh m are raised by the vertices of the meshes before it.
        for (int e = 0; e < 36; ++e) {
            const std::uint32_t index = g.indexData()[36 * m + e];
            EXPECT_GE(index, 24u * m);
            EXPECT_LT(index, 24u * (m + 1));
        }
        EXPECT_EQ(g.indexData()[36 * m], 24u * m);
        for (int v = 24 * m; v < 24 * (m + 1); ++v) {
            expectFloats(record(g, v) + 17, {meshes[m].diffuse[0], meshes[m].diffuse[1],
                                             meshes[m].diffuse[2]}, 1e-6f);
            expectFloats(record(g, v) + 14, {meshes[m].ambient[0], meshes[m].ambient[1],
                                             meshes[m].ambient[2]}, 1e-6f);
            EXPECT_EQ(record(g, v)[23], 24.0f);
        }
    }
}

TEST(GeometryBuilderTest, TwoMeshOffsetsFromText) {
    const std::string obj =
        "mtllib m\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
        "g first\nusemtl a\nf 1 2 3\ng second\nusemtl b\nf 2 4 3\nf 1 2 4\n";
    auto arrays = arraysFromText(obj, "newmtl b\nKd 0 0 1\nNs 5\nnewmtl a\nKd 1 0 0\nNs 3\n", 1.0f);
    InterleavedGeometry g(std::move(arrays));
    ASSERT_EQ(g.vertexCount(), 9);
    const std::uint32_t expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(g.indexData()[i], expected[i]);
    for (int v = 0; v < 9; ++v) {
        SCOPED_TRACE(v);
        if (v < 3) {
            expectFloats(record(g, v) + 17, {1, 0, 0}, 0.0f);
            EXPECT_EQ(record(g, v)[23], 3.0f);
        } else {
            expectFloats(record(g, v) + 17, {0, 0, 1}, 0.0f);
            EXPECT_EQ(record(g, v)[23], 5.0f);
        }
    }
}

TEST(GeometryBuilderTest, SharedCornersKeepTheLastTrianglesFrame) {
    // A quad cut into (0, 1, 3) and (1, 2, 3) with a texture mapping that gives the two
    // triangles different tangents: (1, 0, 0) for the first, (1, 1, 0)/sqrt(2) for the
    // second; both have the bitangent (0, 1, 0).
    const std::string obj =
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 2\nvn 0 0 2\n"
        "f 1/1/1 2/2/1 3/3/1 4/4/1\n";
    InterleavedGeometry g(arraysFromText(obj, "", 1.0f));
    ASSERT_EQ(g.indexCount(), 6);
    const float h = std::sqrt(0.5f);
    expectFloats(record(g, 0) + 8, {1, 0, 0, 0, 1, 0}, 1e-6f);
    for (int v = 1; v < 4; ++v) {
        SCOPED_TRACE(v);
        expectFloats(record(g, v) + 8, {h, h, 0, 0, 1, 0}, 1e-6f);
        // The imported normal (0, 0, 2) is brought to unit length.
        expectFloats(record(g, v) + 5, {0, 0, 1}, 0.0f);
    }
    // Texture coordinates are neither flipped nor wrapped.
    expectFloats(record(g, 3) + 3, {0, 2}, 0.0f);
}

TEST(GeometryBuilderTest, TextureCoordinatesAsImported) {
    const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.0025 0.8694\nvt -3.5 7\nvt 1 1\n"
                            "f 1/1 2/2 3/3\n";
    InterleavedGeometry g(arraysFromText(obj, "", 0.3f));
    expectFloats(record(g, 0) + 3, {0.0025f, 0.8694f}, 0.0f);
    expectFloats(record(g, 1) + 3, {-3.5f, 7.0f}, 0.0f);
    // Positions are the model's times the scale; the build does not re-centre.
    expectFloats(record(g, 1), {0.3f, 0.0f, 0.0f}, 0.0f);
}

TEST(GeometryBuilderTest, NoTrianglesGivesAnEmptyGeometry) {
    InterleavedGeometry g(arraysFromText("v 0 0 0\nv 1 0 0\nvn 0 0 1\nf 1//1 2//1\n", "", 1.0f));
    EXPECT_EQ(g.vertexCount(), 0);
    EXPECT_EQ(g.indexCount(), 0);
    EXPECT_EQ(g.vertexBytes(), 0u);
    EXPECT_EQ(g.indexBytes(), 0u);
}

using GeometryBuilderDeathTest = testing::Test;

// A model that cannot be loaded, whatever it lacks, reaches the failure funnel as a
// mesh-load failure and shows its box; each input is run once with each handler.
// Two triangles of a square meet at two of its corners: four distinct corners, in
// ascending order, from six records.
TEST(GeometryBuilderTest, DistinctCornersOfTwoTriangles) {
    const char* obj = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 1//1 3//1 4//1\n";
    InterleavedGeometry g(arraysFromText(obj, "", 1.0f));
    ASSERT_EQ(g.vertexCount(), 6);
    EXPECT_EQ(distinctCorners(g), (std::vector<float>{0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0}));
}

TEST(GeometryBuilderDeathTest, UnloadableModelsFailAsMeshLoads) {
    struct Case {
        const char* name;
        const char* obj;  // null: the model resource that does not exist
    };
    const Case cases[] = {
        {"empty model", "# nothing\n"},
        {"unreadable number", "v 1 x 3\n"},
        {"index beyond the positions", "v 0 0 0\nf 1 2 3\n"},
        {"index of zero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n"},
        {"number out of range", "v 1e999 0 0\n"},
        {"missing resource", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto load = [&c] {
            if (c.obj)
                VertexArrays arrays(std::string_view(c.obj), std::string_view(""), 1.0f);
            else
                InterleavedGeometry g(9999, RES_RECTANGLE_MTL, 1.0f);
        };
        EXPECT_EXIT(
            {
                setFailureHandler(printFailureKind);
                load();
            },
            testing::ExitedWithCode(0), "^failure mesh-load\n$");
        EXPECT_EXIT(
            {
                platform::setMessageSink(&messageToStderr);
                load();
            },
            testing::ExitedWithCode(0), "Debug: Failed to load mesh \\(information\\)");
    }
}

}  // namespace
