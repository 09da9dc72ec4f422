#include "app/glfw_route.h"

// Windows has one way to the screen: the window library's.
std::unique_ptr<WindowRoute> openRoute(const ScreensaverArgs& args) {
    return openGLFWRoute(args);
}
