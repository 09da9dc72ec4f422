#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <algorithm>
#include <string>

#include "platform/linux_idle_sources.h"

namespace platform {
namespace {

// While the session is idle, activity shows only as an idle time that fell back: it is
// read this often then. While it is not, the next look is when the delay can first be
// reached, so a busy user costs one wake per delay at most.
constexpr double kIdleLookSeconds = 0.25;

// The server's idle time, read from MIT-SCREEN-SAVER. The extension's own notices would
// need the server's screen-saver timeout set to the delay, which is the user's setting:
// the time is read instead, no more often than the delay can be reached.
class XScreenSaverIdle final : public IdleSource {
public:
    XScreenSaverIdle(Display* display, double delaySeconds)
        : display_(display), delayMs_(static_cast<unsigned long>(delaySeconds * 1000.0)),
          info_(XScreenSaverAllocInfo()) {
        update();
    }
    ~XScreenSaverIdle() override {
        XFree(info_);
        XCloseDisplay(display_);
    }

    const char* name() const override { return "MIT-SCREEN-SAVER"; }
    // Only replies travel on this connection, read when asked for: nothing to poll for.
    int descriptor() const override { return -1; }

    double lookAgainIn() const override {
        if (idle_) return kIdleLookSeconds;
        return std::max(0.001, static_cast<double>(delayMs_ - idleMs_) / 1000.0);
    }

    bool update() override {
        if (!info_ || !XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info_))
            return false;
        const unsigned long idleMs = info_->idle;
        // Activity since the last look: the idle time is shorter than it was then. A
        // reset to zero between two looks shows as well, as the time then only grows
        // again from the moment of the activity.
        if (hasLooked_ && idleMs < idleMs_) ++activity_;
        hasLooked_ = true;
        idleMs_ = idleMs;
        idle_ = idleMs_ >= delayMs_;
        return true;
    }

    bool idle() const override { return idle_; }
    unsigned long activityCount() const override { return activity_; }

private:
    Display* display_;
    unsigned long delayMs_;
    XScreenSaverInfo* info_;
    unsigned long idleMs_ = 0;
    bool hasLooked_ = false;
    bool idle_ = false;
    unsigned long activity_ = 0;
};

}  // namespace

std::unique_ptr<IdleSource> openXScreenSaverIdleSource(double delaySeconds, std::string* why) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        *why = "no X display answers";
        return nullptr;
    }
    int event = 0, error = 0;
    if (!XScreenSaverQueryExtension(display, &event, &error)) {
        XCloseDisplay(display);
        *why = "the X server does not offer it";
        return nullptr;
    }
    return std::make_unique<XScreenSaverIdle>(display, delaySeconds);
}

}  // namespace platform
