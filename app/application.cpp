#include "app/application.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/window_icon.h"
#include "base/build_switches.h"
#include "base/failure.h"
#include "platform/display_power.h"
#include "platform/full_screen.h"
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

// While nothing can be drawn the loop waits for events at most this long between its
// checks of the host window and the run's time.
constexpr double kHiddenWaitSeconds = 0.25;

// Monitors that move or change mode send the window library no notice it passes on:
// their places are read again this often (seconds), and at once after a notice.
constexpr double kMonitorCheckSeconds = 0.5;
bool gMonitorsChanged = false;

void onMonitor(GLFWmonitor*, int) {
    gMonitorsChanged = true;
}

// Where `monitor` lies on the desktop now, and its size; 0 x 0 without a mode.
MonitorPlace placeOf(GLFWmonitor* monitor) {
    MonitorPlace place;
    glfwGetMonitorPos(monitor, &place.x, &place.y);
    if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
        place.width = mode->width;
        place.height = mode->height;
    }
    return place;
}

// What the window library reports while a host window is being attached waits here:
// a host that went away meanwhile gets the refusal alone, not the library's error too.
struct HeldErrors {
    bool holding = false;
    std::string text;
};
HeldErrors gHeldErrors;

Surface* surfaceOf(GLFWwindow* window) {
    return static_cast<Surface*>(glfwGetWindowUserPointer(window));
}

void onError(int, const char* description) {
    if (gHeldErrors.holding) {
        if (gHeldErrors.text.empty()) gHeldErrors.text = description;
        return;
    }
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
        // A host asks for a run in its window: without a window to draw in there is none.
        refuseUnlessHost();
        platform::hostClientSize(args_.hostWindow, &width, &height);
    } else if (args_.mode == ScreensaverMode::Windowed) {
        width = 800;
        height = 600;
    } else if (args_.ownWindowWidth > 0 && args_.ownWindowHeight > 0) {
        width = args_.ownWindowWidth;
        height = args_.ownWindowHeight;
    } else if (buildswitch::kSizeFromMonitor && platform::osVersionNumber() >= 60) {
        if (GLFWmonitor* monitor = platform::primaryMonitor()) {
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
    if (fullScreen()) coverOtherMonitors();
    arrangeSurfaces();
}

void GLFWApplication::refuseUnlessHost() const {
    const std::string id = windowIdText(args_.hostWindow);
    switch (platform::hostFitness(args_.hostWindow)) {
        case platform::HostFitness::Fit: return;
        case platform::HostFitness::NoWindow: platform::exitProcess(refuseRun("no window " + id + " to draw in"));
        case platform::HostFitness::TakesNoDrawing:
            platform::exitProcess(refuseRun("window " + id + " takes input only: nothing can be drawn in it"));
        case platform::HostFitness::OtherScreen:
            platform::exitProcess(refuseRun("window " + id + " is on another screen of the display"));
    }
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
    glfwSetMonitorCallback(onMonitor);
}

void GLFWApplication::openWindow(int width, int height) {
    requestSceneContext();
    // NOTE: the window library iconifies a full-screen window when it loses focus; with
    // a window on each monitor, focus moving between them would uncover all but one.
    gWindowLibraryCalls.windowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);

    GLFWwindow* window = nullptr;
    GLFWmonitor* monitor = fullScreen() ? platform::primaryMonitor() : nullptr;
    if (drawsInHostWindow(args_.mode)) {
        gHeldErrors = {true, ""};
        window = platform::openPreviewWindow(args_.hostWindow);
        const HeldErrors held = gHeldErrors;
        gHeldErrors = {};
        // The host may have gone since it was looked at: that is a refusal, as at the start.
        if (!window) refuseUnlessHost();
        if (!held.text.empty()) onError(0, held.text.c_str());
    } else if (width > 0 && height > 0) {
        // A size of zero (no monitor to measure) would only raise a second error.
        window = monitor ? platform::openFullScreenWindow(monitor, width, height, "Vestrelle")
                         : glfwCreateWindow(width, height, "Vestrelle", nullptr, nullptr);
    }
    if (!window) fail(Failure::kWindowOpen);

    Surface& surface = addSurface(window, width, height);
    glfwMakeContextCurrent(window);
    if (fullScreen()) {
        surface.monitor = monitor;
        surface.place = placeOf(monitor);
        platform::allowDisplayPowerOff(window);
    }
    // Full screen and in a host window, nothing is drawn while no one could see it.
    if (fullScreen() || drawsInHostWindow(args_.mode)) platform::followVisibility(window, fullScreen());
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

// A full-screen window over `monitor` at its own mode (so no mode changes), in the render
// window's fixed state. A monitor that cannot be covered does not stop the run on the
// others.
void GLFWApplication::coverMonitor(GLFWmonitor* monitor) {
    const MonitorPlace place = placeOf(monitor);
    if (place.width <= 0 || place.height <= 0) return;
    GLFWwindow* window = platform::openFullScreenWindow(monitor, place.width, place.height, "Vestrelle");
    if (!window) return;
    Surface& surface = addSurface(window, place.width, place.height);
    surface.monitor = monitor;
    surface.place = place;
    platform::allowDisplayPowerOff(window);
    platform::followVisibility(window, true);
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

// Full screen: the surfaces follow the monitors as they come and go, move, change mode
// and swap the primary role. The window library reads monitors coming and going while it
// handles events (a monitor that goes away leaves its window to wander off); the rest
// is read here every kMonitorCheckSeconds. A monitor that went away takes its surface
// with it, a new one gets a surface, a moved one's window is placed again, and the
// primary monitor's surface comes first. With no monitor left there is nothing to cover
// until one comes back.
void GLFWApplication::followMonitors(double now) {
    if (!gMonitorsChanged && now - lastMonitorCheck_ < kMonitorCheckSeconds) return;
    gMonitorsChanged = false;
    lastMonitorCheck_ = now;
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
    for (const std::unique_ptr<Surface>& surface : surfaces_) {
        const MonitorPlace place = placeOf(surface->monitor);
        if (place == surface->place || !platform::placeOnMonitor(surface->window, surface->monitor)) continue;
        surface->place = place;
        surface->resize(place.width, place.height);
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
    GLFWmonitor* primaryMonitor = platform::primaryMonitor();
    auto first = std::find_if(surfaces_.begin(), surfaces_.end(), [&](const std::unique_ptr<Surface>& s) {
        return s->monitor == primaryMonitor;
    });
    if (first != surfaces_.end() && first != surfaces_.begin()) {
        std::rotate(surfaces_.begin(), first, first + 1);
        changed = true;
    }
    if (!changed) return;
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
        // A stop asked for while the monitors before this one drew is not kept waiting
        // for the rest (the first frames, slow to draw, take the longest).
        if (platform::isStopRequested()) break;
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
        followMonitors(start);
        for (const std::unique_ptr<Surface>& surface : surfaces_)
            surface->visible = platform::canBeSeen(surface->window);
        platform::holdInput(window(), primary().visible, start);
    }
    const bool hosted = drawsInHostWindow(args_.mode);
    if (hosted) {
        followHost();
        if (!host_.present || !host_.enabled) return false;
        primary().visible = platform::canBeSeen(window());
    }
    if (shouldEnd()) return false;
    if (!drawFrame(start)) {
        // The visibility notices come on a connection the wait does not watch: look
        // again within a frame interval, so drawing resumes on time.
        const double capped = frameInterval(args_);
        const double interval = capped > 0.0 ? capped : 1.0 / kFullScreenMaxFps;
        glfwWaitEventsTimeout(fullScreen() || hosted ? std::min(interval, kHiddenWaitSeconds) : kHiddenWaitSeconds);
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
