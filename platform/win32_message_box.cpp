/*
 * Shows a caption and text with a warning or information icon, or hands them to gMessageSink when
 * one is set.
 */
#include <windows.h>

#include "platform/message_box.h"

namespace platform {

extern MessageSink gMessageSink;

void showMessageBox(const char* caption, const char* text, MessageIcon icon) {
    if (gMessageSink) {
        gMessageSink(caption, text, icon);
        return;
    }
    UINT style = MB_OK | (icon == MessageIcon::Warning ? MB_ICONWARNING : MB_ICONINFORMATION);
    MessageBoxA(nullptr, text, caption, style);
}

}  // namespace platform
