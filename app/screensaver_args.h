#pragma once
#include <cstdint>

// The mode chosen by the command line.
enum class ScreensaverMode : std::int32_t {
    Preview = 0,    // "/p <decimal window handle>"
    Run = 1,        // "/s"
    Configure = 2,  // "/c", optionally "/c:<handle>" (read, not used)
    None = 3,       // no recognised option: runs as Run does
    Embedded = 4,   // "--root", "--window-id <id>": draws in a window of another program
    Windowed = 5,   // "--window": an ordinary window of its own
};

// Whether the mode draws in a child window of its own inside `hostWindow`, which
// another program owns and which decides when the run ends: input never does.
bool drawsInHostWindow(ScreensaverMode mode);

// Whether the mode is the full-screen run that a key press or a mouse click ends.
bool isFullScreenRun(ScreensaverMode mode);

// Everything a run is told, read from the command line (and, on Windows, the user's
// settings) in one place and handed by value to the application. Each default is
// decided where the value is read: see GLFWApplication.
struct ScreensaverArgs {
    ScreensaverMode mode = ScreensaverMode::None;
    std::uintptr_t hostWindow = 0;  // the handle read after the option, 0 when none
    bool showFps = false;           // frame rate on standard error once a second
    // Frames a second at most, 0 for no cap; -1 for the mode's default.
    int maxFps = -1;
    // Full screen: the scene on every monitor instead of the primary only (the others
    // black).
    bool sceneOnEveryMonitor = true;
    // For the benchmark and the tests: when both are above 0, one ordinary window of
    // this size instead of full screen.
    int ownWindowWidth = 0;
    int ownWindowHeight = 0;
    // When above 0: the run ends after this many seconds of frames.
    double seconds = 0.0;
};

// Scans `commandLine` (without the program name) for "/p", "/s" and "/c". Every slash
// with one of those lower-case letters sets the mode; once a mode is set, every slash
// reads the handle again from three characters after it (strtol rules, base 10).
ScreensaverArgs parseCommandLine(const char* commandLine);

// True unless another instance holds the guard "K_OPENGL_SCREENSAVER".
bool isFirstInstance();
