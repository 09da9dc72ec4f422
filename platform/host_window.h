#pragma once
#include <cstdint>

namespace platform {

// A native window handle as read from the command line (HWND on Windows, an X window
// id on Linux).
using NativeWindow = std::uintptr_t;

// Whether a run can draw in `window`.
enum class HostFitness {
    Fit,
    NoWindow,     // not a window (any more)
    TakesNoDrawing,  // X: an input-only window, which has no pixels
    OtherScreen,  // X: a window of another screen of the display, where our visual is not
};
// Looks at `window` (at start-up: it may wait for the server) and says whether a run can
// draw in it.
HostFitness hostFitness(NativeWindow window);

// The client-area size of `window` in pixels; false (and 0 × 0) when it is not a window.
bool hostClientSize(NativeWindow window, int* width, int* height);

// The root window of the default screen of the display (Linux), the desktop window
// (Windows); 0 when there is none.
NativeWindow rootWindow();

// What one look at a host window tells.
struct HostState {
    bool present = false;  // the window still exists
    bool enabled = false;  // and accepts input (X has no disabled state: present is enabled)
    int width = 0;         // its client size in pixels, 0 × 0 when it is gone
    int height = 0;
};

// Looks at `window` once: on X11 one request with a reply, the only round trip to the
// server that a frame in a host window makes.
HostState queryHost(NativeWindow window);

}  // namespace platform
