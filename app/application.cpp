#include "app/application.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/window_route.h"
#include "base/build_switches.h"
#include "base/failure.h"
#include "platform/host_window.h"
#include "platform/process.h"
#include "platform/stop_request.h"
#include "render/gl_loader.h"
#include "render/heart_scene.h"

namespace {

// While nothing can be drawn the loop waits for events at most this long between its
// checks of the host window and the run's time.
constexpr double kHiddenWaitSeconds = 0.25;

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

GLFWApplication::GLFWApplication(ScreensaverArgs arguments)
    : args_(arguments), pacer_(frameInterval(arguments)) {
    // The driver can hang for good making a context current on a window that a host
    // took away with it; a watch ends such a start (see watchHostDuringStart).
    if (drawsInHostWindow(args_.mode)) platform::watchHostDuringStart(args_.hostWindow);
    route_ = openRoute(args_);
    loadEntryPoints();
    route_->coverEveryMonitor();
}

// The route releases the surfaces: the other monitors' first, the primary's last.
GLFWApplication::~GLFWApplication() {
    platform::endStartWatch();
}

const std::vector<std::unique_ptr<Surface>>& GLFWApplication::surfaces() const {
    return route_->surfaces();
}

void GLFWApplication::loadEntryPoints() {
    int result = route_->loadGLEntryPoints();
    std::string storage;
    if (const char* text = unsupportedContextText(result, &storage))
        fail(Failure::kUnsupportedContext, text);
    if constexpr (buildswitch::kShowGLInfo) showGLInfo(&context);
}

void GLFWApplication::setupScene() {
    // The windows and their contexts are made: from here the loop follows the host.
    platform::endStartWatch();
    route_->buildScenes();
}

void GLFWApplication::drawScene(double t) {
    primary().drawScene(t);
}

void GLFWApplication::runMainLoop() {
    // A host that went away, or a stop asked for, while the windows and the context were
    // made ends the run before the scenes are built (a third of a second or more).
    if (!route_->follow(route_->now()) || shouldEnd()) return;
    setupScene();
    // From the first frame on there is a scene and a window to release on the way out.
    // A stop signal wakes the loop's wait, so the run ends at once at any frame rate.
    platform::deferStopSignals(route_->waker());
    runFrames();
}

void GLFWApplication::runFrames() {
    startTime_ = route_->now();
    pacer_.restart(startTime_);
    while (step()) {
    }
}

bool GLFWApplication::drawFrame(double t) {
    bool drawn = false;
    bool switched = false;
    // A frame cannot be cut short, and the first ones take the longest: a stop signal
    // meanwhile ends the process at once rather than after the frame.
    platform::stopSignalsEndAtOnce(true);
    for (const std::unique_ptr<Surface>& surface : surfaces()) {
        // A stop asked for before the drawing began.
        if (platform::isStopRequested()) break;
        const bool isPrimary = surface == surfaces().front();
        if (!surface->drawsFrame()) continue;
        // The primary's context is the current one between frames.
        if (!isPrimary) {
            surface->makeCurrent();
            switched = true;
        }
        surface->drawScene(t);
        surface->present();
        drawn = true;
        if (!isPrimary) continue;
        ++framesDrawn;
        std::string fpsLine;
        if (args_.showFps && fpsMeter_.frameShown(route_->now(), &fpsLine))
            std::fprintf(stderr, "vestrelle: %s\n", fpsLine.c_str());
    }
    if (switched) surfaces().front()->makeCurrent();
    platform::stopSignalsEndAtOnce(false);
    return drawn;
}

void GLFWApplication::followRefreshRate() {
    const double refresh = route_->refreshRate();
    if (refresh == refreshHz_) return;
    refreshHz_ = refresh;
    pacer_.setInterval(pacedInterval(frameInterval(args_), refresh));
}

bool GLFWApplication::step() {
    const double start = route_->now();
    if (!route_->follow(start) || shouldEnd()) return false;
    followRefreshRate();
    // The compositor asks for each surface's frames: until it does, wait for that (its
    // notice ends the wait) and keep the schedule.
    if (!anySurfaceCanDraw() && route_->awaitingFrames()) {
        route_->waitEvents(kHiddenWaitSeconds);
        return !shouldEnd();
    }
    // The frame shows the scene at the time it is planned for, whatever the clock says
    // now: motion steps evenly however long each frame took.
    if (!drawFrame(pacer_.frameStarts(start))) {
        fpsMeter_.drawingPaused();
        // Where the visibility notices do not end the wait, look again within a frame
        // interval, so drawing resumes on time.
        const double interval = pacer_.capped() ? pacer_.interval() : 1.0 / kFullScreenMaxFps;
        route_->waitEvents(route_->visibilityNeedsLooking() ? std::min(interval, kHiddenWaitSeconds)
                                                            : kHiddenWaitSeconds);
        // Drawing starts afresh from the restore, not from a backlog of deadlines.
        pacer_.restart(route_->now());
        return !shouldEnd();
    }
    if constexpr (buildswitch::kFrameStatsMessage) {
        const FrameTimer& timer = primary().scene()->frameTimer();
        showThreeFloats(timer.averageMs(), timer.minMs(), timer.maxMs());
        platform::exitProcess(0);
    }
    route_->pollEvents();
    if (!pacer_.capped()) return !shouldEnd();
    for (;;) {
        if (shouldEnd()) return false;
        const double left = pacer_.due() - route_->now();
        if (left <= 0.0) return true;
        route_->waitEvents(left);
    }
}

bool GLFWApplication::anySurfaceCanDraw() const {
    return std::any_of(surfaces().begin(), surfaces().end(),
                       [](const std::unique_ptr<Surface>& surface) { return surface->drawsFrame(); });
}

bool GLFWApplication::shouldEnd() const {
    if (platform::isStopRequested() || route_->endRequested()) return true;
    return args_.seconds > 0.0 && route_->now() - startTime_ >= args_.seconds;
}
