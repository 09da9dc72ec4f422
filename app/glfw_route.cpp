#include "app/glfw_route.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/glfw_context_hints.h"
#include "app/frame_pacer.h"
#include "app/refusal.h"
#include "base/build_switches.h"
#include "base/failure.h"
#include "platform/display_power.h"
#include "platform/full_screen.h"
#include "platform/preview_window.h"
#include "platform/process.h"
#include "platform/stop_request.h"
#include "platform/version.h"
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

// `monitor` as the surface set names it, with how many times a second it refreshes in
// its current mode (0 when unknown: a virtual display's modes report 0).
OutputReading readingOf(GLFWmonitor* monitor) {
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return OutputReading{reinterpret_cast<OutputId>(monitor), mode ? mode->refreshRate : 0.0};
}

GLFWmonitor* monitorOf(OutputId id) {
    return reinterpret_cast<GLFWmonitor*>(id);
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

namespace {

// Ends the process with the refusal (one line, code 2) unless `window` can take a run.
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

void startWindowLibrary() {
    glfwSetErrorCallback(onWindowLibraryError);
    if (!glfwInit()) reportFailure(Failure::kWindowLibraryStart);
    glfwSetMonitorCallback(onMonitor);
}

// The size of the primary monitor's current mode; false without one.
bool primaryMonitorSize(int* width, int* height) {
    GLFWmonitor* monitor = platform::primaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) return false;
    *width = mode->width;
    *height = mode->height;
    return true;
}

// A window of its own when the run names no size.
constexpr int kOwnWindowWidth = 800;
constexpr int kOwnWindowHeight = 600;

}  // namespace

std::unique_ptr<WindowRoute> openGLFWRoute(const ScreensaverArgs& args) {
    startWindowLibrary();
    // The size rule.
    int width = 0, height = 0;
    if (drawsInHostWindow(args.mode)) {
        // A host asks for a run in its window: without a window to draw in there is none.
        refuseUnlessHost(args.hostWindow);
        platform::hostClientSize(args.hostWindow, &width, &height);
    } else if (args.mode == ScreensaverMode::Windowed) {
        width = kOwnWindowWidth;
        height = kOwnWindowHeight;
    } else if (args.ownWindowWidth > 0 && args.ownWindowHeight > 0) {
        width = args.ownWindowWidth;
        height = args.ownWindowHeight;
    } else if (buildswitch::kSizeFromMonitor && platform::osVersionNumber() >= 60) {
        primaryMonitorSize(&width, &height);
    } else {
        width = kOwnWindowWidth;
        height = kOwnWindowHeight;
    }
    return std::make_unique<GLFWRoute>(args, width, height);
}

GLFWRoute::GLFWRoute(const ScreensaverArgs& args, int width, int height)
    : args_(args), set_(frameInterval(args), args.sceneOnEveryMonitor) {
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
            platform::exitProcess(refuseRun("another program holds the keyboard, so a key could not end "
                                            "the screensaver: nothing is shown"));
        // A size of zero (no monitor to measure) would only raise a second error.
        window = monitor ? platform::openFullScreenWindow(monitor, width, height, "Vestrelle")
                         : glfwCreateWindow(width, height, "Vestrelle", nullptr, nullptr);
    }
    if (!window) fail(Failure::kWindowOpen);

    std::unique_ptr<GLFWSurface> surface = makeSurface(window, width, height);
    glfwMakeContextCurrent(window);
    OutputReading output;
    if (fullScreen()) {
        surface->monitor = monitor;
        surface->place = placeOf(monitor);
        output = readingOf(monitor);
        platform::allowDisplayPowerOff(window);
    }
    // Full screen and in a host window, nothing is drawn while no one could see it.
    if (fullScreen() || hosted()) platform::followVisibility(window, fullScreen());
    set_.add(std::move(surface), output);
}

GLFWRoute::~GLFWRoute() = default;

bool GLFWRoute::fullScreen() const {
    return buildswitch::kFullScreen && isFullScreenRun(args_.mode) &&
           !(args_.ownWindowWidth > 0 && args_.ownWindowHeight > 0);
}

bool GLFWRoute::hosted() const {
    return drawsInHostWindow(args_.mode);
}

GLFWSurface* GLFWRoute::primary() const {
    return static_cast<GLFWSurface*>(set_.primary());
}

GLFWwindow* GLFWRoute::primaryWindow() const {
    GLFWSurface* surface = primary();
    return surface ? surface->window() : nullptr;
}

// Every window of the run follows its size and shows the program's icon; only the full
// screen ends on input (in a host window the host decides, and a window of its own ends
// as windows do), and only there is the cursor hidden.
std::unique_ptr<GLFWSurface> GLFWRoute::makeSurface(GLFWwindow* window, int width, int height) {
    bool* inputEnded = isFullScreenRun(args_.mode) ? &inputEnded_ : nullptr;
    const bool hideCursor = buildswitch::kHiddenCursor && fullScreen();
    return std::make_unique<GLFWSurface>(window, width, height, inputEnded, hideCursor);
}

void GLFWRoute::coverEveryMonitor() {
    if (fullScreen()) followMonitorList();
    set_.arrange();
}

// A full-screen window over `monitor` at its own mode (so no mode changes); null when it
// cannot be covered, which does not stop the run on the others.
std::unique_ptr<Surface> GLFWRoute::coverMonitor(GLFWmonitor* monitor) {
    const MonitorPlace place = placeOf(monitor);
    if (place.width <= 0 || place.height <= 0) return nullptr;
    GLFWwindow* window = platform::openFullScreenWindow(monitor, place.width, place.height, "Vestrelle");
    if (!window) return nullptr;
    std::unique_ptr<GLFWSurface> surface = makeSurface(window, place.width, place.height);
    surface->monitor = monitor;
    surface->place = place;
    platform::allowDisplayPowerOff(window);
    platform::followVisibility(window, true);
    return surface;
}

// The monitors as the window library lists them, the one the system calls primary first.
// An empty list changes nothing: the windows stay until a monitor comes back. True when
// the surfaces want arranging.
bool GLFWRoute::followMonitorList() {
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    if (count == 0) return false;
    GLFWmonitor* primaryMonitor = platform::primaryMonitor();
    std::vector<OutputReading> readings;
    for (int i = 0; i < count; ++i)
        if (monitors[i] == primaryMonitor) readings.push_back(readingOf(monitors[i]));
    for (int i = 0; i < count; ++i)
        if (monitors[i] != primaryMonitor) readings.push_back(readingOf(monitors[i]));
    return set_.follow(readings, [this](OutputId id) { return coverMonitor(monitorOf(id)); });
}

// Full screen: the surfaces follow the monitors as they come and go, move, change mode
// and pass on the primary role. The window library reads monitors coming and going while
// it handles events (a monitor that goes away leaves its window to wander off); the rest
// is read here every kMonitorCheckSeconds. A moved monitor's window is placed on it
// again.
void GLFWRoute::followMonitors(double now) {
    if (!gMonitorsChanged && now - lastMonitorCheck_ < kMonitorCheckSeconds) return;
    gMonitorsChanged = false;
    lastMonitorCheck_ = now;
    bool changed = followMonitorList();
    for (const std::unique_ptr<Surface>& each : set_.surfaces()) {
        GLFWSurface& surface = static_cast<GLFWSurface&>(*each);
        const MonitorPlace place = placeOf(surface.monitor);
        if (place == surface.place || !platform::placeOnMonitor(surface.window(), surface.monitor)) continue;
        surface.place = place;
        surface.resize(place.width, place.height);
        changed = true;
    }
    if (!changed) return;
    set_.arrange();
    // The window that had the keyboard may be gone: input goes to the primary's.
    if (GLFWwindow* window = primaryWindow()) glfwFocusWindow(window);
}

// One look at the host a turn answers for its presence, state and size; the child
// window follows the size.
void GLFWRoute::followHost() {
    host_ = platform::queryHost(args_.hostWindow);
    if (!host_.present) return;
    GLFWSurface& surface = *primary();
    if (host_.width == surface.width() && host_.height == surface.height()) return;
    platform::fitToHost(surface.window(), host_.width, host_.height);
    // The frame is drawn at the host's size from now on, whenever the child's own size
    // notice comes.
    surface.resize(host_.width, host_.height);
}

bool GLFWRoute::follow(double now) {
    if (fullScreen()) {
        followMonitors(now);
        for (const std::unique_ptr<Surface>& surface : set_.surfaces())
            surface->visible = platform::canBeSeen(static_cast<GLFWSurface&>(*surface).window());
        // With every window gone there is no input to hold until a monitor comes.
        if (GLFWSurface* surface = primary()) platform::holdInput(surface->window(), surface->visible, now);
    }
    if (hosted()) {
        followHost();
        if (!host_.present || !host_.enabled) return false;
        primary()->visible = platform::canBeSeen(primaryWindow());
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
    for (const std::unique_ptr<Surface>& surface : set_.surfaces()) {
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
