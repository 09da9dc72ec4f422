#include "app/max_fps_option.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int gMaxFpsOption = -1;

int scanMaxFpsOption(int argc, const char* const* argv) {
    int chosen = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--max-fps") != 0) continue;
        const char* text = i + 1 < argc ? argv[i + 1] : nullptr;
        char* end = nullptr;
        const long value = text ? std::strtol(text, &end, 10) : -1;
        if (!text || end == text || *end != '\0' || value < 0 || value > 1000) {
            std::fprintf(stderr, "vestrelle: --max-fps needs a number from 0 to 1000; ignored\n");
            continue;
        }
        chosen = static_cast<int>(value);
        ++i;
    }
    return chosen;
}
