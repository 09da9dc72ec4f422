#pragma once

// The window-library calls that choose the scene's context and its swap interval. The
// program makes them through this table so that tests can record them on their way to
// the library; each slot starts as the library's own function.
struct WindowLibraryCalls {
    void (*windowHint)(int hint, int value);
    void (*swapInterval)(int interval);
};
extern WindowLibraryCalls gWindowLibraryCalls;

// Asks the window library for the context the scene draws in: OpenGL 3.0 (not a core
// profile), the robustness the build chose, one sample a pixel, no stereo. Applies to the windows
// created after it; the screensaver, the frame tool and the tests all use it.
void requestSceneContext();

// The swap interval of the primary's window, for the current context: the refreshes a
// frame lasts under a cap of `capInterval` seconds a frame on a monitor that refreshes
// `refreshHz` times a second (2 for a cap of 60 at 144 Hz), where the driver honours
// it; 1 (every vertical blank) with no cap or an unknown refresh rate (0).
void setSceneSwapInterval(double capInterval, double refreshHz);
