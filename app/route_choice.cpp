#include "app/route_choice.h"

// Runs that are not full screen, and runs with their own window size, take GLFW. An automatic full
// screen tries Wayland and then GLFW when both displays are set. It takes GLFW when only DISPLAY
// is set, and Wayland when neither is.
RouteTry routeToTry(const ScreensaverArgs& args, bool waylandDisplaySet, bool x11DisplaySet) {
    const bool ownSize = args.ownWindowWidth > 0 && args.ownWindowHeight > 0;
    if (!isFullScreenRun(args.mode) || ownSize) return RouteTry::GLFW;
    switch (args.windowRoute) {
        case WindowRouteChoice::X11: return RouteTry::GLFW;
        case WindowRouteChoice::Wayland: return RouteTry::Wayland;
        case WindowRouteChoice::Automatic: break;
    }
    if (waylandDisplaySet) return x11DisplaySet ? RouteTry::WaylandElseGLFW : RouteTry::Wayland;
    return x11DisplaySet ? RouteTry::GLFW : RouteTry::Wayland;
}
