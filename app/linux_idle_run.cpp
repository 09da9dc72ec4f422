/*
 * Runs the self-timed run as one loop. Each turn reads the idle source and the blockers and feeds
 * what they say to an IdleSchedule, which holds all of the timing. The loop then starts or ends
 * the showing process the schedule asks for. Last, it waits once on the signals, the descriptors
 * and the soonest deadline. Before the loop, three cases refuse the run with code 2: a screensaver
 * daemon, a second instance or no idle source.
 */
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/idle_run.h"
#include "app/idle_schedule.h"
#include "app/refusal.h"
#include "base/steady_clock.h"
#include "platform/idle_watch.h"
#include "platform/resident.h"
#include "platform/single_instance.h"

namespace {

// While the scene shows, the source is looked at this often at least.
constexpr double kShownLookSeconds = 0.25;

void say(const std::string& line) {
    std::fprintf(stderr, "vestrelle: idle: %s\n", line.c_str());
    std::fflush(stderr);
}

// Rounds to whole seconds and picks the largest unit that divides evenly: 300 gives "5 min", 7200
// gives "2 h" and 90 gives "90 s".
std::string delayText(double seconds) {
    const long whole = std::lround(seconds);
    if (whole % 3600 == 0) return std::to_string(whole / 3600) + " h";
    if (whole % 60 == 0) return std::to_string(whole / 60) + " min";
    return std::to_string(whole) + " s";
}

// A negative time means none. Of two non-negative times the smaller wins, and when both are
// negative the result stays negative.
double soonest(double a, double b) {
    if (a < 0.0) return b;
    if (b < 0.0) return a;
    return a < b ? a : b;
}

}  // namespace

// Everything from "--" on is kept as it is. "--idle" or "-idle" also drops the word after it, and
// the "=" forms drop only themselves. For example, {"--idle", "5m", "--max-fps", "30"} gives
// {"--max-fps", "30"}.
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
    platform::becomeResident();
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

    platform::keepStopSignals();
    const std::vector<std::string> showWords = wordsWithoutIdle(words);
    IdleSchedule schedule(args.idleSeconds);
    std::unique_ptr<platform::Showing> showing;
    for (;;) {
        const double now = steadySeconds();
        // What every watched part says now.
        if (!source->update()) {
            say(std::string("the idle source (") + source->name() + ") went away; ending");
            break;
        }
        schedule.sourceSays(source->idle(), source->activityCount(), now);
        bool blocked = false;
        bool hides = false;
        for (auto it = blockers.begin(); it != blockers.end();) {
            // A blocker that stops answering is dropped and no longer blocks.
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

        // An ended showing is reported to the schedule before wantsShown is asked. The turn then
        // starts over at once, so the schedule's new state is read without a wait.
        if (showing && showing->ended()) {
            showing.reset();
            schedule.hidden();
            say("hidden");
            continue;
        }
        const bool wanted = schedule.wantsShown(now);
        if (wanted && !showing) {
            showing = std::make_unique<platform::Showing>(showWords);
            if (showing->started()) {
                schedule.shown();
                say("showing");
            } else {
                showing.reset();
                say("the scene could not be started");
                // A start that failed is recorded as a showing that went at once. This makes the
                // schedule wait for new activity instead of starting again on every turn.
                schedule.shown();
                schedule.hidden();
            }
        } else if (!wanted && showing) {
            // This only asks the showing to end. It is reset and reported as hidden on a later
            // turn, once ended() says so.
            showing->end();
        }

        // The one wait: the signals, each watched part's descriptor, and the soonest time
        // one of them or the schedule must be looked at again.
        std::vector<int> descriptors;
        double wait = soonest(source->lookAgainIn(), schedule.nextChangeIn(now));
        // A shown scene goes at once at activity, also from a source that is read rather
        // than heard from.
        if (showing) wait = soonest(wait, kShownLookSeconds);
        if (source->descriptor() >= 0) descriptors.push_back(source->descriptor());
        for (const std::unique_ptr<platform::ShowBlocker>& blocker : blockers) {
            if (blocker->descriptor() >= 0) descriptors.push_back(blocker->descriptor());
            wait = soonest(wait, blocker->lookAgainIn());
        }
        platform::waitForNews(descriptors, wait);
        bool stop = false;
        // Every signal pending after the wait is read. A stop that comes with a show request still
        // ends the run.
        for (platform::ResidentSignal signal; (signal = platform::nextResidentSignal()) != platform::ResidentSignal::None;) {
            if (signal == platform::ResidentSignal::ShowNow) schedule.showAsked();
            if (signal == platform::ResidentSignal::Stop) stop = true;
        }
        if (stop) break;
    }
    // The showing, if any, ends with the run.
    return 0;
}
