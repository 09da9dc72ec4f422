#pragma once

// The window-library calls that choose the scene's context and its swap interval. The
// program makes them through this table so that tests can record them on their way to
// the library; each slot starts as the library's own function.
struct WindowLibraryCalls {
    void (*windowHint)(int hint, int value);
    void (*swapInterval)(int interval);
};
extern WindowLibraryCalls gWindowLibraryCalls;

// Asks the window library for the context the scene draws in (kSceneContext), without
// stereo. Applies to the windows created after it; the screensaver, the frame tool and
// the tests all use it.
void requestSceneContext();

