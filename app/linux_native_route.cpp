/*
 * Picks the route with routeToTry, from which display variables are set. Unless the window
 * library's route is chosen, it connects to the Wayland display. When that connection fails, a
 * route with a fallback returns null; otherwise the run is refused with the connection's reason
 * and the process exits.
 */
#include "app/native_route.h"

#include <cstdlib>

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

std::unique_ptr<WindowRoute> openNativeRoute(const ScreensaverArgs& args) {
    const bool x11Set = isSet("DISPLAY");
    const RouteTry route = routeToTry(args, isSet("WAYLAND_DISPLAY"), x11Set);
    if (route == RouteTry::X11) return nullptr;
    std::string why;
    std::unique_ptr<platform::WaylandDisplay> display = platform::WaylandDisplay::connect(&why);
    if (display) return std::make_unique<WaylandRoute>(args, std::move(display));
    if (route == RouteTry::WaylandElseX11) return nullptr;
    if (!x11Set) why += ", and no X display is set (DISPLAY)";
    platform::exitProcess(refuseRun(why));
    return nullptr;
}
