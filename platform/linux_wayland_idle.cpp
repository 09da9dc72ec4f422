#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"
#include "platform/linux_idle_sources.h"
#include "platform/linux_wayland_connection.h"
#include "platform/wayland_display.h"

namespace platform {
namespace {

// How long the user must have been still for the next activity to be counted, in
// seconds. The notices say nothing of activity before the idle time they were asked
// for, so a second, short notice watches for it: a scene shown before the delay (on
// request) then hides at the user's next move, unless it comes in a burst with the
// last. Longer would miss more; shorter wakes the program more often while the user
// types.
constexpr double kActivityQuietSeconds = 0.5;

// The compositor's idle notices, on a connection of this source's own: it asks for a
// notice after the delay on the first seat, and another after a short quiet that counts
// activity. Only the compositor's timers decide; nothing here simulates activity or
// holds an inhibitor.
class WaylandIdle final : public IdleSource {
public:
    explicit WaylandIdle(wl_display* display) : display_(display) {}
    ~WaylandIdle() override {
        for (Watch& watch : watches_) {
            if (watch.notification) ext_idle_notification_v1_destroy(watch.notification);
            if (watch.timeout) org_kde_kwin_idle_timeout_release(watch.timeout);
        }
        if (notifier_) ext_idle_notifier_v1_destroy(notifier_);
        if (kdeIdle_) org_kde_kwin_idle_destroy(kdeIdle_);
        if (seat_) wl_seat_destroy(seat_);
        if (registry_) wl_registry_destroy(registry_);
        wl_display_disconnect(display_);
    }

    // Binds the seat and the idle globals; false when the compositor did not answer in
    // time. `*missing` is set when it answered without what is needed.
    bool bind(const char** missing);
    // Asks for the notices after `delayMs` and after the activity's quiet on the seat,
    // with the preferred protocol.
    void watch(std::uint32_t delayMs);

    const char* name() const override { return notifier_ ? "ext-idle-notify-v1" : "org_kde_kwin_idle"; }
    int descriptor() const override { return wl_display_get_fd(display_); }

    bool update() override {
        if (!lost_ && !waitAndDispatch(display_, 0.0)) lost_ = true;
        return !lost_;
    }

    bool idle() const override { return watches_[kDelay].idle; }
    unsigned long activityCount() const override {
        // The short watch returns from idle at any activity that the delay's does, and
        // more; without it (a delay as short) the delay's counts.
        return watches_[kQuiet].asked ? watches_[kQuiet].resumed : watches_[kDelay].resumed;
    }

private:
    // One notice asked for: the delay's, and the short quiet's that counts activity.
    struct Watch {
        ext_idle_notification_v1* notification = nullptr;
        org_kde_kwin_idle_timeout* timeout = nullptr;
        bool asked = false;
        bool idle = false;
        unsigned long resumed = 0;
    };
    enum { kDelay, kQuiet };

    void ask(Watch* watch, std::uint32_t ms);


    static void global(void* data, wl_registry* registry, std::uint32_t id, const char* interface,
                       std::uint32_t) {
        auto* self = static_cast<WaylandIdle*>(data);
        // The first seat: a session with several has the user at its first.
        if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
            self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, id, &wl_seat_interface, 1));
        else if (!self->notifier_ && std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
            self->notifier_ = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry, id, &ext_idle_notifier_v1_interface, 1));
        else if (!self->kdeIdle_ && std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
            self->kdeIdle_ =
                static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, id, &org_kde_kwin_idle_interface, 1));
    }
    static void globalRemove(void*, wl_registry*, std::uint32_t) {}
    static constexpr wl_registry_listener kRegistryListener = {global, globalRemove};

    // Both protocols say the same two things, of one watch.
    static void idled(void* data) { static_cast<Watch*>(data)->idle = true; }
    static void resumed(void* data) {
        auto* watch = static_cast<Watch*>(data);
        watch->idle = false;
        ++watch->resumed;
    }
    static void extIdled(void* data, ext_idle_notification_v1*) { idled(data); }
    static void extResumed(void* data, ext_idle_notification_v1*) { resumed(data); }
    static constexpr ext_idle_notification_v1_listener kExtListener = {extIdled, extResumed};
    static void kdeIdled(void* data, org_kde_kwin_idle_timeout*) { idled(data); }
    static void kdeResumed(void* data, org_kde_kwin_idle_timeout*) { resumed(data); }
    static constexpr org_kde_kwin_idle_timeout_listener kKdeListener = {kdeIdled, kdeResumed};

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    ext_idle_notifier_v1* notifier_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    Watch watches_[2];
    bool lost_ = false;
};

bool WaylandIdle::bind(const char** missing) {
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    if (!roundtripBy(display_, waylandClock() + kFirstAnswerSeconds)) return false;
    if (!notifier_ && !kdeIdle_)
        *missing = "it offers neither ext-idle-notify-v1 nor org_kde_kwin_idle";
    else if (!seat_)
        *missing = "it offers no seat";
    return true;
}

void WaylandIdle::ask(Watch* watch, std::uint32_t ms) {
    watch->asked = true;
    if (notifier_) {
        watch->notification = ext_idle_notifier_v1_get_idle_notification(notifier_, ms, seat_);
        ext_idle_notification_v1_add_listener(watch->notification, &kExtListener, watch);
    } else {
        watch->timeout = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, ms);
        org_kde_kwin_idle_timeout_add_listener(watch->timeout, &kKdeListener, watch);
    }
}

void WaylandIdle::watch(std::uint32_t delayMs) {
    // The other protocol's global is not needed.
    if (notifier_ && kdeIdle_) {
        org_kde_kwin_idle_destroy(kdeIdle_);
        kdeIdle_ = nullptr;
    }
    ask(&watches_[kDelay], delayMs);
    const auto quietMs = static_cast<std::uint32_t>(kActivityQuietSeconds * 1000.0);
    if (quietMs < delayMs) ask(&watches_[kQuiet], quietMs);
    wl_display_flush(display_);
}

}  // namespace

std::unique_ptr<IdleSource> openWaylandIdleSource(double delaySeconds, std::string* why) {
    std::string shown;
    wl_display* display = connectWayland(&shown, why);
    if (!display) return nullptr;
    auto source = std::make_unique<WaylandIdle>(display);
    const char* missing = nullptr;
    if (!source->bind(&missing)) {
        *why = "the Wayland compositor at " + shown + " does not answer";
        return nullptr;
    }
    if (missing) {
        *why = "the Wayland compositor at " + shown + ": " + missing;
        return nullptr;
    }
    // The protocols count in whole milliseconds; a delay of 0 would be idle at once.
    const double ms = std::round(delaySeconds * 1000.0);
    source->watch(ms < 1.0 ? 1u : ms > 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(ms));
    return source;
}

}  // namespace platform
