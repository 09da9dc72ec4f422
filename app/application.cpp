#include "app/application.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <sstream>

#include "app/build_switches.h"
#include "app/diagnostics.h"
#include "app/fps_meter.h"
#include "app/frame_timer.h"
#include "app/window_icon.h"
#include "platform/display_power.h"
#include "platform/host_window.h"
#include "platform/message_box.h"
#include "platform/preview_window.h"
#include "platform/process.h"
#include "platform/stop_request.h"
#include "platform/version.h"
#include "render/fixed_state.h"
#include "render/gl_loader.h"
#include "render/heart_scene.h"
#include "render/scene_info.h"

std::int32_t windowWidth = 0;
std::int32_t windowHeight = 0;
float windowAspect = 0.0f;
GLFWApplication* gApplication = nullptr;

void setRenderSize(std::int32_t width, std::int32_t height) {
    windowWidth = width;
    windowHeight = height;
    // A minimised window reports 0 × 0; keep the last ratio rather than divide by zero.
    if (height > 0) windowAspect = static_cast<float>(width) / static_cast<float>(height);
}

namespace {

void showDebug(const char* text) {
    platform::showMessageBox(caption::kDebug, text, platform::MessageIcon::Information);
}

void onError(int, const char* description) {
    platform::showMessageBox(caption::kError, description, platform::MessageIcon::Information);
}

void onWindowSize(GLFWwindow*, int width, int height) {
    setRenderSize(width, height);
}

// Only the full-screen run ends on input: in a host window the host decides, and a
// window of its own ends as windows do.
bool inputEndsRun() {
    return gScreensaverArgs && isFullScreenRun(gScreensaverArgs->mode);
}

void onKey(GLFWwindow*, int, int, int, int) {
    if constexpr (buildswitch::kExitOnKey)
        if (inputEndsRun()) platform::exitProcess(0);
}

void onMouseButton(GLFWwindow*, int, int, int) {
    if (inputEndsRun()) platform::exitProcess(0);
}

// Moving the mouse or turning the wheel does not end the screensaver.
void onCursorPos(GLFWwindow*, double, double) {}
void onScroll(GLFWwindow*, double, double) {}

}  // namespace

const char* unsupportedContextText(int loaderResult, std::string* storage) {
    const char* missing = glLoaderFirstMissing();
    if (loaderResult == 0 && !missing) return nullptr;
    std::ostringstream text;
    text << "OpenGL 3.0 or later is required; this system provides OpenGL ";
    // Contexts before 3.0 do not answer the numeric version query: their version
    // string does.
    const GLubyte* version = glGetString ? glGetString(GL_VERSION) : nullptr;
    if (version)
        text << reinterpret_cast<const char*>(version);
    else
        text << glLoaderVersion.major << "." << glLoaderVersion.minor;
    if (loaderResult == 0 && missing) text << " without " << missing;
    text << ".";
    *storage = text.str();
    return storage->c_str();
}

GLFWApplication::GLFWApplication(ScreensaverArgs* arguments) : args(arguments) {
    startWindowLibrary();
    applySizeRule();
    openWindow();
    loadEntryPoints();
    setFixedState();
}

void GLFWApplication::startWindowLibrary() {
    glfwSetErrorCallback(onError);
    if (!glfwInit()) showDebug("Failed to initialize GLFW");
}

void GLFWApplication::applySizeRule() {
    int width = 0, height = 0;
    if (drawsInHostWindow(args->mode)) {
        platform::hostClientSize(args->hostWindow, &width, &height);
    } else if (args->mode == ScreensaverMode::Windowed) {
        width = 800;
        height = 600;
    } else if (buildswitch::kSizeFromMonitor && platform::osVersionNumber() >= 60) {
        if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
            if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
                width = mode->width;
                height = mode->height;
            }
        }
    } else {
        width = 800;
        height = 600;
    }
    setRenderSize(width, height);
}

void GLFWApplication::openWindow() {
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    if constexpr (buildswitch::kRobustnessHint)
        glfwWindowHint(GLFW_CONTEXT_ROBUSTNESS, GLFW_LOSE_CONTEXT_ON_RESET);
    glfwWindowHint(GLFW_SAMPLES, 4);
    glfwWindowHint(GLFW_STEREO, 0);

    const bool fullScreen = buildswitch::kFullScreen && isFullScreenRun(args->mode);
    if (drawsInHostWindow(args->mode)) {
        window = platform::openPreviewWindow(args->hostWindow);
    } else {
        GLFWmonitor* monitor = fullScreen ? glfwGetPrimaryMonitor() : nullptr;
        // A size of zero (no monitor to measure) would only raise a second error.
        if (windowWidth > 0 && windowHeight > 0)
            window = glfwCreateWindow(windowWidth, windowHeight, "Vestrelle", monitor, nullptr);
    }
    if (!window) {
        showDebug("Failed to open window");
        glfwTerminate();
        platform::exitProcess(0);
    }

    glfwSetWindowSizeCallback(window, onWindowSize);
    glfwSetKeyCallback(window, onKey);
    glfwSetMouseButtonCallback(window, onMouseButton);
    glfwSetCursorPosCallback(window, onCursorPos);
    glfwSetScrollCallback(window, onScroll);
    glfwMakeContextCurrent(window);
    if constexpr (buildswitch::kWindowIcon) {
        GLFWimage icon = windowIconImage();
        glfwSetWindowIcon(window, 1, &icon);
    }
    if (fullScreen) platform::allowDisplayPowerOff(window);
}

void GLFWApplication::loadEntryPoints() {
    int result = glLoaderInit();
    std::string storage;
    if (const char* text = unsupportedContextText(result, &storage)) {
        showDebug(text);
        platform::exitProcess(0);
    }
    if constexpr (buildswitch::kShowGLInfo) showGLInfo();
}

void GLFWApplication::setFixedState() {
    setFixedGLState();
    glfwSwapInterval(1);
    // The cursor is hidden over the full screen only; in a host window it is the host's.
    if (buildswitch::kHiddenCursor && isFullScreenRun(args->mode))
        glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

void GLFWApplication::runMainLoop() {
    setupScene();
    // From the first frame on there is a scene and a window to release on the way out.
    platform::deferStopSignals();
    FpsMeter fps;
    bool keepRunning = true;
    do {
        renderFrame();
        if constexpr (buildswitch::kFrameStatsMessage) {
            const FrameTimer& timer = sceneFrameTimer();
            showThreeFloats(timer.averageMs(), timer.minMs(), timer.maxMs());
            platform::exitProcess(0);
        }
        glfwSwapBuffers(window);
        std::string fpsLine;
        if (args->showFps && fps.frameShown(glfwGetTime(), &fpsLine))
            std::fprintf(stderr, "vestrelle: %s\n", fpsLine.c_str());
        glfwPollEvents();
        if (!drawsInHostWindow(args->mode))
            keepRunning = keepRunning && glfwGetKey(window, GLFW_KEY_ESCAPE) == GLFW_RELEASE;
        keepRunning = keepRunning && glfwWindowShouldClose(window) != 1;
        keepRunning = keepRunning && !platform::isStopRequested();
        if (drawsInHostWindow(args->mode)) {
            // The next frame is drawn at the host's size.
            int width = 0, height = 0;
            if (!platform::followHost(window, args->hostWindow, &width, &height)) break;
            if (width != windowWidth || height != windowHeight) setRenderSize(width, height);
        }
    } while (keepRunning);
}

void GLFWApplication::shutDown() {
    releaseScene();
    glfwDestroyWindow(window);
    window = nullptr;
    // NOTE: the window library stays initialised: ending it closes its display
    // connection, and Mesa unloads its driver with the last connection, leaving the
    // strings the driver keeps for its life (allocated when a context first became
    // current) to the leak checks as lost. The process ends next; the server frees what
    // the connection still holds (the library's hidden helper window) as it closes.
}

void GLFWApplication::renderFrame() {
    float t = static_cast<float>(glfwGetTime());
    sceneInfo().setCurrentTime(t);
    drawScene(t);
}
