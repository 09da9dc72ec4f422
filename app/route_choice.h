#pragma once
#include "app/screensaver_args.h"

// The ways to the screen a run may try.
enum class RouteTry {
    GLFW,             // the window library's route: the X display (on Windows, the only way)
    Wayland,          // the Wayland compositor, and nothing else
    WaylandElseGLFW,  // the Wayland compositor, or the X display when none answers
};

// Which way a run takes, from its arguments and whether WAYLAND_DISPLAY and DISPLAY are
// set. Only a full screen goes to Wayland: a host window is an X window, and a window of
// its own stays where it always was. There, "--x11" and "--wayland" decide; else a
// Wayland session (WAYLAND_DISPLAY) comes first, falling back to X when DISPLAY is set
// too, and with neither set the compositor's default socket is the one chance left.
RouteTry routeToTry(const ScreensaverArgs& args, bool waylandDisplaySet, bool x11DisplaySet);
