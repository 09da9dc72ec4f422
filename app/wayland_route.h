#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/screensaver_args.h"
#include "app/wayland_surface.h"
#include "app/window_route.h"
#include "platform/wayland_display.h"

// The Wayland route (Linux): full screen only, a window on every output the compositor
// announces, each covering its output at the output's own pixels; a window is made for
// an output that comes and released with one that goes. The first output announced (of
// those still there) comes first and always shows the scene; the others show it too or
// stay black, as the arguments say. Each window draws when the compositor asks for a
// frame; any key or button on any window ends the run, and so do a window the compositor
// closed and a lost connection.
class WaylandRoute : public WindowRoute {
public:
    // Takes the connection, opens a window on every output announced (waiting for one
    // while there is none) and waits a moment for their sizes; the first window's context
    // is left current. No window on any output is the window failure; a compositor gone
    // meanwhile ends the process with 0.
    WaylandRoute(const ScreensaverArgs& args, std::unique_ptr<platform::WaylandDisplay> display);
    ~WaylandRoute() override;
    WaylandRoute(const WaylandRoute&) = delete;
    WaylandRoute& operator=(const WaylandRoute&) = delete;

    const std::vector<std::unique_ptr<Surface>>& surfaces() const override { return surfaces_; }
    int loadGLEntryPoints() override;
    void coverEveryMonitor() override;
    void buildScenes() override;
    bool follow(double now) override;
    void pollEvents() override;
    void waitEvents(double seconds) override;
    bool endRequested() const override;
    // The compositor's frame callbacks and configures are events: they end the wait.
    bool visibilityNeedsLooking() const override { return false; }
    bool awaitingFrames() const override;
    double refreshRate() const override { return refreshHz_; }
    double now() const override;
    Wake waker() const override;

private:
    WaylandSurface& surfaceAt(std::size_t i) const { return static_cast<WaylandSurface&>(*surfaces_[i]); }
    // Opens a window on each output that has none, releases those whose output went and
    // puts the rest in the outputs' order; true when anything changed.
    bool followOutputs(double now);
    void arrangeSurfaces();
    void reportSizes();
    void makePrimaryCurrent();

    ScreensaverArgs args_;
    std::unique_ptr<platform::WaylandDisplay> display_;
    std::vector<std::unique_ptr<Surface>> surfaces_;
    std::vector<std::uint32_t> failedOutputs_;
    int outputChangesSeen_ = -1;  // the display's count when the outputs were last followed  // outputs a window could not be made on
    bool entryPointsLoaded_ = false;
    bool scenesBuilt_ = false;
    bool closedEnds_ = false;
    double refreshHz_ = 0.0;
    bool report_ = false;  // VESTRELLE_WAYLAND_REPORT: each window's size as it is configured
    std::vector<std::string> reported_;
};
