#pragma once
#include "platform/host_window.h"

struct GLFWwindow;

namespace platform {

// Opens the window the preview draws in: a child window of our own covering the
// client area of `host` (a window of another process can be neither subclassed nor
// given a pixel format), wrapped by the window library with a context made from the
// current hints. Returns null when `host` is not a window or the context fails; the
// window library has then reported why. The host window itself is never modified.
GLFWwindow* openPreviewWindow(NativeWindow host);

// Gives `window` (from openPreviewWindow) the client size `width` x `height` that its
// host has now; a size of 0 is left alone (a window cannot have it). Asks the host
// nothing: the caller has looked at it already (queryHost).
void fitToHost(GLFWwindow* window, int width, int height);

}  // namespace platform
