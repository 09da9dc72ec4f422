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

// Gives `window` (from openPreviewWindow) the client size of `host` when that changed
// and sets `*width` and `*height` to it. Returns false when the host is gone or no
// longer enabled: the preview is over. Reads the host only.
bool followHost(GLFWwindow* window, NativeWindow host, int* width, int* height);

}  // namespace platform
