// Mutter's idle monitor, and what keeps the scene from showing, over D-Bus.
//
// The bus is spoken through sd-bus (libsystemd): it is on every Debian system, it is a
// plain C library that needs no GLib main loop, and it hands out its connection's
// descriptor and next deadline, which the idle run's own poll waits on with the rest.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/steady_clock.h"
#include "platform/linux_idle_sources.h"

extern char** environ;

namespace platform {
namespace {

// A service that does not answer a call at start within this is taken as absent.
constexpr uint64_t kCallTimeoutUsec = 2'000'000;

struct BusDeleter {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using BusPtr = std::unique_ptr<sd_bus, BusDeleter>;

struct SlotDeleter {
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
using SlotPtr = std::unique_ptr<sd_bus_slot, SlotDeleter>;

struct MessageDeleter {
    void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using MessagePtr = std::unique_ptr<sd_bus_message, MessageDeleter>;

enum class Which { Session, System };

BusPtr openBus(Which which, std::string* why) {
    sd_bus* bus = nullptr;
    const int r = which == Which::Session ? sd_bus_open_user(&bus) : sd_bus_open_system(&bus);
    if (r < 0) {
        if (why) *why = which == Which::Session ? "no session bus" : "no system bus";
        return nullptr;
    }
    sd_bus_set_method_call_timeout(bus, kCallTimeoutUsec);
    return BusPtr(bus);
}

bool nameOwned(sd_bus* bus, const char* name) {
    sd_bus_message* reply = nullptr;
    int r = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "NameHasOwner", nullptr, &reply, "s", name);
    if (r < 0) return false;
    MessagePtr hold(reply);
    int owned = 0;
    return sd_bus_message_read(reply, "b", &owned) >= 0 && owned;
}

// Follows NAME's owner on BUS: OWNER's ownerChanged hears whether the name has one now.
template <typename Owner>
SlotPtr followOwner(sd_bus* bus, const char* name, Owner* owner) {
    const std::string rule =
        "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
        "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='" +
        std::string(name) + "'";
    sd_bus_slot* slot = nullptr;
    auto handler = [](sd_bus_message* m, void* data, sd_bus_error*) -> int {
        const char *name = nullptr, *before = nullptr, *after = nullptr;
        if (sd_bus_message_read(m, "sss", &name, &before, &after) >= 0)
            static_cast<Owner*>(data)->ownerChanged(after && *after);
        return 0;
    };
    if (sd_bus_add_match(bus, &slot, rule.c_str(), handler, owner) < 0) return nullptr;
    return SlotPtr(slot);
}

// What every watched connection shares: its descriptor, its next deadline, and the
// handling of whatever arrived.
class BusLink {
public:
    explicit BusLink(BusPtr bus) : bus_(std::move(bus)) {}
    sd_bus* bus() const { return bus_.get(); }

    int descriptor() const { return sd_bus_get_fd(bus_.get()); }

    // sd-bus gives an absolute time on the monotonic clock, or "none"; it gives "now"
    // while messages read during a call wait in its queue.
    double lookAgainIn() const {
        uint64_t at = 0;
        if (sd_bus_get_timeout(bus_.get(), &at) < 0 || at == UINT64_MAX) return -1.0;
        return std::max(0.0, static_cast<double>(at) / 1e6 - steadySeconds());
    }

    bool process() {
        for (;;) {
            const int r = sd_bus_process(bus_.get(), nullptr);
            if (r < 0) return false;
            if (r == 0) break;
        }
        return sd_bus_is_open(bus_.get()) > 0;
    }

private:
    BusPtr bus_;
};

// ---- Mutter's idle monitor ------------------------------------------------------------

constexpr const char* kMutterName = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kMutterPath = "/org/gnome/Mutter/IdleMonitor/Core";

// After activity while the session is not idle, the next user-active watch is added this
// much later: Mutter fires one at the next input event, and a watch always armed would
// wake the resident at every key and pointer motion of a working user.
constexpr double kActiveRearmSeconds = 0.5;

// Mutter's idle watch fires once the user has been idle for the delay (and again after
// each activity); its user-active watch fires once, at the next activity, and is added
// again after each. Both live as long as this connection.
class MutterIdle final : public IdleSource {
public:
    MutterIdle(BusPtr bus, uint64_t delayMs) : link_(std::move(bus)), delayMs_(delayMs) {}

    // False when Mutter does not take the watches.
    bool start() {
        sd_bus* bus = link_.bus();
        sd_bus_slot* slot = nullptr;
        if (sd_bus_match_signal(bus, &slot, kMutterName, kMutterPath, kMutterName, "WatchFired",
                                &MutterIdle::onWatchFired, this) < 0)
            return false;
        fired_.reset(slot);
        owner_ = followOwner(bus, kMutterName, this);
        uint32_t id = 0;
        if (!call("AddIdleWatch", &id, delayMs_)) return false;
        idleWatch_ = id;
        if (!call("AddUserActiveWatch", &id)) return false;
        activeWatch_ = id;
        uint64_t idleMs = 0;
        sd_bus_message* reply = nullptr;
        if (sd_bus_call_method(bus, kMutterName, kMutterPath, kMutterName, "GetIdletime", nullptr,
                               &reply, "") < 0)
            return false;
        MessagePtr hold(reply);
        if (sd_bus_message_read(reply, "t", &idleMs) < 0) return false;
        // A watch added past its time fires at once too; the idle time read here saves
        // waiting for it.
        idle_ = idleMs >= delayMs_;
        return true;
    }

    const char* name() const override { return "Mutter's idle monitor"; }
    int descriptor() const override { return link_.descriptor(); }

    double lookAgainIn() const override {
        double in = link_.lookAgainIn();
        if (rearmAt_ > 0) {
            const double rearm = std::max(0.0, rearmAt_ - steadySeconds());
            in = in < 0 ? rearm : std::min(in, rearm);
        }
        return in;
    }

    bool update() override {
        if (!link_.process() || lost_) return false;
        if (rearmAt_ > 0 && steadySeconds() >= rearmAt_) armActive();
        return link_.process() && !lost_;
    }

    bool idle() const override { return idle_; }
    unsigned long activityCount() const override { return activity_; }

    void ownerChanged(bool owned) {
        // Mutter gone (or replaced): the watches went with it.
        (void)owned;
        lost_ = true;
    }

private:
    template <typename... Args>
    bool call(const char* method, uint32_t* id, Args... args) {
        sd_bus_message* reply = nullptr;
        const char* signature = sizeof...(Args) ? "t" : "";
        if (sd_bus_call_method(link_.bus(), kMutterName, kMutterPath, kMutterName, method, nullptr,
                               &reply, signature, args...) < 0)
            return false;
        MessagePtr hold(reply);
        return sd_bus_message_read(reply, "u", id) >= 0;
    }

    static int onWatchFired(sd_bus_message* m, void* data, sd_bus_error*) {
        auto* self = static_cast<MutterIdle*>(data);
        uint32_t id = 0;
        if (sd_bus_message_read(m, "u", &id) < 0) return 0;
        if (id == self->idleWatch_) {
            self->idle_ = true;
            // Idle from here: the next activity must be heard at once.
            if (!self->activeWatch_ && !self->activeAsked_) self->armActive();
        } else if (id != 0 && id == self->activeWatch_) {
            self->activeWatch_ = 0;
            self->idle_ = false;
            ++self->activity_;
            self->rearmAt_ = steadySeconds() + kActiveRearmSeconds;
        }
        return 0;
    }

    void armActive() {
        rearmAt_ = 0;
        if (activeAsked_) return;
        sd_bus_slot* slot = nullptr;
        auto reply = [](sd_bus_message* m, void* data, sd_bus_error*) -> int {
            auto* self = static_cast<MutterIdle*>(data);
            self->activeAsked_ = false;
            uint32_t id = 0;
            if (sd_bus_message_is_method_error(m, nullptr) || sd_bus_message_read(m, "u", &id) < 0)
                self->lost_ = true;
            else
                self->activeWatch_ = id;
            return 0;
        };
        if (sd_bus_call_method_async(link_.bus(), &slot, kMutterName, kMutterPath, kMutterName,
                                     "AddUserActiveWatch", reply, this, "") < 0) {
            lost_ = true;
            return;
        }
        activeAsked_ = true;
        asking_.reset(slot);
    }

    BusLink link_;
    uint64_t delayMs_;
    SlotPtr fired_, owner_, asking_;
    uint32_t idleWatch_ = 0;
    uint32_t activeWatch_ = 0;
    bool activeAsked_ = false;
    double rearmAt_ = 0;
    bool idle_ = false;
    bool lost_ = false;
    unsigned long activity_ = 0;
};

// ---- What keeps the scene from showing -------------------------------------------------

// A blocker on one bus name: whether it blocks is asked of the service at start, when its
// signal says something changed, and when the name gets a new owner; it blocks no more
// once the name has no owner.
class BusBlocker : public ShowBlocker {
public:
    BusBlocker(BusPtr bus, const char* name, const char* service)
        : link_(std::move(bus)), name_(name), service_(service) {}

    const char* name() const override { return name_; }
    int descriptor() const override { return link_.descriptor(); }
    double lookAgainIn() const override { return link_.lookAgainIn(); }
    bool update() override { return link_.process(); }
    bool blocks() const override { return blocks_; }

    void ownerChanged(bool owned) {
        if (owned)
            askAgain();
        else
            blocks_ = false;
    }

    // Follows the name, then learns the state; false when the service does not answer.
    bool start() {
        owner_ = followOwner(link_.bus(), service_, this);
        if (!follow()) return false;
        sd_bus_message* reply = nullptr;
        if (!ask(&reply)) return false;
        MessagePtr hold(reply);
        return read(reply);
    }

protected:
    // Subscribes to what says the state changed.
    virtual bool follow() = 0;
    // Sends the question, synchronously when REPLY is given, else answered into read().
    virtual bool ask(sd_bus_message** reply) = 0;
    // Reads an answer to ask(); false when it is not one.
    virtual bool read(sd_bus_message* reply) = 0;

    void askAgain() {
        if (!ask(nullptr)) blocks_ = false;
    }

    static int onAnswer(sd_bus_message* m, void* data, sd_bus_error*) {
        auto* self = static_cast<BusBlocker*>(data);
        if (!sd_bus_message_is_method_error(m, nullptr)) self->read(m);
        return 0;
    }

    static int onChanged(sd_bus_message*, void* data, sd_bus_error*) {
        static_cast<BusBlocker*>(data)->askAgain();
        return 0;
    }

    SlotPtr keep(sd_bus_slot* slot) { return SlotPtr(slot); }

    BusLink link_;
    const char* name_;
    const char* service_;
    SlotPtr owner_, changed_, asking_;
    bool blocks_ = false;
};

// A property read through org.freedesktop.DBus.Properties and followed through its
// PropertiesChanged: the new value when the signal carries it, asked again when the signal
// only names it as changed.
class PropertyBlocker final : public BusBlocker {
public:
    using Decide = bool (*)(sd_bus_message* variant, bool* blocks);

    PropertyBlocker(BusPtr bus, const char* name, const char* service, const char* path,
                    const char* interface, const char* property, Decide decide)
        : BusBlocker(std::move(bus), name, service), path_(path), interface_(interface),
          property_(property), decide_(decide) {}

private:
    bool follow() override {
        sd_bus_slot* slot = nullptr;
        if (sd_bus_match_signal(link_.bus(), &slot, service_, path_, "org.freedesktop.DBus.Properties",
                                "PropertiesChanged", &PropertyBlocker::onProperties, this) < 0)
            return false;
        changed_ = keep(slot);
        return true;
    }

    bool ask(sd_bus_message** reply) override {
        if (reply)
            return sd_bus_call_method(link_.bus(), service_, path_, "org.freedesktop.DBus.Properties",
                                      "Get", nullptr, reply, "ss", interface_, property_) >= 0;
        sd_bus_slot* slot = nullptr;
        if (sd_bus_call_method_async(link_.bus(), &slot, service_, path_,
                                     "org.freedesktop.DBus.Properties", "Get", &BusBlocker::onAnswer,
                                     this, "ss", interface_, property_) < 0)
            return false;
        asking_ = keep(slot);
        return true;
    }

    bool read(sd_bus_message* reply) override { return decide_(reply, &blocks_); }

    static int onProperties(sd_bus_message* m, void* data, sd_bus_error*) {
        auto* self = static_cast<PropertyBlocker*>(data);
        const char* interface = nullptr;
        if (sd_bus_message_read(m, "s", &interface) < 0 || std::strcmp(interface, self->interface_))
            return 0;
        bool named = false;
        if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return 0;
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            const char* property = nullptr;
            if (sd_bus_message_read(m, "s", &property) < 0) return 0;
            if (!std::strcmp(property, self->property_)) {
                named = true;
                if (self->decide_(m, &self->blocks_)) return 0;
            } else if (sd_bus_message_skip(m, "v") < 0) {
                return 0;
            }
            if (sd_bus_message_exit_container(m) < 0) return 0;
        }
        if (sd_bus_message_exit_container(m) < 0) return 0;
        // Named as changed without its value (logind sends it so): asked again.
        const char* invalidated = nullptr;
        if (sd_bus_message_enter_container(m, 'a', "s") >= 0)
            while (sd_bus_message_read(m, "s", &invalidated) > 0)
                if (!std::strcmp(invalidated, self->property_)) named = true;
        if (named) self->askAgain();
        return 0;
    }

    const char* path_;
    const char* interface_;
    const char* property_;
    Decide decide_;
};

// logind: BlockInhibited, the kinds of inhibitor held now, "idle" among them.
bool logindBlocks(sd_bus_message* variant, bool* blocks) {
    const char* kinds = nullptr;
    if (sd_bus_message_read(variant, "v", "s", &kinds) < 0) return false;
    bool found = false;
    std::string all(kinds);
    for (size_t at = 0; at <= all.size();) {
        size_t end = all.find(':', at);
        if (end == std::string::npos) end = all.size();
        if (all.compare(at, end - at, "idle") == 0) found = true;
        at = end + 1;
    }
    *blocks = found;
    return true;
}

// GNOME's session: InhibitedActions, a mask whose bit 8 stands for idle.
bool gnomeSessionBlocks(sd_bus_message* variant, bool* blocks) {
    uint32_t actions = 0;
    if (sd_bus_message_read(variant, "v", "u", &actions) < 0) return false;
    *blocks = (actions & 8u) != 0;
    return true;
}

// A method that answers whether it blocks, asked again at its service's signal. With
// WITH_FLAG the method takes FLAG, a uint32.
class MethodBlocker final : public BusBlocker {
public:
    MethodBlocker(BusPtr bus, const char* name, const char* service, const char* path,
                  const char* interface, const char* method, const char* signal, bool withFlag,
                  uint32_t flag, bool hides)
        : BusBlocker(std::move(bus), name, service), path_(path), interface_(interface),
          method_(method), signal_(signal), withFlag_(withFlag), flag_(flag), hides_(hides) {}

    bool hidesShownScene() const override { return hides_; }

private:
    bool follow() override {
        sd_bus_slot* slot = nullptr;
        // GNOME's shield says its new state in the signal; Plasma's only that something
        // changed. Both are asked again: one reading for both.
        if (sd_bus_match_signal(link_.bus(), &slot, service_, path_, interface_, signal_,
                                &BusBlocker::onChanged, this) < 0)
            return false;
        changed_ = keep(slot);
        return true;
    }

    bool ask(sd_bus_message** reply) override {
        const char* signature = withFlag_ ? "u" : "";
        if (reply)
            return sd_bus_call_method(link_.bus(), service_, path_, interface_, method_, nullptr, reply,
                                      signature, flag_) >= 0;
        sd_bus_slot* slot = nullptr;
        if (sd_bus_call_method_async(link_.bus(), &slot, service_, path_, interface_, method_,
                                     &BusBlocker::onAnswer, this, signature, flag_) < 0)
            return false;
        asking_ = keep(slot);
        return true;
    }

    bool read(sd_bus_message* reply) override {
        int b = 0;
        if (sd_bus_message_read(reply, "b", &b) < 0) return false;
        blocks_ = b != 0;
        return true;
    }

    const char* path_;
    const char* interface_;
    const char* method_;
    const char* signal_;
    bool withFlag_;
    uint32_t flag_;
    bool hides_;
};

// Plasma's policy agent: the policy whose inhibition holds off the screen's idle
// handling (dimming, blanking, locking).
constexpr uint32_t kPlasmaChangeScreenSettings = 4;

template <typename Blocker, typename... Args>
void openBlocker(Which which, const char* service, std::vector<std::unique_ptr<ShowBlocker>>* into,
                 Args... args) {
    BusPtr bus = openBus(which, nullptr);
    if (!bus || !nameOwned(bus.get(), service)) return;
    auto blocker = std::make_unique<Blocker>(std::move(bus), args...);
    if (blocker->start()) into->push_back(std::move(blocker));
}

// Runs ARGV with standard output to a pipe; what it printed within SECONDS, or empty.
std::string outputOf(const std::vector<const char*>& argv, double seconds) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) < 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    std::vector<char*> args;
    for (const char* a : argv) args.push_back(const_cast<char*>(a));
    args.push_back(nullptr);
    const int r = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    if (r == 0) {
        const double until = steadySeconds() + seconds;
        bool ended = false;
        while (!ended) {
            const double left = until - steadySeconds();
            if (left <= 0) break;
            struct pollfd p = {fds[0], POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) break;
            char buf[256];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                ended = true;
            else
                out.append(buf, static_cast<size_t>(n));
        }
        // A tool still writing when the time is up is stopped, and its words are not taken.
        if (!ended) kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    close(fds[0]);
    return out;
}

}  // namespace

std::unique_ptr<IdleSource> openMutterIdleSource(double delaySeconds, std::string* why) {
    BusPtr bus = openBus(Which::Session, why);
    if (!bus) return nullptr;
    if (!nameOwned(bus.get(), kMutterName)) {
        *why = "not on the session bus";
        return nullptr;
    }
    const uint64_t delayMs = static_cast<uint64_t>(std::max(1.0, delaySeconds * 1000.0));
    auto source = std::make_unique<MutterIdle>(std::move(bus), delayMs);
    if (!source->start()) {
        *why = "it refused the watches";
        return nullptr;
    }
    return source;
}

std::vector<std::unique_ptr<ShowBlocker>> openShowBlockers() {
    std::vector<std::unique_ptr<ShowBlocker>> blockers;
    openBlocker<PropertyBlocker>(Which::System, "org.freedesktop.login1", &blockers,
                                 "logind's idle inhibitor", "org.freedesktop.login1",
                                 "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                 "BlockInhibited", &logindBlocks);
    // What the freedesktop Inhibit call reaches on GNOME, and what Mutter's own idle
    // watches honour.
    openBlocker<PropertyBlocker>(Which::Session, "org.gnome.SessionManager", &blockers,
                                 "GNOME's session idle inhibitor", "org.gnome.SessionManager",
                                 "/org/gnome/SessionManager", "org.gnome.SessionManager",
                                 "InhibitedActions", &gnomeSessionBlocks);
    openBlocker<MethodBlocker>(Which::Session, "org.kde.Solid.PowerManagement.PolicyAgent", &blockers,
                               "Plasma's power management inhibition",
                               "org.kde.Solid.PowerManagement.PolicyAgent",
                               "/org/kde/Solid/PowerManagement/PolicyAgent",
                               "org.kde.Solid.PowerManagement.PolicyAgent", "HasInhibition",
                               "InhibitionsChanged", true, kPlasmaChangeScreenSettings, false);
    openBlocker<MethodBlocker>(Which::Session, "org.gnome.ScreenSaver", &blockers,
                               "GNOME's screen shield", "org.gnome.ScreenSaver",
                               "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "GetActive",
                               "ActiveChanged", false, 0u, true);
    return blockers;
}

double desktopIdleDelaySeconds() {
    // Only where GNOME's shield is there to come at that delay.
    BusPtr bus = openBus(Which::Session, nullptr);
    if (!bus || !nameOwned(bus.get(), "org.gnome.ScreenSaver")) return 0;
    bus.reset();
    // The key lives in dconf's database, read by GLib's settings code: the gsettings tool,
    // where it is installed, reads it once for this process, which keeps GLib out of it.
    const std::string out =
        outputOf({"gsettings", "get", "org.gnome.desktop.session", "idle-delay"}, 2.0);
    // "uint32 300": the number after the type.
    const size_t space = out.rfind(' ');
    if (out.compare(0, 7, "uint32 ") != 0 || space == std::string::npos) return 0;
    return std::strtod(out.c_str() + space + 1, nullptr);
}

}  // namespace platform
