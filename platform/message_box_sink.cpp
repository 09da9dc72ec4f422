/*
 * Holds the sink that setMessageSink installs; null keeps the box.
 */
#include "platform/message_box.h"

namespace platform {

MessageSink gMessageSink = nullptr;

void setMessageSink(MessageSink sink) {
    gMessageSink = sink;
}

}  // namespace platform
