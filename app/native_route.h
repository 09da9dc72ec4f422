#pragma once
#include <memory>

#include "app/screensaver_args.h"
#include "app/window_route.h"

// The system's own way to the screen for a run that takes it (on Linux, a full screen in
// a Wayland session: see routeToTry), with its first window open and its context
// current; null when the run goes through the window library instead. A run that must
// go this way and cannot ends here with one line and code 2.
std::unique_ptr<WindowRoute> openNativeRoute(const ScreensaverArgs& args);
