// The window layer's attach operation on windows of the test's own process.
#include <windows.h>

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Every message goes to the default procedure. This procedure is the one that destruction must
// restore after an attach.
LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

class AttachTest : public testing::Test {
protected:
    // The class is registered again before each test. CS_OWNDC gives every window of the class a
    // device context of its own.
    void SetUp() override {
        WNDCLASSW windowClass{};
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = hostProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VestrelleAttachTest";
        RegisterClassW(&windowClass);
        ASSERT_TRUE(glfwInit());
        // Each test starts from the default hints, whatever the previous one set.
        glfwDefaultWindowHints();
    }
    void TearDown() override {
        glfwTerminate();
        for (HWND window : windows_) DestroyWindow(window);
    }
    // Makes a 200 x 150 window at (10, 10) with no parent. It is recorded so that TearDown
    // destroys it even when an assertion ends the test early.
    HWND makeWindow(DWORD style, DWORD exStyle) {
        HWND window = CreateWindowExW(exStyle, L"VestrelleAttachTest", L"attach", style, 10, 10,
                                      200, 150, nullptr, nullptr, GetModuleHandleW(nullptr),
                                      nullptr);
        windows_.push_back(window);
        return window;
    }
    std::vector<HWND> windows_;
};

// WS_POPUP | WS_BORDER has a border but no thick frame, so it should attach as decorated but not
// resizable. A topmost extended style should read as floating.
TEST_F(AttachTest, FlagsFollowTheWindowStyle) {
    struct Case {
        const char* name;
        DWORD style, exStyle;
        int showCommand;
        int resizable, decorated, floating, maximized, iconified;
    };
    const Case cases[] = {
        {"thick frame", WS_OVERLAPPED | WS_THICKFRAME, 0, SW_SHOWNORMAL, 1, 1, 0, 0, 0},
        {"border only", WS_POPUP | WS_BORDER, 0, SW_SHOWNORMAL, 0, 1, 0, 0, 0},
        {"plain popup", WS_POPUP, 0, SW_SHOWNORMAL, 0, 0, 0, 0, 0},
        {"topmost", WS_POPUP, WS_EX_TOPMOST, SW_SHOWNORMAL, 0, 0, 1, 0, 0},
        {"maximised", WS_OVERLAPPEDWINDOW, 0, SW_SHOWMAXIMIZED, 1, 1, 0, 1, 0},
        {"minimised", WS_OVERLAPPEDWINDOW, 0, SW_SHOWMINIMIZED, 1, 1, 0, 0, 1},
    };
    // With no client API the attach makes no GL context, so these cases check only how the styles
    // are read.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND native = makeWindow(c.style, c.exStyle);
        ASSERT_NE(native, nullptr);
        // The window is shown before the attach, so the maximised and minimised states are already
        // present when they are read.
        ShowWindow(native, c.showCommand);
        GLFWwindow* window = glfwAttachWindow(native, nullptr);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_RESIZABLE), c.resizable);
        EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_DECORATED), c.decorated);
        EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_FLOATING), c.floating);
        EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_MAXIMIZED), c.maximized);
        EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_ICONIFIED), c.iconified);
        // Only the GLFW window is released here; the native window stays until TearDown.
        glfwDestroyWindow(window);
    }
}

TEST_F(AttachTest, DestroyingGivesTheWindowBack) {
    HWND native = makeWindow(WS_OVERLAPPEDWINDOW, 0);
    ASSERT_NE(native, nullptr);
    LONG_PTR before = GetWindowLongPtrW(native, GWLP_WNDPROC);

    // This asks for GL 3.0, and the check below accepts any major version from 3 up, since the
    // driver may give a newer one.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    GLFWwindow* window = glfwAttachWindow(native, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(glfwGetWin32Window(window), native);
    // The attach replaces the window procedure and stores the GLFW window as the "GLFW" property;
    // destruction must undo both.
    EXPECT_NE(GetWindowLongPtrW(native, GWLP_WNDPROC), before);
    EXPECT_EQ(GetPropW(native, L"GLFW"), static_cast<HANDLE>(window));
    EXPECT_GE(glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MAJOR), 3);

    glfwDestroyWindow(window);
    EXPECT_TRUE(IsWindow(native)) << "the attached window was destroyed";
    EXPECT_EQ(GetWindowLongPtrW(native, GWLP_WNDPROC), before);
    EXPECT_EQ(GetPropW(native, L"GLFW"), nullptr);
}

// An attached window answers like a created one: its messages reach the callbacks.
int gKeys = 0;
// gKeys is a global because only a lambda without captures converts to the callback's function
// pointer.
TEST_F(AttachTest, MessagesReachTheCallbacks) {
    HWND native = makeWindow(WS_OVERLAPPEDWINDOW, 0);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    GLFWwindow* window = glfwAttachWindow(native, nullptr);
    ASSERT_NE(window, nullptr);
    gKeys = 0;
    glfwSetKeyCallback(window, [](GLFWwindow*, int, int, int, int) { ++gKeys; });
    // lParam holds repeat count 1 in its low word and scan code 0x1E in bits 16 to 23.
    // glfwPollEvents then dispatches the message through the replaced procedure.
    PostMessageW(native, WM_KEYDOWN, 'A', 0x001E0001);
    glfwPollEvents();
    EXPECT_EQ(gKeys, 1);
    glfwDestroyWindow(window);
}

TEST_F(AttachTest, FailuresYieldNone) {
    // An empty callback takes the expected errors; it is removed at the end.
    glfwSetErrorCallback([](int, const char*) {});
    // Not a window.
    EXPECT_EQ(glfwAttachWindow(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFF0)), nullptr), nullptr);
    // A share window without a context.
    HWND first = makeWindow(WS_OVERLAPPEDWINDOW, 0);
    HWND second = makeWindow(WS_OVERLAPPEDWINDOW, 0);
    // The share window has no context, so a second attach with a context request that shares with
    // it must fail.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    GLFWwindow* share = glfwAttachWindow(first, nullptr);
    ASSERT_NE(share, nullptr);
    // This restores the default client API, so the second attach asks for a context.
    glfwDefaultWindowHints();
    EXPECT_EQ(glfwAttachWindow(second, share), nullptr);
    // A failed attach must leave the window in existence and without the "GLFW" property.
    EXPECT_TRUE(IsWindow(second));
    EXPECT_EQ(GetPropW(second, L"GLFW"), nullptr);
    glfwSetErrorCallback(nullptr);
}

}  // namespace
