/*
 * Compiles vertex and fragment shaders from text resources or from memory, links them into a
 * program, and keeps programs by name in a registry that owns and deletes them. A compile error or
 * a missing text ends the process through fail with the shader's log or a message, so construction
 * returns only with both shaders compiled; the link is not checked. Uniform and attribute
 * locations are asked of OpenGL once per name and then served from a cache.
 */
#include "render/program.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/failure.h"
#include "resources/text_resources.h"

namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The vector is one byte longer than the reported length, so a zero length still yields an
    // empty, terminated string.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
    return std::string(log.data());
}

Failure compileFailure(GLenum type) {
    // Any type other than the vertex shader counts as a fragment shader here.
    return type == GL_VERTEX_SHADER ? Failure::kVertexShaderCompile : Failure::kFragmentShaderCompile;
}

}  // namespace

void failMissingShaderText(int id, GLenum type) {
    fail(compileFailure(type), ("The shader text resource " + std::to_string(id) + " is missing.").c_str());
}

std::string readShaderText(int id, GLenum type) {
    // The buffer is zero-filled so that the text read is terminated. resize then trims it to the
    // length read, which failMissingShaderText keeps from being negative.
    std::string text(GLFWProgram::kTextBufferSize, '\0');
    const int length = readTextResource(id, &text[0], GLFWProgram::kTextCapacity);
    if (length < 0) failMissingShaderText(id, type);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

GLFWProgram::GLFWProgram(int vertexId, int fragmentId)
    : vertexText_(new char[kTextBufferSize]), fragmentText_(new char[kTextBufferSize]) {
    // Both texts are read before any GL call, and a missing vertex text or a vertex compile error
    // is reported before anything about the fragment text.
    bool hasVertex = readTextResource(vertexId, vertexText_, kTextCapacity) >= 0;
    bool hasFragment = readTextResource(fragmentId, fragmentText_, kTextCapacity) >= 0;
    programId_ = glCreateProgram();
    // A missing text resource is reported like a compile error of its shader: the
    // program cannot run without it.
    if (!hasVertex) failMissingShaderText(vertexId, GL_VERTEX_SHADER);
    vertexShader_ = compile(GL_VERTEX_SHADER, vertexText_);
    if (!hasFragment) failMissingShaderText(fragmentId, GL_FRAGMENT_SHADER);
    fragmentShader_ = compile(GL_FRAGMENT_SHADER, fragmentText_);
    link();
}

GLFWProgram::GLFWProgram(const ShaderTexts& texts)
    : vertexText_(new char[kTextBufferSize]), fragmentText_(new char[kTextBufferSize]) {
    auto copy = [](const char* text, char* buffer) {
        std::size_t length = std::strlen(text);
        // Example: a 20000-byte text keeps its first 16384 bytes, and the four zero bytes then
        // fill the last four of the 16388-byte buffer, terminating it for glShaderSource.
        if (length > static_cast<std::size_t>(kTextCapacity)) length = kTextCapacity;
        std::memcpy(buffer, text, length);
        std::memset(buffer + length, 0, 4);
    };
    copy(texts.vertex, vertexText_);
    copy(texts.fragment, fragmentText_);
    programId_ = glCreateProgram();
    vertexShader_ = compile(GL_VERTEX_SHADER, vertexText_);
    fragmentShader_ = compile(GL_FRAGMENT_SHADER, fragmentText_);
    link();
}

GLFWProgram::~GLFWProgram() {
    delete[] vertexText_;
    delete[] fragmentText_;
    // glDeleteShader only flags shaders that are still attached, and they go once the program is
    // deleted.
    glDeleteShader(vertexShader_);
    glDeleteShader(fragmentShader_);
    glDeleteProgram(programId_);
    locations_.clear();
}

GLuint GLFWProgram::compile(GLenum type, const char* text) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == 0) {
        // The log belongs to the shader, so it is read before the shader is deleted.
        std::string log = shaderLog(shader);
        glDeleteShader(shader);
        fail(compileFailure(type), log.c_str());
    }
    return shader;
}

// The link status is not checked: an unlinked program is refused by glUseProgram and
// the previous program stays current.
void GLFWProgram::link() {
    glAttachShader(programId_, vertexShader_);
    glAttachShader(programId_, fragmentShader_);
    glLinkProgram(programId_);
}

void GLFWProgram::use() const {
    glUseProgram(programId_);
}

GLint GLFWProgram::getUniformLocation(const char* name) {
    auto found = locations_.find(name);
    if (found != locations_.end()) return found->second;
    GLint location = glGetUniformLocation(programId_, name);
    // A -1 is cached too, so a name the program lacks is asked for only once. Since uniforms and
    // attributes share the map, whichever kind asks first for a name fixes the value both return.
    locations_.emplace(name, location);
    return location;
}

GLint GLFWProgram::getAttribLocation(const char* name) {
    auto found = locations_.find(name);
    if (found != locations_.end()) return found->second;
    GLint location = glGetAttribLocation(programId_, name);
    locations_.emplace(name, location);
    return location;
}

void GLFWProgram::setTexture(const char* name, int unit, GLuint texture) {
    setTexture(getUniformLocation(name), unit, texture);
}

void GLFWProgram::setTexture(GLint location, int unit, GLuint texture) {
    // Leaves `unit` as the active texture unit.
    glUniform1i(location, unit);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

GLFWProgramRegistry::~GLFWProgramRegistry() {
    for (auto& entry : programs_) delete entry.second;
}

void GLFWProgramRegistry::addProgram(const std::string& name, int vertexId, int fragmentId) {
    // The second program of a name is still built, with all its compile checks, but the
    // name keeps its first; the unreachable one is released rather than leaked.
    add(name, new GLFWProgram(vertexId, fragmentId));
}

void GLFWProgramRegistry::addProgram(const std::string& name, const ShaderTexts& texts) {
    add(name, new GLFWProgram(texts));
}

void GLFWProgramRegistry::add(const std::string& name, GLFWProgram* program) {
    // emplace does not replace an existing entry, so the map keeps the first program and this one
    // is deleted.
    if (!programs_.emplace(name, program).second) delete program;
}

GLFWProgram* GLFWProgramRegistry::getProgram(const std::string& name) const {
    auto found = programs_.find(name);
    return found == programs_.end() ? nullptr : found->second;
}

GLint GLFWProgramRegistry::getProgramId(const std::string& name) const {
    const GLFWProgram* program = getProgram(name);
    // 0 also serves as the answer for an unregistered name.
    return program ? static_cast<GLint>(program->getProgramId()) : 0;
}

void GLFWProgramRegistry::useProgram(const std::string& name) const {
    if (GLFWProgram* program = getProgram(name)) program->use();
}
