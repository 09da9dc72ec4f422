#pragma once
#include <memory>
#include <vector>

#include "app/screensaver_args.h"
#include "app/surface.h"
#include "render/gl_loader.h"

// A way to windows: it makes the run's surfaces, keeps them on whatever they cover
// (monitors, a host window), tells what can be seen, reports input that ends the run,
// and waits for events. The loop drives the surfaces without knowing which route made
// them.
class WindowRoute {
public:
    virtual ~WindowRoute() = default;

    // Every surface, the primary first (its frames are the ones counted).
    virtual const std::vector<std::unique_ptr<Surface>>& surfaces() const = 0;
    // Loads the OpenGL entry points with the first surface's context current: 0, or -1
    // as glLoaderInit answers.
    virtual int loadGLEntryPoints() { return glLoaderInit(); }
    // Once the entry points are loaded: covers what the first surface does not (full
    // screen, the other monitors) and decides for each surface whether it shows the scene
    // or stays black.
    virtual void coverEveryMonitor() = 0;
    // Builds the scene of each surface that shows one, and of those that come later;
    // leaves the primary's context current.
    virtual void buildScenes() = 0;
    // Brings the surfaces up to date at `now` (seconds on the route's clock): monitors
    // that came, went, moved or passed on the primary role, the host's size, what can be
    // seen, who gets the input. False when there is nothing left to draw in.
    virtual bool follow(double now) = 0;
    // Handles the events that have arrived.
    virtual void pollEvents() = 0;
    // Waits up to `seconds` for events and handles them; a wake from another thread ends
    // the wait early.
    virtual void waitEvents(double seconds) = 0;
    // Whether something the route saw ends the run: input where input ends runs, a window
    // asked to close, Escape held down, the host window gone.
    virtual bool endRequested() const = 0;
    // Whether what can be seen changes without an event that ends the route's wait: a
    // loop that draws nothing then looks again within a frame interval.
    virtual bool visibilityNeedsLooking() const = 0;
    // Whether a surface that shows something waits for the compositor to ask for its next
    // frame, and was asked recently enough that it is not hidden: the loop then waits for
    // that rather than pausing.
    virtual bool awaitingFrames() const { return false; }
    // The refresh rate of the monitor the primary surface covers, in Hz, as last read
    // (it follows mode changes); 0 when unknown or when the surface covers no monitor.
    // The loop paces its frames by it.
    virtual double refreshRate() const = 0;
    // The route's clock, in seconds.
    virtual double now() const = 0;
    // A function that ends the route's wait when called from any thread.
    using Wake = void (*)();
    virtual Wake waker() const = 0;
};

// Opens the route the run takes (the Wayland compositor or the window library, as
// routeToTry rules on Linux; the window library on Windows) with its first surface's
// context current. Returns only with a route: a run that cannot have one ends the
// process, with one line and code 2 when it is refused (a host window that cannot take
// it, no display of either kind), after saying why otherwise.
std::unique_ptr<WindowRoute> openRoute(const ScreensaverArgs& args);
