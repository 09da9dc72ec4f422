#pragma once

namespace platform {

enum class MessageIcon { Information, Warning };

// Shows `text` in a box with `caption`, no owner window and an OK button, and blocks
// until it is closed. On Linux, where there is no such box, the caption and text go to
// standard error. A sink installed by a test receives the message instead.
void showMessageBox(const char* caption, const char* text, MessageIcon icon);

// Receives every message instead of the box; null restores the box.
using MessageSink = void (*)(const char* caption, const char* text, MessageIcon icon);
void setMessageSink(MessageSink sink);

}  // namespace platform
