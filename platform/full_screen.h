#pragma once

struct GLFWmonitor;
struct GLFWwindow;

namespace platform {

// Opens a window titled `title`, `width` x `height` pixels (the size of the monitor's
// current mode: no mode is changed), that covers `monitor` above every other window,
// with a context made from the current hints. On X the window is one the window
// manager never manages, so no manager can move it to another monitor, stack a panel
// over it or keep it waiting for the focus. Returns null when it cannot be opened (the
// window library said why).
GLFWwindow* openFullScreenWindow(GLFWmonitor* monitor, int width, int height, const char* title);

// Places `window` (from openFullScreenWindow) over `monitor` again, at the position and
// size the monitor has now. False, with nothing changed, when the monitor has no mode.
bool placeOnMonitor(GLFWwindow* window, GLFWmonitor* monitor);

// The monitor the system calls primary now, or null when there is none. The window
// library's answer keeps the first monitor it met, however the primary changes later.
GLFWmonitor* primaryMonitor();

// Takes the keyboard before anything covers the monitors, so that whatever the run shows,
// a key can end it: on X it grabs the keyboard (on the root window, as no window of the
// run is mapped yet), asking again while another client holds it, for at most `seconds`.
// holdInput then moves the grab to the primary's window. False when another client held
// it all that time. Always true on Windows, where the full-screen window gets the input.
bool takeKeyboard(double seconds);

// Keeps every key and button coming to `window` (the primary monitor's full-screen
// window), whoever has the focus: on X it holds the keyboard and pointer grabs while
// `visible`, and lets them go while not (a locker mapped over the screen needs them),
// trying again at most twice a second while another client holds them. `now` is in
// seconds. Nothing to do on Windows, where the full-screen window gets the input.
void holdInput(GLFWwindow* window, bool visible, double now);

}  // namespace platform
