#include "app/wayland_route.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/build_switches.h"
#include "base/failure.h"
#include "platform/process.h"
#include "render/fixed_state.h"

namespace {

// How long the start waits for the compositor to say each window's size, in seconds:
// compositors answer in a few milliseconds, and a window configured later is drawn then.
constexpr double kConfigureWaitSeconds = 1.0;
// A window that presented and has not been asked for its next frame since this long
// (seconds) is hidden, not late: the loop pauses as for a hidden window.
constexpr double kFrameAskSeconds = 0.25;
// A layer surface whose output goes away is closed first: only one closed while its
// output stays this long (seconds) ends the run.
constexpr double kClosedGraceSeconds = 0.5;

void* eglQuery(void*, const char* name) {
    return platform::WaylandDisplay::procAddress(name);
}

}  // namespace

WaylandRoute::WaylandRoute(const ScreensaverArgs& args, std::unique_ptr<platform::WaylandDisplay> display)
    : args_(args), display_(std::move(display)) {
    const char* report = std::getenv("VESTRELLE_WAYLAND_REPORT");
    report_ = report && *report && *report != '0';
    followOutputs(now());
    // A session with every output off has none to announce: wait for one. A stop signal
    // still ends the process at once here.
    while (surfaces_.empty() && failedOutputs_.empty() && !display_->lost()) {
        display_->dispatch(kConfigureWaitSeconds);
        followOutputs(now());
    }
    // The compositor went away during the start: nothing was shown, nothing to say.
    if (display_->lost()) platform::exitProcess(0);
    if (surfaces_.empty()) fail(Failure::kWindowOpen);
    // Draw nothing before the compositor said how big: wait for every window's size, a
    // moment at most.
    const double until = now() + kConfigureWaitSeconds;
    auto configured = [&] {
        return std::all_of(surfaces_.begin(), surfaces_.end(), [](const std::unique_ptr<Surface>& s) {
            return static_cast<const WaylandSurface&>(*s).window().configured();
        });
    };
    while (!display_->lost() && (surfaces_.empty() || !configured()) && now() < until) {
        display_->dispatch(until - now());
        followOutputs(now());
    }
    for (std::size_t i = 0; i < surfaces_.size(); ++i) surfaceAt(i).follow();
    makePrimaryCurrent();
}

WaylandRoute::~WaylandRoute() {
    while (!surfaces_.empty()) surfaces_.pop_back();
}

int WaylandRoute::loadGLEntryPoints() {
    const int result = glLoaderInitFrom(GLProcSource{eglQuery, eglQuery, nullptr});
    entryPointsLoaded_ = true;
    return result;
}

void WaylandRoute::makePrimaryCurrent() {
    if (!surfaces_.empty()) surfaces_.front()->makeCurrent();
}

void WaylandRoute::coverEveryMonitor() {
    arrangeSurfaces();
}

// Each context gets the fixed state once; the first output's surface always shows the
// scene, the others as the arguments say.
void WaylandRoute::arrangeSurfaces() {
    for (std::size_t i = 0; i < surfaces_.size(); ++i) {
        WaylandSurface& surface = surfaceAt(i);
        if (!surface.fixedStateSet) {
            surface.makeCurrent();
            setFixedGLState();
            surface.fixedStateSet = true;
        }
        surface.showScene(i == 0 || args_.sceneOnEveryMonitor);
        if (scenesBuilt_) surface.buildScene();
    }
    const std::vector<platform::WaylandOutput> outputs = display_->outputs();
    refreshHz_ = 0.0;
    if (!surfaces_.empty())
        for (const platform::WaylandOutput& output : outputs)
            if (output.id == surfaceAt(0).window().outputId()) refreshHz_ = output.refreshHz;
    makePrimaryCurrent();
}

void WaylandRoute::buildScenes() {
    for (const std::unique_ptr<Surface>& surface : surfaces_) surface->buildScene();
    scenesBuilt_ = true;
    makePrimaryCurrent();
}

bool WaylandRoute::followOutputs(double now) {
    // Nothing to look at on a turn when no output changed and no window was closed.
    const bool anyClosed = std::any_of(surfaces_.begin(), surfaces_.end(), [](const std::unique_ptr<Surface>& s) {
        return static_cast<const WaylandSurface&>(*s).window().closed();
    });
    if (display_->outputChanges() == outputChangesSeen_ && !anyClosed) return false;
    outputChangesSeen_ = display_->outputChanges();
    const std::vector<platform::WaylandOutput> outputs = display_->outputs();
    auto listed = [&](std::uint32_t id) {
        return std::any_of(outputs.begin(), outputs.end(), [&](const platform::WaylandOutput& o) { return o.id == id; });
    };
    bool changed = false;
    // An output that went takes its window with it; a window closed while its output
    // stays ends the run.
    for (std::size_t i = surfaces_.size(); i-- > 0;) {
        WaylandSurface& surface = surfaceAt(i);
        if (listed(surface.window().outputId())) {
            if (surface.window().closed()) {
                if (surface.closedAt < 0.0) surface.closedAt = now;
                if (now - surface.closedAt >= kClosedGraceSeconds) closedEnds_ = true;
            }
            continue;
        }
        surfaces_.erase(surfaces_.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
    }
    // A new output gets a window; the surfaces follow the outputs' order.
    std::vector<std::unique_ptr<Surface>> ordered;
    for (const platform::WaylandOutput& output : outputs) {
        auto it = std::find_if(surfaces_.begin(), surfaces_.end(), [&](const std::unique_ptr<Surface>& s) {
            return s && static_cast<const WaylandSurface&>(*s).window().outputId() == output.id;
        });
        if (it != surfaces_.end()) {
            if (it - surfaces_.begin() != static_cast<std::ptrdiff_t>(ordered.size())) changed = true;
            ordered.push_back(std::move(*it));
            continue;
        }
        if (std::find(failedOutputs_.begin(), failedOutputs_.end(), output.id) != failedOutputs_.end()) continue;
        std::unique_ptr<platform::WaylandWindow> window = display_->openWindow(output.id);
        if (!window) {
            failedOutputs_.push_back(output.id);
            continue;
        }
        ordered.push_back(std::make_unique<WaylandSurface>(std::move(window)));
        changed = true;
    }
    surfaces_ = std::move(ordered);
    return changed;
}

// One line for each window whose configured size or scale is new.
void WaylandRoute::reportSizes() {
    if (!report_) return;
    const std::vector<platform::WaylandOutput> outputs = display_->outputs();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < surfaces_.size(); ++i) {
        const platform::WaylandWindow& window = surfaceAt(i).window();
        if (!window.configured()) continue;
        std::string name;
        for (const platform::WaylandOutput& output : outputs)
            if (output.id == window.outputId()) name = output.name;
        char line[160];
        std::snprintf(line, sizeof line, "%s %dx%d scale %g %s", name.c_str(), window.width(), window.height(),
                      window.scale(), display_->shellName());
        lines.push_back(line);
        if (std::find(reported_.begin(), reported_.end(), lines.back()) == reported_.end())
            std::fprintf(stderr, "vestrelle: wayland: %s\n", line);
    }
    reported_ = std::move(lines);
}

bool WaylandRoute::follow(double now) {
    if (followOutputs(now) && entryPointsLoaded_) arrangeSurfaces();
    bool painted = false;
    for (std::size_t i = 0; i < surfaces_.size(); ++i) painted = surfaceAt(i).follow() || painted;
    if (painted) makePrimaryCurrent();
    reportSizes();
    // With no output left there is nothing to draw until one comes.
    return !display_->lost();
}

void WaylandRoute::pollEvents() {
    display_->dispatch(0.0);
}

void WaylandRoute::waitEvents(double seconds) {
    display_->dispatch(seconds);
}

bool WaylandRoute::endRequested() const {
    if (display_->lost() || closedEnds_ || display_->buttonPresses() > 0) return true;
    return buildswitch::kExitOnKey && display_->keyPresses() > 0;
}

bool WaylandRoute::awaitingFrames() const {
    const double at = now();
    for (std::size_t i = 0; i < surfaces_.size(); ++i) {
        const WaylandSurface& surface = surfaceAt(i);
        if (i > 0 && !surface.scene()) continue;
        const platform::WaylandWindow& window = surface.window();
        if (window.configured() && !window.frameWanted() && at - window.presentedAt() < kFrameAskSeconds) return true;
    }
    return false;
}

double WaylandRoute::now() const {
    return platform::waylandClock();
}

WindowRoute::Wake WaylandRoute::waker() const {
    return &platform::WaylandDisplay::wake;
}
