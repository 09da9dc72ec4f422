#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/daemon_options.h"
#include "app/idle_run.h"
#include "app/screensaver_args.h"
#include "app/screensaver_main.h"
#include "platform/host_window.h"

// Takes the options of the X11 screensaver daemons ("--root", "--window-id ID", ...)
// out of the arguments; what is left is rebuilt into the command line as Windows hands
// it over (the words after the program name, separated by blanks) and scanned as there.
int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    ScreensaverArgs args;
    DaemonOptions options = scanDaemonOptions(words, std::getenv("XSCREENSAVER_WINDOW"), &args);
    for (const std::string& message : options.messages)
        std::fprintf(stderr, "vestrelle: %s\n", message.c_str());
    if (options.help) {
        std::fputs(daemonOptionsHelp().c_str(), stdout);
        return 0;
    }
    applyDaemonOptions(options, &args);
    if (args.idleSeconds > 0.0 && args.refusal.empty()) return runIdle(args, words);
    if (args.mode == ScreensaverMode::Embedded && args.hostWindow == 0 && args.refusal.empty())
        args.hostWindow = platform::rootWindow();
    return runScreensaver(args, nullptr, 0);
}
