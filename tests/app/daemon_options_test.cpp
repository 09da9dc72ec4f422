/*
 * Tests how a screensaver's command words become daemon options and how those options then set up
 * the run's arguments. scanDaemonOptions reads the words and the XSCREENSAVER_WINDOW value (null
 * when unset) against a ScreensaverArgs. It writes the fps report, the frame-rate cap and the
 * monitors straight into those arguments, and returns the target, window id, help flag, leftover
 * words and messages. applyDaemonOptions must come after the scan, on the same arguments: it turns
 * the target into the mode and host window and sets the refusal line. Each test is a table with
 * one row per case.
 */
#include "app/daemon_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Target = DaemonOptions::Target;

// One scan's input and everything it must yield. rest holds the words the scan does not take,
// joined by single blanks; the "/p  5" row shows that an empty word still keeps both of its
// blanks. messages holds the lines the scan reports, in order.
struct Case {
    const char* name;
    std::vector<std::string> words;
    const char* saverWindow;  // XSCREENSAVER_WINDOW, null when not set
    Target target;
    // Stays 0 where no id is read, as with --root when the variable is missing or cannot be read
    // as a number.
    std::uintptr_t windowId;
    bool showFps;
    bool help;
    const char* rest;
    std::vector<std::string> messages;
};

// Options take one or two dashes and may carry "=value". Help is matched in any case, while other
// options must be lower case or are reported as unknown. After a lone "--" nothing is applied and
// nothing joins rest. Words that are not options pass through into rest, and that includes "-" and
// negative numbers.
TEST(ScanDaemonOptions, OptionsValuesAndTheRest) {
    const Case cases[] = {
        {"nothing", {}, nullptr, Target::None, 0, false, false, "", {}},
        {"daemon's start", {"--root"}, "0x40000C", Target::Root, 0x40000C, false, false, "", {}},
        {"one dash", {"-root"}, "4194316", Target::Root, 4194316, false, false, "", {}},
        {"root without the variable", {"--root"}, nullptr, Target::Root, 0, false, false, "", {}},
        {"root with a bad variable", {"--root"}, "0xZZ", Target::Root, 0, false, false, "", {}},
        {"window id, hex", {"--window-id", "0x1e00003"}, nullptr, Target::WindowId, 0x1e00003, false,
         false, "", {}},
        {"window id, decimal", {"-window-id", "31457283"}, nullptr, Target::WindowId, 31457283, false,
         false, "", {}},
        {"window id after =", {"--window-id=0X2A"}, nullptr, Target::WindowId, 42, false, false, "", {}},
        {"own window", {"--window"}, "0x40000C", Target::Window, 0, false, false, "", {}},
        {"the last target wins", {"--root", "--window-id", "7"}, "0x40000C", Target::WindowId, 7, false,
         false, "", {}},
        {"fps", {"--fps", "--root"}, "0x10", Target::Root, 16, true, false, "", {}},
        {"visual and delay are read with their values",
         {"-visual", "default", "--delay", "20000", "--root"}, "0x10", Target::Root, 16, false, false, "", {}},
        {"delay that is no number", {"--delay", "soon", "--delay=-1", "--delay", "1000001"}, nullptr,
         Target::None, 0, false, false, "",
         {"\"soon\" after --delay is not a number from 0 to 1000000; ignored",
          "\"-1\" after --delay=-1 is not a number from 0 to 1000000; ignored",
          "\"1000001\" after --delay is not a number from 0 to 1000000; ignored"}},
        {"help", {"--help"}, nullptr, Target::None, 0, false, true, "", {}},
        {"help, one dash", {"-help"}, nullptr, Target::None, 0, false, true, "", {}},
        {"help, short", {"-h"}, nullptr, Target::None, 0, false, true, "", {}},
        {"help in capitals", {"--HELP"}, nullptr, Target::None, 0, false, true, "", {}},
        {"help in mixed case", {"--hElp", "/s"}, nullptr, Target::None, 0, false, true, "/s", {}},
        {"short help in capitals", {"-H"}, nullptr, Target::None, 0, false, true, "", {}},
        {"other options keep their case", {"--FPS", "--Root"}, "0x10", Target::None, 0, false, false, "",
         {"unknown option --FPS ignored", "unknown option --Root ignored"}},
        {"-- alone ends nothing", {"--fps", "--"}, nullptr, Target::None, 0, true, false, "", {}},
        {"nothing after -- applies", {"--", "--fps", "--help", "--root", "/s"}, "0x10", Target::None, 0,
         false, false, "", {}},
        {"unknown options are named and dropped", {"--foo", "-s", "/s"}, nullptr, Target::None, 0, false,
         false, "/s", {"unknown option --foo ignored", "unknown option -s ignored"}},
        {"Windows words pass through", {"/p", "1234"}, nullptr, Target::None, 0, false, false, "/p 1234", {}},
        {"negative numbers are words", {"/p", "-1"}, nullptr, Target::None, 0, false, false, "/p -1", {}},
        {"a lone dash is a word", {"-", "/s"}, nullptr, Target::None, 0, false, false, "- /s", {}},
        {"empty words keep their blanks", {"/p", "", "5"}, nullptr, Target::None, 0, false, false, "/p  5", {}},
        {"words and options mixed", {"/c", "--fps", "x"}, nullptr, Target::None, 0, true, false, "/c x", {}},
        {"a value on an option that takes none", {"--fps=0", "--root=0x5", "-window=1", "--help="}, "0x10",
         Target::None, 0, false, false, "",
         {"--fps=0: option --fps takes no value; ignored", "--root=0x5: option --root takes no value; ignored",
          "-window=1: option --window takes no value; ignored", "--help=: option --help takes no value; ignored"}},
    };
    // Each row starts from a fresh ScreensaverArgs, so a showFps set by one row cannot leak into
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreensaverArgs args;
        DaemonOptions options = scanDaemonOptions(c.words, c.saverWindow, &args);
        EXPECT_EQ(options.target, c.target);
        EXPECT_EQ(options.windowId, c.windowId);
        EXPECT_EQ(args.showFps, c.showFps);
        EXPECT_EQ(options.help, c.help);
        EXPECT_EQ(options.rest, c.rest);
        EXPECT_EQ(options.messages, c.messages);
    }
}

// The last target decides the mode. With no target, /s and /p stay as they were read. The variable
// alone makes the run embedded in its window only when neither a target nor /s or /p is given;
// daemon options such as --fps do not stop it.
TEST(ApplyDaemonOptions, TargetsDecideTheMode) {
    struct ModeCase {
        const char* name;
        std::vector<std::string> words;
        const char* saverWindow;
        ScreensaverMode mode;
        // Stays 0 both for modes that draw in no host window and for --root without the variable,
        // which embeds in the display's root.
        std::uintptr_t hostWindow;
    };
    const ModeCase cases[] = {
        {"no target keeps /s", {"/s"}, nullptr, ScreensaverMode::Run, 0},
        {"no target keeps /p", {"/p", "77"}, nullptr, ScreensaverMode::Preview, 77},
        {"root", {"--root"}, "0x40000C", ScreensaverMode::Embedded, 0x40000C},
        {"root of the display", {"--root"}, nullptr, ScreensaverMode::Embedded, 0},
        {"window id over /p", {"/p", "77", "--window-id", "88"}, nullptr, ScreensaverMode::Embedded, 88},
        {"own window over /s", {"/s", "--window"}, nullptr, ScreensaverMode::Windowed, 0},
        {"a locker's start: no option, the variable in decimal", {}, "4194316", ScreensaverMode::Embedded,
         4194316},
        {"the variable with only daemon options", {"--fps", "--delay", "0"}, "0x10", ScreensaverMode::Embedded,
         16},
        {"the variable beside /s", {"/s"}, "0x10", ScreensaverMode::Run, 0},
        {"the variable beside /p", {"/p", "77"}, "0x10", ScreensaverMode::Preview, 77},
        {"the variable beside --window", {"--window"}, "0x10", ScreensaverMode::Windowed, 0},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScreensaverArgs args;
        DaemonOptions options = scanDaemonOptions(c.words, c.saverWindow, &args);
        applyDaemonOptions(options, &args);
        EXPECT_EQ(args.mode, c.mode);
        EXPECT_EQ(args.hostWindow, c.hostWindow);
    }
}

// What a host names as the window to draw in must be one: otherwise the run is refused
// with one line naming the value, whatever else the line says; a target that is one
// replaces a refused "/p". XSCREENSAVER_WINDOW counts only where it is used.
TEST(ApplyDaemonOptions, RefusesWhatIsNoWindowId) {
    // refusal is "" when the run may start; otherwise it holds the one line the run is refused
    // with.
    struct RefusalCase {
        std::vector<std::string> words;
        const char* saverWindow;
        ScreensaverMode mode;
        std::uintptr_t hostWindow;
        const char* refusal;
    };
    // A window id must be non-zero and fit in 32 bits, so 0x100000000 and 99999999999 are refused.
    // Control characters in a quoted value show as "?". A later good --window-id is taken, but the
    // earlier bad one's refusal remains. A target does clear a refused /p, though. The variable is
    // checked only when it decides the target, so "bad" beside --window-id, /s or --window refuses
    // nothing.
    const RefusalCase cases[] = {
        {{"--window-id", "garbage"}, nullptr, ScreensaverMode::Run, 0,
         "\"garbage\" after --window-id is not a window id"},
        {{"--window-id", "0"}, nullptr, ScreensaverMode::Run, 0, "\"0\" after --window-id is not a window id"},
        {{"-window-id=99999999999"}, nullptr, ScreensaverMode::Run, 0,
         "\"99999999999\" after -window-id=99999999999 is not a window id"},
        {{"--window-id", "0x100000000", "/s"}, nullptr, ScreensaverMode::Run, 0,
         "\"0x100000000\" after --window-id is not a window id"},
        {{"--window-id"}, nullptr, ScreensaverMode::Run, 0, "\"\" after --window-id is not a window id"},
        {{"--window-id", "1\n2\x1b"}, nullptr, ScreensaverMode::Run, 0, "\"1?2?\" after --window-id is not a window id"},
        {{"--window-id", "x", "--window-id", "5"}, nullptr, ScreensaverMode::Embedded, 5,
         "\"x\" after --window-id is not a window id"},
        {{"--root"}, "0xZZ", ScreensaverMode::Embedded, 0, "\"0xZZ\" in XSCREENSAVER_WINDOW is not a window id"},
        {{"--root"}, "0", ScreensaverMode::Embedded, 0, "\"0\" in XSCREENSAVER_WINDOW is not a window id"},
        {{}, "", ScreensaverMode::Embedded, 0, "\"\" in XSCREENSAVER_WINDOW is not a window id"},
        {{"/p", "junk"}, nullptr, ScreensaverMode::Preview, 0, "\"junk\" after /p is not a window id"},
        {{"/p", "0x20"}, nullptr, ScreensaverMode::Preview, 32, ""},
        {{"/p", "junk", "--window-id", "9"}, nullptr, ScreensaverMode::Embedded, 9, ""},
        {{"/p", "junk", "--window"}, nullptr, ScreensaverMode::Windowed, 0, ""},
        {{"--window-id", "7"}, "bad", ScreensaverMode::Embedded, 7, ""},
        {{"/s"}, "bad", ScreensaverMode::Run, 0, ""},
        {{"--window"}, "bad", ScreensaverMode::Windowed, 0, ""},
        // After "--" no word is taken, and none is dropped in silence either.
        {{"--"}, nullptr, ScreensaverMode::Run, 0, ""},
        {{"--", "junk"}, nullptr, ScreensaverMode::Run, 0,
         "\"junk\" after --: nothing may follow the end of the options"},
        {{"--window", "--", "--root", "x"}, "0x10", ScreensaverMode::Windowed, 0,
         "\"--root\" after --: nothing may follow the end of the options"},
        {{"/s", "--", "/p", "5"}, nullptr, ScreensaverMode::Run, 0,
         "\"/p\" after --: nothing may follow the end of the options"},
        {{"--", ""}, nullptr, ScreensaverMode::Run, 0, "\"\" after --: nothing may follow the end of the options"},
        {{"--", "a\tb\n"}, nullptr, ScreensaverMode::Run, 0,
         "\"a?b?\" after --: nothing may follow the end of the options"},
        {{"--window-id", "x", "--", "y"}, nullptr, ScreensaverMode::Run, 0,
         "\"y\" after --: nothing may follow the end of the options"},
        {{"--", "--"}, nullptr, ScreensaverMode::Run, 0, "\"--\" after --: nothing may follow the end of the options"},
    };
    for (const RefusalCase& c : cases) {
        // These rows have no name, so the trace gives the first word and the word count to single
        // out a failing row.
        SCOPED_TRACE(testing::Message() << (c.words.empty() ? "no words" : c.words[0]) << ", "
                                        << c.words.size() << " words");
        ScreensaverArgs args;
        DaemonOptions options = scanDaemonOptions(c.words, c.saverWindow, &args);
        applyDaemonOptions(options, &args);
        EXPECT_EQ(args.mode, c.mode);
        EXPECT_EQ(args.hostWindow, c.hostWindow);
        EXPECT_EQ(args.refusal, c.refusal);
    }
}

// The report, the cap and the monitors reach the run's arguments; options not given
// leave the defaults for the application to decide.
TEST(ApplyDaemonOptions, CarriesTheRunOptions) {
    // -1 in maxFps and frameDelayMicros means the option was not given. windowRoute has a default
    // so that only the rows that pick a route need to name one.
    struct CarryCase {
        std::vector<std::string> words;
        bool showFps;
        int maxFps;
        int frameDelayMicros;
        bool sceneOnEveryMonitor;
        WindowRouteChoice windowRoute = WindowRouteChoice::Automatic;
    };
    // For --delay, --monitors and the --x11/--wayland pair, the last one given wins. "primary"
    // turns sceneOnEveryMonitor off and "all" turns it back on.
    const CarryCase cases[] = {
        {{}, false, -1, -1, true},
        {{"--fps"}, true, -1, -1, true},
        {{"--max-fps", "12", "/s"}, false, 12, -1, true},
        {{"--delay", "16666"}, false, -1, 16666, true},
        {{"--delay=0", "--max-fps", "5"}, false, 5, 0, true},
        {{"--delay", "100000", "--delay", "1000000"}, false, -1, 1000000, true},
        {{"--monitors", "primary", "--fps"}, true, -1, -1, false},
        {{"--monitors=all", "--monitors", "primary"}, false, -1, -1, false},
        {{"--monitors=primary", "--monitors", "all"}, false, -1, -1, true},
        {{"--wayland"}, false, -1, -1, true, WindowRouteChoice::Wayland},
        {{"-x11", "/s"}, false, -1, -1, true, WindowRouteChoice::X11},
        {{"--x11", "--wayland"}, false, -1, -1, true, WindowRouteChoice::Wayland},
    };
    for (const CarryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.words.size() << " words");
        ScreensaverArgs args;
        // With a null variable, no target comes from the environment, so only the words set the
        // carried options.
        applyDaemonOptions(scanDaemonOptions(c.words, nullptr, &args), &args);
        EXPECT_EQ(args.showFps, c.showFps);
        EXPECT_EQ(args.maxFps, c.maxFps);
        EXPECT_EQ(args.frameDelayMicros, c.frameDelayMicros);
        EXPECT_EQ(args.sceneOnEveryMonitor, c.sceneOnEveryMonitor);
        EXPECT_EQ(args.windowRoute, c.windowRoute);
    }
}

// "--monitors" takes primary or all; anything else is reported and changes nothing.
TEST(ScanDaemonOptions, ReadsTheMonitors) {
    struct MonitorsCase {
        std::vector<std::string> words;
        bool sceneOnEveryMonitor;
        // The number of lines reported; a missing or unknown value gives one line and leaves the
        // earlier setting in place.
        std::size_t messages;
    };
    // The value is matched in lower case only: "ALL" is reported. "--monitors" with no value is
    // reported too, and keeps the default of every monitor.
    const MonitorsCase cases[] = {
        {{"--monitors", "all"}, true, 0},
        {{"-monitors", "primary"}, false, 0},
        {{"--monitors=all"}, true, 0},
        {{"--monitors", "all", "--monitors", "both"}, true, 1},
        {{"--monitors", "primary", "--monitors", "ALL"}, false, 1},
        {{"--monitors"}, true, 1},
    };
    for (const MonitorsCase& c : cases) {
        // Every row must keep at least one word, because back() on an empty vector is undefined.
        SCOPED_TRACE(testing::Message() << c.words.size() << " words, last " << c.words.back());
        ScreensaverArgs args;
        const DaemonOptions options = scanDaemonOptions(c.words, nullptr, &args);
        EXPECT_EQ(args.sceneOnEveryMonitor, c.sceneOnEveryMonitor);
        EXPECT_EQ(options.messages.size(), c.messages);
    }
}

// The cap is read with the other options, with one or two dashes and after "="; the
// last usable one counts, and what is not a number from 0 to 1000 is reported.
TEST(ScanDaemonOptions, ReadsTheFrameRateCap) {
    struct CapCase {
        std::vector<std::string> words;
        // -1 when no usable cap was read.
        int maxFps;
        const char* rest;
        std::size_t messages;
    };
    // A cap must be the whole word as a number from 0 to 1000, so "12x", "-5" and "5000" are
    // reported. A bad cap after a good one keeps the good one: 20 then "oops" leaves 20 and one
    // message.
    const CapCase cases[] = {
        {{}, -1, "", 0},
        {{"/s"}, -1, "/s", 0},
        {{"--max-fps", "30"}, 30, "", 0},
        {{"--max-fps", "0"}, 0, "", 0},
        {{"/s", "--max-fps", "10"}, 10, "/s", 0},
        {{"--max-fps", "10", "--max-fps", "45"}, 45, "", 0},
        {{"--root", "--max-fps", "24", "--window-id", "0x40000c"}, 24, "", 0},
        {{"--max-fps"}, -1, "", 1},
        {{"--max-fps", "fast"}, -1, "", 1},
        {{"--max-fps", "-5"}, -1, "", 1},
        {{"--max-fps", "12x"}, -1, "", 1},
        {{"--max-fps", "5000"}, -1, "", 1},
        {{"--max-fps", "20", "--max-fps", "oops"}, 20, "", 1},
        {{"--max-fps=30"}, 30, "", 0},
        {{"-max-fps", "30", "/s"}, 30, "/s", 0},
    };
    for (const CapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "case with " << c.words.size() << " words, first "
                                        << (c.words.empty() ? "-" : c.words[0]));
        ScreensaverArgs args;
        const DaemonOptions options = scanDaemonOptions(c.words, nullptr, &args);
        EXPECT_EQ(args.maxFps, c.maxFps);
        EXPECT_EQ(options.rest, c.rest);
        EXPECT_EQ(options.messages.size(), c.messages);
    }
}

}  // namespace

namespace {

// The self-timed run's delay: what a user types, and the one line a bad value gets.
TEST(ApplyDaemonOptions, ReadsTheIdleDelay) {
    struct IdleCase {
        std::vector<std::string> words;
        const char* saverWindow;
        double idleSeconds;  // 0: none taken
        const char* refusal;  // "" when the run may start
    };
    // A delay is digits followed by one unit, s, m or h, with no sign, blank or fraction. So 5m
    // gives 5 × 60 = 300 s, and 1440m gives 86400 s, the 24 h upper bound, which is still taken
    // while 86401s is refused. Asking for a window, /p, or running under the variable also refuses
    // the run, even though the delay itself is kept.
    const IdleCase cases[] = {
        {{"--idle", "5m"}, nullptr, 300, ""},
        {{"--idle=90s"}, nullptr, 90, ""},
        {{"-idle", "2s", "--monitors", "primary", "--max-fps", "20"}, nullptr, 2, ""},
        {{"--idle", "1h"}, nullptr, 3600, ""},
        {{"--idle", "24h"}, nullptr, 86400, ""},
        {{"--idle", "1440m"}, nullptr, 86400, ""},
        {{"--idle", "5m", "/s"}, nullptr, 300, ""},
        {{"--idle", ""}, nullptr, 0, "\"\" after --idle is not a delay from 1s to 24h (such as 5m or 90s)"},
        {{"--idle"}, nullptr, 0, "\"\" after --idle is not a delay from 1s to 24h (such as 5m or 90s)"},
        {{"--idle", "0s"}, nullptr, 0, "\"0s\" after --idle is not a delay from 1s to 24h (such as 5m or 90s)"},
        {{"--idle", "0"}, nullptr, 0, "\"0\" after --idle is not a delay from 1s to 24h (such as 5m or 90s)"},
        {{"--idle", "-5m"}, nullptr, 0, "\"-5m\" after --idle is not a delay from 1s to 24h (such as 5m or 90s)"},
        {{"--idle", "+5m"}, nullptr, 0, "\"+5m\" after --idle is not a delay from 1s to 24h (such as 5m or 90s)"},
        {{"--idle", "300"}, nullptr, 0, "\"300\" after --idle is not a delay from 1s to 24h (such as 5m or 90s)"},
        {{"--idle", "5 m"}, nullptr, 0, "\"5 m\" after --idle is not a delay from 1s to 24h (such as 5m or 90s)"},
        {{"--idle", "1.5m"}, nullptr, 0, "\"1.5m\" after --idle is not a delay from 1s to 24h (such as 5m or 90s)"},
        {{"--idle", "5min"}, nullptr, 0, "\"5min\" after --idle is not a delay from 1s to 24h (such as 5m or 90s)"},
        {{"--idle", "soon"}, nullptr, 0, "\"soon\" after --idle is not a delay from 1s to 24h (such as 5m or 90s)"},
        {{"--idle=25h"}, nullptr, 0, "\"25h\" after --idle=25h is not a delay from 1s to 24h (such as 5m or 90s)"},
        {{"--idle", "86401s"}, nullptr, 0, "\"86401s\" after --idle is not a delay from 1s to 24h (such as 5m or 90s)"},
        {{"--idle", "99999999999s"}, nullptr, 0,
         "\"99999999999s\" after --idle is not a delay from 1s to 24h (such as 5m or 90s)"},
        {{"--idle", "5m", "--root"}, nullptr, 300,
         "--idle shows the scene full screen by itself: it takes no window to draw in and no /p or /c"},
        {{"--idle", "5m", "--window"}, nullptr, 300,
         "--idle shows the scene full screen by itself: it takes no window to draw in and no /p or /c"},
        {{"--idle", "5m", "/p", "1234"}, nullptr, 300,
         "--idle shows the scene full screen by itself: it takes no window to draw in and no /p or /c"},
        {{"--idle", "5m"}, "0x40000c", 300,
         "--idle: XSCREENSAVER_WINDOW is set, so a screensaver daemon runs this program and decides when it "
         "shows"},
        // The bad value is what the user must hear of, not what else is wrong.
        {{"--idle", "x", "--root"}, nullptr, 0, "\"x\" after --idle is not a delay from 1s to 24h (such as 5m or 90s)"},
    };
    for (const IdleCase& c : cases) {
        std::string line;
        // Each word is bracketed so that an empty word still shows in the trace as "[]".
        for (const std::string& word : c.words) line += "[" + word + "]";
        SCOPED_TRACE(line + (c.saverWindow ? " with XSCREENSAVER_WINDOW" : ""));
        ScreensaverArgs args;
        const DaemonOptions options = scanDaemonOptions(c.words, c.saverWindow, &args);
        applyDaemonOptions(options, &args);
        EXPECT_EQ(args.idleSeconds, c.idleSeconds);
        EXPECT_EQ(args.refusal, c.refusal);
        // Problems with --idle go into the refusal line, never into the scan's messages.
        EXPECT_TRUE(options.messages.empty());
    }
}

// The help is made from the table the scanner reads: each option it takes is listed, at
// the start of a line, with its value's name where it takes one; no line is wider than
// a terminal's 80 columns.
TEST(DaemonOptionsHelp, ListsEveryOptionTheScanTakes) {
    const std::string help = daemonOptionsHelp();
    struct Listed {
        const char* word;      // what a user types
        const char* listedAs;  // how the help lists it
    };
    const Listed listed[] = {
        {"--root", "  --root "},          {"--window-id", "  --window-id ID "}, {"--window", "  --window "},
        {"--fps", "  --fps "},            {"--visual", "  --visual NAME "},     {"--delay", "  --delay N "},
        {"--max-fps", "  --max-fps N "},  {"--monitors", "  --monitors WHICH "}, {"--help", "  -h, --help "},
        {"-h", "  -h, --help "},          {"--x11", "  --x11 "},                {"--wayland", "  --wayland "},
        {"--idle", "  --idle DELAY "},
    };
    for (const Listed& l : listed) {
        SCOPED_TRACE(l.word);
        // The scan takes it: no "unknown option" line.
        ScreensaverArgs args;
        // "1" gives a value to the options that take one. A line about a bad value is allowed
        // here; only an "unknown" line fails the row.
        const DaemonOptions options = scanDaemonOptions({l.word, "1"}, nullptr, &args);
        for (const std::string& message : options.messages) EXPECT_EQ(message.find("unknown"), std::string::npos);
        // The leading newline makes the option start a line. The trailing blank in listedAs keeps
        // "--window" from matching inside "--window-id".
        EXPECT_NE(help.find(std::string("\n") + l.listedAs), std::string::npos);
    }
    // The end of the options, "--", must be listed too, followed by two blanks.
    EXPECT_NE(help.find("\n  --  "), std::string::npos) << "the end of the options";
    std::size_t start = 0;
    // Walks the help one line at a time. Each line must end in '\n' and hold at most 79
    // characters, so that it still fits in 80 columns.
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        // ASSERT stops the test here: with end at npos, the width check and the step to the next
        // line would be meaningless.
        ASSERT_NE(end, std::string::npos) << "the help ends its last line";
        EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
        start = end + 1;
    }
}

}  // namespace
