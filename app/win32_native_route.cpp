#include "app/native_route.h"

// Windows has one way to the screen: the window library's.
std::unique_ptr<WindowRoute> openNativeRoute(const ScreensaverArgs&) {
    return nullptr;
}
