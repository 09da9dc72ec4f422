#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include "platform/full_screen.h"

namespace platform {
namespace {

// The grabs taken for the primary's window, and when they were last asked for.
struct Grabs {
    Window window = 0;
    bool keyboard = false;
    bool pointer = false;
    double lastTry = -1.0;
};
Grabs gGrabs;

// Another client's grab is asked for again this often, in seconds.
constexpr double kGrabRetrySeconds = 0.5;
// takeKeyboard's grab on the root window, held until holdInput moves it to the window.
bool gKeyboardOnRoot = false;

}  // namespace

GLFWwindow* openFullScreenWindow(GLFWmonitor* monitor, int width, int height, const char* title) {
    if (!monitor) return nullptr;
    int x = 0, y = 0;
    glfwGetMonitorPos(monitor, &x, &y);
    // Unmapped until it is unmanaged: a window manager takes over every window mapped
    // without override-redirect, and a full-screen request is then only a request
    // (managers without per-monitor full screen put every such window on the primary).
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(width, height, title, nullptr, nullptr);
    glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
    if (!window) return nullptr;
    Display* display = glfwGetX11Display();
    const Window handle = glfwGetX11Window(window);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, handle, CWOverrideRedirect, &attributes);
    XMoveResizeWindow(display, handle, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XMapRaised(display, handle);
    XFlush(display);
    return window;
}

bool placeOnMonitor(GLFWwindow* window, GLFWmonitor* monitor) {
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (!mode) return false;
    int x = 0, y = 0;
    glfwGetMonitorPos(monitor, &x, &y);
    Display* display = glfwGetX11Display();
    const Window handle = glfwGetX11Window(window);
    XMoveResizeWindow(display, handle, x, y, static_cast<unsigned>(mode->width),
                      static_cast<unsigned>(mode->height));
    XRaiseWindow(display, handle);
    XFlush(display);
    return true;
}

GLFWmonitor* primaryMonitor() {
    Display* display = glfwGetX11Display();
    if (!display) return glfwGetPrimaryMonitor();
    const RROutput primary = XRRGetOutputPrimary(display, DefaultRootWindow(display));
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i)
        if (primary != None && glfwGetX11Monitor(monitors[i]) == primary) return monitors[i];
    // No output is marked primary (or it is off): the server then counts the first.
    return glfwGetPrimaryMonitor();
}

bool takeKeyboard(double seconds) {
    Display* display = glfwGetX11Display();
    if (!display) return true;
    // NOTE: asked again every tenth of a second: a popup menu or a drag lets go within
    // moments, a program that hangs never does.
    constexpr double kStep = 0.1;
    for (double waited = 0.0;; waited += kStep) {
        gKeyboardOnRoot = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                                        CurrentTime) == GrabSuccess;
        if (gKeyboardOnRoot || waited >= seconds) return gKeyboardOnRoot;
        usleep(static_cast<useconds_t>(kStep * 1e6));
    }
}

void holdInput(GLFWwindow* window, bool visible, double now) {
    Display* display = glfwGetX11Display();
    const Window handle = glfwGetX11Window(window);
    if (handle != gGrabs.window) gGrabs = Grabs{handle};
    if (!visible) {
        // An unmapped window has lost its grabs already; a covered one lets them go.
        if (gGrabs.keyboard || gKeyboardOnRoot) XUngrabKeyboard(display, CurrentTime);
        if (gGrabs.pointer) XUngrabPointer(display, CurrentTime);
        if (gGrabs.keyboard || gKeyboardOnRoot || gGrabs.pointer) XFlush(display);
        gGrabs.keyboard = gGrabs.pointer = gKeyboardOnRoot = false;
        return;
    }
    if (gGrabs.keyboard && gGrabs.pointer) return;
    if (gGrabs.lastTry >= 0.0 && now - gGrabs.lastTry < kGrabRetrySeconds) return;
    gGrabs.lastTry = now;
    // Keys go to this window whichever window has the focus; buttons go to whichever of
    // our windows is under the pointer (they cover every monitor), as without a grab.
    // A grab of our own on the root window moves to this window.
    if (!gGrabs.keyboard) {
        gGrabs.keyboard = XGrabKeyboard(display, handle, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                          GrabSuccess;
        if (gGrabs.keyboard) gKeyboardOnRoot = false;
    }
    if (!gGrabs.pointer)
        gGrabs.pointer = XGrabPointer(display, handle, True, ButtonPressMask | ButtonReleaseMask,
                                      GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
}

}  // namespace platform
