#include <windows.h>

#include "platform/host_window.h"

namespace platform {

bool hostClientSize(NativeWindow window, int* width, int* height) {
    RECT rect{};
    if (!GetClientRect(reinterpret_cast<HWND>(window), &rect)) {
        *width = *height = 0;
        return false;
    }
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return true;
}

NativeWindow rootWindow() {
    return reinterpret_cast<NativeWindow>(GetDesktopWindow());
}

bool isHostEnabled(NativeWindow window) {
    return IsWindowEnabled(reinterpret_cast<HWND>(window)) != FALSE;
}

}  // namespace platform
