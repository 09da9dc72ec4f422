#pragma once
// A stand-in OpenGL driver for the loader's tests and those of what reads its answers.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "gl_checks_api.h"
#include "render/gl_loader.h"

namespace fake_gl {

// A stand-in driver: a context query and a library export table, each a name map.
struct FakeDriver {
    std::map<std::string, void*> context;
    std::map<std::string, void*> library;
    static void* query(void* self, const char* name) {
        auto& m = static_cast<FakeDriver*>(self)->context;
        auto it = m.find(name);
        return it == m.end() ? nullptr : it->second;
    }
    static void* exported(void* self, const char* name) {
        auto& m = static_cast<FakeDriver*>(self)->library;
        auto it = m.find(name);
        return it == m.end() ? nullptr : it->second;
    }
    GLProcSource source() { return GLProcSource{query, exported, this}; }
};

// A context of version gMajor.gMinor; below 3.0 the version enums are rejected and
// nothing is written, as OpenGL does.
inline GLint gMajor = 0, gMinor = 0;
inline void VGL_APIENTRY fakeGetIntegerv(GLenum name, GLint* data) {
    if (gMajor < 3) return;
    if (name == GL_MAJOR_VERSION) *data = gMajor;
    if (name == GL_MINOR_VERSION) *data = gMinor;
}

inline const GLubyte* VGL_APIENTRY fakeGetString(GLenum name) {
    static char version[32];
    if (name != GL_VERSION) return nullptr;
    std::snprintf(version, sizeof version, "%d.%d Fake", gMajor, gMinor);
    return reinterpret_cast<const GLubyte*>(version);
}

inline void* marker(std::intptr_t value) {
    return reinterpret_cast<void*>(value);
}

// A driver that has every entry point in its export table and a version query.
inline FakeDriver fullDriver(int major, int minor) {
    gMajor = major;
    gMinor = minor;
    FakeDriver driver;
    for (const GLEntryPoint& entry : kGLEntryPoints) driver.library[entry.name] = marker(0x1000);
    driver.library["glGetIntegerv"] = reinterpret_cast<void*>(fakeGetIntegerv);
    driver.library["glGetString"] = reinterpret_cast<void*>(fakeGetString);
    return driver;
}

}  // namespace fake_gl
