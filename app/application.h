#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/fps_meter.h"
#include "app/screensaver_args.h"

struct GLFWwindow;

// The render size in pixels and its width-to-height ratio. The size rule and the
// window-size callback write them; every frame reads them.
extern std::int32_t windowWidth;
extern std::int32_t windowHeight;
extern float windowAspect;

// Sets the render size and the aspect ratio (single precision).
void setRenderSize(std::int32_t width, std::int32_t height);

class HeartScene;

// Builds the scene of the primary window for the current context (one at a time; the
// application releases it with its window).
void setupScene();
// Draws the primary window's scene for time `t` (seconds) at the render size.
void drawScene(float t);
// The scene that setupScene built.
HeartScene& applicationScene();

// What a run needs beyond the command line; the screensaver takes the defaults, the
// benchmark and the tests choose.
struct RunSettings {
    // Frames a second at most; 0 for no cap; -1 for the mode's default (60 full
    // screen, 30 in preview).
    int maxFps = -1;
    // When both are above 0: one ordinary window of this size instead of full screen.
    int windowWidth = 0;
    int windowHeight = 0;
    // When above 0: the run ends after this many seconds of frames.
    double seconds = 0.0;
};

// The render windows and the main loop: one application per process. Full screen, the
// primary monitor shows the scene and every other monitor a window of its own, black
// or (as the build chose) with a scene of its own; in preview, one window in the host.
class GLFWApplication {
public:
    // Starts the window library, applies the size rule, opens (or, in preview,
    // attaches) the windows, loads the OpenGL entry points and sets the fixed GL state.
    // Returns only with an open window and its context current; otherwise the process
    // ends with code 0 after saying why.
    explicit GLFWApplication(ScreensaverArgs* args, RunSettings settings = {});
    // Releases every scene, context and window (the window library stays started).
    ~GLFWApplication();
    GLFWApplication(const GLFWApplication&) = delete;
    GLFWApplication& operator=(const GLFWApplication&) = delete;

    // Builds the scenes, then draws frames until the run ends.
    void runMainLoop();
    // Builds the scene of each window that shows one.
    void setupScenes();
    // Draws frames until a key or button on any window (not in preview), Escape held
    // down (not in preview), a window asked to close, in preview the host window no
    // longer enabled, or the settings' time is up.
    void runFrames();
    // One turn of the loop: draws every window that can show a frame, all for one time,
    // then waits for events until the next frame's deadline (input is handled as it
    // comes). While the primary window is iconified or 0 x 0 it draws nothing and only
    // waits for events. False once the run should end.
    bool step();

    // Draws one frame of the primary window for the window library's current time.
    void renderFrame();

    // Queries the current context and shows the GL information message.
    void showGLInfo();
    std::string glInfoText();

    // The frames a second the loop keeps to; 0: no cap.
    int maxFps() const;

    GLFWwindow* window = nullptr;  // the primary window
    ScreensaverArgs* args = nullptr;
    RunSettings settings;
    std::int32_t glMajor = 0;
    std::int32_t glMinor = 0;
    std::int32_t glProfileMask = 0;
    std::int32_t glContextFlags = 0;
    // The frames drawn into the primary window so far.
    std::uint64_t framesDrawn = 0;
    // Set by a key or button on any window outside preview.
    bool inputEnded = false;

    // A window covering a monitor other than the primary: black, or with its own scene.
    struct OtherMonitor {
        GLFWwindow* window = nullptr;
        HeartScene* scene = nullptr;  // null: the window stays black
    };
    std::vector<OtherMonitor> otherMonitors;

private:
    bool fullScreen() const;
    void startWindowLibrary();
    void applySizeRule();
    void openWindow();
    void coverOtherMonitors();
    void listenTo(GLFWwindow* target);
    void loadEntryPoints();
    void setFixedState();
    bool drawFrame(double t);
    bool shouldEnd() const;

    double startTime_ = 0.0;
    double deadline_ = 0.0;
    FpsMeter fpsMeter_;  // the "--fps" report
};

// The one application of the process, set by the entry point.
extern GLFWApplication* gApplication;

// The text shown when the context cannot run the program, or null when it can:
// `loaderResult` is glLoaderInit's answer.
const char* unsupportedContextText(int loaderResult, std::string* storage);
