/*
 * Keeps pointers to the caller's vertex and index arrays rather than copies, and looks each
 * attribute's location up in the registry when the attribute is added. The usual order is the two
 * set calls and addAttribute, then upload to create both buffers' storage. Later, update rewrites
 * that storage from the same pointers, and bindAll restores the buffers and attribute pointers
 * before drawing.
 */
#include "render/vertex_buffer.h"

#include <cstdint>

#include "render/program.h"

GLFWVertexBuffer::GLFWVertexBuffer(GLFWProgramRegistry* registry) : registry_(registry) {
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
}

GLFWVertexBuffer::~GLFWVertexBuffer() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void GLFWVertexBuffer::setVertexData(int size, const float* data, int stride) {
    vertexDataSize_ = size;
    vertexData_ = data;
    stride_ = stride;
}

void GLFWVertexBuffer::setIndexData(int size, const unsigned int* data, int count) {
    indexDataSize_ = size;
    indexData_ = data;
    indexCount_ = count;
}

void GLFWVertexBuffer::addAttribute(const char* programName, const char* name, int components,
                                    int offset) {
    GLFWProgram* program = registry_->getProgram(programName);
    // A program missing from the registry yields -1, so the entry is stored but skipped by
    // readRanges and setAttributePointers.
    GLint location = program ? program->getAttribLocation(name) : -1;
    attributes_.emplace(name, Attribute{location, components, offset});
}

std::vector<FloatRange> GLFWVertexBuffer::readRanges() const {
    std::vector<FloatRange> ranges;
    for (const auto& entry : attributes_)
        if (entry.second.location >= 0) ranges.push_back({entry.second.offset, entry.second.components});
    return ranges;
}

void GLFWVertexBuffer::bind() {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
}

void GLFWVertexBuffer::setAttributePointers() {
    for (const auto& entry : attributes_) {
        const Attribute& attribute = entry.second;
        // An attribute the program does not have (or never reads) has no location:
        // OpenGL would only reject the calls.
        if (attribute.location < 0) continue;
        const GLuint location = static_cast<GLuint>(attribute.location);
        // Offsets are in floats of 4 bytes each, so offset 3 becomes byte 12; it is passed as a
        // pointer because GL reads it relative to the bound GL_ARRAY_BUFFER.
        const std::uintptr_t offsetBytes = static_cast<std::uintptr_t>(attribute.offset) * 4;
        glEnableVertexAttribArray(location);
        // The stride is given in bytes too, so 8 floats per vertex gives 32.
        glVertexAttribPointer(location, attribute.components, GL_FLOAT, GL_FALSE, stride_ * 4,
                              reinterpret_cast<const void*>(offsetBytes));
    }
}

void GLFWVertexBuffer::bindAll() {
    bind();
    setAttributePointers();
}

void GLFWVertexBuffer::upload() {
    bindAll();
    glBufferData(GL_ARRAY_BUFFER, vertexDataSize_, vertexData_, GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexDataSize_, indexData_, GL_STATIC_DRAW);
}

void GLFWVertexBuffer::update() {
    bind();
    // Writes from offset 0 into the storage that upload made; a size larger than at upload makes
    // GL reject the call.
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertexDataSize_, vertexData_);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexDataSize_, indexData_);
}
