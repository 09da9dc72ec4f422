#include "app/screensaver_args.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct Case {
    const char* commandLine;
    ScreensaverMode mode;
    std::uintptr_t hostWindow;
};

TEST(ParseCommandLine, ModesAndHandles) {
    const Case cases[] = {
        {"", ScreensaverMode::None, 0},
        {"/p 1234", ScreensaverMode::Preview, 1234},
        {"/s", ScreensaverMode::Run, 0},
        {"/c", ScreensaverMode::Configure, 0},
        {"/c:1234", ScreensaverMode::Configure, 1234},
        {"/S", ScreensaverMode::None, 0},
        {"/C", ScreensaverMode::None, 0},
        {"/P 77", ScreensaverMode::None, 0},
        {"/p 12 /s", ScreensaverMode::Run, 0},
        {"/p 12 /x 34", ScreensaverMode::Preview, 34},
        {"/p abc", ScreensaverMode::Preview, 0},
        {"/p", ScreensaverMode::Preview, 0},
        {"/p ", ScreensaverMode::Preview, 0},
        {"/p   56", ScreensaverMode::Preview, 56},  // strtol skips leading blanks
        {"/p 42abc", ScreensaverMode::Preview, 42},
        {"/x 99", ScreensaverMode::None, 0},
        {"/x 99 /s", ScreensaverMode::Run, 0},
        {"-s", ScreensaverMode::None, 0},
        {"/", ScreensaverMode::None, 0},
        {"//s", ScreensaverMode::Run, 0},
        {"/s 5 /", ScreensaverMode::Run, 0},  // the last slash reads past nothing
        {"/c /p 8", ScreensaverMode::Preview, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("command line \"") + c.commandLine + "\"");
        ScreensaverArgs args = parseCommandLine(c.commandLine);
        EXPECT_EQ(args.mode, c.mode);
        EXPECT_EQ(args.hostWindow, c.hostWindow);
    }
}

TEST(ParseCommandLine, NullLineIsNone) {
    ScreensaverArgs args = parseCommandLine(nullptr);
    EXPECT_EQ(args.mode, ScreensaverMode::None);
    EXPECT_EQ(args.hostWindow, 0u);
}

TEST(ParseCommandLine, HugeHandleSaturatesLikeStrtol) {
    ScreensaverArgs args = parseCommandLine("/p 99999999999999999999999999");
    EXPECT_EQ(args.mode, ScreensaverMode::Preview);
    EXPECT_EQ(args.hostWindow, static_cast<std::uintptr_t>(static_cast<std::intptr_t>(LONG_MAX)));
}

}  // namespace
