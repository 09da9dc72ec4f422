/*
 * Checks which window route routeToTry picks from the mode, the route option and whether each
 * display variable is set. Only a full-screen Run with no size of its own ever reaches the
 * compositor.
 */
#include "app/route_choice.h"

#include <gtest/gtest.h>

namespace {

// ownWidth sets both the width and the height. A nonzero value makes a run with its own size, as
// in the bench case, which goes to GLFW.
ScreensaverArgs argsFor(ScreensaverMode mode, WindowRouteChoice choice, int ownWidth = 0) {
    ScreensaverArgs args;
    args.mode = mode;
    args.windowRoute = choice;
    args.ownWindowWidth = args.ownWindowHeight = ownWidth;
    return args;
}

}  // namespace

// Only a full screen goes to the compositor; the options decide there, and a session
// decides when they do not, with the X display as the fallback where there is one.
TEST(RouteToTry, FullScreenGoesWhereTheSessionIs) {
    using M = ScreensaverMode;
    using C = WindowRouteChoice;
    struct Case {
        const char* name;
        ScreensaverArgs args;
        // The display flags are passed as arguments, so the cases do not depend on the environment
        // the test runs in.
        bool wayland;  // WAYLAND_DISPLAY set
        bool x11;      // DISPLAY set
        RouteTry route;
    };
    // Under Automatic, a session with both displays gives WaylandElseGLFW, and one with neither
    // gives Wayland. --wayland always gives Wayland for a full-screen run, but Embedded, Preview
    // and Windowed modes always go to GLFW.
    const Case cases[] = {
        {"X session", argsFor(M::Run, C::Automatic), false, true, RouteTry::GLFW},
        {"Wayland session", argsFor(M::Run, C::Automatic), true, false, RouteTry::Wayland},
        {"Wayland with X beside it", argsFor(M::Run, C::Automatic), true, true, RouteTry::WaylandElseGLFW},
        {"neither: the default socket", argsFor(M::Run, C::Automatic), false, false, RouteTry::Wayland},
        {"--x11 in a Wayland session", argsFor(M::Run, C::X11), true, true, RouteTry::GLFW},
        {"--wayland with X only", argsFor(M::Run, C::Wayland), false, true, RouteTry::Wayland},
        {"--wayland never falls back", argsFor(M::Run, C::Wayland), true, true, RouteTry::Wayland},
        {"a host window is an X window", argsFor(M::Embedded, C::Wayland), true, true, RouteTry::GLFW},
        {"a preview too", argsFor(M::Preview, C::Automatic), true, false, RouteTry::GLFW},
        {"a window of its own", argsFor(M::Windowed, C::Automatic), true, true, RouteTry::GLFW},
        {"a size of its own (bench)", argsFor(M::Run, C::Automatic, 640), true, true, RouteTry::GLFW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(routeToTry(c.args, c.wayland, c.x11), c.route);
    }
}
