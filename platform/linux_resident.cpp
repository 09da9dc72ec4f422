#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <initializer_list>

#include "platform/resident.h"
#include "platform/stop_request.h"

namespace platform {
namespace {

// The kept signals are blocked, so none interrupts anything, and read from a descriptor
// in the one wait; each showing gets the mask from before.
sigset_t gKept;
sigset_t gBefore;
int gSignals = -1;
std::string gProgram;

// This program's file, so a showing has the name and the command line that any run of
// it has; /proc/self/exe if it cannot be read.
std::string ownProgram() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "/proc/self/exe";
    path[length] = '\0';
    return path;
}

}  // namespace

void becomeResident() {
    catchStopSignals();
    sigemptyset(&gKept);
    for (int signal : {SIGUSR1, SIGCHLD}) sigaddset(&gKept, signal);
    sigprocmask(SIG_BLOCK, &gKept, &gBefore);
    gSignals = signalfd(-1, &gKept, SFD_NONBLOCK | SFD_CLOEXEC);
    gProgram = ownProgram();
}

void keepStopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&stops, signal);
        sigaddset(&gKept, signal);
    }
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    signalfd(gSignals, &gKept, 0);
}

ResidentSignal nextResidentSignal() {
    signalfd_siginfo info{};
    if (read(gSignals, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return ResidentSignal::None;
    switch (info.ssi_signo) {
    case SIGUSR1: return ResidentSignal::ShowNow;
    case SIGCHLD: return ResidentSignal::ShowingEnded;
    default: return ResidentSignal::Stop;
    }
}

void waitForNews(const std::vector<int>& descriptors, double seconds) {
    std::vector<pollfd> watched;
    watched.push_back({gSignals, POLLIN, 0});
    for (const int descriptor : descriptors) watched.push_back({descriptor, POLLIN, 0});
    // Whole milliseconds rounded up, so the wake is never before the time.
    const int timeout = seconds < 0.0 ? -1 : static_cast<int>(std::ceil(seconds * 1000.0));
    poll(watched.data(), watched.size(), timeout);
}

Showing::Showing(const std::vector<std::string>& words) {
    std::vector<std::string> line;
    line.push_back(gProgram);
    line.insert(line.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : line) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // The run answers its signals as any full-screen run does.
        for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGCHLD}) ::signal(signal, SIG_DFL);
        sigprocmask(SIG_SETMASK, &gBefore, nullptr);
        execv(gProgram.c_str(), argv.data());
        _exit(127);
    }
}

Showing::~Showing() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

void Showing::end() {
    if (ending_ || pid_ <= 0) return;
    kill(pid_, SIGTERM);
    ending_ = true;
}

bool Showing::ended() {
    if (pid_ <= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
}

}  // namespace platform
