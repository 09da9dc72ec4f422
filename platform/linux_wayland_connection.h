#pragma once
// The start of a connection to the compositor, shared by the Wayland route's display
// (linux_wayland_display.cpp) and the idle run's source (linux_wayland_idle.cpp), each of
// which keeps a connection of its own (Linux only).
#include <wayland-client.h>

#include <string>

namespace platform {

// How long the compositor has to answer the first round trips at the start, in seconds:
// one that accepts the connection and then says nothing (frozen, stopped, or a stale
// socket whose owner hangs) must not hold the start for ever.
constexpr double kFirstAnswerSeconds = 2.0;

// Connects to the compositor named by WAYLAND_DISPLAY (wayland-0 when unset), with the
// library's own complaints silenced: the one line is ours. Sets `*shown` to the name for
// messages. Null with `*why` ("no Wayland compositor answers at wayland-1") when none
// answers.
wl_display* connectWayland(std::string* shown, std::string* why);

// Sends what is queued, waits up to `seconds` (0: not at all; events already queued: no
// wait) for the compositor or the Wayland route's wake, and dispatches what came. False
// when the connection failed.
bool waitAndDispatch(wl_display* display, double seconds);

// Waits until the compositor has answered every request sent so far, dispatching what
// comes meanwhile, until `deadline` on waylandClock. False when it did not answer by
// then or the connection failed.
bool roundtripBy(wl_display* display, double deadline);

}  // namespace platform
