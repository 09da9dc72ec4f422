#include <X11/Xlib.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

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

// The size of `window`, treating an X error (no such window) as absence. One round
// trip: the connection is ours and sends nothing else, so no earlier request's error
// can arrive here, and the error of this one arrives with its reply.
bool queryGeometry(NativeWindow window, int* width, int* height) {
    Display* display = hostDisplay();
    // X window ids are 32-bit values; anything wider was never one.
    if (!display || window == 0 || window > 0xFFFFFFFFu) return false;
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    const Status ok = XGetGeometry(display, static_cast<Window>(window), &root, &x, &y, &w, &h, &border, &depth);
    XSetErrorHandler(previous);
    if (!ok) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// The watch of the current start; endStartWatch moves it on, which ends every watch
// that was started before.
std::atomic<unsigned> gWatch{0};

// How often the watch looks at the host, and how long a start may go on after the host
// went before the watch ends it.
constexpr auto kWatchPeriod = std::chrono::milliseconds(50);
constexpr int kWatchGracePeriods = 24;  // 1.2 s

// Whether `window` still exists, asked over `connection`; its errors come back with the
// reply and never reach Xlib's process-wide handler.
bool windowExists(xcb_connection_t* connection, NativeWindow window, bool* connectionLost) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, static_cast<xcb_window_t>(window)), &error);
    std::free(reply);
    std::free(error);
    *connectionLost = !reply && !error;
    return reply != nullptr;
}

}  // namespace

void watchHostDuringStart(NativeWindow window) {
    if (window == 0 || window > 0xFFFFFFFFu) return;
    const unsigned watch = ++gWatch;
    std::thread([window, watch] {
        const auto ended = [watch] { return gWatch != watch; };
        // A connection of the thread's own: Xlib's are not to be shared between threads.
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        bool lost = xcb_connection_has_error(connection) != 0;
        while (!lost && !ended() && windowExists(connection, window, &lost)) std::this_thread::sleep_for(kWatchPeriod);
        xcb_disconnect(connection);
        if (lost || ended()) return;
        for (int i = 0; i < kWatchGracePeriods && !ended(); ++i) std::this_thread::sleep_for(kWatchPeriod);
        if (!ended()) _exit(0);
    }).detach();
}

void endStartWatch() {
    ++gWatch;
}

HostFitness hostFitness(NativeWindow window) {
    Display* display = hostDisplay();
    if (!display || window == 0 || window > 0xFFFFFFFFu) return HostFitness::NoWindow;
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    XWindowAttributes attributes;
    const Status ok = XGetWindowAttributes(display, static_cast<Window>(window), &attributes);
    XSetErrorHandler(previous);
    if (!ok) return HostFitness::NoWindow;
    if (attributes.c_class == InputOnly) return HostFitness::TakesNoDrawing;
    // The context's visual comes from the default screen: a child of another screen's
    // window could not have it.
    if (attributes.root != DefaultRootWindow(display)) return HostFitness::OtherScreen;
    return HostFitness::Fit;
}

bool hostClientSize(NativeWindow window, int* width, int* height) {
    *width = *height = 0;
    return queryGeometry(window, width, height);
}

NativeWindow rootWindow() {
    Display* display = hostDisplay();
    return display ? static_cast<NativeWindow>(DefaultRootWindow(display)) : 0;
}

HostState queryHost(NativeWindow window) {
    HostState state;
    state.present = queryGeometry(window, &state.width, &state.height);
    state.enabled = state.present;
    return state;
}

}  // namespace platform
