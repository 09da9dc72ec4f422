#pragma once

namespace platform {

struct GLLibrary;

// Opens the system OpenGL library from the system's own directory (never from beside
// the executable). Returns null when it cannot be loaded.
GLLibrary* openGLLibrary();

// What the current context's proc-address query answers for `name`, unfiltered
// (wglGetProcAddress on Windows, glXGetProcAddressARB on Linux).
void* contextProcAddress(GLLibrary* library, const char* name);

// The library's own export of `name`, or null.
void* libraryProcAddress(GLLibrary* library, const char* name);

// Releases the handle from openGLLibrary; the library itself stays loaded, since the
// window library holds it too, so resolved addresses remain valid.
void closeGLLibrary(GLLibrary* library);

}  // namespace platform
