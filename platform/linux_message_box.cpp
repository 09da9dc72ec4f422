/*
 * Passes a message to the installed sink when one is set, otherwise prints "caption: text" to
 * standard error and flushes it.
 */
#include <cstdio>

#include "platform/message_box.h"

namespace platform {

extern MessageSink gMessageSink;

void showMessageBox(const char* caption, const char* text, MessageIcon icon) {
    if (gMessageSink) {
        gMessageSink(caption, text, icon);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

}  // namespace platform
