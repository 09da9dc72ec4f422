#include <windows.h>

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include "platform/display_power.h"
#include "platform/win32_display_power.h"

namespace platform {
namespace {

WNDPROC gWindowLibraryProc = nullptr;

LRESULT CALLBACK powerAwareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // NOTE: the window library swallows SC_MONITORPOWER for full-screen windows; a
    // screensaver must let the system turn the display off.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MONITORPOWER)
        return gDefaultWindowProc(window, message, wParam, lParam);
    return CallWindowProcW(gWindowLibraryProc, window, message, wParam, lParam);
}

}  // namespace

WNDPROC gDefaultWindowProc = DefWindowProcW;

void allowDisplayPowerOff(GLFWwindow* window) {
    // Replaces the window library's ES_DISPLAY_REQUIRED request for this thread.
    SetThreadExecutionState(ES_CONTINUOUS);
    HWND handle = glfwGetWin32Window(window);
    if (!handle || gWindowLibraryProc) return;
    gWindowLibraryProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(powerAwareProc)));
}

}  // namespace platform
