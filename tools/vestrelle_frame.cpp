// Renders frames of the real scene offscreen and writes them as opaque RGB PNG files:
//   vestrelle-frame --time T --size WxH --out FILE.png
//   vestrelle-frame --time T --size WxH --frames N --fps F --out-dir DIR
// The second form writes DIR/frame_0000.png ... for times T, T + 1/F, ... T is in
// seconds, read as a double. The same program builds for Windows; on Linux it needs an X
// display for its (hidden) window.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/offscreen_scene.h"
#include "tools/png_file.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: vestrelle-frame --time T --size WxH --out FILE.png\n"
                 "       vestrelle-frame --time T --size WxH --frames N --fps F --out-dir DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double time = 0.0, fps = 0.0;
    int width = 0, height = 0, frames = 0;
    std::string out, outDir;
    bool hasTime = false, hasSize = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) return usage();
        char* end = nullptr;
        if (std::strcmp(arg, "--time") == 0) {
            time = std::strtod(value, &end);
            hasTime = *end == '\0';
        } else if (std::strcmp(arg, "--size") == 0) {
            hasSize = parseSize(value, &width, &height);
        } else if (std::strcmp(arg, "--out") == 0) {
            out = value;
        } else if (std::strcmp(arg, "--frames") == 0) {
            frames = static_cast<int>(std::strtol(value, &end, 10));
            if (*end != '\0' || frames <= 0) return usage();
        } else if (std::strcmp(arg, "--fps") == 0) {
            fps = std::strtod(value, &end);
            if (*end != '\0' || !(fps > 0.0)) return usage();
        } else if (std::strcmp(arg, "--out-dir") == 0) {
            outDir = value;
        } else {
            return usage();
        }
        ++i;
    }
    const bool single = !out.empty() && outDir.empty() && frames == 0;
    const bool sequence = out.empty() && !outDir.empty() && frames > 0 && fps > 0.0;
    if (!hasTime || !hasSize || (!single && !sequence)) return usage();

    OffscreenScene scene(width, height);
    if (!scene.isReady()) {
        std::fprintf(stderr, "vestrelle-frame: %s\n", scene.error());
        return 1;
    }
    scene.setup();
    const int count = single ? 1 : frames;
    for (int k = 0; k < count; ++k) {
        const double t = time + k / (fps > 0.0 ? fps : 1.0);
        scene.draw(t);
        std::string path = out;
        if (sequence) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame_%04d.png", k);
            path = outDir + name;
        }
        if (!writeRgbPng(path, width, height, scene.readRgb())) {
            std::fprintf(stderr, "vestrelle-frame: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
