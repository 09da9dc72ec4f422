#pragma once
// Records the message boxes shown while it lives instead of showing them.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/message_box.h"

class MessageRecorder {
public:
    MessageRecorder() { platform::setMessageSink(&record); }
    ~MessageRecorder() {
        platform::setMessageSink(nullptr);
        messages().clear();
    }
    static std::vector<std::string>& messages() {
        static std::vector<std::string> all;
        return all;
    }

private:
    static void record(const char* caption, const char* text, platform::MessageIcon) {
        messages().push_back(std::string(caption) + ": " + text);
    }
};

// A sink for death tests: the box becomes a line on standard error, which the parent
// process matches (a real box would block the child on Windows).
inline void messageToStderr(const char* caption, const char* text, platform::MessageIcon icon) {
    std::fprintf(stderr, "%s: %s (%s)\n", caption, text,
                 icon == platform::MessageIcon::Information ? "information" : "warning");
    std::fflush(stderr);
}
