#include "app/glfw_route.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/frame_pacer.h"
#include "app/refusal.h"
#include "base/build_switches.h"
#include "base/failure.h"
#include "platform/display_power.h"
#include "platform/full_screen.h"
#include "platform/preview_window.h"
#include "platform/process.h"
#include "platform/stop_request.h"
#include "app/context_hints.h"
#include "render/fixed_state.h"
#include "render/gl_loader.h"

namespace {

// Monitors that move or change mode send the window library no notice it passes on:
// their places are read again this often (seconds), and at once after a notice.
constexpr double kMonitorCheckSeconds = 0.5;
bool gMonitorsChanged = false;

// How long a full-screen start waits for another program to let go of the keyboard, in
// seconds.
constexpr double kKeyboardWaitSeconds = 3.0;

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

// How many times a second `monitor` refreshes in its current mode; 0 when unknown (a
// virtual display's modes report 0).
double refreshOf(GLFWmonitor* monitor) {
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode ? mode->refreshRate : 0.0;
}

// What the window library reports goes through the failure funnel, except while a host
// window is being attached: then it waits here, for a host that went away meanwhile gets
// the refusal alone.
struct HeldErrors {
    bool holding = false;
    std::string text;
};
HeldErrors gHeldErrors;

void onWindowLibraryError(int, const char* description) {
    if (gHeldErrors.holding) {
        if (gHeldErrors.text.empty()) gHeldErrors.text = description;
        return;
    }
    reportFailure(Failure::kWindowLibraryError, description);
}

void holdWindowLibraryErrors(bool hold) {
    if (hold) {
        gHeldErrors = {true, ""};
        return;
    }
    const HeldErrors held = gHeldErrors;
    gHeldErrors = {};
    if (!held.text.empty()) onWindowLibraryError(0, held.text.c_str());
}

// A window id as the options take it back: hexadecimal after "0x".
std::string windowIdText(std::uintptr_t id) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(id));
    return text;
}

}  // namespace

void refuseUnlessHost(platform::NativeWindow window) {
    const std::string id = windowIdText(window);
    switch (platform::hostFitness(window)) {
        case platform::HostFitness::Fit: return;
        case platform::HostFitness::NoWindow: platform::exitProcess(refuseRun("no window " + id + " to draw in"));
        case platform::HostFitness::TakesNoDrawing:
            platform::exitProcess(refuseRun("window " + id + " takes input only: nothing can be drawn in it"));
        case platform::HostFitness::OtherScreen:
            platform::exitProcess(refuseRun("window " + id + " is on another screen of the display"));
    }
}

void GLFWRoute::startWindowLibrary() {
    glfwSetErrorCallback(onWindowLibraryError);
    if (!glfwInit()) reportFailure(Failure::kWindowLibraryStart);
    glfwSetMonitorCallback(onMonitor);
}

bool GLFWRoute::primaryMonitorSize(int* width, int* height) {
    GLFWmonitor* monitor = platform::primaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) return false;
    *width = mode->width;
    *height = mode->height;
    return true;
}

GLFWRoute::GLFWRoute(const ScreensaverArgs& args, int width, int height) : args_(args) {
    requestSceneContext();
    // NOTE: the window library iconifies a full-screen window when it loses focus; with
    // a window on each monitor, focus moving between them would uncover all but one.
    gWindowLibraryCalls.windowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);

    GLFWwindow* window = nullptr;
    GLFWmonitor* monitor = fullScreen() ? platform::primaryMonitor() : nullptr;
    if (hosted()) {
        // What the window library reports meanwhile waits: a host that went away during
        // the start gets the refusal alone, not the library's error too.
        holdWindowLibraryErrors(true);
        window = platform::openPreviewWindow(args_.hostWindow);
        if (!window) refuseUnlessHost(args_.hostWindow);
        holdWindowLibraryErrors(false);
    } else if (width > 0 && height > 0) {
        // Nothing covers the monitors unless a key can end it: a program that holds the
        // keyboard (one that hangs, a game, an open menu) keeps the screen its own.
        if (monitor && !platform::takeKeyboard(kKeyboardWaitSeconds))
            platform::exitProcess(platform::isStopRequested()
                                      ? 0
                                      : refuseRun("another program holds the keyboard, so a key could "
                                                  "not end the screensaver: nothing is shown"));
        // A size of zero (no monitor to measure) would only raise a second error.
        window = monitor ? platform::openFullScreenWindow(monitor, width, height, "Vestrelle")
                         : glfwCreateWindow(width, height, "Vestrelle", nullptr, nullptr);
    }
    if (!window) fail(Failure::kWindowOpen);

    GLFWSurface& surface = addSurface(window, width, height);
    glfwMakeContextCurrent(window);
    if (fullScreen()) {
        surface.monitor = monitor;
        surface.place = placeOf(monitor);
        platform::allowDisplayPowerOff(window);
    }
    // Full screen and in a host window, nothing is drawn while no one could see it.
    if (fullScreen() || hosted()) platform::followVisibility(window, fullScreen());
}

GLFWRoute::~GLFWRoute() {
    while (!surfaces_.empty()) surfaces_.pop_back();
}

bool GLFWRoute::fullScreen() const {
    return buildswitch::kFullScreen && isFullScreenRun(args_.mode) &&
           !(args_.ownWindowWidth > 0 && args_.ownWindowHeight > 0);
}

bool GLFWRoute::hosted() const {
    return drawsInHostWindow(args_.mode);
}

GLFWwindow* GLFWRoute::primaryWindow() const {
    return primary().window();
}

// Every window of the run follows its size and shows the program's icon; only the full
// screen ends on input (in a host window the host decides, and a window of its own ends
// as windows do), and only there is the cursor hidden.
GLFWSurface& GLFWRoute::addSurface(GLFWwindow* window, int width, int height) {
    bool* inputEnded = isFullScreenRun(args_.mode) ? &inputEnded_ : nullptr;
    const bool hideCursor = buildswitch::kHiddenCursor && fullScreen();
    surfaces_.push_back(std::make_unique<GLFWSurface>(window, width, height, inputEnded, hideCursor));
    return static_cast<GLFWSurface&>(*surfaces_.back());
}

void GLFWRoute::coverEveryMonitor() {
    if (fullScreen()) {
        int count = 0;
        GLFWmonitor** monitors = glfwGetMonitors(&count);
        for (int i = 0; i < count; ++i)
            if (monitors[i] != primary().monitor) coverMonitor(monitors[i]);
    }
    arrangeSurfaces();
}

// A full-screen window over `monitor` at its own mode (so no mode changes), in the render
// window's fixed state. A monitor that cannot be covered does not stop the run on the
// others.
void GLFWRoute::coverMonitor(GLFWmonitor* monitor) {
    const MonitorPlace place = placeOf(monitor);
    if (place.width <= 0 || place.height <= 0) return;
    GLFWwindow* window = platform::openFullScreenWindow(monitor, place.width, place.height, "Vestrelle");
    if (!window) return;
    GLFWSurface& surface = addSurface(window, place.width, place.height);
    surface.monitor = monitor;
    surface.place = place;
    platform::allowDisplayPowerOff(window);
    platform::followVisibility(window, true);
    glfwMakeContextCurrent(window);
    setFixedGLState();
}

// Gives each surface its part, decided here once: the first (the primary monitor's)
// shows the scene and presents every few vertical blanks, as many as a frame lasts at the
// primary monitor's refresh rate (read here); the others show the scene too or stay
// black, as the arguments say, and never wait (waiting again for each window would
// divide the frame rate by the number of monitors).
void GLFWRoute::arrangeSurfaces() {
    refreshHz_ = fullScreen() ? refreshOf(primary().monitor) : 0.0;
    for (std::size_t i = 0; i < surfaces_.size(); ++i) {
        GLFWSurface& surface = surfaceAt(i);
        glfwMakeContextCurrent(surface.window());
        if (i == 0)
            setSceneSwapInterval(frameInterval(args_), refreshHz_);
        else
            gWindowLibraryCalls.swapInterval(0);
        surface.showScene(i == 0 || args_.sceneOnEveryMonitor);
        if (scenesBuilt_) surface.buildScene();
    }
    glfwMakeContextCurrent(primaryWindow());
}

void GLFWRoute::buildScenes() {
    for (const std::unique_ptr<Surface>& surface : surfaces_) surface->buildScene();
    scenesBuilt_ = true;
    glfwMakeContextCurrent(primaryWindow());
}

// Full screen: the surfaces follow the monitors as they come and go, move, change mode
// and pass on the primary role. The window library reads monitors coming and going while
// it handles events (a monitor that goes away leaves its window to wander off); the rest
// is read here every kMonitorCheckSeconds. A monitor that went away takes its surface
// with it, a new one gets a surface, a moved one's window is placed again, and the
// primary monitor's surface comes first. With no monitor left there is nothing to cover
// until one comes back.
void GLFWRoute::followMonitors(double now) {
    if (!gMonitorsChanged && now - lastMonitorCheck_ < kMonitorCheckSeconds) return;
    gMonitorsChanged = false;
    lastMonitorCheck_ = now;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    if (count == 0) return;
    GLFWmonitor** end = monitors + count;
    bool changed = false;
    for (std::size_t i = surfaces_.size(); i-- > 0;) {
        if (std::find(monitors, end, surfaceAt(i).monitor) != end) continue;
        surfaces_.erase(surfaces_.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
    }
    for (std::size_t i = 0; i < surfaces_.size(); ++i) {
        GLFWSurface& surface = surfaceAt(i);
        const MonitorPlace place = placeOf(surface.monitor);
        if (place == surface.place || !platform::placeOnMonitor(surface.window(), surface.monitor)) continue;
        surface.place = place;
        surface.resize(place.width, place.height);
        changed = true;
    }
    for (GLFWmonitor** monitor = monitors; monitor != end; ++monitor) {
        const bool covered = std::any_of(surfaces_.begin(), surfaces_.end(), [&](const std::unique_ptr<Surface>& s) {
            return static_cast<const GLFWSurface&>(*s).monitor == *monitor;
        });
        if (covered) continue;
        coverMonitor(*monitor);
        changed = true;
    }
    if (surfaces_.empty()) return;
    GLFWmonitor* primaryMonitor = platform::primaryMonitor();
    auto first = std::find_if(surfaces_.begin(), surfaces_.end(), [&](const std::unique_ptr<Surface>& s) {
        return static_cast<const GLFWSurface&>(*s).monitor == primaryMonitor;
    });
    if (first != surfaces_.end() && first != surfaces_.begin()) {
        std::rotate(surfaces_.begin(), first, first + 1);
        changed = true;
    }
    // The primary switched to a mode of the same size at another refresh rate: the frames
    // are paced anew.
    if (refreshOf(primary().monitor) != refreshHz_) changed = true;
    if (!changed) return;
    arrangeSurfaces();
    // The window that had the keyboard may be gone: input goes to the primary's.
    glfwFocusWindow(primaryWindow());
}

// One look at the host a turn answers for its presence, state and size; the child
// window follows the size.
void GLFWRoute::followHost() {
    host_ = platform::queryHost(args_.hostWindow);
    if (!host_.present) return;
    GLFWSurface& surface = primary();
    if (host_.width == surface.width() && host_.height == surface.height()) return;
    platform::fitToHost(surface.window(), host_.width, host_.height);
    // The frame is drawn at the host's size from now on, whenever the child's own size
    // notice comes.
    surface.resize(host_.width, host_.height);
}

bool GLFWRoute::follow(double now) {
    if (fullScreen()) {
        followMonitors(now);
        for (const std::unique_ptr<Surface>& surface : surfaces_)
            surface->visible = platform::canBeSeen(static_cast<GLFWSurface&>(*surface).window());
        platform::holdInput(primaryWindow(), primary().visible, now);
    }
    if (hosted()) {
        followHost();
        if (!host_.present || !host_.enabled) return false;
        primary().visible = platform::canBeSeen(primaryWindow());
    }
    return true;
}

void GLFWRoute::pollEvents() {
    glfwPollEvents();
}

void GLFWRoute::waitEvents(double seconds) {
    glfwWaitEventsTimeout(seconds);
}

// Asks the display server nothing: the host was looked at once this turn.
bool GLFWRoute::endRequested() const {
    if (inputEnded_) return true;
    // Only the host ends a run in its window: input never does.
    for (const std::unique_ptr<Surface>& surface : surfaces_) {
        GLFWwindow* window = static_cast<const GLFWSurface&>(*surface).window();
        if (glfwWindowShouldClose(window)) return true;
        if (!hosted() && glfwGetKey(window, GLFW_KEY_ESCAPE) == GLFW_PRESS) return true;
    }
    return hosted() && !(host_.present && host_.enabled);
}

double GLFWRoute::now() const {
    return glfwGetTime();
}

WindowRoute::Wake GLFWRoute::waker() const {
    return [] { glfwPostEmptyEvent(); };
}
