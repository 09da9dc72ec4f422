/*
 * Loads opengl32.dll from the system directory by full path and offers two lookups: one through
 * the module's wglGetProcAddress, for functions that need a current context, and one through the
 * module's exports. Each successful openGLLibrary call fills and returns the same static record.
 */
#include <windows.h>

#include <string>

#include "platform/gl_library.h"

namespace platform {

struct GLLibrary {
    HMODULE module;
    PROC(WINAPI* getProcAddress)(LPCSTR);
};

GLLibrary* openGLLibrary() {
    char directory[MAX_PATH];
    UINT length = GetSystemDirectoryA(directory, MAX_PATH);
    // A zero return is failure, and a length of MAX_PATH or more means the path did not fit the
    // buffer.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::string path = std::string(directory, length) + "\\opengl32.dll";
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) return nullptr;
    static GLLibrary library;
    library.module = module;
    library.getProcAddress = reinterpret_cast<PROC(WINAPI*)(LPCSTR)>(
        reinterpret_cast<void*>(GetProcAddress(module, "wglGetProcAddress")));
    return &library;
}

void* contextProcAddress(GLLibrary* library, const char* name) {
    if (!library || !library->getProcAddress) return nullptr;
    return reinterpret_cast<void*>(library->getProcAddress(name));
}

void* libraryProcAddress(GLLibrary* library, const char* name) {
    if (!library) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(library->module, name));
}

void closeGLLibrary(GLLibrary* library) {
    if (library) FreeLibrary(library->module);
}

}  // namespace platform
