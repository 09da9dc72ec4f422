#include <X11/Xlib.h>

#include "platform/host_window.h"

namespace platform {
namespace {

// A connection of our own, so the queries do not depend on the window library's.
Display* hostDisplay() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Reads the attributes of `window`, treating an X error (no such window) as absence.
bool queryAttributes(NativeWindow window, XWindowAttributes* attributes) {
    Display* display = hostDisplay();
    if (!display || window == 0) return false;
    XSync(display, False);
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    Status ok = XGetWindowAttributes(display, static_cast<Window>(window), attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    return ok != 0;
}

}  // namespace

bool hostClientSize(NativeWindow window, int* width, int* height) {
    XWindowAttributes attributes{};
    if (!queryAttributes(window, &attributes)) {
        *width = *height = 0;
        return false;
    }
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

NativeWindow rootWindow() {
    Display* display = hostDisplay();
    return display ? static_cast<NativeWindow>(DefaultRootWindow(display)) : 0;
}

bool isHostEnabled(NativeWindow window) {
    // X has no disabled state: a host that still exists is enabled.
    XWindowAttributes attributes{};
    return queryAttributes(window, &attributes);
}

}  // namespace platform
