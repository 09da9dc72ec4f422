/*
 * Loads the system's OpenGL library at run time and resolves entry points either through its
 * glXGetProcAddressARB or directly with dlsym. openGLLibrary fills one static record, so every
 * successful call returns the same pointer; closeGLLibrary closes the module but leaves that
 * record in place.
 */
#include <dlfcn.h>

#include "platform/gl_library.h"

namespace platform {

struct GLLibrary {
    void* module;
    void* (*getProcAddress)(const unsigned char*);
};

GLLibrary* openGLLibrary() {
    void* module = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    // Falls back to the unversioned name when the versioned one is absent; null when neither
    // loads.
    if (!module) module = dlopen("libGL.so", RTLD_LAZY | RTLD_LOCAL);
    if (!module) return nullptr;
    static GLLibrary library;
    library.module = module;
    library.getProcAddress = reinterpret_cast<void* (*)(const unsigned char*)>(
        dlsym(module, "glXGetProcAddressARB"));
    return &library;
}

void* contextProcAddress(GLLibrary* library, const char* name) {
    if (!library || !library->getProcAddress) return nullptr;
    return library->getProcAddress(reinterpret_cast<const unsigned char*>(name));
}

void* libraryProcAddress(GLLibrary* library, const char* name) {
    if (!library) return nullptr;
    return dlsym(library->module, name);
}

void closeGLLibrary(GLLibrary* library) {
    if (library) dlclose(library->module);
}

}  // namespace platform
