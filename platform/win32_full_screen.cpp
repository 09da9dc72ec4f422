#include <GLFW/glfw3.h>

#include "platform/full_screen.h"

namespace platform {
namespace {

// Asks for the video mode `monitor` already has (bit depths and refresh rate; the size
// is the window's), for the full-screen window created next. Left to itself the window
// library takes the highest refresh rate at the size, which switches the monitor to
// another mode for the run: a black screen of a second or more on real monitors, at the
// start and again at the end.
const GLFWvidmode* keepVideoMode(GLFWmonitor* monitor) {
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (!mode) return nullptr;
    glfwWindowHint(GLFW_RED_BITS, mode->redBits);
    glfwWindowHint(GLFW_GREEN_BITS, mode->greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, mode->blueBits);
    glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);
    return mode;
}

}  // namespace

GLFWwindow* openFullScreenWindow(GLFWmonitor* monitor, int width, int height, const char* title) {
    if (!monitor || !keepVideoMode(monitor)) return nullptr;
    return glfwCreateWindow(width, height, title, monitor, nullptr);
}

bool placeOnMonitor(GLFWwindow* window, GLFWmonitor* monitor) {
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (!mode) return false;
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    return true;
}

// The primary monitor is the one whose top-left corner is the desktop's origin.
GLFWmonitor* primaryMonitor() {
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0;
        glfwGetMonitorPos(monitors[i], &x, &y);
        if (x == 0 && y == 0) return monitors[i];
    }
    return glfwGetPrimaryMonitor();
}

bool takeKeyboard(double) {
    return true;
}

void holdInput(GLFWwindow*, bool, double) {}

}  // namespace platform
