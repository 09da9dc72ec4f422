/*
 * Turns the frame tool's words into a FrameArgs. readFrameArgs walks option and value pairs, reads
 * each value with one of the three number parsers, then accepts only the single-picture form or
 * the sequence form. The parsers share parsePositiveInt, which reports where its number stops, so
 * parseSize can require the 'x' and the end of the text after each side. Every output is written
 * only on success, so a failed parse leaves the caller's variables as they were.
 */
#include "tools/tool_args.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "app/refusal.h"

namespace {

// A decimal number from 1 to INT_MAX at the start of `text`; `*end` is where it stops.
// strtoll, not strtol: long is 32 bits on Windows, and the range check must be the same
// on both systems.
bool parsePositiveInt(const char* text, int* value, const char** end) {
    char* stop = nullptr;
    // strtoll sets ERANGE on overflow but never clears errno, so a stale ERANGE would reject a
    // good number.
    errno = 0;
    const long long number = std::strtoll(text, &stop, 10);
    *end = stop;
    // "x5" stops at once and fails. "0" fails the lower bound. "3000000000" fits a long long but
    // exceeds INT_MAX, so it fails too.
    if (stop == text || errno == ERANGE || number < 1 || number > INT_MAX) return false;
    *value = static_cast<int>(number);
    return true;
}

}  // namespace

bool parseSize(const char* text, int* width, int* height) {
    const char* end = nullptr;
    int w = 0, h = 0;
    // For "640x480" the first number stops at 'x' and the second must reach the end. "640x480 "
    // fails on its trailing blank.
    if (!parsePositiveInt(text, &w, &end) || *end != 'x') return false;
    if (!parsePositiveInt(end + 1, &h, &end) || *end != '\0') return false;
    *width = w;
    *height = h;
    return true;
}

bool parseWholeNumber(const char* text, int* count) {
    const char* end = nullptr;
    int value = 0;
    if (!parsePositiveInt(text, &value, &end) || *end != '\0') return false;
    *count = value;
    return true;
}

// strtod reads "inf" and "nan", and "1e999" overflows to infinity; isfinite turns all three away.
bool parseSeconds(const char* text, double* seconds) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // An empty text is read as nothing at all, not as 0.
    if (end == text || *end != '\0' || !std::isfinite(value)) return false;
    *seconds = value;
    return true;
}

// Options may come in any order. A repeated option overwrites the earlier value, and a bad value
// ends the reading at once.
FrameArgsVerdict readFrameArgs(const std::vector<std::string>& words, FrameArgs* args, std::string* refusal) {
    FrameArgs read;
    bool hasTime = false, hasSize = false;
    std::string fpsText;
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::string& option = words[i];
        // An option given as the last word has no value, which gives Usage rather than Refused.
        if (i + 1 >= words.size()) return FrameArgsVerdict::Usage;
        const std::string& value = words[i + 1];
        const char* text = value.c_str();
        const char* wanted = nullptr;
        if (option == "--time") {
            hasTime = parseSeconds(text, &read.time);
            if (!hasTime) wanted = "is not a finite number of seconds";
        } else if (option == "--size") {
            hasSize = parseSize(text, &read.width, &read.height);
            if (!hasSize) wanted = "is not WxH, each a whole number from 1 to 2147483647";
        } else if (option == "--frames") {
            if (!parseWholeNumber(text, &read.frames)) wanted = "is not a whole number from 1 to 2147483647";
        } else if (option == "--fps") {
            // The text is kept as typed, so the refusal below quotes what the user wrote, not the
            // parsed double.
            fpsText = value;
            if (!parseSeconds(text, &read.fps) || !(read.fps > 0.0)) wanted = "is not a finite number above 0";
        } else if (option == "--out") {
            read.out = value;
        } else if (option == "--out-dir") {
            read.outDir = value;
        } else {
            return FrameArgsVerdict::Usage;
        }
        if (wanted) {
            *refusal = quotedValue(value) + " after " + option + " " + wanted;
            return FrameArgsVerdict::Refused;
        }
    }
    // A --fps given with the single form is accepted and has no effect. fps stays 0 when not
    // given, so a sequence without --fps fits neither form.
    const bool single = !read.out.empty() && read.outDir.empty() && read.frames == 0;
    const bool sequence = read.out.empty() && !read.outDir.empty() && read.frames > 0 && read.fps > 0.0;
    if (!hasTime || !hasSize || (!single && !sequence)) return FrameArgsVerdict::Usage;
    if (sequence) {
        // The frame times grow with k: when the last one is finite, all are.
        const int last = read.frames - 1;
        // With --time 0 --fps 1e-310 --frames 2, 1 / 1e-310 overflows to infinity, so the command
        // is refused. A single frame has last = 0 and always passes.
        if (!std::isfinite(read.time + last / read.fps)) {
            *refusal = quotedValue(fpsText) + " after --fps puts the last of " + std::to_string(read.frames) +
                       " frames at no finite time";
            return FrameArgsVerdict::Refused;
        }
    }
    *args = read;
    return FrameArgsVerdict::Draw;
}
