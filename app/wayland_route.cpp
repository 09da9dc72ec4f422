#include "app/wayland_route.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/build_switches.h"
#include "base/failure.h"
#include "app/frame_pacer.h"
#include "platform/process.h"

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
    : args_(args), display_(std::move(display)), set_(frameInterval(args), args.sceneOnEveryMonitor) {
    const char* report = std::getenv("VESTRELLE_WAYLAND_REPORT");
    report_ = report && *report && *report != '0';
    followOutputs(now());
    // A session with every output off has none to announce: wait for one. A stop signal
    // still ends the process at once here.
    while (set_.empty() && !set_.anyOpenFailed() && !display_->lost()) {
        display_->dispatch(kConfigureWaitSeconds);
        followOutputs(now());
    }
    // The compositor went away during the start: nothing was shown, nothing to say.
    if (display_->lost()) platform::exitProcess(0);
    if (set_.empty()) fail(Failure::kWindowOpen);
    // Draw nothing before the compositor said how big: wait for every window's size, a
    // moment at most.
    const double until = now() + kConfigureWaitSeconds;
    auto configured = [&] {
        return std::all_of(surfaces().begin(), surfaces().end(), [](const std::unique_ptr<Surface>& s) {
            return static_cast<const WaylandSurface&>(*s).window().configured();
        });
    };
    while (!display_->lost() && (set_.empty() || !configured()) && now() < until) {
        display_->dispatch(until - now());
        followOutputs(now());
    }
    for (std::size_t i = 0; i < surfaces().size(); ++i) surfaceAt(i).follow();
    set_.makePrimaryCurrent();
}

WaylandRoute::~WaylandRoute() = default;

int WaylandRoute::loadGLEntryPoints() {
    const int result = glLoaderInitFrom(GLProcSource{eglQuery, eglQuery, nullptr});
    entryPointsLoaded_ = true;
    return result;
}

void WaylandRoute::coverEveryMonitor() {
    set_.arrange();
}

bool WaylandRoute::followOutputs(double now) {
    // Nothing to look at on a turn when no output changed and no window was closed.
    const bool anyClosed = std::any_of(surfaces().begin(), surfaces().end(), [](const std::unique_ptr<Surface>& s) {
        return static_cast<const WaylandSurface&>(*s).window().closed();
    });
    if (display_->outputChanges() == outputChangesSeen_ && !anyClosed) return false;
    outputChangesSeen_ = display_->outputChanges();
    const std::vector<platform::WaylandOutput> outputs = display_->outputs();
    // A window closed while its output stays ends the run, after a grace period: a layer
    // surface whose output goes away is closed before the output is.
    for (std::size_t i = 0; i < surfaces().size(); ++i) {
        WaylandSurface& surface = surfaceAt(i);
        const bool listed = std::any_of(outputs.begin(), outputs.end(), [&](const platform::WaylandOutput& o) {
            return o.id == surface.window().outputId();
        });
        if (!listed || !surface.window().closed()) continue;
        if (surface.closedAt < 0.0) surface.closedAt = now;
        if (now - surface.closedAt >= kClosedGraceSeconds) closedEnds_ = true;
    }
    // The first output announced is the primary.
    std::vector<OutputReading> readings;
    for (const platform::WaylandOutput& output : outputs) readings.push_back(OutputReading{output.id, output.refreshHz});
    return set_.follow(readings, [this](OutputId id) -> std::unique_ptr<Surface> {
        std::unique_ptr<platform::WaylandWindow> window = display_->openWindow(static_cast<std::uint32_t>(id));
        if (!window) return nullptr;
        return std::make_unique<WaylandSurface>(std::move(window));
    });
}

// One line for each window whose configured size or scale is new.
void WaylandRoute::reportSizes() {
    if (!report_) return;
    const std::vector<platform::WaylandOutput> outputs = display_->outputs();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < surfaces().size(); ++i) {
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
    if (followOutputs(now) && entryPointsLoaded_) set_.arrange();
    for (std::size_t i = 0; i < surfaces().size(); ++i) surfaceAt(i).follow();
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
    for (std::size_t i = 0; i < surfaces().size(); ++i) {
        const WaylandSurface& surface = surfaceAt(i);
        if (!surface.showsScene()) continue;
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
