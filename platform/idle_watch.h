#pragma once
#include <memory>
#include <string>
#include <vector>

// What the self-timed run ("--idle") waits on (Linux only): a source that tells when the
// session has been idle for the delay, and what keeps the scene from showing although it
// has (another program's inhibitor, a desktop's own shield). None of them changes the
// server's or the compositor's idle settings, and none holds an inhibitor.

namespace platform {

// Something the idle run's wait polls: a descriptor that turns readable when there is
// news, and a time after which it must be looked at even when the descriptor stays quiet.
class IdleWatched {
public:
    virtual ~IdleWatched() = default;
    // The descriptor to poll for reading; -1 for none.
    virtual int descriptor() const = 0;
    // Seconds from now after which update() must be called although the descriptor has
    // nothing; negative for never.
    virtual double lookAgainIn() const { return -1.0; }
    // Handles whatever arrived, without blocking. False when the connection behind it is
    // lost (the compositor or the bus went away).
    virtual bool update() = 0;
};

// Tells when the session has been idle for the delay it was opened with.
class IdleSource : public IdleWatched {
public:
    // What it is, for messages: "ext-idle-notify-v1", "org_kde_kwin_idle", "Mutter's idle
    // monitor", "MIT-SCREEN-SAVER".
    virtual const char* name() const = 0;
    // Whether the user has been idle for at least the delay, as of the last update.
    virtual bool idle() const = 0;
    // Counts the user's activity that the source saw: it grows at each return from idle
    // and at any activity it learns of otherwise (never for time passing alone).
    virtual unsigned long activityCount() const = 0;
};

// Keeps an idle session's scene from showing.
class ShowBlocker : public IdleWatched {
public:
    // What blocks, for messages: "logind's idle inhibitor", ...
    virtual const char* name() const = 0;
    // Whether it blocks now, as of the last update.
    virtual bool blocks() const = 0;
    // Whether a scene already shown must go while it blocks (a desktop's lock shield),
    // rather than only not showing anew (another program's inhibitor).
    virtual bool hidesShownScene() const { return false; }
};

// Opens the first idle source that answers, in this order: ext-idle-notify-v1 and
// org_kde_kwin_idle where a Wayland compositor answers, Mutter's idle monitor on the
// session bus, MIT-SCREEN-SAVER where an X display answers. `delaySeconds` is the idle time
// the source reports as idle. Null when none answers, with `*tried` naming each that was
// tried and why it did not serve, in one line.
std::unique_ptr<IdleSource> openIdleSource(double delaySeconds, std::string* tried);

// Opens what may keep the scene from showing where it answers: logind's BlockInhibited
// on the system bus, Plasma's power management inhibitions and GNOME's shield on the
// session bus. Those that do not answer are left out.
std::vector<std::unique_ptr<ShowBlocker>> openShowBlockers();

// GNOME's own idle delay, after which its shield covers the screen (the desktop's
// session idle-delay setting), in seconds; 0 when GNOME's shield is not on the session
// bus, the delay cannot be read, or it is "never". It starts a short-lived process: call
// it once, at start.
double desktopIdleDelaySeconds();

// Where a screensaver daemon already starts the session's screensavers (XScreenSaver on
// the X display, xsecurelock run by the user), one line that says so and how to add this
// program to it; empty when none does.
std::string screensaverDaemon();

}  // namespace platform
