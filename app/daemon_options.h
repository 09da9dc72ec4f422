#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/screensaver_args.h"

// The options that screensaver daemons on X11 pass to the programs they run, with one or
// two dashes: "--root", "--window-id ID", "--window", "--fps", "--delay N", "--help"
// (also "-h", either in any case), and "--visual NAME", which is read and ignored; and
// "--max-fps N", "--monitors primary|all", "--x11", "--wayland". "--" ends the options.
// One table in daemon_options.cpp lists them, and the help text is made from it.
struct DaemonOptions {
    enum class Target {
        None,      // no target option: the rest of the line decides
        Root,      // "--root": windowId, or the root window of the display when 0
        WindowId,  // "--window-id ID": windowId
        Window,    // "--window": an ordinary window of its own
    };
    Target target = Target::None;
    std::uintptr_t windowId = 0;
    bool help = false;
    // XSCREENSAVER_WINDOW: whether it is set, and its id (0 when it is no window id).
    bool hasSaverWindow = false;
    std::uintptr_t saverWindowId = 0;
    std::string saverWindow;
    // One line each for standard error: unknown options and unusable values.
    std::vector<std::string> messages;
    // Why the run must not start: a value after "--window-id" that is no window id, or a
    // word after "--" (named in the line).
    std::string refusal;
    // The words that are not options, blank-separated in their order, for
    // parseCommandLine. A word of a dash and digits is a number, not an option.
    std::string rest;
};

// Scans the arguments after the program name. The run's settings ("--fps", "--max-fps N"
// from 0 to 1000, "--delay N" from 0 to 1000000, "--monitors primary|all"; the last
// usable one of each counts) go straight into `*args`; what else was found is returned.
// `saverWindow` is the value of the environment variable XSCREENSAVER_WINDOW, or null
// when it is not set; "--root" draws into that window, and so does a line with no mode
// at all (a locker may start its savers with none). Window ids are read by
// parseWindowId.
DaemonOptions scanDaemonOptions(const std::vector<std::string>& words, const char* saverWindow,
                                ScreensaverArgs* args);

// Reads the mode from the words that are not options, as the Windows command line is read
// (parseCommandLine), into `*args`; then lets the target of `options` decide over it:
// "--root" (or no mode with XSCREENSAVER_WINDOW set) and "--window-id" draw in the host
// window (hostWindow is then the target's id, 0 for the root window of the display),
// "--window" in a window of its own. A target whose window id is none sets the refusal.
void applyDaemonOptions(const DaemonOptions& options, ScreensaverArgs* args);

// Reads the delay of "--idle": a whole number from 1 with the unit right after it, "s",
// "m" or "h", at most a day. False for anything else (no unit, zero, a sign, a fraction).
bool parseIdleDelay(const std::string& text, double* seconds);

// The text "--help" prints, made from the table of options.
std::string daemonOptionsHelp();
