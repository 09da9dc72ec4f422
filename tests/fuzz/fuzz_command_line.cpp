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
    if (args.mode == ScreensaverMode::None && args.hostWindow != 0) std::abort();
    return 0;
}
