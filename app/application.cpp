#include "app/application.h"

#include <GLFW/glfw3.h>

#include <sstream>

#include "app/diagnostics.h"
#include "app/window_icon.h"
#include "base/build_switches.h"
#include "base/failure.h"
#include "platform/display_power.h"
#include "platform/host_window.h"
#include "platform/message_box.h"
#include "platform/preview_window.h"
#include "platform/process.h"
#include "platform/version.h"
#include "render/context_hints.h"
#include "render/fixed_state.h"
#include "render/gl_loader.h"
#include "render/heart_scene.h"

std::int32_t windowWidth = 0;
std::int32_t windowHeight = 0;
float windowAspect = 0.0f;
GLFWApplication* gApplication = nullptr;

namespace {
// Lives until the process ends, like every object made at start-up.
HeartScene* gScene = nullptr;
}  // namespace

void setupScene() {
    gScene = new HeartScene();
    gScene->init();
}

void drawScene(float t) {
    gScene->reshape(windowWidth, windowHeight);
    gScene->draw(t);
}

HeartScene& applicationScene() {
    return *gScene;
}

void setRenderSize(std::int32_t width, std::int32_t height) {
    windowWidth = width;
    windowHeight = height;
    // A minimised window reports 0 × 0; keep the last ratio rather than divide by zero.
    if (height > 0) windowAspect = static_cast<float>(width) / static_cast<float>(height);
}

namespace {

void onError(int, const char* description) {
    platform::showMessageBox(caption::kError, description, platform::MessageIcon::Information);
}

void onWindowSize(GLFWwindow*, int width, int height) {
    setRenderSize(width, height);
}

// In preview the host decides when the preview ends: input never ends it.
bool isPreview() {
    return gScreensaverArgs && gScreensaverArgs->mode == ScreensaverMode::Preview;
}

void onKey(GLFWwindow*, int, int, int, int) {
    if constexpr (buildswitch::kExitOnKey)
        if (!isPreview()) platform::exitProcess(0);
}

void onMouseButton(GLFWwindow*, int, int, int) {
    if (!isPreview()) platform::exitProcess(0);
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
    if (!glfwInit()) reportFailure(Failure::kWindowLibraryStart);
}

void GLFWApplication::applySizeRule() {
    int width = 0, height = 0;
    if (args->mode == ScreensaverMode::Preview) {
        platform::hostClientSize(args->hostWindow, &width, &height);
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
    requestSceneContext();

    if (args->mode == ScreensaverMode::Preview) {
        window = platform::openPreviewWindow(args->hostWindow);
    } else {
        GLFWmonitor* monitor = buildswitch::kFullScreen ? glfwGetPrimaryMonitor() : nullptr;
        // A size of zero (no monitor to measure) would only raise a second error.
        if (windowWidth > 0 && windowHeight > 0)
            window = glfwCreateWindow(windowWidth, windowHeight, "Vestrelle", monitor, nullptr);
    }
    if (!window) fail(Failure::kWindowOpen);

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
    if (args->mode != ScreensaverMode::Preview && buildswitch::kFullScreen)
        platform::allowDisplayPowerOff(window);
}

void GLFWApplication::loadEntryPoints() {
    int result = glLoaderInit();
    std::string storage;
    if (const char* text = unsupportedContextText(result, &storage))
        fail(Failure::kUnsupportedContext, text);
    if constexpr (buildswitch::kShowGLInfo) showGLInfo();
}

void GLFWApplication::setFixedState() {
    setFixedGLState();
    glfwSwapInterval(1);
    if constexpr (buildswitch::kHiddenCursor) glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

void GLFWApplication::runMainLoop() {
    setupScene();
    bool keepRunning = true;
    do {
        renderFrame();
        if constexpr (buildswitch::kFrameStatsMessage) {
            const FrameTimer& timer = gScene->frameTimer();
            showThreeFloats(timer.averageMs(), timer.minMs(), timer.maxMs());
            platform::exitProcess(0);
        }
        glfwSwapBuffers(window);
        glfwPollEvents();
        keepRunning = keepRunning && glfwGetKey(window, GLFW_KEY_ESCAPE) == GLFW_RELEASE;
        keepRunning = keepRunning && glfwWindowShouldClose(window) != 1;
        if (args->mode == ScreensaverMode::Preview && !platform::isHostEnabled(args->hostWindow))
            break;
    } while (keepRunning);
}

void GLFWApplication::renderFrame() {
    drawScene(static_cast<float>(glfwGetTime()));
}
