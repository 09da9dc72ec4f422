#pragma once
#include <map>
#include <string>
#include <vector>

#include "geometry/shared_vertices.h"

#include "render/gl_loader.h"

class GLFWProgramRegistry;

// One static vertex buffer and one static index buffer for a drawable, with the
// attributes of its interleaved vertex remembered by name (location, float components,
// offset in floats). The data arrays are the caller's and must outlive the buffer.
class GLFWVertexBuffer {
public:
    // Generates the two buffer names; programs are found in `registry` by name.
    explicit GLFWVertexBuffer(GLFWProgramRegistry* registry);
    // Deletes the vertex buffer, then the index buffer.
    ~GLFWVertexBuffer();
    GLFWVertexBuffer(const GLFWVertexBuffer&) = delete;
    GLFWVertexBuffer& operator=(const GLFWVertexBuffer&) = delete;

    // Interleaved vertices: `size` bytes at `data`, `stride` floats per vertex.
    void setVertexData(int size, const float* data, int stride);
    // 32-bit indices: `size` bytes at `data`, `count` indices.
    void setIndexData(int size, const unsigned int* data, int count);
    // Remembers attribute `name` of program `programName`: `components` floats starting
    // `offset` floats into each vertex. A name added before keeps its first entry.
    void addAttribute(const char* programName, const char* name, int components, int offset);

    // The stretches of the vertex record that drawing reads: the remembered attributes
    // that the program has.
    std::vector<FloatRange> readRanges() const;

    // Binds the vertex buffer to GL_ARRAY_BUFFER and the index buffer to
    // GL_ELEMENT_ARRAY_BUFFER.
    void bind();
    // Enables and points every remembered attribute that the program has, in
    // ascending name order.
    void setAttributePointers();
    // bind, then setAttributePointers.
    void bindAll();
    // bindAll, then copies both arrays into their buffers as static data.
    void upload();
    // Copies both arrays again over the uploaded data.
    void update();

    int getIndexCount() const { return indexCount_; }
    GLuint getVertexBufferId() const { return vertexBuffer_; }
    GLuint getIndexBufferId() const { return indexBuffer_; }

private:
    GLFWProgramRegistry* registry_;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    const float* vertexData_ = nullptr;
    int vertexDataSize_ = 0;
    int stride_ = 0;
    // Where an attribute goes (-1: the program lacks it) and where it lies in the record.
    struct Attribute {
        GLint location;
        int components;
        int offset;  // in floats
    };
    // By name: drawing walks them in ascending name order.
    std::map<std::string, Attribute> attributes_;
    const unsigned int* indexData_ = nullptr;
    int indexDataSize_ = 0;
    int indexCount_ = 0;
};
