#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/screensaver_args.h"
#include "app/surface_set.h"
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

    const std::vector<std::unique_ptr<Surface>>& surfaces() const override { return set_.surfaces(); }
    int loadGLEntryPoints() override;
    void coverEveryMonitor() override;
    void buildScenes() override { set_.buildScenes(); }
    bool follow(double now) override;
    void pollEvents() override;
    void waitEvents(double seconds) override;
    bool endRequested() const override;
    // The compositor's frame callbacks and configures are events: they end the wait.
    bool visibilityNeedsLooking() const override { return false; }
    bool awaitingFrames() const override;
    double refreshRate() const override { return set_.refreshRate(); }
    double now() const override;
    Wake waker() const override;

private:
    WaylandSurface& surfaceAt(std::size_t i) const { return static_cast<WaylandSurface&>(*surfaces()[i]); }
    // The surfaces follow the outputs on a turn after one was described, went away or
    // had its window closed; true when they want arranging.
    bool followOutputs(double now);
    void reportSizes();

    ScreensaverArgs args_;
    std::unique_ptr<platform::WaylandDisplay> display_;
    // Released before the display they were made on.
    SurfaceSet set_;
    int outputChangesSeen_ = -1;  // the display's count when the outputs were last followed
    bool entryPointsLoaded_ = false;
    bool closedEnds_ = false;
    bool report_ = false;  // VESTRELLE_WAYLAND_REPORT: each window's size as it is configured
    std::vector<std::string> reported_;
};
