#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "platform/stop_request.h"

namespace platform {
namespace {

volatile std::sig_atomic_t gDeferred = 0;
volatile std::sig_atomic_t gStopRequested = 0;
void (*volatile gWake)() = nullptr;

void onStopSignal(int signal) {
    if (!gDeferred) std::_Exit(0);
    gStopRequested = 1;
    // Console events run this on a thread of their own, where posting a wake is safe.
    if (void (*wake)() = gWake) wake();
    // The runtime resets the handler before calling it: catch the next one too.
    std::signal(signal, onStopSignal);
}

}  // namespace

void catchStopSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGBREAK}) std::signal(signal, onStopSignal);
}

void deferStopSignals(void (*wake)()) {
    gWake = wake;
    gDeferred = 1;
}

void stopSignalsEndAtOnce(bool) {}

bool isStopRequested() {
    return gStopRequested != 0;
}

}  // namespace platform
