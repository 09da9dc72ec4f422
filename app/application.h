#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/diagnostics.h"
#include "app/fps_meter.h"
#include "app/frame_pacer.h"
#include "app/screensaver_args.h"
#include "app/surface.h"

class WindowRoute;

// The run: its start-up and its loop, one per process. The surfaces come from a window
// route (full screen, a window on every monitor; in a host window, one window in the
// host; otherwise one window of its own); the loop draws them all for one time.
class GLFWApplication {
public:
    // Opens the route (see openRoute) with its first window, loads the OpenGL entry
    // points, then covers the other monitors and arranges the surfaces. Returns only with
    // an open window and its context current; otherwise the process ends: with code 2
    // and one line when the host window cannot take a run (not a window, input only,
    // another screen, gone during the start), with code 0 after saying why on any other
    // failure.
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
    // longer enabled, a stop signal, or the arguments' time is up.
    void runFrames();
    // One turn of the loop: draws every surface that can show a frame, all for the time
    // the frame is planned for (one frame interval after the last one's), then waits for
    // events until the next frame is due (input is handled as it comes). While the
    // primary surface cannot show a frame (full screen or in a host window: unmapped,
    // covered, iconified, the display off) it draws nothing and only waits for events.
    // False once the run should end.
    bool step();
    // Draws the primary surface's scene for time `t` (seconds) at its size, without
    // presenting it.
    void drawScene(double t);

    // The primary surface's size in pixels.
    std::int32_t windowWidth() const { return primary().width(); }
    std::int32_t windowHeight() const { return primary().height(); }
    // Every surface, the primary first.
    const std::vector<std::unique_ptr<Surface>>& surfaces() const;
    const ScreensaverArgs& args() const { return args_; }

    // The frames drawn into the primary surface so far.
    std::uint64_t framesDrawn = 0;
    // What the GL information message read, when it is shown.
    GLContextDescription context;

private:
    Surface& primary() const { return *surfaces().front(); }
    void loadEntryPoints();
    // Draws and presents every surface that can show a frame, all for time `t`; false
    // when none could.
    bool drawFrame(double t);
    // Paces the frames by the primary monitor's refresh rate when it changed.
    void followRefreshRate();
    // Whether drawFrame would draw a surface.
    bool anySurfaceCanDraw() const;
    bool shouldEnd() const;

    ScreensaverArgs args_;
    // The loop knows the route only by its interface.
    std::unique_ptr<WindowRoute> route_;
    double startTime_ = 0.0;
    // The primary monitor's refresh rate the pacer keeps to (Hz), 0 when unknown: until
    // it is read, the pacer keeps to the cap itself.
    double refreshHz_ = 0.0;
    FramePacer pacer_;
    FpsMeter fpsMeter_;  // the "--fps" report
};

// The text shown when the context cannot run the program, or null when it can:
// `loaderResult` is glLoaderInit's answer.
const char* unsupportedContextText(int loaderResult, std::string* storage);
