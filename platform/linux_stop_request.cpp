#include <signal.h>
#include <unistd.h>

#include <initializer_list>

#include "platform/stop_request.h"

namespace platform {
namespace {

volatile sig_atomic_t gDeferred = 0;
volatile sig_atomic_t gStopRequested = 0;

void onStopSignal(int) {
    if (!gDeferred) _exit(0);
    gStopRequested = 1;
}

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads of the X connection start again; the loop looks at the request
    // once a frame.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void deferStopSignals() {
    gDeferred = 1;
}

bool isStopRequested() {
    return gStopRequested != 0;
}

}  // namespace platform
