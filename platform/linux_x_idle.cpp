#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

#include "base/steady_clock.h"
#include "platform/linux_idle_sources.h"

namespace platform {
namespace {

// While the session is idle, activity shows only as an idle time that fell back: it is
// read this often then. While it is not, the next look is when the delay can first be
// reached, so a busy user costs one wake per delay at most.
constexpr double kIdleLookSeconds = 0.25;
// The server counts its idle time in whole milliseconds.
constexpr double kMillisecond = 0.001;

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
        const double asked = steadySeconds();
        if (!info_ || !XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info_))
            return false;
        const double answered = steadySeconds();
        // The moment of the last activity, on the steady clock, lies between these two:
        // the server read its idle time somewhere between the question and the answer,
        // which a busy machine can hold apart for long. Activity since the last look is a
        // moment surely later than the last one could have been.
        const double idleSeconds = static_cast<double>(info_->idle) / 1000.0;
        const double earliest = asked - idleSeconds;
        if (hasLooked_ && earliest > latestActivity_ + kMillisecond) ++activity_;
        hasLooked_ = true;
        latestActivity_ = answered - idleSeconds;
        idleMs_ = info_->idle;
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
    double latestActivity_ = 0.0;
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

namespace platform {
namespace {

// Whether a process of this user runs xsecurelock, or has xss-lock start it at idleness.
bool userRunsXsecurelock() {
    DIR* processes = opendir("/proc");
    if (!processes) return false;
    bool found = false;
    const uid_t self = getuid();
    while (dirent* entry = readdir(processes)) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
        const std::string dir = std::string("/proc/") + entry->d_name;
        struct stat info {};
        if (stat(dir.c_str(), &info) != 0 || info.st_uid != self) continue;
        std::ifstream commFile(dir + "/comm");
        std::string comm;
        std::getline(commFile, comm);
        if (comm == "xsecurelock") found = true;
        if (comm == "xss-lock") {
            std::ifstream cmdline(dir + "/cmdline");
            const std::string line((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
            found = line.find("xsecurelock") != std::string::npos;
        }
        if (found) break;
    }
    closedir(processes);
    return found;
}

}  // namespace

std::string screensaverDaemon() {
    if (Display* display = XOpenDisplay(nullptr)) {
        // The daemon announces itself on the root window of every screen it watches.
        const Atom version = XInternAtom(display, "_SCREENSAVER_VERSION", True);
        bool running = false;
        if (version != None) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            running = XGetWindowProperty(display, DefaultRootWindow(display), version, 0, 16, False,
                                         AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
                      type != None;
            if (data) XFree(data);
        }
        XCloseDisplay(display);
        if (running)
            return "XScreenSaver runs on this display and starts screensavers itself: choose vestrelle in "
                   "xscreensaver-settings (or list \"vestrelle --root\" in ~/.xscreensaver) instead of --idle";
    }
    if (userRunsXsecurelock())
        return "xsecurelock runs in this session and starts screensavers itself: name this program in "
               "XSECURELOCK_SAVER instead of --idle";
    return {};
}

}  // namespace platform
