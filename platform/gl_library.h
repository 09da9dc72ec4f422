#pragma once

namespace platform {

struct GLLibrary;

// Opens the system OpenGL library from the system's own directory (never from beside
// the executable). Returns null when it cannot be loaded.
GLLibrary* openGLLibrary();

// Resolves `name` in two steps: the current context's proc-address query, then the
// library's exports. Values that some drivers return for names they do not resolve
// (1, 2, 3 and -1) count as not found. Returns null when neither step finds it.
void* lookupGLProc(GLLibrary* library, const char* name);

// Releases the handle from openGLLibrary; the library itself stays loaded, since the
// window library holds it too, so resolved addresses remain valid.
void closeGLLibrary(GLLibrary* library);

}  // namespace platform
