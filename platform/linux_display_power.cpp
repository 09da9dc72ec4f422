#include <X11/Xlib.h>

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include "platform/display_power.h"

namespace platform {
namespace {

// The windows followed, on a connection of our own: each client chooses its own events
// on a window, so the window library's choice stays as it is.
struct Followed {
    Window window;
    bool visible;
};
constexpr int kMaxFollowed = 16;
Followed gFollowed[kMaxFollowed];

Display* visibilityDisplay() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

Followed* followed(Window window) {
    for (Followed& entry : gFollowed)
        if (entry.window == window) return &entry;
    return nullptr;
}

int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

void allowDisplayPowerOff(GLFWwindow*) {}

void followVisibility(GLFWwindow* window) {
    Display* display = visibilityDisplay();
    const Window handle = glfwGetX11Window(window);
    if (!display || !handle || followed(handle)) return;
    Followed* entry = followed(0);
    if (!entry) return;
    *entry = {handle, true};
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    XSelectInput(display, handle, VisibilityChangeMask | StructureNotifyMask);
    XSync(display, False);
    XSetErrorHandler(previous);
}

bool canBeSeen(GLFWwindow* window) {
    Display* display = visibilityDisplay();
    const Window handle = glfwGetX11Window(window);
    if (!display) return true;
    // XPending sends nothing that needs an answer: it reads what has arrived.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        Followed* entry = followed(event.xany.window);
        if (!entry) continue;
        switch (event.type) {
            case VisibilityNotify: entry->visible = event.xvisibility.state != VisibilityFullyObscured; break;
            case UnmapNotify: entry->visible = false; break;
            case MapNotify: entry->visible = true; break;
            case DestroyNotify: *entry = {0, true}; break;
            default: break;
        }
    }
    const Followed* entry = followed(handle);
    return !entry || entry->visible;
}

}  // namespace platform
