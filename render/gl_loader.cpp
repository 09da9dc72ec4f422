/*
 * Fills the entry-point table through a two-step lookup, context query then library export, and
 * records the context version that glLoaderIsSupported compares against. glLoaderInit and
 * glLoaderGetProcAddress open the platform library around one pass of lookups.
 */
#include "render/gl_loader.h"

#include <cstdint>
#include <cstring>

#include "platform/gl_library.h"

GLLoaderVersion glLoaderVersion = {0, 0};

namespace {

void* contextQuery(void* library, const char* name) {
    return platform::contextProcAddress(static_cast<platform::GLLibrary*>(library), name);
}

void* libraryExport(void* library, const char* name) {
    return platform::libraryProcAddress(static_cast<platform::GLLibrary*>(library), name);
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
    // Reset first, so a failed init leaves 0.0 and every later support check answers 0.
    glLoaderVersion = {0, 0};
    // Every slot is written, so names neither step finds become null; glLoaderFirstMissing reports
    // them.
    for (const GLEntryPoint& entry : kGLEntryPoints) *entry.slot = glLoaderResolve(source, entry.name);

    if (!glGetIntegerv) return -1;
    glGetIntegerv(GL_MAJOR_VERSION, &glLoaderVersion.major);
    glGetIntegerv(GL_MINOR_VERSION, &glLoaderVersion.minor);
    // A 4.6 context returns 0; a 2.1 one returns -1 with its version still recorded.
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
    // Recorded 4.1: asking 4.3 gives 0 by minor, asking 3.3 gives 1 because 4 exceeds 3.
    if (glLoaderVersion.major == major) return glLoaderVersion.minor >= minor ? 1 : 0;
    return glLoaderVersion.major >= major ? 1 : 0;
}

void* glLoaderGetProcAddress(const char* name) {
    platform::GLLibrary* library = platform::openGLLibrary();
    void* proc = glLoaderResolve(GLProcSource{contextQuery, libraryExport, library}, name);
    platform::closeGLLibrary(library);
    return proc;
}

// Names outside the table count as not called.
bool glLoaderIsCalled(const char* name) {
    for (const GLEntryPoint& entry : kGLEntryPoints)
        if (std::strcmp(entry.name, name) == 0) return entry.use == GLUse::kRequired || entry.use == GLUse::kOptional;
    return false;
}

const char* glLoaderFirstMissing() {
    // Table order decides which missing name is reported first.
    for (const GLEntryPoint& entry : kGLEntryPoints)
        if (entry.use == GLUse::kRequired && !*entry.slot) return entry.name;
    return nullptr;
}
