#include "app/refusal.h"

#include <cctype>
#include <cstdio>

// Replaces each control character, so a value such as "a\nb" prints as "a?b" in quotes, on one
// line.
std::string quotedValue(const std::string& value) {
    std::string shown = value;
    for (char& c : shown)
        if (std::iscntrl(static_cast<unsigned char>(c))) c = '?';
    return "\"" + shown + "\"";
}

std::string windowIdRefusal(const std::string& value, const std::string& source) {
    return quotedValue(value) + " " + source + " is not a window id";
}

std::string idleDelayRefusal(const std::string& value, const std::string& option) {
    return quotedValue(value) + " after " + option + " is not a delay from 1s to 24h (such as 5m or 90s)";
}

// Only prints the line and returns 2; the caller must still return or exit with that code.
int refuseRun(const std::string& why) {
    std::fprintf(stderr, "vestrelle: %s\n", why.c_str());
    return 2;
}
