#include <cstdlib>

#include "app/glfw_route.h"
#include "app/refusal.h"
#include "app/route_choice.h"
#include "app/wayland_route.h"
#include "platform/process.h"

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

// A full screen in a Wayland session goes to the compositor, falling back to the window
// library's route on the X display where the rule allows it (see routeToTry).
std::unique_ptr<WindowRoute> openRoute(const ScreensaverArgs& args) {
    const bool x11Set = isSet("DISPLAY");
    const RouteTry route = routeToTry(args, isSet("WAYLAND_DISPLAY"), x11Set);
    if (route == RouteTry::GLFW) return openGLFWRoute(args);
    std::string why;
    std::unique_ptr<platform::WaylandDisplay> display = platform::WaylandDisplay::connect(&why);
    if (display) return std::make_unique<WaylandRoute>(args, std::move(display));
    if (route == RouteTry::WaylandElseGLFW) return openGLFWRoute(args);
    if (!x11Set) why += ", and no X display is set (DISPLAY)";
    platform::exitProcess(refuseRun(why));
    return nullptr;
}
