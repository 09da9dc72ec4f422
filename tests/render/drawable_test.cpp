/*
 * Checks what mesh and sky drawables send to OpenGL when drawn, as recorded by GLCallRecorder: the
 * uniform uploads and their order, the attribute pointers into the 24-float vertex record, and the
 * draw call. A last test builds two hearts from the same resources and reads their buffers back,
 * to show that each owns its geometry object and buffers while both upload the same shared
 * vertices, and that indexing those vertices gives every corner the floats the program reads.
 */
#include "render/drawable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "geometry/interleaved_geometry.h"
#include "geometry/mesh_cache.h"
#include "geometry/shared_vertices.h"
#include "geometry/vertex_layout.h"
#include "render/background.h"
#include "render/camera.h"
#include "render/gl_call_recorder.h"
#include "render/drawable_fixture.h"
#include "render/program.h"
#include "render/scene_info.h"
#include "render/vertex_buffer.h"
#include "resources/resource_ids.h"

namespace {

class DrawableTest : public DrawableFixture {};

TEST_F(DrawableTest, MeshUploadsThreeMatricesThenTheLight) {
    GLFWDrawableMesh heart(&info_, &camera_, registry_.get(), "BigHeartProgram", RES_HEART_MESH_DATA, kHeartMeshRecords, RES_HEART_MESH_INDEX, kHeartMeshRecords);
    heart.init();
    const Matrix4f model = translate(-15.0f, 0.0f, 15.0f) * rotate(90.0f, Vector3f(0, 1, 0));
    heart.setModelMatrix(model);
    GLCallRecorder recorder;
    heart.draw();

    // Uniform1f is in the filter although none of the four expected uploads is a scalar, so a
    // stray scalar upload breaks the count of four.
    const auto uploads = recorder.only({"UniformMatrix4fv", "Uniform1f", "Uniform3fv"});
    const char* order[] = {"model_world", "world_projection", "model_projection", "light_pos"};
    ASSERT_EQ(uploads.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(order[i]);
        // The first three uploads are matrices and the fourth is the light position, each at the
        // location the program reports for its name.
        EXPECT_EQ(uploads[i].name, i < 3 ? "UniformMatrix4fv" : "Uniform3fv");
        EXPECT_EQ(uploads[i].location, uniform("BigHeartProgram", order[i]));
    }
    const Matrix4f projectionView = projection() * camera_.getView();
    expectMatrix(uploads[0].values, model);
    expectMatrix(uploads[1].values, projectionView);
    expectMatrix(uploads[2].values, projectionView * model);
    // The light comes from the scene info, which the fixture sets to (50, 80, 80).
    EXPECT_EQ(uploads[3].values, (std::vector<float>{50, 80, 80}));

    const auto draws = recorder.only({"DrawElements"});
    ASSERT_EQ(draws.size(), 1u);
    // values[1] is the element count: one index for each record of the heart resource.
    EXPECT_EQ(draws[0].values[1], static_cast<float>(kHeartMeshRecords));
}

// Every attribute the program reads is enabled and pointed at its place in the 96-byte
// record, in ascending name order; names the program lacks are passed over: the heart's
// tangent frame, and in both programs the normal or texture coordinate that no
// fragment shader reads.
TEST_F(DrawableTest, AttributePointersIntoTheRecord) {
    struct Case {
        const char* name;
        bool sky;
        std::vector<const char*> expected;  // where each is, from the record's attribute table
    };
    const Case cases[] = {
        {"heart",
         false,
         {"material_ambient", "material_diffuse", "material_specular", "position", "position_normal"}},
        {"background", true, {"position"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* program = c.sky ? "BackgroundProgram" : "BigHeartProgram";
        std::unique_ptr<GLFWDrawableObject> drawable;
        if (c.sky)
            drawable = std::make_unique<GLFWDrawableSky>(&info_, &camera_, registry_.get(), program, RES_RECTANGLE_OBJ, RES_RECTANGLE_MTL, 100.0f);
        else
            drawable = std::make_unique<GLFWDrawableMesh>(&info_, &camera_, registry_.get(), program, RES_HEART_MESH_DATA, kHeartMeshRecords,
                                                          RES_HEART_MESH_INDEX, kHeartMeshRecords);
        drawable->init();
        GLCallRecorder recorder;
        drawable->draw();
        const auto pointers = recorder.only({"EnableVertexAttribArray", "VertexAttribPointer"});
        // Each attribute gives exactly two calls, enable and then pointer, so an extra or a
        // missing attribute changes this size.
        ASSERT_EQ(pointers.size(), c.expected.size() * 2);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE(c.expected[i]);
            const VertexAttribute* p = nullptr;
            // The attribute table gives each name its component count and its offset within the
            // record, counted in floats.
            for (const VertexAttribute& row : kVertexAttributes)
                if (std::string(row.name) == c.expected[i]) p = &row;
            ASSERT_NE(p, nullptr);
            const GLint location = attribute(program, p->name);
            EXPECT_EQ(pointers[2 * i].name, "EnableVertexAttribArray");
            EXPECT_EQ(pointers[2 * i].location, location);
            const GLCall& call = pointers[2 * i + 1];
            EXPECT_EQ(call.location, location);
            EXPECT_EQ(call.values[0], static_cast<float>(p->components));
            EXPECT_EQ(call.values[1], static_cast<float>(GL_FLOAT));
            EXPECT_EQ(call.values[2], static_cast<float>(GL_FALSE));
            // The stride is the whole record: 24 floats of 4 bytes make 96 bytes.
            EXPECT_EQ(call.values[3], 96.0f);
            // The table's offset is in floats and the call's is in bytes: a table offset of 3
            // would be byte 12.
            EXPECT_EQ(call.pointer, static_cast<std::uintptr_t>(p->offset * 4));
        }
    }
}

TEST_F(DrawableTest, HeartsFromOneCacheOwnSeparateGeometryAndBuffers) {
    GLFWDrawableMesh first(&info_, &camera_, registry_.get(), "BigHeartProgram", RES_HEART_MESH_DATA, kHeartMeshRecords, RES_HEART_MESH_INDEX, kHeartMeshRecords);
    GLFWDrawableMesh second(&info_, &camera_, registry_.get(), "BigHeartProgram", RES_HEART_MESH_DATA, kHeartMeshRecords, RES_HEART_MESH_INDEX, kHeartMeshRecords);
    first.init();
    second.init();
    // The two geometry objects differ while their vertex data pointer is the same, and the GL
    // buffer names differ for both vertices and indices.
    EXPECT_NE(first.geometry(), second.geometry());
    EXPECT_EQ(first.geometry()->vertexData(), second.geometry()->vertexData());  // the resource, in place
    EXPECT_NE(first.vertexBuffer()->getVertexBufferId(), second.vertexBuffer()->getVertexBufferId());
    EXPECT_NE(first.vertexBuffer()->getIndexBufferId(), second.vertexBuffer()->getIndexBufferId());

    // Both upload the same shared vertices, fewer than the corners.
    const SharedVertices* shared = first.sharedVertices();
    ASSERT_NE(shared, nullptr);
    ASSERT_EQ(shared->indices.size(), static_cast<std::size_t>(kHeartMeshRecords));
    const std::size_t bytes = shared->records.size() * sizeof(float);
    // Each record holds 24 floats, so fewer than kHeartMeshRecords x 24 floats means some corners
    // were merged into one shared record.
    EXPECT_LT(shared->records.size(), static_cast<std::size_t>(kHeartMeshRecords) * 24u);
    std::vector<unsigned char> a(bytes), b(bytes);
    glBindBuffer(GL_ARRAY_BUFFER, first.vertexBuffer()->getVertexBufferId());
    // Only as many bytes as the shared records hold are read back from each buffer, then compared
    // with each other and with the CPU-side records.
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), a.data());
    glBindBuffer(GL_ARRAY_BUFFER, second.vertexBuffer()->getVertexBufferId());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), b.data());
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::memcmp(a.data(), shared->records.data(), bytes), 0);

    // Every corner, read through the uploaded indices, gives the program what the
    // geometry's own corner gives it.
    std::vector<std::uint32_t> indices(kHeartMeshRecords);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, first.vertexBuffer()->getIndexBufferId());
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size() * 4), indices.data());
    // These are the float ranges of a record that the program reads; only they are compared below,
    // so floats outside them may differ between a merged record and a corner.
    const std::vector<FloatRange> read = first.vertexBuffer()->readRanges();
    ASSERT_FALSE(read.empty());
    const float* uploaded = reinterpret_cast<const float*>(a.data());
    const InterleavedGeometry& geometry = *first.geometry();
    std::size_t mismatches = 0;
    for (int i = 0; i < geometry.indexCount(); ++i) {
        // An uploaded index must name one of the shared records, whose count is their float count
        // divided by 24.
        ASSERT_LT(indices[i], shared->records.size() / 24);
        const float* drawn = uploaded + indices[i] * 24;
        const float* own = geometry.vertexData() + geometry.indexData()[i] * 24;
        for (const FloatRange& range : read)
            mismatches += std::memcmp(drawn + range.offset, own + range.offset, range.count * sizeof(float)) != 0;
    }
    EXPECT_EQ(mismatches, 0u);
}

}  // namespace
