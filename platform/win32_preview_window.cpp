/*
 * Creates a child window that fills a host window's client area, under a class registered once per
 * process, and wraps it as a window-library window; fitToHost later resizes that child.
 */
#include <windows.h>

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include "platform/preview_window.h"

namespace platform {
namespace {

const wchar_t kPreviewClass[] = L"VestrellePreview";

bool registerPreviewClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // OpenGL needs a device context of the window's own.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kPreviewClass;
    // A class already registered by an earlier call counts as success, so a later preview can
    // still be opened.
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

GLFWwindow* openPreviewWindow(NativeWindow host) {
    HWND parent = reinterpret_cast<HWND>(host);
    RECT client{};
    if (!parent || !IsWindow(parent) || !GetClientRect(parent, &client)) return nullptr;

    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!registerPreviewClass(instance)) return nullptr;
    // The child sits at 0,0 with the host's client width and height: a client of 152 by 112 gives
    // a child of 152 by 112.
    HWND child = CreateWindowExW(0, kPreviewClass, L"Vestrelle",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                 client.right - client.left, client.bottom - client.top, parent,
                                 nullptr, instance, nullptr);
    if (!child) return nullptr;

    GLFWwindow* window = glfwAttachWindow(child, nullptr);
    // Without a library window the child would be left under the host unused, so it is destroyed
    // here.
    if (!window) DestroyWindow(child);
    return window;
}

void fitToHost(GLFWwindow* window, int width, int height) {
    if (width > 0 && height > 0)
        SetWindowPos(glfwGetWin32Window(window), nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace platform
