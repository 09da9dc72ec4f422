#include "app/screensaver_args.h"

#include <cstdlib>

#include "platform/single_instance.h"

bool drawsInHostWindow(ScreensaverMode mode) {
    return mode == ScreensaverMode::Preview || mode == ScreensaverMode::Embedded;
}

bool isFullScreenRun(ScreensaverMode mode) {
    return mode == ScreensaverMode::Run || mode == ScreensaverMode::None;
}

ScreensaverArgs parseCommandLine(const char* commandLine) {
    ScreensaverArgs args;
    if (!commandLine) return args;
    for (const char* c = commandLine; *c; ++c) {
        if (*c != '/') continue;
        switch (c[1]) {
            case 'p': args.mode = ScreensaverMode::Preview; break;
            case 's': args.mode = ScreensaverMode::Run; break;
            case 'c': args.mode = ScreensaverMode::Configure; break;
            default: break;
        }
        if (args.mode == ScreensaverMode::None) continue;
        // The handle starts after the slash, the letter and one separator; never read
        // past the end of the line to get there.
        if (c[1] == '\0' || c[2] == '\0') {
            args.hostWindow = 0;
            continue;
        }
        long value = std::strtol(c + 3, nullptr, 10);
        args.hostWindow = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(value));
    }
    return args;
}

bool isFirstInstance() {
    return platform::claimSingleInstance("K_OPENGL_SCREENSAVER");
}
