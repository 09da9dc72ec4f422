#include <X11/Xlib.h>

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include "platform/preview_window.h"

namespace platform {
namespace {

// The host belongs to another program, which may destroy it at any moment, and our
// child window with it: every request on either can then fail. The main loop sees the
// host gone and ends; an X error must not end the process first (Xlib's own handler
// exits).
int keepRunningOnXError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

GLFWwindow* openPreviewWindow(NativeWindow host) {
    // X window ids are 32-bit values; anything wider was never one.
    if (host == 0 || host > 0xFFFFFFFFu) return nullptr;
    XSetErrorHandler(keepRunningOnXError);
    return glfwCreateChildWindowX11(static_cast<Window>(host), nullptr);
}

void fitToHost(GLFWwindow* window, int width, int height) {
    if (width > 0 && height > 0) glfwSetWindowSize(window, width, height);
}

}  // namespace platform
