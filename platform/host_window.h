#pragma once
#include <cstdint>

namespace platform {

// A native window handle as read from the command line (HWND on Windows, an X window
// id on Linux).
using NativeWindow = std::uintptr_t;

// The client-area size of `window` in pixels; false (and 0 × 0) when it is not a window.
bool hostClientSize(NativeWindow window, int* width, int* height);

// The root window of the default screen of the display (Linux), the desktop window
// (Windows); 0 when there is none.
NativeWindow rootWindow();

// Whether `window` still exists and accepts input. A window that is gone is not enabled.
bool isHostEnabled(NativeWindow window);

}  // namespace platform
