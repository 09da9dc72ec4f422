#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <initializer_list>
#include <thread>

#include "platform/stop_request.h"

namespace platform {
namespace {

volatile sig_atomic_t gDeferred = 0;
volatile sig_atomic_t gAtOnce = 0;
volatile sig_atomic_t gStopRequested = 0;
std::atomic<void (*)()> gWake{nullptr};
// The handler writes a byte here for each deferred signal; the watcher reads it and
// wakes the loop from outside the handler, where anything may be called.
int gWakePipe[2] = {-1, -1};

// From a deferred signal on, the loop has this long to end the run itself (releasing its
// windows in order) before the process ends without it. A frame already being drawn
// cannot be cut short, and the first ones on a software renderer take hundreds of
// milliseconds. The timer is the kernel's: it fires whatever the other threads hold.
constexpr long kGraceNanoseconds = 60L * 1000 * 1000;
timer_t gGraceTimer;
bool gHasGraceTimer = false;

void onGraceOver(int) {
    _exit(0);
}

void onStopSignal(int) {
    if (!gDeferred || gAtOnce) _exit(0);
    const int saved = errno;
    if (!gStopRequested && gHasGraceTimer) {
        itimerspec grace{};
        grace.it_value.tv_nsec = kGraceNanoseconds;
        timer_settime(gGraceTimer, 0, &grace, nullptr);
    }
    gStopRequested = 1;
    const char byte = 1;
    if (write(gWakePipe[1], &byte, 1) < 0) {
        // The pipe is full: wakes are already on their way.
    }
    errno = saved;
}

void watchWakePipe() {
    // The signals go to the other threads: this one only passes the wake on.
    sigset_t signals;
    sigfillset(&signals);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    for (;;) {
        char byte = 0;
        const ssize_t got = read(gWakePipe[0], &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        if (void (*wake)() = gWake.load()) wake();
    }
}

}  // namespace

void catchStopSignals() {
    if (gWakePipe[0] < 0) {
        if (pipe2(gWakePipe, O_CLOEXEC) != 0) gWakePipe[0] = gWakePipe[1] = -1;
        if (gWakePipe[1] >= 0) {
            fcntl(gWakePipe[1], F_SETFL, O_NONBLOCK);
            std::thread(watchWakePipe).detach();
        }
    }
    if (!gHasGraceTimer) {
        struct sigaction grace {};
        grace.sa_handler = onGraceOver;
        sigemptyset(&grace.sa_mask);
        sigaction(SIGALRM, &grace, nullptr);
        sigevent event{};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGALRM;
        gHasGraceTimer = timer_create(CLOCK_MONOTONIC, &event, &gGraceTimer) == 0;
    }
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads of the X connection start again; the wake ends the wait.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void deferStopSignals(void (*wake)()) {
    gWake = wake;
    gDeferred = 1;
}

void stopSignalsEndAtOnce(bool atOnce) {
    gAtOnce = atOnce ? 1 : 0;
}

bool isStopRequested() {
    return gStopRequested != 0;
}

}  // namespace platform
