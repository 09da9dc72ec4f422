/*
 * Turns the screensaver command line into ScreensaverArgs and sorts modes into host-window and
 * full-screen runs. parseCommandLine finds each slash option and sets the mode. Once a mode is
 * set, each later slash rereads the handle through parseWindowId. A preview left with no usable
 * handle gets a refusal naming the last word read.
 */
#include "app/screensaver_args.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "app/refusal.h"

bool drawsInHostWindow(ScreensaverMode mode) {
    return mode == ScreensaverMode::Preview || mode == ScreensaverMode::Embedded;
}

bool isFullScreenRun(ScreensaverMode mode) {
    return mode == ScreensaverMode::Run;
}

bool parseWindowId(const std::string& text, std::uintptr_t* id) {
    const char* digits = text.c_str();
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        digits += 2;
        base = 16;
    }
    // This rejects an empty word, and a leading blank or sign that strtoull would otherwise skip
    // or accept, so only digits are read.
    if (!std::isxdigit(static_cast<unsigned char>(*digits))) return false;
    char* end = nullptr;
    unsigned long long value = std::strtoull(digits, &end, base);
    // The whole word must be consumed. For example, "0x1F" gives 31, while "12ab" stops at 'a' and
    // "4294967296" exceeds 32 bits, so both are refused.
    if (*end != '\0' || value == 0 || value > 0xFFFFFFFFull) return false;
    *id = static_cast<std::uintptr_t>(value);
    return true;
}

ScreensaverArgs parseCommandLine(const char* commandLine) {
    ScreensaverArgs args;
    if (!commandLine) return args;
    std::string handle;  // the word the last handle was read from
    for (const char* c = commandLine; *c; ++c) {
        if (*c != '/') continue;
        switch (c[1]) {
            case 'p': args.mode = ScreensaverMode::Preview; args.modeGiven = true; break;
            case 's': args.mode = ScreensaverMode::Run; args.modeGiven = true; break;
            case 'c': args.mode = ScreensaverMode::Configure; args.modeGiven = true; break;
            default: break;
        }
        if (!args.modeGiven) continue;
        // The handle starts after the slash, the letter and one separator; never read
        // past the end of the line to get there.
        handle.clear();
        // Both c[1] and c[2] must be non-null before c + 3 is formed, so "/p" at the very end of
        // the line reads an empty handle.
        if (c[1] != '\0' && c[2] != '\0') {
            const char* word = c + 3;
            while (std::isspace(static_cast<unsigned char>(*word))) ++word;
            const char* end = word;
            while (*end && !std::isspace(static_cast<unsigned char>(*end))) ++end;
            handle.assign(word, end);
        }
        // This is reset first because parseWindowId leaves `id` untouched on failure, so a bad
        // handle after a good one yields 0.
        args.hostWindow = 0;
        parseWindowId(handle, &args.hostWindow);
    }
    if (args.mode == ScreensaverMode::Preview && args.hostWindow == 0)
        args.refusal = windowIdRefusal(handle, "after /p");
    return args;
}
