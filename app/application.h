#pragma once
#include <cstdint>
#include <string>

#include "app/screensaver_args.h"

struct GLFWwindow;

// The render size in pixels and its width-to-height ratio. The size rule and the
// window-size callback write them; every frame reads them.
extern std::int32_t windowWidth;
extern std::int32_t windowHeight;
extern float windowAspect;

// Sets the render size and the aspect ratio (single precision).
void setRenderSize(std::int32_t width, std::int32_t height);

// The render window and main loop: one per process.
class GLFWApplication {
public:
    // Starts the window library, applies the size rule, opens (or, in preview,
    // attaches) the window, loads the OpenGL entry points and sets the fixed GL state.
    // Returns only with an open window and a current context; otherwise the process
    // ends with code 0 after saying why.
    explicit GLFWApplication(ScreensaverArgs* args);

    // Builds the scene and draws frames until Escape is down (not in a host window), the
    // window is asked to close, a stop signal arrives or, in a host window, the host is
    // gone or no longer enabled; in a host window it follows the host's size.
    void runMainLoop();

    // Releases the scene's GL objects, then the window with its context (on X11 the
    // window, its colormap and the GLX context and drawable).
    void shutDown();

    // Draws one frame for the window library's current time.
    void renderFrame();

    // Queries the current context and shows the GL information message.
    void showGLInfo();
    std::string glInfoText();

    GLFWwindow* window = nullptr;
    ScreensaverArgs* args = nullptr;
    std::int32_t glMajor = 0;
    std::int32_t glMinor = 0;
    std::int32_t glProfileMask = 0;
    std::int32_t glContextFlags = 0;

private:
    void startWindowLibrary();
    void applySizeRule();
    void openWindow();
    void loadEntryPoints();
    void setFixedState();
};

// The one application of the process, set by the entry point.
extern GLFWApplication* gApplication;

// The text shown when the context cannot run the program, or null when it can:
// `loaderResult` is glLoaderInit's answer.
const char* unsupportedContextText(int loaderResult, std::string* storage);
