/*
 * Tests readFrameArgs, which turns a frame tool's command words into a FrameArgs and one of three
 * verdicts. Draw fills time, size, frame count and rate; Refused leaves a one-line refusal that
 * quotes the first bad value and its option; Usage, for words that form no complete command,
 * leaves the refusal empty. single() and sequence() build the two command forms, so each case
 * varies only the values it is about.
 */
#include "tools/tool_args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One picture into frame.png: only the time and size vary, and no --frames or --fps is given.
std::vector<std::string> single(const char* time, const char* size) {
    return {"--time", time, "--size", size, "--out", "frame.png"};
}

// A frame sequence at a fixed 16x9 size into the directory frames; time, count and rate vary.
std::vector<std::string> sequence(const char* time, const char* frames, const char* fps) {
    return {"--time", time, "--size", "16x9", "--frames", frames, "--fps", fps, "--out-dir", "frames"};
}

// Every value that was ever drawn stays one: blanks and a sign before a number, a time
// that underflows to 0, the largest sizes and counts, a sequence whose frames crowd
// into one instant.
TEST(ReadFrameArgs, TakesWhatItCanDraw) {
    // frames stays 0 for a single picture, and fps is 0 unless --fps is given, which a single
    // picture also accepts, in any option order.
    struct Case {
        const char* name;
        std::vector<std::string> words;
        double time;
        int width, height, frames;
        double fps;
    };
    // Frame times follow T + k / F, so the last frame must be finite: 0 + 1 / 1e-300 = 1e300 is;
    // with T and F both 1e300, 2 / 1e300 is lost in rounding and all three frames share one time;
    // a single frame has only k = 0, so a rate of 1e-320 is taken. A time of 1e-400 underflows to
    // 0 and is kept, unlike the same value as a rate.
    const Case cases[] = {
        {"the README's picture", single("2.5", "800x450"), 2.5, 800, 450, 0, 0.0},
        {"a sequence", sequence("1", "3", "10"), 1.0, 16, 9, 3, 10.0},
        {"a negative time", single("-3", "1x1"), -3.0, 1, 1, 0, 0.0},
        {"blanks and signs as strtol takes them", single(" 2.5", "+16x 9"), 2.5, 16, 9, 0, 0.0},
        {"a time that underflows", single("1e-400", "16x9"), 0.0, 16, 9, 0, 0.0},
        {"the largest finite time", single("1.7976931348623157e308", "16x9"), 1.7976931348623157e308, 16, 9, 0,
         0.0},
        {"the largest size", single("0", "2147483647x2147483647"), 0.0, 2147483647, 2147483647, 0, 0.0},
        {"the largest count", sequence("0", "2147483647", "1"), 0.0, 16, 9, 2147483647, 1.0},
        {"one frame at any rate", sequence("5", "1", "1e-320"), 5.0, 16, 9, 1, 1e-320},
        {"frames far apart", sequence("0", "2", "1e-300"), 0.0, 16, 9, 2, 1e-300},
        {"frames at one instant", sequence("1e300", "3", "1e300"), 1e300, 16, 9, 3, 1e300},
        {"a rate beside one picture", {"--fps", "25", "--time", "1", "--size", "2x2", "--out", "f.png"}, 1.0, 2,
         2, 0, 25.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameArgs args;
        std::string refusal;
        // ASSERT ends the whole test at the first wrong verdict, printing the refusal it gave.
        ASSERT_EQ(readFrameArgs(c.words, &args, &refusal), FrameArgsVerdict::Draw) << refusal;
        // Exact comparison: the parsed double must equal the one the literal names, down to its
        // last bit.
        EXPECT_EQ(args.time, c.time);
        EXPECT_EQ(args.width, c.width);
        EXPECT_EQ(args.height, c.height);
        EXPECT_EQ(args.frames, c.frames);
        EXPECT_EQ(args.fps, c.fps);
    }
}

// A value that is none of what its option takes is refused in one line that names it,
// never drawn as a wrapped, shortened or non-finite value.
TEST(ReadFrameArgs, RefusesValuesByName) {
    struct Case {
        std::vector<std::string> words;
        const char* refusal;
    };
    // Sizes and counts must fit a signed 32-bit int without wrapping: 4294967297 is 2^32 + 1 and
    // would wrap to 1, and 2147483648 is one past the largest. Trailing blanks, suffixes and an
    // uppercase X are refused, although leading blanks pass. A control character is shown as ? in
    // the quoted value. Frame times overflow in 1 + 1 / 1e-320 = 1e320 and in 1.7e308 + 1 / 1e-308
    // = 2.7e308, both past the largest double.
    const Case cases[] = {
        {single("nan", "16x9"), "\"nan\" after --time is not a finite number of seconds"},
        {single("inf", "16x9"), "\"inf\" after --time is not a finite number of seconds"},
        {single("-inf", "16x9"), "\"-inf\" after --time is not a finite number of seconds"},
        {single("-NAN", "16x9"), "\"-NAN\" after --time is not a finite number of seconds"},
        {single("1e999", "16x9"), "\"1e999\" after --time is not a finite number of seconds"},
        {single("", "16x9"), "\"\" after --time is not a finite number of seconds"},
        {single(" ", "16x9"), "\" \" after --time is not a finite number of seconds"},
        {single("2.5s", "16x9"), "\"2.5s\" after --time is not a finite number of seconds"},
        {single("2.5 ", "16x9"), "\"2.5 \" after --time is not a finite number of seconds"},
        {single("1\x01\n", "16x9"), "\"1??\" after --time is not a finite number of seconds"},
        {single("1", "4294967297x1"), "\"4294967297x1\" after --size is not WxH, each a whole number from 1 to 2147483647"},
        {single("1", "1x4294967297"), "\"1x4294967297\" after --size is not WxH, each a whole number from 1 to 2147483647"},
        {single("1", "2147483648x1"), "\"2147483648x1\" after --size is not WxH, each a whole number from 1 to 2147483647"},
        {single("1", "99999999999999999999x1"),
         "\"99999999999999999999x1\" after --size is not WxH, each a whole number from 1 to 2147483647"},
        {single("1", "0x5"), "\"0x5\" after --size is not WxH, each a whole number from 1 to 2147483647"},
        {single("1", "-16x9"), "\"-16x9\" after --size is not WxH, each a whole number from 1 to 2147483647"},
        {single("1", "16x9 "), "\"16x9 \" after --size is not WxH, each a whole number from 1 to 2147483647"},
        {single("1", "16X9"), "\"16X9\" after --size is not WxH, each a whole number from 1 to 2147483647"},
        {single("1", "16x"), "\"16x\" after --size is not WxH, each a whole number from 1 to 2147483647"},
        {single("1", "x9"), "\"x9\" after --size is not WxH, each a whole number from 1 to 2147483647"},
        {single("1", "16.5x9"), "\"16.5x9\" after --size is not WxH, each a whole number from 1 to 2147483647"},
        {single("1", ""), "\"\" after --size is not WxH, each a whole number from 1 to 2147483647"},
        {sequence("1", "4294967297", "10"), "\"4294967297\" after --frames is not a whole number from 1 to 2147483647"},
        {sequence("1", "2147483648", "10"), "\"2147483648\" after --frames is not a whole number from 1 to 2147483647"},
        {sequence("1", "0", "10"), "\"0\" after --frames is not a whole number from 1 to 2147483647"},
        {sequence("1", "-3", "10"), "\"-3\" after --frames is not a whole number from 1 to 2147483647"},
        {sequence("1", "3x", "10"), "\"3x\" after --frames is not a whole number from 1 to 2147483647"},
        {sequence("1", "", "10"), "\"\" after --frames is not a whole number from 1 to 2147483647"},
        {sequence("1", "3", "0"), "\"0\" after --fps is not a finite number above 0"},
        {sequence("1", "3", "-10"), "\"-10\" after --fps is not a finite number above 0"},
        {sequence("1", "3", "nan"), "\"nan\" after --fps is not a finite number above 0"},
        {sequence("1", "3", "inf"), "\"inf\" after --fps is not a finite number above 0"},
        {sequence("1", "3", "1e-400"), "\"1e-400\" after --fps is not a finite number above 0"},
        {sequence("1", "3", ""), "\"\" after --fps is not a finite number above 0"},
        {sequence("1", "3", "10fps"), "\"10fps\" after --fps is not a finite number above 0"},
        // Each frame's time, T + k / F, must be finite, not only T and F.
        {sequence("1", "2", "1e-320"), "\"1e-320\" after --fps puts the last of 2 frames at no finite time"},
        {sequence("1.7e308", "2", "1e-308"), "\"1e-308\" after --fps puts the last of 2 frames at no finite time"},
        {sequence("-1.7e308", "3", "1e-308"), "\"1e-308\" after --fps puts the last of 3 frames at no finite time"},
        // The first value it cannot take is the one named.
        {{"--time", "nan", "--size", "0x0", "--out", "f.png"}, "\"nan\" after --time is not a finite number of seconds"},
    };
    for (const Case& c : cases) {
        // The expected refusal doubles as the case's name in the failure output.
        SCOPED_TRACE(c.refusal);
        FrameArgs args;
        std::string refusal;
        // Checked with EXPECT so every case runs even after one is misread.
        EXPECT_EQ(readFrameArgs(c.words, &args, &refusal), FrameArgsVerdict::Refused);
        // The refusal must match in full, wording and quotes included.
        EXPECT_EQ(refusal, c.refusal);
    }
}

// What is no complete form of the command gets the usage text, as before.
TEST(ReadFrameArgs, UsageForNoCompleteForm) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
    };
    // Usage rather than a refusal: the words themselves are wrong, not a value. Only --out-dir
    // takes a frame sequence, and --frames needs --fps.
    const Case cases[] = {
        {"nothing", {}},
        {"an option without its value", {"--time", "1", "--size", "16x9", "--out"}},
        {"an unknown option", {"--time", "1", "--size", "16x9", "--out", "f.png", "--colour", "red"}},
        {"no time", {"--size", "16x9", "--out", "f.png"}},
        {"no size", {"--time", "1", "--out", "f.png"}},
        {"no output", {"--time", "1", "--size", "16x9"}},
        {"an empty output", {"--time", "1", "--size", "16x9", "--out", ""}},
        {"both outputs", {"--time", "1", "--size", "16x9", "--out", "f.png", "--out-dir", "d"}},
        {"frames without a rate", {"--time", "1", "--size", "16x9", "--frames", "3", "--out-dir", "d"}},
        {"frames into one file", {"--time", "1", "--size", "16x9", "--frames", "3", "--fps", "5", "--out", "f.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameArgs args;
        std::string refusal;
        EXPECT_EQ(readFrameArgs(c.words, &args, &refusal), FrameArgsVerdict::Usage);
        // Usage leaves the refusal empty; the message that names a value is only for Refused.
        EXPECT_EQ(refusal, "");
    }
}

}  // namespace
