#pragma once
#include <memory>
#include <vector>

#include "app/glfw_surface.h"
#include "app/screensaver_args.h"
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
    // Starts the window library, its errors going through the failure funnel.
    static void startWindowLibrary();
    // The size of the primary monitor's current mode; false without one.
    static bool primaryMonitorSize(int* width, int* height);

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

    // Once the OpenGL entry points are loaded: full screen, covers the other monitors; then
    // decides for each surface whether it shows the scene or stays black.
    void coverEveryMonitor() override;
    // Builds the scene of each surface that shows one, the primary's first; from then on a
    // surface that comes later gets its scene when it is arranged.
    void buildScenes() override;
    // The primary surface's window.
    GLFWwindow* primaryWindow() const;

    const std::vector<std::unique_ptr<Surface>>& surfaces() const override { return surfaces_; }
    bool follow(double now) override;
    void pollEvents() override;
    void waitEvents(double seconds) override;
    bool endRequested() const override;
    // Full screen and in a host window the visibility notices come on a connection of
    // their own.
    bool visibilityNeedsLooking() const override { return fullScreen() || hosted(); }
    double refreshRate() const override { return refreshHz_; }
    double now() const override;
    Wake waker() const override;

private:
    GLFWSurface& primary() const { return static_cast<GLFWSurface&>(*surfaces_.front()); }
    GLFWSurface& surfaceAt(std::size_t i) const { return static_cast<GLFWSurface&>(*surfaces_[i]); }
    bool fullScreen() const;
    bool hosted() const;
    GLFWSurface& addSurface(GLFWwindow* window, int width, int height);
    void coverMonitor(GLFWmonitor* monitor);
    void arrangeSurfaces();
    void followMonitors(double now);
    void followHost();

    ScreensaverArgs args_;
    std::vector<std::unique_ptr<Surface>> surfaces_;
    // In a host window: what this turn's one look at the host said.
    platform::HostState host_;
    bool inputEnded_ = false;
    bool scenesBuilt_ = false;
    double lastMonitorCheck_ = 0.0;
    // Full screen: the primary monitor's refresh rate as last read (Hz), 0 when unknown.
    double refreshHz_ = 0.0;
};

// Ends the process with the refusal (one line, code 2) unless `window` can take a run.
void refuseUnlessHost(platform::NativeWindow window);
