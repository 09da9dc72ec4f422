#include <dlfcn.h>

#include <cstdint>

#include "platform/gl_library.h"

namespace platform {

struct GLLibrary {
    void* module;
    void* (*getProcAddress)(const unsigned char*);
};

GLLibrary* openGLLibrary() {
    void* module = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!module) module = dlopen("libGL.so", RTLD_LAZY | RTLD_LOCAL);
    if (!module) return nullptr;
    static GLLibrary library;
    library.module = module;
    library.getProcAddress = reinterpret_cast<void* (*)(const unsigned char*)>(
        dlsym(module, "glXGetProcAddressARB"));
    return &library;
}

void* lookupGLProc(GLLibrary* library, const char* name) {
    if (!library) return nullptr;
    if (library->getProcAddress) {
        void* proc = library->getProcAddress(reinterpret_cast<const unsigned char*>(name));
        std::intptr_t value = reinterpret_cast<std::intptr_t>(proc);
        if (value != 0 && value != 1 && value != 2 && value != 3 && value != -1) return proc;
    }
    return dlsym(library->module, name);
}

void closeGLLibrary(GLLibrary* library) {
    if (library) dlclose(library->module);
}

}  // namespace platform
