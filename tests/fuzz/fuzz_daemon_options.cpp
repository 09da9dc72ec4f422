// Feeds arbitrary words to the scan of the X11 daemons' options, as a daemon or a locker
// would start the program: one word a line, and a first line that starts with "=" is the
// value of XSCREENSAVER_WINDOW (without one the variable is not set). The words then go
// the program's way: the options out, the rest scanned as a Windows line, the options
// applied over it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/daemon_options.h"
#include "app/frame_pacer.h"
#include "app/screensaver_args.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        words.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    std::string saverWindow;
    const bool hasSaverWindow = !words.empty() && !words[0].empty() && words[0][0] == '=';
    if (hasSaverWindow) {
        saverWindow = words[0].substr(1);
        words.erase(words.begin());
    }
    // The program gets C strings: a value ends at its first zero byte.
    saverWindow = saverWindow.c_str();

    ScreensaverArgs args;
    const DaemonOptions options = scanDaemonOptions(words, hasSaverWindow ? saverWindow.c_str() : nullptr, &args);
    applyDaemonOptions(options, &args);

    const int mode = static_cast<int>(args.mode);
    if (mode < 0 || mode > 5) std::abort();
    if (args.maxFps < -1 || args.maxFps > 1000) std::abort();
    if (args.frameDelayMicros < -1 || args.frameDelayMicros > 1000000) std::abort();
    const double interval = frameInterval(args);
    if (!std::isfinite(interval) || interval < 0.0 || interval > 1.0) std::abort();
    // A run that may start in a host window has a window id that fits one; only the
    // root window of the display is left to look up (0).
    if (args.refusal.empty() && drawsInHostWindow(args.mode)) {
        if (args.hostWindow > 0xFFFFFFFFu) std::abort();
        if (args.hostWindow == 0 && args.mode != ScreensaverMode::Embedded) std::abort();
        if (args.hostWindow == 0 && options.target != DaemonOptions::Target::Root &&
            !(options.target == DaemonOptions::Target::None && hasSaverWindow))
            std::abort();
    }
    // A refused run says why in one line.
    if (args.refusal.find('\n') != std::string::npos) std::abort();
    return 0;
}
