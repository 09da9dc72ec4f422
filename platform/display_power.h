#pragma once

struct GLFWwindow;

namespace platform {

// Lets the display power off while `window` is full screen, for the window's whole life:
// withdraws the window library's request to keep the display on, again each time the
// library renews it (when it restores the window after an iconify), and lets the
// system's monitor-power command reach the default window procedure instead of being
// swallowed. May be called for several windows. Nothing to do on Linux.
void allowDisplayPowerOff(GLFWwindow* window);

}  // namespace platform
