#include "render/drawable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "geometry/interleaved_geometry.h"
#include "geometry/shared_vertices.h"
#include "geometry/vertex_layout.h"
#include "render/camera.h"
#include "render/gl_call_recorder.h"
#include "render/gl_test_fixture.h"
#include "render/program.h"
#include "render/scene_info.h"
#include "render/vertex_buffer.h"
#include "resources/resource_ids.h"

namespace {

// The scene's time keeps a frame's fraction a week in, and its terms follow it; terms
// set apart from a time replace them and leave the time as it is. (Viewport and light
// are seen reaching OpenGL in the upload tests below.)
TEST(SceneInfo, KeepsTheTimeInDoubleWithItsTerms) {
    GLFWSceneInfo info(2.5f);
    info.setCurrentTime(7.0f);
    EXPECT_FLOAT_EQ(info.getTimeTerms().ballRise, 0.42f);
    info.setCurrentTime(604800.0 + 1.0 / 60.0);
    EXPECT_EQ(info.getCurrentTime(), 604800.0 + 1.0 / 60.0);
    TimeTerms terms;
    terms.ballRise = 0.5f;
    info.setTimeTerms(terms);
    EXPECT_EQ(info.getTimeTerms().ballRise, 0.5f);
    EXPECT_EQ(info.getCurrentTime(), 604800.0 + 1.0 / 60.0);
}

class DrawableTest : public GLTest {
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

void expectMatrix(const std::vector<float>& uploaded, const Matrix4f& expected) {
    ASSERT_EQ(uploaded.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(uploaded[i], expected.data()[i]) << "element " << i;
}

// One upload each, in the order the shaders' interface names them.
TEST_F(DrawableTest, SkyUploadsItsSevenUniformsInOrder) {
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

TEST_F(DrawableTest, MeshUploadsThreeMatricesThenTheLight) {
    GLFWDrawableMesh heart(&info_, &camera_, registry_.get(), "BigHeartProgram", RES_HEART_MESH_DATA, 15984, RES_HEART_MESH_INDEX, 15984);
    heart.init();
    const Matrix4f model = translate(-15.0f, 0.0f, 15.0f) * rotate(90.0f, Vector3f(0, 1, 0));
    heart.setModelMatrix(model);
    GLCallRecorder recorder;
    heart.draw();

    const auto uploads = recorder.only({"UniformMatrix4fv", "Uniform1f", "Uniform3fv"});
    const char* order[] = {"model_world", "world_projection", "model_projection", "light_pos"};
    ASSERT_EQ(uploads.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(uploads[i].name, i < 3 ? "UniformMatrix4fv" : "Uniform3fv");
        EXPECT_EQ(uploads[i].location, uniform("BigHeartProgram", order[i]));
    }
    const Matrix4f projectionView = projection() * camera_.getView();
    expectMatrix(uploads[0].values, model);
    expectMatrix(uploads[1].values, projectionView);
    expectMatrix(uploads[2].values, projectionView * model);
    EXPECT_EQ(uploads[3].values, (std::vector<float>{50, 80, 80}));

    const auto draws = recorder.only({"DrawElements"});
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].values[1], 15984.0f);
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
            drawable = std::make_unique<GLFWDrawableMesh>(&info_, &camera_, registry_.get(), program, RES_HEART_MESH_DATA, 15984, RES_HEART_MESH_INDEX,
                                                          15984);
        drawable->init();
        GLCallRecorder recorder;
        drawable->draw();
        const auto pointers = recorder.only({"EnableVertexAttribArray", "VertexAttribPointer"});
        ASSERT_EQ(pointers.size(), c.expected.size() * 2);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE(c.expected[i]);
            const VertexAttribute* p = nullptr;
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
            EXPECT_EQ(call.values[3], 96.0f);
            EXPECT_EQ(call.pointer, static_cast<std::uintptr_t>(p->offset * 4));
        }
    }
}

TEST_F(DrawableTest, HeartsFromOneCacheOwnSeparateGeometryAndBuffers) {
    GLFWDrawableMesh first(&info_, &camera_, registry_.get(), "BigHeartProgram", RES_HEART_MESH_DATA, 15984, RES_HEART_MESH_INDEX, 15984);
    GLFWDrawableMesh second(&info_, &camera_, registry_.get(), "BigHeartProgram", RES_HEART_MESH_DATA, 15984, RES_HEART_MESH_INDEX, 15984);
    first.init();
    second.init();
    EXPECT_NE(first.geometry(), second.geometry());
    EXPECT_EQ(first.geometry()->vertexData(), second.geometry()->vertexData());  // the resource, in place
    EXPECT_NE(first.vertexBuffer()->getVertexBufferId(), second.vertexBuffer()->getVertexBufferId());
    EXPECT_NE(first.vertexBuffer()->getIndexBufferId(), second.vertexBuffer()->getIndexBufferId());

    // Both upload the same shared vertices, fewer than the corners.
    const SharedVertices* shared = first.sharedVertices();
    ASSERT_NE(shared, nullptr);
    ASSERT_EQ(shared->indices.size(), 15984u);
    const std::size_t bytes = shared->records.size() * sizeof(float);
    EXPECT_LT(shared->records.size(), 15984u * 24u);
    std::vector<unsigned char> a(bytes), b(bytes);
    glBindBuffer(GL_ARRAY_BUFFER, first.vertexBuffer()->getVertexBufferId());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), a.data());
    glBindBuffer(GL_ARRAY_BUFFER, second.vertexBuffer()->getVertexBufferId());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), b.data());
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::memcmp(a.data(), shared->records.data(), bytes), 0);

    // Every corner, read through the uploaded indices, gives the program what the
    // geometry's own corner gives it.
    std::vector<std::uint32_t> indices(15984);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, first.vertexBuffer()->getIndexBufferId());
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size() * 4), indices.data());
    const std::vector<FloatRange> read = first.vertexBuffer()->readRanges();
    ASSERT_FALSE(read.empty());
    const float* uploaded = reinterpret_cast<const float*>(a.data());
    const InterleavedGeometry& geometry = *first.geometry();
    std::size_t mismatches = 0;
    for (int i = 0; i < geometry.indexCount(); ++i) {
        ASSERT_LT(indices[i], shared->records.size() / 24);
        const float* drawn = uploaded + indices[i] * 24;
        const float* own = geometry.vertexData() + geometry.indexData()[i] * 24;
        for (const FloatRange& range : read)
            mismatches += std::memcmp(drawn + range.offset, own + range.offset, range.count * sizeof(float)) != 0;
    }
    EXPECT_EQ(mismatches, 0u);
}

class VertexBufferTest : public DrawableTest {};

const float kVertices[2 * 24] = {1, 2, 3};
const unsigned int kIndices[3] = {0, 1, 1};

// Both buffers are bound and the pointers set before the data are copied.
TEST_F(VertexBufferTest, UploadBindsPointsThenCopies) {
    GLFWVertexBuffer buffer(registry_.get());
    buffer.setVertexData(sizeof kVertices, kVertices, 24);
    buffer.setIndexData(sizeof kIndices, kIndices, 3);
    buffer.addAttribute("BigHeartProgram", "position", 3, 0);
    GLCallRecorder recorder;
    buffer.upload();
    std::vector<std::string> names;
    for (const GLCall& call : recorder.calls) names.push_back(call.name);
    EXPECT_EQ(names, (std::vector<std::string>{"BindBuffer", "BindBuffer", "EnableVertexAttribArray",
                                               "VertexAttribPointer", "BufferData", "BufferData"}));
    ASSERT_EQ(recorder.calls.size(), 6u);
    EXPECT_EQ(recorder.calls[0].location, GL_ARRAY_BUFFER);
    EXPECT_EQ(recorder.calls[0].values[0], static_cast<float>(buffer.getVertexBufferId()));
    EXPECT_EQ(recorder.calls[1].location, GL_ELEMENT_ARRAY_BUFFER);
    EXPECT_EQ(recorder.calls[1].values[0], static_cast<float>(buffer.getIndexBufferId()));
    EXPECT_EQ(recorder.calls[4].location, GL_ARRAY_BUFFER);
    EXPECT_EQ(recorder.calls[4].values, (std::vector<float>{sizeof kVertices, GL_STATIC_DRAW}));
    EXPECT_EQ(recorder.calls[4].pointer, reinterpret_cast<std::uintptr_t>(kVertices));
    EXPECT_EQ(recorder.calls[5].location, GL_ELEMENT_ARRAY_BUFFER);
    EXPECT_EQ(recorder.calls[5].values, (std::vector<float>{sizeof kIndices, GL_STATIC_DRAW}));
    EXPECT_EQ(buffer.getIndexCount(), 3);
}

TEST_F(VertexBufferTest, AttributeTable) {
    struct Add {
        const char* name;
        int components, offset;
    };
    struct Case {
        const char* name;
        std::vector<Add> adds;
        std::vector<std::uintptr_t> offsetsBytes;  // of the pointer calls, in name order
    };
    const Case cases[] = {
        {"a name added twice keeps its first offset", {{"position", 3, 0}, {"position", 3, 7}}, {0}},
        {"ascending name order",
         {{"position", 3, 0}, {"material_specular", 4, 20}, {"material_diffuse", 3, 17}},
         {68, 80, 0}},
        {"names the program lacks get no calls", {{"position_bitangent", 3, 11}, {"no_such", 1, 2}}, {}},
        {"no attributes at all", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLFWVertexBuffer buffer(registry_.get());
        buffer.setVertexData(sizeof kVertices, kVertices, 24);
        buffer.setIndexData(sizeof kIndices, kIndices, 3);
        for (const Add& add : c.adds) buffer.addAttribute("BigHeartProgram", add.name, add.components, add.offset);
        buffer.upload();
        GLCallRecorder recorder;
        buffer.bindAll();
        const auto pointers = recorder.only({"VertexAttribPointer"});
        ASSERT_EQ(pointers.size(), c.offsetsBytes.size());
        for (std::size_t i = 0; i < pointers.size(); ++i) EXPECT_EQ(pointers[i].pointer, c.offsetsBytes[i]);
        EXPECT_EQ(recorder.only({"BindBuffer"}).size(), 2u);
    }
}

}  // namespace
