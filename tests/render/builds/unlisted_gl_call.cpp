// Must not build: glPointSize is an OpenGL entry point the program does not list, so the
// entry-point header does not declare it. The test UnlistedGLCallDoesNotBuild builds
// this file and expects the compiler to name the call.
#include "render/gl_loader.h"

void pointSize() {
    glPointSize(2.0f);
}
