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

// Watches `window` from another thread while the run starts: if it is destroyed and the
// start has not ended (endStartWatch) within 1.2 s, the process ends with
// code 0, as a run ends when its host goes away. The driver may otherwise wait forever
// for a window that went with its host (measured: a context made current on it hangs in
// the software rasteriser). Windows: nothing to do.
void watchHostDuringStart(NativeWindow window);
// The start is over: from here the loop follows the host itself.
void endStartWatch();

}  // namespace platform
