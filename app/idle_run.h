#pragma once
#include <string>
#include <vector>

#include "app/screensaver_args.h"

// The self-timed run ("--idle DELAY", Linux): stays resident, shows the scene full screen
// whenever the session has been idle for the delay, hides it at activity and waits
// again. Each showing is a full-screen run of this program in a process of its own, with
// the options of `words` (the command line after the program name) but "--idle": every
// window, context and scene goes with it, so a hidden scene holds nothing. SIGUSR1 shows
// the scene at once; SIGTERM, SIGINT and SIGHUP end the run, and a showing with it.
// Returns the exit code: 0 when ended, 2 when refused (no idle source, a screensaver
// daemon runs the session's screensavers, another self-timed run holds the session).
int runIdle(const ScreensaverArgs& args, const std::vector<std::string>& words);

// `words` without "--idle" and its value (in any of the forms the options take).
std::vector<std::string> wordsWithoutIdle(const std::vector<std::string>& words);
