#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/idle_run.h"
#include "app/idle_schedule.h"
#include "app/refusal.h"
#include "platform/idle_watch.h"
#include "platform/single_instance.h"
#include "platform/stop_request.h"

namespace {

// While the scene shows, the source is looked at this often at least.
constexpr double kShownLookSeconds = 0.25;

double steadyNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void say(const std::string& line) {
    std::fprintf(stderr, "vestrelle: idle: %s\n", line.c_str());
    std::fflush(stderr);
}

std::string delayText(double seconds) {
    const long whole = std::lround(seconds);
    if (whole % 3600 == 0) return std::to_string(whole / 3600) + " h";
    if (whole % 60 == 0) return std::to_string(whole / 60) + " min";
    return std::to_string(whole) + " s";
}

// The signals the resident answers, read from a descriptor in its one wait: they are
// blocked, so none interrupts anything, and each showing's process gets them unblocked.
// SIGUSR1 is kept from the start, so a request that comes early is not lost (its default
// would end the process); the stop signals only once the wait begins, as until then they
// end the process at once with nothing to release.
class ResidentSignals {
public:
    ResidentSignals() {
        sigemptyset(&set_);
        for (int signal : {SIGUSR1, SIGCHLD}) sigaddset(&set_, signal);
        sigprocmask(SIG_BLOCK, &set_, &before_);
        descriptor_ = signalfd(-1, &set_, SFD_NONBLOCK | SFD_CLOEXEC);
    }
    void takeStopSignals() {
        sigset_t stops;
        sigemptyset(&stops);
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            sigaddset(&stops, signal);
            sigaddset(&set_, signal);
        }
        sigprocmask(SIG_BLOCK, &stops, nullptr);
        signalfd(descriptor_, &set_, 0);
    }
    int descriptor() const { return descriptor_; }
    const sigset_t& before() const { return before_; }
    // The next signal that arrived, 0 when none is left.
    int next() {
        signalfd_siginfo info{};
        if (read(descriptor_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return 0;
        return static_cast<int>(info.ssi_signo);
    }

private:
    sigset_t set_;
    sigset_t before_;
    int descriptor_ = -1;
};

// One showing: this program as a full-screen run in a process of its own.
class Showing {
public:
    Showing(const std::string& program, const std::vector<std::string>& words, const sigset_t& signalMask) {
        std::vector<std::string> line;
        line.push_back(program);
        line.insert(line.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& word : line) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            // The run answers its signals as any full-screen run does.
            for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGCHLD}) ::signal(signal, SIG_DFL);
            sigprocmask(SIG_SETMASK, &signalMask, nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
    }
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Asks it to end; once is enough.
    void end() {
        if (ending_ || pid_ <= 0) return;
        kill(pid_, SIGTERM);
        ending_ = true;
    }
    // Whether it has ended (collected when it has).
    bool ended() {
        if (pid_ <= 0) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = -1;
        return true;
    }
    // Ends it and waits for that: a full-screen run ends within a fraction of a second
    // of SIGTERM whatever it is doing.
    void endAndWait() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool ending_ = false;
};

// This program's file, so a showing has the name and the command line that any run of
// it has; /proc/self/exe if it cannot be read.
std::string ownProgram() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "/proc/self/exe";
    path[length] = '\0';
    return path;
}

// The poll timeout for a wait of `seconds` (negative: none), in whole milliseconds
// rounded up, so the wake is never before the time.
int timeoutMs(double seconds) {
    if (seconds < 0.0) return -1;
    return static_cast<int>(std::ceil(seconds * 1000.0));
}

double soonest(double a, double b) {
    if (a < 0.0) return b;
    if (b < 0.0) return a;
    return a < b ? a : b;
}

}  // namespace

std::vector<std::string> wordsWithoutIdle(const std::vector<std::string>& words) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--") {
            kept.insert(kept.end(), words.begin() + static_cast<long>(i), words.end());
            break;
        }
        if (word == "--idle" || word == "-idle") {
            ++i;
            continue;
        }
        if (word.rfind("--idle=", 0) == 0 || word.rfind("-idle=", 0) == 0) continue;
        kept.push_back(word);
    }
    return kept;
}

int runIdle(const ScreensaverArgs& args, const std::vector<std::string>& words) {
    platform::catchStopSignals();
    ResidentSignals signals;
    const std::string daemon = platform::screensaverDaemon();
    if (!daemon.empty()) return refuseRun(daemon);
    // One self-timed run per session; its showings have a guard of their own, the full
    // screen's.
    if (!platform::claimSingleInstance("K_OPENGL_SCREENSAVER_IDLE"))
        return refuseRun("--idle: a self-timed run already waits in this session");
    std::string tried;
    std::unique_ptr<platform::IdleSource> source = platform::openIdleSource(args.idleSeconds, &tried);
    if (!source) return refuseRun("--idle: no idle source answers (" + tried + ")");
    std::vector<std::unique_ptr<platform::ShowBlocker>> blockers = platform::openShowBlockers();
    say("the scene shows after " + delayText(args.idleSeconds) + " idle (source: " + source->name() + ")");
    for (const std::unique_ptr<platform::ShowBlocker>& blocker : blockers)
        say(std::string("it does not show while blocked by ") + blocker->name());
    // GNOME's shield goes over everything at its own delay and takes the scene with it.
    const double desktopDelay = platform::desktopIdleDelaySeconds();
    if (desktopDelay > 0.0 && args.idleSeconds >= desktopDelay)
        say("GNOME blanks the screen after " + delayText(desktopDelay) + " idle, before this delay: the scene "
            "would not show (Settings, Power, Screen Blank)");

    signals.takeStopSignals();
    const std::string program = ownProgram();
    const std::vector<std::string> showWords = wordsWithoutIdle(words);
    IdleSchedule schedule(args.idleSeconds);
    std::unique_ptr<Showing> showing;
    for (;;) {
        const double now = steadyNow();
        // What every watched part says now.
        if (!source->update()) {
            say(std::string("the idle source (") + source->name() + ") went away; ending");
            break;
        }
        schedule.sourceSays(source->idle(), source->activityCount(), now);
        bool blocked = false;
        bool hides = false;
        for (auto it = blockers.begin(); it != blockers.end();) {
            if (!(*it)->update()) {
                it = blockers.erase(it);
                continue;
            }
            if ((*it)->blocks()) {
                blocked = true;
                hides = hides || (*it)->hidesShownScene();
            }
            ++it;
        }
        schedule.blockersSay(blocked, hides, now);

        if (showing && showing->ended()) {
            showing.reset();
            schedule.hidden();
            say("hidden");
            continue;
        }
        const bool wanted = schedule.wantsShown(now);
        if (wanted && !showing) {
            showing = std::make_unique<Showing>(program, showWords, signals.before());
            if (showing->started()) {
                schedule.shown();
                say("showing");
            } else {
                showing.reset();
                say("the scene could not be started");
                schedule.shown();
                schedule.hidden();
            }
        } else if (!wanted && showing) {
            showing->end();
        }

        // The one wait: the signals, each watched part's descriptor, and the soonest time
        // one of them or the schedule must be looked at again.
        std::vector<pollfd> watched;
        watched.push_back({signals.descriptor(), POLLIN, 0});
        double wait = soonest(source->lookAgainIn(), schedule.nextChangeIn(now));
        // A shown scene goes at once at activity, also from a source that is read rather
        // than heard from.
        if (showing) wait = soonest(wait, kShownLookSeconds);
        if (source->descriptor() >= 0) watched.push_back({source->descriptor(), POLLIN, 0});
        for (const std::unique_ptr<platform::ShowBlocker>& blocker : blockers) {
            if (blocker->descriptor() >= 0) watched.push_back({blocker->descriptor(), POLLIN, 0});
            wait = soonest(wait, blocker->lookAgainIn());
        }
        if (poll(watched.data(), watched.size(), timeoutMs(wait)) < 0 && errno != EINTR) break;
        bool stop = false;
        while (const int signal = signals.next()) {
            if (signal == SIGUSR1)
                schedule.showAsked();
            else if (signal != SIGCHLD)
                stop = true;
        }
        if (stop) break;
    }
    if (showing) showing->endAndWait();
    return 0;
}
