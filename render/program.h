#pragma once
#include <map>
#include <string>

#include "render/gl_loader.h"

// The two GLSL texts of a program, NUL-terminated.
struct ShaderTexts {
    const char* vertex;
    const char* fragment;
};

// Ends the process as a compile error of its shader does (the message, then the
// compile-error message, exit code 0) when the text resource `id` of a shader of `type`
// is missing: the program cannot run without it.
[[noreturn]] void failMissingShaderText(int id, GLenum type);

// The text resource `id` of a shader of `type`, up to its "~" marker and at most
// GLFWProgram::kTextCapacity bytes; a missing one ends the process as above.
std::string readShaderText(int id, GLenum type);

// One linked program made from a vertex and a fragment shader. Construction either
// completes (linked or, silently, not) or, on a compile error, shows the shader's info
// log and the compile-error message and ends the process with code 0.
class GLFWProgram {
public:
    // Size of each text buffer: the text, up to 16384 bytes, and its zero bytes.
    static constexpr int kTextCapacity = 16384;
    static constexpr int kTextBufferSize = kTextCapacity + 4;

    // Builds from the "TEXTFILE" resources `vertexId` and `fragmentId`, each read up to
    // its "~" marker.
    GLFWProgram(int vertexId, int fragmentId);
    // Builds from two texts given in memory (the same checks as from resources).
    explicit GLFWProgram(const ShaderTexts& texts);
    // Frees the texts, deletes both shaders and the program.
    ~GLFWProgram();

    GLFWProgram(const GLFWProgram&) = delete;
    GLFWProgram& operator=(const GLFWProgram&) = delete;

    GLuint getProgramId() const { return programId_; }
    // Makes the program current.
    void use() const;
    // Location of the uniform `name`, -1 when the program has none; asked of OpenGL
    // once per name, then served from the cache (shared with attributes).
    GLint getUniformLocation(const char* name);
    // Location of the vertex attribute `name`, -1 when the program has none; cached
    // like uniforms, in the same map.
    GLint getAttribLocation(const char* name);
    // Sets the sampler `name` to texture unit `unit` and binds `texture` there as a 2D
    // texture. The program must be current.
    void setTexture(const char* name, int unit, GLuint texture);
    // The same for the sampler at `location`.
    void setTexture(GLint location, int unit, GLuint texture);

private:
    GLuint compile(GLenum type, const char* text);
    void link();

    char* vertexText_ = nullptr;
    char* fragmentText_ = nullptr;
    GLuint vertexShader_ = 0;
    GLuint fragmentShader_ = 0;
    GLuint programId_ = 0;
    std::map<std::string, GLint> locations_;
};

// Programs by name; drawables and vertex buffers refer to a program by its name only.
class GLFWProgramRegistry {
public:
    GLFWProgramRegistry() = default;
    // Deletes the registered programs (the screensaver's registry lives until the
    // process ends and is never destroyed).
    ~GLFWProgramRegistry();
    GLFWProgramRegistry(const GLFWProgramRegistry&) = delete;
    GLFWProgramRegistry& operator=(const GLFWProgramRegistry&) = delete;

    // Builds a program from the two resources and registers it under `name`; a name
    // already registered keeps its first program (the new one is still built).
    void addProgram(const std::string& name, int vertexId, int fragmentId);
    // The same from two texts in memory.
    void addProgram(const std::string& name, const ShaderTexts& texts);
    // The program registered as `name`, or null.
    GLFWProgram* getProgram(const std::string& name) const;
    // The id of the program registered as `name`, or 0.
    GLint getProgramId(const std::string& name) const;
    // Makes the program `name` current; an unregistered name changes nothing.
    void useProgram(const std::string& name) const;

private:
    void add(const std::string& name, GLFWProgram* program);

    std::map<std::string, GLFWProgram*> programs_;
};
