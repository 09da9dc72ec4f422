#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/idle_watch.h"

// Each idle source and show blocker, opened by openIdleSource and openShowBlockers in
// their order. An opener that finds nothing to serve returns null and says why in one
// short phrase in `*why` ("no compositor at wayland-1", "no session bus").

namespace platform {

// linux_wayland_idle.cpp: ext-idle-notify-v1, else org_kde_kwin_idle, on a connection
// of its own to the compositor named by WAYLAND_DISPLAY.
std::unique_ptr<IdleSource> openWaylandIdleSource(double delaySeconds, std::string* why);

// linux_dbus_idle.cpp: Mutter's idle monitor on the session bus.
std::unique_ptr<IdleSource> openMutterIdleSource(double delaySeconds, std::string* why);

// linux_x_idle.cpp: MIT-SCREEN-SAVER on the X display named by DISPLAY.
std::unique_ptr<IdleSource> openXScreenSaverIdleSource(double delaySeconds, std::string* why);

}  // namespace platform
