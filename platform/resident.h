#pragma once
#include <string>
#include <vector>

// What the self-timed run needs of the system to stay resident and show the scene in a
// process of its own (Linux only).

namespace platform {

// A signal the resident was sent, or the end of its showing's process.
enum class ResidentSignal { None, ShowNow, ShowingEnded, Stop };

// Makes this process a resident: SIGUSR1 ("show now") and the end of a showing are kept
// from here on for nextResidentSignal, so a request that comes early is not lost (its
// default would end the process); SIGTERM, SIGINT and SIGHUP still end the process at
// once with 0, as there is nothing to release yet. Also notes this program's file, which
// each showing runs (a later upgrade may replace it: the path stays).
void becomeResident();
// From here on the stop signals too are kept, as Stop, for the loop to end the showing.
void keepStopSignals();
// The next signal kept; None when none is left.
ResidentSignal nextResidentSignal();

// Waits until one of `descriptors` has something to read or a signal is kept, or
// `seconds` pass (negative: no limit).
void waitForNews(const std::vector<int>& descriptors, double seconds);

// One showing: this program run again with `words` in a process of its own, with the
// signals as they were before becomeResident.
class Showing {
public:
    explicit Showing(const std::vector<std::string>& words);
    // Ends the process if it still runs, and waits for that: a full-screen run ends
    // within a fraction of a second of SIGTERM whatever it is doing.
    ~Showing();
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

    bool started() const { return pid_ > 0; }
    // Asks the process to end (SIGTERM); once is enough.
    void end();
    // Whether the process has ended (collected when it has).
    bool ended();

private:
    int pid_ = -1;
    bool ending_ = false;
};

}  // namespace platform
