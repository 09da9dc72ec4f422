#pragma once
#include <memory>
#include <vector>

#include "app/glfw_surface.h"
#include "app/screensaver_args.h"
#include "app/surface_set.h"
#include "app/window_route.h"
#include "platform/host_window.h"

struct GLFWmonitor;
struct GLFWwindow;

// The window library's route, on Windows and X11: full screen, a window on every monitor,
// placed on it again as the monitors come and go, move, change mode or pass on the
// primary role; in a host window, one window inside the host that follows its size; else
// one window of its own.
class GLFWRoute : public WindowRoute {
public:
    // Opens the run's first window, `width` x `height` pixels (the primary monitor's, the
    // host's child, or one of its own), and makes its context current. Returns only with
    // a window: a host that cannot take a run gets the refusal (code 2), any other
    // failure ends the process after saying why.
    GLFWRoute(const ScreensaverArgs& args, int width, int height);
    // Releases every scene, context and window: the other monitors' first, the primary's
    // last.
    ~GLFWRoute() override;
    GLFWRoute(const GLFWRoute&) = delete;
    GLFWRoute& operator=(const GLFWRoute&) = delete;

    // Once the OpenGL entry points are loaded: full screen, covers the other monitors;
    // then arranges the surfaces.
    void coverEveryMonitor() override;
    void buildScenes() override { set_.buildScenes(); }
    // The primary surface's window; null while there is none (every monitor gone).
    GLFWwindow* primaryWindow() const;

    const std::vector<std::unique_ptr<Surface>>& surfaces() const override { return set_.surfaces(); }
    bool follow(double now) override;
    void pollEvents() override;
    void waitEvents(double seconds) override;
    bool endRequested() const override;
    // Full screen and in a host window the visibility notices come on a connection of
    // their own.
    bool visibilityNeedsLooking() const override { return fullScreen() || hosted(); }
    double refreshRate() const override { return set_.refreshRate(); }
    double now() const override;
    Wake waker() const override;

private:
    GLFWSurface* primary() const;
    bool fullScreen() const;
    bool hosted() const;
    std::unique_ptr<GLFWSurface> makeSurface(GLFWwindow* window, int width, int height);
    std::unique_ptr<Surface> coverMonitor(GLFWmonitor* monitor);
    bool followMonitorList();
    void followMonitors(double now);
    void followHost();

    ScreensaverArgs args_;
    SurfaceSet set_;
    // In a host window: what this turn's one look at the host said.
    platform::HostState host_;
    bool inputEnded_ = false;
    double lastMonitorCheck_ = 0.0;
};

// Starts the window library (its errors going through the failure funnel) and opens
// the route's first window at the size the run asks for: the host's in a host window
// (a host that cannot take a run gets the refusal, code 2), 800 x 600 for a window of
// its own, the size given, else the primary monitor's where the build says so.
std::unique_ptr<WindowRoute> openGLFWRoute(const ScreensaverArgs& args);
