#include "app/application.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <sstream>

#include "app/diagnostics.h"
#include "app/max_fps_option.h"
#include "app/window_icon.h"
#include "base/build_switches.h"
#include "base/failure.h"
#include "platform/display_power.h"
#include "platform/host_window.h"
#include "platform/message_box.h"
#include "platform/preview_window.h"
#include "platform/process.h"
#include "platform/stop_request.h"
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

// While nothing can be drawn the loop waits for events at most this long between its
// checks of the host window and the run's time.
constexpr double kHiddenWaitSeconds = 0.25;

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

void endRunOnInput(GLFWwindow* window) {
    if (!inputEndsRun()) return;
    if (auto* application = static_cast<GLFWApplication*>(glfwGetWindowUserPointer(window)))
        application->inputEnded = true;
}

void onKey(GLFWwindow* window, int, int, int action, int) {
    if constexpr (buildswitch::kExitOnKey)
        if (action == GLFW_PRESS) endRunOnInput(window);
}

void onMouseButton(GLFWwindow* window, int, int action, int) {
    if (action == GLFW_PRESS) endRunOnInput(window);
}

// Moving the mouse or turning the wheel does not end the screensaver.
void onCursorPos(GLFWwindow*, double, double) {}
void onScroll(GLFWwindow*, double, double) {}

// A monitor without the scene: cleared to black once, and again whenever the system
// asks for its contents.
void paintBlack(GLFWwindow* window) {
    GLFWwindow* previous = glfwGetCurrentContext();
    glfwMakeContextCurrent(window);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(window);
    glfwMakeContextCurrent(previous);
}

bool canShowFrame(GLFWwindow* window, int width, int height) {
    return width > 0 && height > 0 && glfwGetWindowAttrib(window, GLFW_ICONIFIED) == 0;
}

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

GLFWApplication::GLFWApplication(ScreensaverArgs* arguments, RunSettings runSettings)
    : args(arguments), settings(runSettings) {
    startWindowLibrary();
    applySizeRule();
    openWindow();
    loadEntryPoints();
    setFixedState();
    coverOtherMonitors();
}

GLFWApplication::~GLFWApplication() {
    for (OtherMonitor& other : otherMonitors) {
        glfwMakeContextCurrent(other.window);
        delete other.scene;
        glfwDestroyWindow(other.window);
    }
    otherMonitors.clear();
    glfwMakeContextCurrent(window);
    delete gScene;
    gScene = nullptr;
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(window);
    window = nullptr;
}

bool GLFWApplication::fullScreen() const {
    return buildswitch::kFullScreen && isFullScreenRun(args->mode) &&
           !(settings.windowWidth > 0 && settings.windowHeight > 0);
}

int GLFWApplication::maxFps() const {
    if (settings.maxFps >= 0) return settings.maxFps;
    return args->mode == ScreensaverMode::Preview ? kPreviewMaxFps : kFullScreenMaxFps;
}

void GLFWApplication::startWindowLibrary() {
    glfwSetErrorCallback(onError);
    if (!glfwInit()) reportFailure(Failure::kWindowLibraryStart);
}

void GLFWApplication::applySizeRule() {
    int width = 0, height = 0;
    if (drawsInHostWindow(args->mode)) {
        platform::hostClientSize(args->hostWindow, &width, &height);
    } else if (args->mode == ScreensaverMode::Windowed) {
        width = 800;
        height = 600;
    } else if (settings.windowWidth > 0 && settings.windowHeight > 0) {
        width = settings.windowWidth;
        height = settings.windowHeight;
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
    // NOTE: the window library iconifies a full-screen window when it loses focus; with
    // a window on each monitor, focus moving between them would uncover all but one.
    gWindowLibraryCalls.windowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);

    if (drawsInHostWindow(args->mode)) {
        window = platform::openPreviewWindow(args->hostWindow);
    } else {
        GLFWmonitor* monitor = fullScreen() ? glfwGetPrimaryMonitor() : nullptr;
        // A size of zero (no monitor to measure) would only raise a second error.
        if (windowWidth > 0 && windowHeight > 0)
            window = glfwCreateWindow(windowWidth, windowHeight, "Vestrelle", monitor, nullptr);
    }
    if (!window) fail(Failure::kWindowOpen);

    glfwSetWindowSizeCallback(window, onWindowSize);
    listenTo(window);
    glfwMakeContextCurrent(window);
    if (fullScreen()) platform::allowDisplayPowerOff(window);
}

// Every window of the run ends it on a key or button and shows the program's icon.
void GLFWApplication::listenTo(GLFWwindow* target) {
    glfwSetWindowUserPointer(target, this);
    glfwSetKeyCallback(target, onKey);
    glfwSetMouseButtonCallback(target, onMouseButton);
    glfwSetCursorPosCallback(target, onCursorPos);
    glfwSetScrollCallback(target, onScroll);
    if constexpr (buildswitch::kWindowIcon) {
        GLFWimage icon = windowIconImage();
        glfwSetWindowIcon(target, 1, &icon);
    }
    // The cursor is hidden over the full screen only; in a host window it is the host's.
    if (buildswitch::kHiddenCursor && fullScreen()) glfwSetInputMode(target, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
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
    setSceneSwapInterval();
}

// A full-screen window on each monitor other than the primary, at that monitor's own
// mode (so no mode changes), placed over it by the window library.
void GLFWApplication::coverOtherMonitors() {
    if (!fullScreen()) return;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    for (int i = 0; i < count; ++i) {
        if (monitors[i] == primary) continue;
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (!mode) continue;
        GLFWwindow* other = glfwCreateWindow(mode->width, mode->height, "Vestrelle", monitors[i], nullptr);
        // A monitor that cannot be covered does not stop the run on the others.
        if (!other) continue;
        listenTo(other);
        if (fullScreen()) platform::allowDisplayPowerOff(other);
        glfwMakeContextCurrent(other);
        if constexpr (buildswitch::kSceneOnEveryMonitor) {
            setFixedGLState();
            // The primary window waits for the vertical blank; waiting again for each
            // other window would divide the frame rate by the number of monitors.
            glfwSwapInterval(0);
        } else {
            glfwSetWindowRefreshCallback(other, paintBlack);
            paintBlack(other);
        }
        otherMonitors.push_back({other, nullptr});
    }
    glfwMakeContextCurrent(window);
}

void GLFWApplication::setupScenes() {
    setupScene();
    if constexpr (buildswitch::kSceneOnEveryMonitor) {
        for (OtherMonitor& other : otherMonitors) {
            glfwMakeContextCurrent(other.window);
            other.scene = new HeartScene();
            other.scene->init();
        }
        glfwMakeContextCurrent(window);
    }
}

void GLFWApplication::runMainLoop() {
    setupScenes();
    // From the first frame on there is a scene and a window to release on the way out.
    platform::deferStopSignals();
    runFrames();
}

void GLFWApplication::runFrames() {
    startTime_ = glfwGetTime();
    deadline_ = startTime_;
    while (step()) {
    }
}

bool GLFWApplication::drawFrame(double now) {
    if (!canShowFrame(window, windowWidth, windowHeight)) return false;
    const float t = static_cast<float>(now);
    drawScene(t);
    glfwSwapBuffers(window);
    ++framesDrawn;
    std::string fpsLine;
    if (args->showFps && fpsMeter_.frameShown(glfwGetTime(), &fpsLine))
        std::fprintf(stderr, "vestrelle: %s\n", fpsLine.c_str());
    bool switched = false;
    for (OtherMonitor& other : otherMonitors) {
        if (!other.scene) continue;
        int width = 0, height = 0;
        glfwGetFramebufferSize(other.window, &width, &height);
        if (!canShowFrame(other.window, width, height)) continue;
        glfwMakeContextCurrent(other.window);
        switched = true;
        other.scene->reshape(width, height);
        other.scene->draw(t);
        glfwSwapBuffers(other.window);
    }
    if (switched) glfwMakeContextCurrent(window);
    return true;
}

bool GLFWApplication::step() {
    const double start = glfwGetTime();
    if (drawsInHostWindow(args->mode)) {
        // The frame is drawn at the host's size; a host that is gone ends the run.
        int width = 0, height = 0;
        if (!platform::followHost(window, args->hostWindow, &width, &height)) return false;
        if (width != windowWidth || height != windowHeight) setRenderSize(width, height);
    }
    if (!drawFrame(start)) {
        glfwWaitEventsTimeout(kHiddenWaitSeconds);
        // Drawing starts afresh from the restore, not from a backlog of deadlines.
        deadline_ = glfwGetTime();
        return !shouldEnd();
    }
    if constexpr (buildswitch::kFrameStatsMessage) {
        const FrameTimer& timer = gScene->frameTimer();
        showThreeFloats(timer.averageMs(), timer.minMs(), timer.maxMs());
        platform::exitProcess(0);
    }
    glfwPollEvents();
    const int cap = maxFps();
    if (cap <= 0) return !shouldEnd();
    const double interval = 1.0 / cap;
    // The next frame is due one interval after this one was; a frame that came late
    // moves the schedule rather than making the next ones hurry.
    if (start - deadline_ > interval) deadline_ = start;
    deadline_ += interval;
    for (;;) {
        if (shouldEnd()) return false;
        const double left = deadline_ - glfwGetTime();
        if (left <= 0.0) return true;
        glfwWaitEventsTimeout(left);
    }
}

bool GLFWApplication::shouldEnd() const {
    if (inputEnded || platform::isStopRequested()) return true;
    // Only the host ends a run in its window: input never does.
    const bool hosted = drawsInHostWindow(args->mode);
    if (glfwWindowShouldClose(window)) return true;
    if (!hosted && glfwGetKey(window, GLFW_KEY_ESCAPE) == GLFW_PRESS) return true;
    for (const OtherMonitor& other : otherMonitors) {
        if (glfwWindowShouldClose(other.window)) return true;
        if (!hosted && glfwGetKey(other.window, GLFW_KEY_ESCAPE) == GLFW_PRESS) return true;
    }
    if (hosted && !platform::isHostEnabled(args->hostWindow)) return true;
    return settings.seconds > 0.0 && glfwGetTime() - startTime_ >= settings.seconds;
}

void GLFWApplication::renderFrame() {
    drawScene(static_cast<float>(glfwGetTime()));
}
