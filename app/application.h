#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/diagnostics.h"
#include "app/fps_meter.h"
#include "app/screensaver_args.h"
#include "platform/host_window.h"

struct GLFWmonitor;
struct GLFWwindow;
class GLFWApplication;
class HeartScene;

// Where a monitor lies on the desktop and its size, in pixels.
struct MonitorPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const MonitorPlace& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// One drawing surface of the run: a window, the scene drawn in it (none: the window
// stays black) and its size. The window's user pointer leads its callbacks here.
struct Surface {
    // Takes `window`; the scene comes later, with the context current.
    Surface(GLFWApplication* owner, GLFWwindow* surfaceWindow, int surfaceWidth, int surfaceHeight);
    // Releases the scene with its context current, then the window.
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // The surface is `newWidth` x `newHeight` pixels from the next frame on.
    void resize(int newWidth, int newHeight);
    // Whether a frame drawn now could be seen: not 0 x 0, not iconified, not covered
    // or unmapped, the display on.
    bool canShowFrame() const { return width > 0 && height > 0 && !iconified && visible; }
    // Draws the scene for time `t` (seconds) and presents it. The context must be
    // current; the scene is told a new size first.
    void drawFrame(double t);

    GLFWApplication* application;
    GLFWwindow* window;
    std::unique_ptr<HeartScene> scene;
    int width;
    int height;
    // Full screen: the monitor the window covers, and where the window was placed.
    GLFWmonitor* monitor = nullptr;
    MonitorPlace place;
    bool iconified = false;
    bool visible = true;
    bool reshapeDue = true;  // the scene has not been told the size yet
};

// The render windows and the main loop: one application per process. Full screen, every
// monitor has a window of its own, placed on it again as the monitors come and go, move,
// change mode or pass on the primary role: the primary's shows the scene, the others a
// scene of their own or black, as the arguments choose; in a host window, one window in
// the host; otherwise one window of its own.
class GLFWApplication {
public:
    // Starts the window library, applies the size rule, opens (or, in a host window,
    // attaches) the windows, loads the OpenGL entry points and sets the fixed GL state.
    // Returns only with an open window and its context current; otherwise the process
    // ends: with code 2 and one line when the host window cannot take a run (not a
    // window, input only, another screen, gone during the start), with code 0 after
    // saying why on any other failure.
    explicit GLFWApplication(ScreensaverArgs arguments);
    // Releases every scene, context and window (the window library stays started).
    ~GLFWApplication();
    GLFWApplication(const GLFWApplication&) = delete;
    GLFWApplication& operator=(const GLFWApplication&) = delete;

    // Builds the scenes, then draws frames until the run ends.
    void runMainLoop();
    // Builds the scene of each surface that shows one, the primary's first.
    void setupScene();
    // Draws frames until a key or button on any window (full screen only), Escape held
    // down (not in a host window), a window asked to close, the host window gone or no
    // longer enabled, or the arguments' time is up.
    void runFrames();
    // One turn of the loop: draws every surface that can show a frame, all for one time,
    // then waits for events until the next frame's deadline (input is handled as it
    // comes). While the primary surface cannot show a frame (full screen or in a host
    // window: unmapped, covered, iconified, the display off) it draws nothing and only
    // waits for events. False once the run should end.
    bool step();
    // Draws the primary surface's scene for time `t` (seconds) at its size, without
    // presenting it.
    void drawScene(double t);

    // The primary surface's size in pixels.
    std::int32_t windowWidth() const { return primary().width; }
    std::int32_t windowHeight() const { return primary().height; }
    // The primary surface's window.
    GLFWwindow* window() const { return primary().window; }
    // Every surface, the primary first.
    const std::vector<std::unique_ptr<Surface>>& surfaces() const { return surfaces_; }
    const ScreensaverArgs& args() const { return args_; }

    // Whether a key or a button on any window ends the run.
    bool inputEndsRun() const;
    // Ends the run after this turn of the loop (input on a window, where it ends runs).
    void endOnInput() { inputEnded_ = true; }

    // The frames drawn into the primary surface so far.
    std::uint64_t framesDrawn = 0;
    // What the GL information message read, when it is shown.
    GLContextDescription context;

private:
    Surface& primary() const { return *surfaces_.front(); }
    bool fullScreen() const;
    void startWindowLibrary();
    void openWindow(int width, int height);
    void coverOtherMonitors();
    void coverMonitor(GLFWmonitor* monitor);
    void arrangeSurfaces();
    void followMonitors(double now);
    void refuseUnlessHost() const;
    void buildScene(Surface& surface);
    Surface& addSurface(GLFWwindow* window, int width, int height);
    void loadEntryPoints();
    void followHost();
    bool drawFrame(double now);
    bool shouldEnd() const;

    ScreensaverArgs args_;
    std::vector<std::unique_ptr<Surface>> surfaces_;
    // In a host window: what this turn's one look at the host said.
    platform::HostState host_;
    bool inputEnded_ = false;
    bool scenesBuilt_ = false;
    double startTime_ = 0.0;
    double deadline_ = 0.0;
    double lastMonitorCheck_ = 0.0;
    FpsMeter fpsMeter_;  // the "--fps" report
};

// The text shown when the context cannot run the program, or null when it can:
// `loaderResult` is glLoaderInit's answer.
const char* unsupportedContextText(int loaderResult, std::string* storage);
