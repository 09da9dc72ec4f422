#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/screensaver_args.h"

// The options that screensaver daemons on X11 pass to the programs they run, with one or
// two dashes: "--root", "--window-id ID", "--window", "--fps", "--help", and
// "--visual NAME" / "--delay N", which are read and ignored; and "--max-fps N",
// "--monitors primary|all".
struct DashOptions {
    enum class Target {
        None,      // no target option: the rest of the line decides
        Root,      // "--root": windowId, or the root window of the display when 0
        WindowId,  // "--window-id ID": windowId
        Window,    // "--window": an ordinary window of its own
    };
    Target target = Target::None;
    std::uintptr_t windowId = 0;
    bool showFps = false;
    bool help = false;
    // "--max-fps N": at most N frames a second, N from 0 (no cap) to 1000; the last
    // usable one counts. -1 when there is none.
    int maxFps = -1;
    // "--monitors all": the scene on every monitor; "--monitors primary": on the
    // primary only. The last usable one counts; true when there is none.
    bool sceneOnEveryMonitor = true;
    // One line each for standard error: unknown options and unusable values.
    std::vector<std::string> messages;
    // The words that are not options, blank-separated in their order, for
    // parseCommandLine. A word of a dash and digits is a number, not an option.
    std::string rest;
};

// Scans the arguments after the program name. `saverWindow` is the value of the
// environment variable XSCREENSAVER_WINDOW, or null when it is not set; "--root" draws
// into that window. Window ids are decimal, or hexadecimal after "0x".
DashOptions scanDashOptions(const std::vector<std::string>& words, const char* saverWindow);

// Reads a window id: decimal, or hexadecimal after "0x" or "0X", the whole word, not 0
// and at most 32 bits. False when `text` is none.
bool parseWindowId(const std::string& text, std::uintptr_t* id);

// Lets the target, --fps, --max-fps and --monitors of `options` decide over the mode
// that the rest of the line gave: "--root" and "--window-id" draw in the host window
// (hostWindow is then the target's id, 0 for the root window of the display),
// "--window" in a window of its own.
void applyDashOptions(const DashOptions& options, ScreensaverArgs* args);

// The text "--help" prints.
extern const char* const kDashOptionsHelp;
