#include "app/application.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/window_icon.h"
#include "base/build_switches.h"
#include "base/failure.h"
#include "platform/display_power.h"
#include "platform/message_box.h"
#include "platform/preview_window.h"
#include "platform/process.h"
#include "platform/stop_request.h"
#include "platform/version.h"
#include "render/context_hints.h"
#include "render/fixed_state.h"
#include "render/gl_loader.h"
#include "render/heart_scene.h"

namespace {

// A window id as the options take it back: hexadecimal after "0x".
std::string windowIdText(std::uintptr_t id) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(id));
    return text;
}

// The frame-rate caps when the arguments set none.

// While nothing can be drawn the loop waits for events at most this long between its
// checks of the host window and the run's time.
constexpr double kHiddenWaitSeconds = 0.25;

Surface* surfaceOf(GLFWwindow* window) {
    return static_cast<Surface*>(glfwGetWindowUserPointer(window));
}

void onError(int, const char* description) {
    platform::showMessageBox(caption::kError, description, platform::MessageIcon::Information);
}

void onWindowSize(GLFWwindow* window, int width, int height) {
    if (Surface* surface = surfaceOf(window)) surface->resize(width, height);
}

void onIconify(GLFWwindow* window, int iconified) {
    if (Surface* surface = surfaceOf(window)) surface->iconified = iconified == GLFW_TRUE;
}

void endRunOnInput(GLFWwindow* window) {
    Surface* surface = surfaceOf(window);
    if (surface && surface->application->inputEndsRun()) surface->application->endOnInput();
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

// Asks for the video mode `monitor` already has (bit depths and refresh rate; the size
// is the window's), for the full-screen window created next. Left to itself the window
// library takes the highest refresh rate at the size, which switches the monitor to
// another mode for the run: a black screen of a second or more on real monitors, at the
// start and again at the end.
void keepVideoMode(GLFWmonitor* monitor) {
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (!mode) return;
    gWindowLibraryCalls.windowHint(GLFW_RED_BITS, mode->redBits);
    gWindowLibraryCalls.windowHint(GLFW_GREEN_BITS, mode->greenBits);
    gWindowLibraryCalls.windowHint(GLFW_BLUE_BITS, mode->blueBits);
    gWindowLibraryCalls.windowHint(GLFW_REFRESH_RATE, mode->refreshRate);
}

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

}  // namespace

Surface::Surface(GLFWApplication* owner, GLFWwindow* surfaceWindow, int surfaceWidth, int surfaceHeight)
    : application(owner), window(surfaceWindow), width(surfaceWidth), height(surfaceHeight) {
    glfwSetWindowUserPointer(window, this);
}

Surface::~Surface() {
    GLFWwindow* previous = glfwGetCurrentContext();
    if (scene) {
        glfwMakeContextCurrent(window);
        scene.reset();
    }
    glfwMakeContextCurrent(previous == window ? nullptr : previous);
    glfwDestroyWindow(window);
}

void Surface::resize(int newWidth, int newHeight) {
    if (newWidth == width && newHeight == height) return;
    width = newWidth;
    height = newHeight;
    reshapeDue = true;
}

void Surface::drawFrame(double t) {
    // The scene's per-size work happens when the size changed, not every frame.
    if (reshapeDue) {
        scene->reshape(width, height);
        reshapeDue = false;
    }
    scene->draw(t);
}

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

GLFWApplication::GLFWApplication(ScreensaverArgs arguments) : args_(arguments) {
    startWindowLibrary();
    // The size rule.
    int width = 0, height = 0;
    if (drawsInHostWindow(args_.mode)) {
        // A host asks for a run in its window: without the window there is none.
        if (!platform::hostClientSize(args_.hostWindow, &width, &height))
            platform::exitProcess(refuseRun("no window " + windowIdText(args_.hostWindow) + " to draw in"));
    } else if (args_.mode == ScreensaverMode::Windowed) {
        width = 800;
        height = 600;
    } else if (args_.ownWindowWidth > 0 && args_.ownWindowHeight > 0) {
        width = args_.ownWindowWidth;
        height = args_.ownWindowHeight;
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
    openWindow(width, height);
    loadEntryPoints();
    setFixedGLState();
    if (fullScreen()) {
        primary().monitor = glfwGetPrimaryMonitor();
        coverOtherMonitors();
    }
    arrangeSurfaces();
}

GLFWApplication::~GLFWApplication() {
    // The other monitors' surfaces go first, the primary's last.
    while (!surfaces_.empty()) surfaces_.pop_back();
}

bool GLFWApplication::fullScreen() const {
    return buildswitch::kFullScreen && isFullScreenRun(args_.mode) &&
           !(args_.ownWindowWidth > 0 && args_.ownWindowHeight > 0);
}

// Only the full-screen run ends on input: in a host window the host decides, and a
// window of its own ends as windows do.
bool GLFWApplication::inputEndsRun() const {
    return isFullScreenRun(args_.mode);
}

void GLFWApplication::startWindowLibrary() {
    glfwSetErrorCallback(onError);
    if (!glfwInit()) reportFailure(Failure::kWindowLibraryStart);
}

void GLFWApplication::openWindow(int width, int height) {
    requestSceneContext();
    // NOTE: the window library iconifies a full-screen window when it loses focus; with
    // a window on each monitor, focus moving between them would uncover all but one.
    gWindowLibraryCalls.windowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);

    GLFWwindow* window = nullptr;
    if (drawsInHostWindow(args_.mode)) {
        window = platform::openPreviewWindow(args_.hostWindow);
    } else {
        GLFWmonitor* monitor = fullScreen() ? glfwGetPrimaryMonitor() : nullptr;
        if (monitor) keepVideoMode(monitor);
        // A size of zero (no monitor to measure) would only raise a second error.
        if (width > 0 && height > 0) window = glfwCreateWindow(width, height, "Vestrelle", monitor, nullptr);
    }
    if (!window) fail(Failure::kWindowOpen);

    addSurface(window, width, height);
    glfwMakeContextCurrent(window);
    if (fullScreen()) {
        platform::allowDisplayPowerOff(window);
        platform::followVisibility(window);
    }
}

// Every window of the run ends it on a key or button, follows its size and shows the
// program's icon.
Surface& GLFWApplication::addSurface(GLFWwindow* window, int width, int height) {
    surfaces_.push_back(std::make_unique<Surface>(this, window, width, height));
    glfwSetWindowSizeCallback(window, onWindowSize);
    glfwSetWindowIconifyCallback(window, onIconify);
    glfwSetKeyCallback(window, onKey);
    glfwSetMouseButtonCallback(window, onMouseButton);
    glfwSetCursorPosCallback(window, onCursorPos);
    glfwSetScrollCallback(window, onScroll);
    if constexpr (buildswitch::kWindowIcon) {
        GLFWimage icon = windowIconImage();
        glfwSetWindowIcon(window, 1, &icon);
    }
    // The cursor is hidden over the full screen only; in a host window it is the host's.
    if (buildswitch::kHiddenCursor && fullScreen()) glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
    return *surfaces_.back();
}

void GLFWApplication::loadEntryPoints() {
    int result = glLoaderInit();
    std::string storage;
    if (const char* text = unsupportedContextText(result, &storage))
        fail(Failure::kUnsupportedContext, text);
    if constexpr (buildswitch::kShowGLInfo) showGLInfo(&context);
}

// A full-screen window on each monitor other than the primary.
void GLFWApplication::coverOtherMonitors() {
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i)
        if (monitors[i] != primary().monitor) coverMonitor(monitors[i]);
}

// A full-screen window over `monitor` at its own mode (so no mode changes), placed over
// it by the window library, in the render window's fixed state. A monitor that cannot
// be covered does not stop the run on the others.
void GLFWApplication::coverMonitor(GLFWmonitor* monitor) {
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (!mode) return;
    keepVideoMode(monitor);
    GLFWwindow* window = glfwCreateWindow(mode->width, mode->height, "Vestrelle", monitor, nullptr);
    if (!window) return;
    Surface& surface = addSurface(window, mode->width, mode->height);
    surface.monitor = monitor;
    platform::allowDisplayPowerOff(window);
    platform::followVisibility(window);
    glfwMakeContextCurrent(window);
    setFixedGLState();
}

// Gives each surface its part: the first (the primary monitor's) shows the scene and
// waits for the vertical blank; the others show the scene too or stay black, as the
// arguments say, and never wait (waiting again for each window would divide the frame
// rate by the number of monitors). Scenes are built here only once setupScene has run.
void GLFWApplication::arrangeSurfaces() {
    for (std::size_t i = 0; i < surfaces_.size(); ++i) {
        Surface& surface = *surfaces_[i];
        const bool showsScene = i == 0 || args_.sceneOnEveryMonitor;
        glfwMakeContextCurrent(surface.window);
        if (i == 0)
            setSceneSwapInterval();
        else
            gWindowLibraryCalls.swapInterval(0);
        if (showsScene) {
            glfwSetWindowRefreshCallback(surface.window, nullptr);
            if (scenesBuilt_ && !surface.scene) buildScene(surface);
        } else {
            surface.scene.reset();
            glfwSetWindowRefreshCallback(surface.window, paintBlack);
            paintBlack(surface.window);
        }
    }
    glfwMakeContextCurrent(window());
}

// Full screen: the surfaces follow the monitors as they come and go, which the window
// library reads while it handles events (a monitor that goes away leaves its window
// to wander off as an ordinary window). A monitor that went away takes its surface
// with it, a new one gets a surface, and the primary monitor's surface comes first.
// With no monitor left there is nothing to cover until one comes back.
void GLFWApplication::followMonitors() {
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    if (count == 0) return;
    GLFWmonitor** end = monitors + count;
    bool changed = false;
    for (std::size_t i = surfaces_.size(); i-- > 0;) {
        if (std::find(monitors, end, surfaces_[i]->monitor) != end) continue;
        surfaces_.erase(surfaces_.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
    }
    for (GLFWmonitor** monitor = monitors; monitor != end; ++monitor) {
        const bool covered = std::any_of(surfaces_.begin(), surfaces_.end(),
                                         [&](const std::unique_ptr<Surface>& s) { return s->monitor == *monitor; });
        if (covered) continue;
        coverMonitor(*monitor);
        changed = true;
    }
    if (surfaces_.empty()) return;
    auto first = std::find_if(surfaces_.begin(), surfaces_.end(), [](const std::unique_ptr<Surface>& s) {
        return s->monitor == glfwGetPrimaryMonitor();
    });
    if (first != surfaces_.end() && first != surfaces_.begin()) {
        std::rotate(surfaces_.begin(), first, first + 1);
        changed = true;
    }
    if (!changed) return;
    // Monitors move when others come and go; a full-screen window stays where it was
    // unless placed again.
    for (const std::unique_ptr<Surface>& surface : surfaces_) {
        if (const GLFWvidmode* mode = glfwGetVideoMode(surface->monitor))
            glfwSetWindowMonitor(surface->window, surface->monitor, 0, 0, mode->width, mode->height,
                                 mode->refreshRate);
    }
    arrangeSurfaces();
    // The window that had the keyboard may be gone: input goes to the primary's.
    glfwFocusWindow(window());
}

void GLFWApplication::buildScene(Surface& surface) {
    surface.scene = std::make_unique<HeartScene>();
    surface.scene->init();
    surface.reshapeDue = true;
}

void GLFWApplication::setupScene() {
    for (const std::unique_ptr<Surface>& surface : surfaces_) {
        if (surface.get() != &primary() && !args_.sceneOnEveryMonitor) continue;
        glfwMakeContextCurrent(surface->window);
        buildScene(*surface);
    }
    scenesBuilt_ = true;
    glfwMakeContextCurrent(window());
}

void GLFWApplication::drawScene(double t) {
    primary().drawFrame(t);
}

void GLFWApplication::runMainLoop() {
    setupScene();
    // From the first frame on there is a scene and a window to release on the way out.
    // A stop signal wakes the loop's wait, so the run ends at once at any frame rate.
    platform::deferStopSignals([] { glfwPostEmptyEvent(); });
    runFrames();
}

void GLFWApplication::runFrames() {
    startTime_ = glfwGetTime();
    deadline_ = startTime_;
    while (step()) {
    }
}

// One look at the host a turn answers for its presence, state and size; the child
// window follows the size.
void GLFWApplication::followHost() {
    host_ = platform::queryHost(args_.hostWindow);
    if (!host_.present) return;
    Surface& surface = primary();
    if (host_.width == surface.width && host_.height == surface.height) return;
    platform::fitToHost(surface.window, host_.width, host_.height);
    // The frame is drawn at the host's size from now on, whenever the child's own size
    // notice comes.
    surface.resize(host_.width, host_.height);
}

bool GLFWApplication::drawFrame(double now) {
    bool drawn = false;
    bool switched = false;
    for (const std::unique_ptr<Surface>& surface : surfaces_) {
        const bool isPrimary = surface.get() == &primary();
        if (!surface->scene && !isPrimary) continue;  // black
        if (!surface->canShowFrame()) continue;
        if (!isPrimary) {
            glfwMakeContextCurrent(surface->window);
            switched = true;
        }
        surface->drawFrame(now);
        glfwSwapBuffers(surface->window);
        drawn = true;
        if (!isPrimary) continue;
        ++framesDrawn;
        std::string fpsLine;
        if (args_.showFps && fpsMeter_.frameShown(glfwGetTime(), &fpsLine))
            std::fprintf(stderr, "vestrelle: %s\n", fpsLine.c_str());
    }
    if (switched) glfwMakeContextCurrent(window());
    return drawn;
}

bool GLFWApplication::step() {
    const double start = glfwGetTime();
    if (fullScreen()) {
        followMonitors();
        for (const std::unique_ptr<Surface>& surface : surfaces_)
            surface->visible = platform::canBeSeen(surface->window);
    }
    if (drawsInHostWindow(args_.mode)) {
        followHost();
        if (!host_.present || !host_.enabled) return false;
    }
    if (!drawFrame(start)) {
        fpsMeter_.drawingPaused();
        // Full screen, the visibility notices come on a connection the wait does not
        // watch: look again within a frame interval, so drawing resumes on time.
        const double capped = frameInterval(args_);
        const double interval = capped > 0.0 ? capped : 1.0 / kFullScreenMaxFps;
        glfwWaitEventsTimeout(fullScreen() ? std::min(interval, kHiddenWaitSeconds) : kHiddenWaitSeconds);
        // Drawing starts afresh from the restore, not from a backlog of deadlines.
        deadline_ = glfwGetTime();
        return !shouldEnd();
    }
    if constexpr (buildswitch::kFrameStatsMessage) {
        const FrameTimer& timer = primary().scene->frameTimer();
        showThreeFloats(timer.averageMs(), timer.minMs(), timer.maxMs());
        platform::exitProcess(0);
    }
    glfwPollEvents();
    const double interval = frameInterval(args_);
    if (interval <= 0.0) return !shouldEnd();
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

// Asks the display server nothing: the host was looked at once this turn.
bool GLFWApplication::shouldEnd() const {
    if (inputEnded_ || platform::isStopRequested()) return true;
    // Only the host ends a run in its window: input never does.
    const bool hosted = drawsInHostWindow(args_.mode);
    for (const std::unique_ptr<Surface>& surface : surfaces_) {
        if (glfwWindowShouldClose(surface->window)) return true;
        if (!hosted && glfwGetKey(surface->window, GLFW_KEY_ESCAPE) == GLFW_PRESS) return true;
    }
    if (hosted && !(host_.present && host_.enabled)) return true;
    return args_.seconds > 0.0 && glfwGetTime() - startTime_ >= args_.seconds;
}
