// The screensaver must let the display power off: the window library asks Windows to
// keep it on and swallows the monitor-power command for full-screen windows.
#include <windows.h>

#include <cstring>

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <gtest/gtest.h>

#include "platform/display_power.h"
#include "platform/win32_display_power.h"

namespace {

int gMonitorPowerSeen = 0;
LRESULT CALLBACK recordDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MONITORPOWER) ++gMonitorPowerSeen;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Starts the window library and opens a full-screen window on the primary monitor.
void openFullScreen(GLFWwindow** window) {
    ASSERT_TRUE(glfwInit());
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    ASSERT_NE(monitor, nullptr);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    *window = glfwCreateWindow(mode->width, mode->height, "power test", monitor, nullptr);
    ASSERT_NE(*window, nullptr);
}

TEST(DisplayPower, MonitorPowerReachesTheDefaultProcedure) {
    GLFWwindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFullScreen(&window));
    HWND handle = glfwGetWin32Window(window);

    // Full screen, the window library has swallowed the command.
    platform::gDefaultWindowProc = recordDefault;
    gMonitorPowerSeen = 0;
    SendMessageW(handle, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    EXPECT_EQ(gMonitorPowerSeen, 0) << "the command reached the default procedure unaided";

    // Set (again) what the window library asked for, seeing that it had asked for it.
    EXECUTION_STATE requested = SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    EXPECT_NE(requested & ES_DISPLAY_REQUIRED, 0u);

    platform::allowDisplayPowerOff(window);
    SendMessageW(handle, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    EXPECT_EQ(gMonitorPowerSeen, 1);

    // The thread no longer asks for the display to stay on.
    EXECUTION_STATE previous = SetThreadExecutionState(ES_CONTINUOUS);
    EXPECT_EQ(previous & ES_DISPLAY_REQUIRED, 0u);

    platform::gDefaultWindowProc = DefWindowProcW;
    glfwDestroyWindow(window);
    glfwTerminate();
}

// The window library asks again for the display to stay on when it restores an
// iconified full-screen window: the request must stay withdrawn through that.
TEST(DisplayPower, StaysAllowedThroughIconifyAndRestore) {
    GLFWwindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFullScreen(&window));
    platform::allowDisplayPowerOff(window);

    for (int round = 0; round < 2; ++round) {
        glfwIconifyWindow(window);
        glfwPollEvents();
        ASSERT_EQ(glfwGetWindowAttrib(window, GLFW_ICONIFIED), GLFW_TRUE) << "round " << round;
        glfwRestoreWindow(window);
        glfwPollEvents();
        ASSERT_EQ(glfwGetWindowAttrib(window, GLFW_ICONIFIED), GLFW_FALSE) << "round " << round;
        // Reading the state means setting it: set what it should already be.
        EXECUTION_STATE previous = SetThreadExecutionState(ES_CONTINUOUS);
        EXPECT_EQ(previous & ES_DISPLAY_REQUIRED, 0u) << "held on after restore, round " << round;
    }

    // The monitor-power command still reaches the default procedure after the restore.
    platform::gDefaultWindowProc = recordDefault;
    gMonitorPowerSeen = 0;
    SendMessageW(glfwGetWin32Window(window), WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    EXPECT_EQ(gMonitorPowerSeen, 1);
    platform::gDefaultWindowProc = DefWindowProcW;

    glfwDestroyWindow(window);
    glfwTerminate();
}

// The console display's state notice, as the system sends it: off means no frame can be
// seen; on and dimmed mean they can.
TEST(DisplayPower, FramesCanBeSeenWhileTheDisplayIsOn) {
    GLFWwindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFullScreen(&window));
    platform::followVisibility(window);
    HWND handle = glfwGetWin32Window(window);
    auto sendDisplayState = [&](DWORD state) {
        alignas(POWERBROADCAST_SETTING) unsigned char buffer[sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD)] = {};
        auto* setting = reinterpret_cast<POWERBROADCAST_SETTING*>(buffer);
        setting->PowerSetting = GUID_CONSOLE_DISPLAY_STATE;
        setting->DataLength = sizeof(DWORD);
        std::memcpy(setting->Data, &state, sizeof state);
        return SendMessageW(handle, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(setting));
    };
    struct Step {
        DWORD state;
        bool seen;
    };
    const Step steps[] = {{0, false}, {2, true}, {0, false}, {1, true}};
    for (const Step& step : steps) {
        EXPECT_EQ(sendDisplayState(step.state), TRUE) << "state " << step.state;
        EXPECT_EQ(platform::canBeSeen(window), step.seen) << "state " << step.state;
    }
    glfwDestroyWindow(window);
    glfwTerminate();
}

}  // namespace
