#pragma once

struct GLFWwindow;

namespace platform {

// Lets the display power off while `window` is full screen, for the window's whole life:
// withdraws the window library's request to keep the display on, again each time the
// library renews it (when it restores the window after an iconify), and lets the
// system's monitor-power command reach the default window procedure instead of being
// swallowed. May be called for several windows. Nothing to do on Linux.
void allowDisplayPowerOff(GLFWwindow* window);

// Starts following whether frames drawn into `window` can be seen: on X, whether the
// window is mapped and not fully covered (the server's visibility notices); on Windows,
// whether the console display is on (the display-state power notice). For the
// window's whole life. With `keepOnTop` (X: a full-screen window no manager stacks), a
// window that something covers in part is raised again, at most once a second: panels,
// docks and pop-ups stay below the screensaver, while a window that covers it whole (a
// locker) is left above it.
void followVisibility(GLFWwindow* window, bool keepOnTop = false);
// Whether a frame drawn into `window` now could be seen, as the notices read so far say
// (true before the first); reads the pending ones without waiting for the server.
bool canBeSeen(GLFWwindow* window);

}  // namespace platform
