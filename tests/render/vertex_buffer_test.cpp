/*
 * Checks the GL calls GLFWVertexBuffer makes, as captured by a GLCallRecorder that keeps each
 * call's name, target, numeric arguments and data pointer. One test traces upload(): both buffers
 * are bound and the attribute pointers set before BufferData copies the vertex bytes, then the
 * index bytes. The other runs a table of addAttribute sequences through upload() and then
 * bindAll(), and checks the order and byte offsets of the VertexAttribPointer calls.
 */
#include "render/vertex_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/drawable_fixture.h"
#include "render/gl_call_recorder.h"

namespace {

class VertexBufferTest : public DrawableFixture {};

// Only the first three floats are nonzero; sizeof gives 48 × 4 = 192 bytes, the size expected in
// the vertex BufferData call.
const float kVertices[2 * 24] = {1, 2, 3};
const unsigned int kIndices[3] = {0, 1, 1};

// Both buffers are bound and the pointers set before the data are copied.
TEST_F(VertexBufferTest, UploadBindsPointsThenCopies) {
    GLFWVertexBuffer buffer(registry_.get());
    buffer.setVertexData(sizeof kVertices, kVertices, 24);
    buffer.setIndexData(sizeof kIndices, kIndices, 3);
    buffer.addAttribute("BigHeartProgram", "position", 3, 0);
    // Constructed after the setup calls, so the six expected calls are upload()'s alone.
    GLCallRecorder recorder;
    buffer.upload();
    std::vector<std::string> names;
    for (const GLCall& call : recorder.calls) names.push_back(call.name);
    EXPECT_EQ(names, (std::vector<std::string>{"BindBuffer", "BindBuffer", "EnableVertexAttribArray",
                                               "VertexAttribPointer", "BufferData", "BufferData"}));
    // Asserted so the indexing below stays in range when the name sequence differs.
    ASSERT_EQ(recorder.calls.size(), 6u);
    EXPECT_EQ(recorder.calls[0].location, GL_ARRAY_BUFFER);
    // The recorder keeps numeric arguments as floats, so the buffer id is cast to compare.
    EXPECT_EQ(recorder.calls[0].values[0], static_cast<float>(buffer.getVertexBufferId()));
    EXPECT_EQ(recorder.calls[1].location, GL_ELEMENT_ARRAY_BUFFER);
    EXPECT_EQ(recorder.calls[1].values[0], static_cast<float>(buffer.getIndexBufferId()));
    EXPECT_EQ(recorder.calls[4].location, GL_ARRAY_BUFFER);
    EXPECT_EQ(recorder.calls[4].values, (std::vector<float>{sizeof kVertices, GL_STATIC_DRAW}));
    // The data pointer handed to GL is the caller's own array.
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
    // Offsets are given in floats and expected in bytes, sorted by attribute name:
    // material_diffuse 17 × 4 = 68, material_specular 20 × 4 = 80, position 0.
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
        // Made after upload(), so only the calls bindAll() makes are counted.
        GLCallRecorder recorder;
        buffer.bindAll();
        const auto pointers = recorder.only({"VertexAttribPointer"});
        ASSERT_EQ(pointers.size(), c.offsetsBytes.size());
        for (std::size_t i = 0; i < pointers.size(); ++i) EXPECT_EQ(pointers[i].pointer, c.offsetsBytes[i]);
        // Both buffers are bound on every bindAll(), even with no attributes.
        EXPECT_EQ(recorder.only({"BindBuffer"}).size(), 2u);
    }
}

}  // namespace
