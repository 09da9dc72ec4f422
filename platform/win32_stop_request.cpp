#include <csignal>
#include <initializer_list>

#include "platform/stop_request.h"

namespace platform {
namespace {

volatile std::sig_atomic_t gStopRequested = 0;

void requestStop(int signal) {
    gStopRequested = 1;
    // The runtime resets the handler before calling it: catch the next one too.
    std::signal(signal, requestStop);
}

}  // namespace

void catchStopSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGBREAK}) std::signal(signal, requestStop);
}

bool isStopRequested() {
    return gStopRequested != 0;
}

}  // namespace platform
