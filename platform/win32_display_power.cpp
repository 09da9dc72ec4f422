#include <windows.h>

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include "platform/display_power.h"
#include "platform/win32_display_power.h"

namespace platform {
namespace {

WNDPROC gWindowLibraryProc = nullptr;

// The console display's state, the same for every window; on until told otherwise.
bool gConsoleDisplayOn = true;

// The registration of a window for the display-state notices, kept with the window.
const wchar_t kPowerNotifyProperty[] = L"VestrellePowerNotify";

LRESULT CALLBACK powerAwareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // NOTE: the window library swallows SC_MONITORPOWER for full-screen windows; a
    // screensaver must let the system turn the display off.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MONITORPOWER)
        return gDefaultWindowProc(window, message, wParam, lParam);
    if (message == WM_POWERBROADCAST && wParam == PBT_POWERSETTINGCHANGE && lParam) {
        const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam);
        // 0 off, 1 on, 2 dimmed (still seen).
        if (IsEqualGUID(setting->PowerSetting, GUID_CONSOLE_DISPLAY_STATE) && setting->DataLength >= sizeof(DWORD))
            gConsoleDisplayOn = *reinterpret_cast<const DWORD*>(setting->Data) != 0;
        return TRUE;
    }
    if (message == WM_NCDESTROY) {
        if (HANDLE registration = RemovePropW(window, kPowerNotifyProperty))
            UnregisterPowerSettingNotification(static_cast<HPOWERNOTIFY>(registration));
    }
    const LRESULT result = CallWindowProcW(gWindowLibraryProc, window, message, wParam, lParam);
    // NOTE: the window library asks again for the display to stay on whenever it
    // restores a full-screen window after an iconify (in its handling of WM_SIZE).
    if (message == WM_SIZE) SetThreadExecutionState(ES_CONTINUOUS);
    return result;
}

}  // namespace

WNDPROC gDefaultWindowProc = DefWindowProcW;

void allowDisplayPowerOff(GLFWwindow* window) {
    // Replaces the window library's ES_DISPLAY_REQUIRED request for this thread; the
    // procedure below keeps it replaced for the life of the window.
    SetThreadExecutionState(ES_CONTINUOUS);
    HWND handle = glfwGetWin32Window(window);
    if (!handle) return;
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle, GWLP_WNDPROC));
    if (current == powerAwareProc) return;
    // Every window of the library has the same procedure (that of its window class).
    gWindowLibraryProc = current;
    SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(powerAwareProc));
}

void followVisibility(GLFWwindow* window, bool) {
    allowDisplayPowerOff(window);
    HWND handle = glfwGetWin32Window(window);
    if (!handle || GetPropW(handle, kPowerNotifyProperty)) return;
    // The notice comes at once with the current state, then at each change.
    if (HPOWERNOTIFY registration =
            RegisterPowerSettingNotification(handle, &GUID_CONSOLE_DISPLAY_STATE, DEVICE_NOTIFY_WINDOW_HANDLE))
        SetPropW(handle, kPowerNotifyProperty, registration);
}

bool canBeSeen(GLFWwindow*) {
    return gConsoleDisplayOn;
}

}  // namespace platform
