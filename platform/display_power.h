#pragma once

struct GLFWwindow;

namespace platform {

// Lets the display power off while `window` is full screen: withdraws the window
// library's request to keep the display on, and lets the system's monitor-power command
// reach the default window procedure instead of being swallowed. Nothing to do on Linux.
void allowDisplayPowerOff(GLFWwindow* window);

}  // namespace platform
