/*
 * Answers questions about a host window given as a native handle: whether it exists, its client
 * size, and a snapshot of presence, enabled state and size. The desktop window serves as the root,
 * and the start-watch calls do nothing here.
 */
#include <windows.h>

#include "platform/host_window.h"

namespace platform {

HostFitness hostFitness(NativeWindow window) {
    HWND host = reinterpret_cast<HWND>(window);
    return host && IsWindow(host) ? HostFitness::Fit : HostFitness::NoWindow;
}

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

HostState queryHost(NativeWindow window) {
    HostState state;
    HWND host = reinterpret_cast<HWND>(window);
    state.present = host && IsWindow(host);
    if (!state.present) return state;
    state.enabled = IsWindowEnabled(host) != FALSE;
    // A client rectangle that cannot be read marks the host absent and disabled, with a size of 0
    // by 0.
    if (!hostClientSize(window, &state.width, &state.height)) state.present = state.enabled = false;
    return state;
}

void watchHostDuringStart(NativeWindow) {}

void endStartWatch() {}

}  // namespace platform
