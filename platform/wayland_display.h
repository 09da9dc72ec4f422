#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A Wayland session, for a full-screen run where a compositor answers (Linux only): the
// outputs it announces, a window covering each (an overlay layer surface where the
// compositor offers layer-shell, else a full-screen toplevel), each with its own OpenGL
// context through EGL, and the keys and buttons pressed on them. No idle inhibitor is
// ever asked for: the session's idle daemon goes on counting while the scene runs.

namespace platform {

// An output as the compositor last described it.
struct WaylandOutput {
    std::uint32_t id = 0;  // its name in the registry, unique for the connection
    std::string name;      // "HEADLESS-1", "DP-2"; "output-<id>" when the compositor names none
    int scale = 1;         // the integer scale clients draw at without fractional scaling
    double refreshHz = 0;  // the current mode's refresh rate, 0 when unknown
};

class WaylandWindow;

class WaylandDisplay {
public:
    // Connects to the compositor named by WAYLAND_DISPLAY (wayland-0 when unset) and binds
    // what a run needs. Null, with one line in `why`, when none answers or it lacks a way
    // to cover an output. VESTRELLE_WAYLAND_SHELL=xdg uses full-screen toplevels even
    // where layer-shell is offered (for tests).
    static std::unique_ptr<WaylandDisplay> connect(std::string* why);
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    // The outputs described so far, in the order the compositor announced them.
    std::vector<WaylandOutput> outputs() const;
    // A count that grows whenever an output is described (again) or goes away.
    int outputChanges() const;
    // Whether windows are layer surfaces ("layer") or full-screen toplevels ("xdg").
    const char* shellName() const;
    // A window covering output `id`, its context made (not current). Null when the output
    // is gone or the window cannot be made.
    std::unique_ptr<WaylandWindow> openWindow(std::uint32_t outputId);

    // Sends what is queued, waits up to `seconds` (0: not at all) for events or a wake,
    // and handles what arrived.
    void dispatch(double seconds);
    // Whether the connection is lost (the compositor went away or ended it).
    bool lost() const;
    // Key and button presses on any window so far; pointer motion and the wheel count
    // nothing.
    int keyPresses() const;
    int buttonPresses() const;

    // Ends a dispatch's wait; from any thread or a signal's watcher.
    static void wake();
    // The OpenGL entry point `name` (eglGetProcAddress).
    static void* procAddress(const char* name);

    struct State;

private:
    explicit WaylandDisplay(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// One output's window. The compositor says its size and scale; until both have arrived
// it is not configured and nothing may be presented in it.
class WaylandWindow {
public:
    ~WaylandWindow();
    WaylandWindow(const WaylandWindow&) = delete;
    WaylandWindow& operator=(const WaylandWindow&) = delete;

    std::uint32_t outputId() const;
    // Whether its OpenGL context was made.
    bool hasContext() const;
    // Whether the configured size and scale have arrived.
    bool configured() const;
    // The buffer's size in real pixels: the output's, whatever its scale.
    int width() const;
    int height() const;
    double scale() const;
    // Whether the compositor closed the window (a layer surface's output going away, a
    // toplevel asked to close).
    bool closed() const;
    // Whether the compositor asked for the next frame: a frame was never presented, or
    // its frame callback came since the last one was.
    bool frameWanted() const;
    // Seconds on the steady clock when the last frame was presented, 0 before the first.
    double presentedAt() const;

    // Makes the window's context current (without a surface until it is configured).
    void makeCurrent();
    // Asks for a frame callback and shows what was drawn; no wait for the display.
    void present();
    // Draws with `draw` in the window's context and presents it, leaving the current
    // context as it was.
    void presentAside(const std::function<void()>& draw);

    struct State;
    explicit WaylandWindow(std::unique_ptr<State> state);

private:
    std::unique_ptr<State> state_;
};

// Seconds on the clock the Wayland route keeps.
double waylandClock();

}  // namespace platform
