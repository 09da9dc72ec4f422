// Renders frames of the real scene offscreen and writes them as opaque RGB PNG files:
//   vestrelle-frame --time T --size WxH --out FILE.png
//   vestrelle-frame --time T --size WxH --frames N --fps F --out-dir DIR
// The second form writes DIR/frame_0000.png ... for times T, T + 1/F, ... T is in
// seconds, read as a double. The same program builds for Windows; on Linux it needs an X
// display for its (hidden) window. A value it cannot take ends it with code 2 and one
// line naming the value, before any window opens.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/offscreen_scene.h"
#include "tools/png_file.h"
#include "tools/tool_args.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: vestrelle-frame --time T --size WxH --out FILE.png\n"
                 "       vestrelle-frame --time T --size WxH --frames N --fps F --out-dir DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    FrameArgs args;
    std::string refusal;
    switch (readFrameArgs(std::vector<std::string>(argv + 1, argv + argc), &args, &refusal)) {
    case FrameArgsVerdict::Draw: break;
    case FrameArgsVerdict::Usage: return usage();
    case FrameArgsVerdict::Refused:
        std::fprintf(stderr, "vestrelle-frame: %s\n", refusal.c_str());
        return 2;
    }

    OffscreenScene scene(args.width, args.height);
    if (!scene.isReady()) {
        std::fprintf(stderr, "vestrelle-frame: %s\n", scene.error());
        return 1;
    }
    scene.setup();
    const bool sequence = args.frames > 0;
    const int count = sequence ? args.frames : 1;
    for (int k = 0; k < count; ++k) {
        const double t = args.time + k / (sequence ? args.fps : 1.0);
        scene.draw(t);
        std::string path = args.out;
        if (sequence) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame_%04d.png", k);
            path = args.outDir + name;
        }
        if (!writeRgbPng(path, args.width, args.height, scene.readRgb())) {
            std::fprintf(stderr, "vestrelle-frame: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
