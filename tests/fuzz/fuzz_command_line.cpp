// Feeds arbitrary text to the command-line scan, as Windows would hand it over: any
// bytes up to a terminating zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/screensaver_args.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(bytes), size);
    ScreensaverArgs args = parseCommandLine(line.c_str());
    int mode = static_cast<int>(args.mode);
    if (mode < 0 || mode > 3) std::abort();
    // A handle is only ever read after a recognised option.
    if (!args.modeGiven && args.hostWindow != 0) std::abort();
    // A preview has a window id that fits one, or says in one line why not.
    if (args.mode == ScreensaverMode::Preview && args.refusal.empty() == (args.hostWindow == 0)) std::abort();
    if (args.hostWindow > 0xFFFFFFFFu || args.refusal.find('\n') != std::string::npos) std::abort();
    return 0;
}
