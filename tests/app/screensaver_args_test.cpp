/*
 * Checks how parseCommandLine reads a screensaver command line. For each line it checks the mode,
 * the host window handle, the refusal text and whether a mode was named at all. It also checks
 * parseWindowId, the window-id reader that "/p" relies on, and the two predicates that tell which
 * modes draw in a host window and which fill the screen.
 */
#include "app/screensaver_args.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* commandLine;
    ScreensaverMode mode;
    std::uintptr_t hostWindow;
    const char* refusal;  // "" when the run may start
    // This defaults to true, so only the lines that name no mode say false.
    bool modeGiven = true;
};

TEST(ParseCommandLine, ModesHandlesAndRefusals) {
    // Switches are lowercase only, and the last mode switch wins. "/x" takes a handle for an
    // earlier "/p" but names no mode, so with "/s" or alone the handle stays 0. "/c:junk" is no
    // refusal, because the configure owner handle is not used. In the control-character case, the
    // blanks before the handle are skipped and the unprintable byte is shown as "?" in the
    // refusal.
    const Case cases[] = {
        {"", ScreensaverMode::Run, 0, "", false},
        {"/p 1234", ScreensaverMode::Preview, 1234, ""},
        {"/p 0x4D2", ScreensaverMode::Preview, 1234, ""},
        {"/s", ScreensaverMode::Run, 0, ""},
        {"/c", ScreensaverMode::Configure, 0, ""},
        {"/c:1234", ScreensaverMode::Configure, 1234, ""},
        {"/c:junk", ScreensaverMode::Configure, 0, ""},  // the dialog's owner is not used
        {"/S", ScreensaverMode::Run, 0, "", false},
        {"/C", ScreensaverMode::Run, 0, "", false},
        {"/P 77", ScreensaverMode::Run, 0, "", false},
        {"/p 12 /s", ScreensaverMode::Run, 0, ""},
        {"/p 12 /x 34", ScreensaverMode::Preview, 34, ""},
        {"/p 12 /x 0", ScreensaverMode::Preview, 0, "\"0\" after /p is not a window id"},
        {"/p   56", ScreensaverMode::Preview, 56, ""},  // blanks before the handle
        {"/p 56 trailing words", ScreensaverMode::Preview, 56, ""},
        {"/x 99", ScreensaverMode::Run, 0, "", false},
        {"/x 99 /s", ScreensaverMode::Run, 0, ""},
        {"-s", ScreensaverMode::Run, 0, "", false},
        {"/", ScreensaverMode::Run, 0, "", false},
        {"//s", ScreensaverMode::Run, 0, ""},
        {"/s 5 /", ScreensaverMode::Run, 0, ""},  // the last slash reads past nothing
        {"/c /p 8", ScreensaverMode::Preview, 8, ""},
        // A preview needs a window to draw in: a handle that is not one, is 0 or does
        // not fit a window handle refuses the run, naming what was given.
        {"/p abc", ScreensaverMode::Preview, 0, "\"abc\" after /p is not a window id"},
        {"/p 42abc", ScreensaverMode::Preview, 0, "\"42abc\" after /p is not a window id"},
        {"/p 0", ScreensaverMode::Preview, 0, "\"0\" after /p is not a window id"},
        {"/p -1", ScreensaverMode::Preview, 0, "\"-1\" after /p is not a window id"},
        {"/p 99999999999", ScreensaverMode::Preview, 0, "\"99999999999\" after /p is not a window id"},
        {"/p 99999999999999999999999999", ScreensaverMode::Preview, 0,
         "\"99999999999999999999999999\" after /p is not a window id"},
        {"/p", ScreensaverMode::Preview, 0, "\"\" after /p is not a window id"},
        {"/p ", ScreensaverMode::Preview, 0, "\"\" after /p is not a window id"},
        {"/p\t\r\n12\x01\n", ScreensaverMode::Preview, 0, "\"12?\" after /p is not a window id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("command line \"") + c.commandLine + "\"");
        ScreensaverArgs args = parseCommandLine(c.commandLine);
        EXPECT_EQ(args.mode, c.mode);
        EXPECT_EQ(args.hostWindow, c.hostWindow);
        // An empty refusal means the run may start.
        EXPECT_EQ(args.refusal, c.refusal);
        EXPECT_EQ(args.modeGiven, c.modeGiven);
    }
}

// A null line reads the same as an empty one: Run, with no mode named, no handle and no refusal.
TEST(ParseCommandLine, NullLineNamesNoMode) {
    ScreensaverArgs args = parseCommandLine(nullptr);
    EXPECT_EQ(args.mode, ScreensaverMode::Run);
    EXPECT_FALSE(args.modeGiven);
    EXPECT_EQ(args.hostWindow, 0u);
    EXPECT_EQ(args.refusal, "");
}

TEST(ParseWindowId, DecimalOrHexOnly) {
    struct IdCase {
        const char* text;
        bool valid;
        std::uintptr_t id;
    };
    // Only plain decimal or 0x/0X hexadecimal is accepted, with no sign and no leading blanks. The
    // value must be nonzero and at most 0xFFFFFFFF, so 4294967296 (2^32) is refused just as
    // 0x100000000 is.
    const IdCase cases[] = {
        {"12", true, 12},          {"0x1F", true, 31},          {"0Xff", true, 255},
        {"0xFFFFFFFF", true, 0xFFFFFFFFu},                      {"0x100000000", false, 0},
        {"4294967296", false, 0},  {"0", false, 0},            {"0x", false, 0},
        {"", false, 0},            {"12abc", false, 0},        {" 12", false, 0},
        {"-12", false, 0},         {"+12", false, 0},          {"0x-1", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::uintptr_t id = 0;
        EXPECT_EQ(parseWindowId(c.text, &id), c.valid);
        // The id is checked only on success. On failure the tests expect nothing of it.
        if (c.valid) {
            EXPECT_EQ(id, c.id);
        }
    }
}

TEST(ModePredicates, HostWindowAndFullScreen) {
    struct PredicateCase {
        ScreensaverMode mode;
        bool inHost, fullScreen;
    };
    // Preview and Embedded draw in a host window, and only Run fills the screen.
    const PredicateCase cases[] = {
        {ScreensaverMode::Preview, true, false},  {ScreensaverMode::Run, false, true},
        {ScreensaverMode::Configure, false, false},
        {ScreensaverMode::Embedded, true, false}, {ScreensaverMode::Windowed, false, false},
    };
    for (const PredicateCase& c : cases) {
        // The mode is traced as a number, since the enum has no printer of its own.
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(drawsInHostWindow(c.mode), c.inHost);
        EXPECT_EQ(isFullScreenRun(c.mode), c.fullScreen);
    }
}

}  // namespace
