#include <X11/Xlib.h>

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include "base/steady_clock.h"
#include "platform/display_power.h"

namespace platform {
namespace {

// The windows followed, on a connection of our own: each client chooses its own events
// on a window, so the window library's choice stays as it is.
struct Followed {
    Window window;
    bool visible;
    bool keepOnTop;
    double lastRaise;  // seconds on the steady clock, for the once-a-second limit
    // A window inside another program's window: that window, and whether it is mapped
    // (an unmapped host hides its children without telling them).
    Window host;
    bool hostMapped;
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

Followed* followedInHost(Window host) {
    for (Followed& entry : gFollowed)
        if (entry.window && entry.host == host) return &entry;
    return nullptr;
}

int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Two clients that both raise what covers them would otherwise trade places for ever.
constexpr double kRaiseIntervalSeconds = 1.0;

void raiseAgain(Display* display, Followed* entry) {
    if (!entry->keepOnTop) return;
    const double now = steadySeconds();
    if (entry->lastRaise >= 0.0 && now - entry->lastRaise < kRaiseIntervalSeconds) return;
    entry->lastRaise = now;
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    XRaiseWindow(display, entry->window);
    XSync(display, False);
    XSetErrorHandler(previous);
}

}  // namespace

void allowDisplayPowerOff(GLFWwindow*) {}

void followVisibility(GLFWwindow* window, bool keepOnTop) {
    Display* display = visibilityDisplay();
    const Window handle = glfwGetX11Window(window);
    if (!display || !handle || followed(handle)) return;
    Followed* entry = followed(0);
    if (!entry) return;
    *entry = {handle, true, keepOnTop, -1.0, 0, true};
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    XSelectInput(display, handle, VisibilityChangeMask | StructureNotifyMask);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, handle, &root, &parent, &children, &count)) {
        if (children) XFree(children);
        XWindowAttributes attributes;
        // Each client chooses its own events on a window: the host's own stay as they are.
        if (parent && parent != root && XGetWindowAttributes(display, parent, &attributes)) {
            entry->host = parent;
            entry->hostMapped = attributes.map_state != IsUnmapped;
            XSelectInput(display, parent, StructureNotifyMask);
        }
    }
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
        if (Followed* inHost = followedInHost(event.xany.window)) {
            if (event.type == UnmapNotify) inHost->hostMapped = false;
            if (event.type == MapNotify) inHost->hostMapped = true;
            continue;
        }
        Followed* entry = followed(event.xany.window);
        if (!entry) continue;
        switch (event.type) {
            case VisibilityNotify:
                entry->visible = event.xvisibility.state != VisibilityFullyObscured;
                if (event.xvisibility.state == VisibilityPartiallyObscured) raiseAgain(display, entry);
                break;
            case UnmapNotify: entry->visible = false; break;
            case MapNotify: entry->visible = true; break;
            case DestroyNotify: *entry = {0, true, false, -1.0, 0, true}; break;
            default: break;
        }
    }
    const Followed* entry = followed(handle);
    return !entry || (entry->visible && entry->hostMapped);
}

}  // namespace platform
