#include "render/gl_loader.h"

#include <cstdint>
#include <cstring>

#include "platform/gl_library.h"

GLLoaderVersion glLoaderVersion = {0, 0};

namespace {

// The entry points that the program calls: the one list, which the loader checks after
// loading and a test holds the program to.
const char* const kCalledEntryPoints[] = {
    "glGetIntegerv", "glGetString", "glCullFace", "glFrontFace", "glEnable", "glDisable",
    "glDepthFunc", "glDepthRange", "glBlendFunc",
    "glCreateProgram", "glCreateShader", "glShaderSource", "glCompileShader",
    "glGetShaderiv", "glGetShaderInfoLog", "glAttachShader", "glLinkProgram",
    "glDeleteShader", "glDeleteProgram", "glUseProgram", "glGetUniformLocation",
    "glGetAttribLocation", "glUniform1i",
    "glGenTextures", "glDeleteTextures", "glActiveTexture", "glBindTexture",
    "glTexImage2D", "glTexSubImage2D", "glTexParameteri",
    "glTexParameterf", "glGenerateMipmap", "glGetFloatv",
    "glGenBuffers", "glDeleteBuffers", "glBindBuffer", "glBufferData", "glBufferSubData",
    "glEnableVertexAttribArray", "glVertexAttribPointer",
    "glUniformMatrix4fv", "glUniform3fv", "glUniform2f", "glUniform1f", "glDrawElements",
    "glClear", "glViewport",
    // The ball-by-ball background's accumulation target.
    "glGenFramebuffers", "glDeleteFramebuffers", "glBindFramebuffer", "glFramebufferTexture2D",
    "glClearBufferfv",
};

// Called only when the driver has them.
const char* const kOptionalEntryPoints[] = {
    // 4.2: textures fall back to glTexImage2D without it.
    "glTexStorage2D",
    // The extension list, read only to choose the texture filter.
    "glGetStringi",
};

void* contextQuery(void* library, const char* name) {
    return platform::contextProcAddress(static_cast<platform::GLLibrary*>(library), name);
}

void* libraryExport(void* library, const char* name) {
    return platform::libraryProcAddress(static_cast<platform::GLLibrary*>(library), name);
}

void* slotValue(const char* name) {
    for (const GLEntryPoint& entry : kGLEntryPoints)
        if (std::strcmp(entry.name, name) == 0) return *entry.slot;
    return nullptr;
}

}  // namespace

void* glLoaderResolve(const GLProcSource& source, const char* name) {
    void* proc = source.contextQuery(source.context, name);
    std::intptr_t value = reinterpret_cast<std::intptr_t>(proc);
    // NOTE: some Windows drivers answer 1, 2, 3 or -1 instead of null for names they
    // do not resolve; calling through those would crash.
    if (value == 0 || value == 1 || value == 2 || value == 3 || value == -1)
        proc = source.libraryExport(source.context, name);
    return proc;
}

int glLoaderInitFrom(const GLProcSource& source) {
    glLoaderVersion = {0, 0};
    for (const GLEntryPoint& entry : kGLEntryPoints) *entry.slot = glLoaderResolve(source, entry.name);

    if (!glGetIntegerv) return -1;
    glGetIntegerv(GL_MAJOR_VERSION, &glLoaderVersion.major);
    glGetIntegerv(GL_MINOR_VERSION, &glLoaderVersion.minor);
    return glLoaderVersion.major < 3 ? -1 : 0;
}

int glLoaderInit() {
    platform::GLLibrary* library = platform::openGLLibrary();
    int result = glLoaderInitFrom(GLProcSource{contextQuery, libraryExport, library});
    platform::closeGLLibrary(library);
    return result;
}

int glLoaderIsSupported(int major, int minor) {
    if (major < 3) return 0;
    if (glLoaderVersion.major == major) return glLoaderVersion.minor >= minor ? 1 : 0;
    return glLoaderVersion.major >= major ? 1 : 0;
}

void* glLoaderGetProcAddress(const char* name) {
    platform::GLLibrary* library = platform::openGLLibrary();
    void* proc = glLoaderResolve(GLProcSource{contextQuery, libraryExport, library}, name);
    platform::closeGLLibrary(library);
    return proc;
}

GLEntryPointNames glLoaderCalledNames() {
    return {kCalledEntryPoints, static_cast<int>(sizeof kCalledEntryPoints / sizeof *kCalledEntryPoints)};
}

GLEntryPointNames glLoaderOptionalNames() {
    return {kOptionalEntryPoints, static_cast<int>(sizeof kOptionalEntryPoints / sizeof *kOptionalEntryPoints)};
}

bool glLoaderIsCalled(const char* name) {
    for (const char* called : kCalledEntryPoints)
        if (std::strcmp(called, name) == 0) return true;
    for (const char* optional : kOptionalEntryPoints)
        if (std::strcmp(optional, name) == 0) return true;
    return false;
}

const char* glLoaderFirstMissing() {
    for (const char* name : kCalledEntryPoints)
        if (!slotValue(name)) return name;
    return nullptr;
}
