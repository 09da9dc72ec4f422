#pragma once
#include <cstdint>
#include <string>

// The mode chosen by the command line.
enum class ScreensaverMode : std::int32_t {
    Preview = 0,    // "/p <decimal window handle>"
    Run = 1,        // "/s"
    Configure = 2,  // "/c", optionally "/c:<handle>" (read, not used)
    Embedded = 4,   // "--root", "--window-id <id>": draws in a window of another program
    Windowed = 5,   // "--window": an ordinary window of its own
};

// Which way to the screen a full-screen run takes on Linux ("--x11", "--wayland"; see
// routeToTry).
enum class WindowRouteChoice : std::int32_t { Automatic, X11, Wayland };

// Whether the mode draws in a child window of its own inside `hostWindow`, which
// another program owns and which decides when the run ends: input never does.
bool drawsInHostWindow(ScreensaverMode mode);

// Whether the mode is the full-screen run that a key press or a mouse click ends.
bool isFullScreenRun(ScreensaverMode mode);

// Everything a run is told, read from the command line (and, on Windows, the user's
// settings) in one place and handed by value to the application. Each default is
// decided where the value is read: see GLFWApplication.
struct ScreensaverArgs {
    // Run when the line names no mode (modeGiven tells that start apart).
    ScreensaverMode mode = ScreensaverMode::Run;
    bool modeGiven = false;  // the line named a mode: "/s", "/p", "/c" or a daemon's target
    std::uintptr_t hostWindow = 0;  // the handle read after the option, 0 when none
    bool showFps = false;           // frame rate on standard error once a second
    // Frames a second at most (full screen, about that: see pacedInterval in
    // app/frame_pacer.h), 0 for no cap; -1 for the mode's default.
    int maxFps = -1;
    // Microseconds from one frame to the next, 0 for no cap; -1 when not given. The
    // frame-rate cap wins when both are given.
    int frameDelayMicros = -1;
    // Full screen: the scene on every monitor instead of the primary only (the others
    // black).
    bool sceneOnEveryMonitor = true;
    WindowRouteChoice windowRoute = WindowRouteChoice::Automatic;
    // For the benchmark and the tests: when both are above 0, one ordinary window of
    // this size instead of full screen.
    int ownWindowWidth = 0;
    int ownWindowHeight = 0;
    // When above 0: the run ends after this many seconds of frames.
    double seconds = 0.0;
    // When above 0 ("--idle"): the self-timed run, which stays resident and shows the
    // scene full screen once the session has been idle this many seconds.
    double idleSeconds = 0.0;
    // Why the run must not start (a host window that is no window id), one line
    // naming the value; empty when it may.
    std::string refusal;
};

// Reads a window id: decimal, or hexadecimal after "0x" or "0X", the whole word, not 0
// and at most 32 bits. False when `text` is none.
bool parseWindowId(const std::string& text, std::uintptr_t* id);

// Scans `commandLine` (without the program name) for "/p", "/s" and "/c". Every slash
// with one of those lower-case letters sets the mode; once a mode is set, every slash
// reads the handle again from the word that starts three characters after it (blanks
// before it skipped), as parseWindowId reads it: 0 when it is none. A preview whose
// handle is no window id is refused.
ScreensaverArgs parseCommandLine(const char* commandLine);
