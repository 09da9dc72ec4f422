#include "app/glfw_window_icon.h"

namespace {

constexpr int kIconSize = 64;

// Red, green, blue, alpha for every pixel, column by column.
const unsigned char kIconColumns[kIconSize * kIconSize][4] = {
#include "app/window_icon_pixels.inc"
};

}  // namespace

// Copies the column-major table into the row-major order that GLFW reads. The buffer is static, so
// the returned pointer stays valid. For example, entry 64 (column 1, top pixel) lands at byte 4.
GLFWimage windowIconImage() {
    static unsigned char rows[kIconSize * kIconSize * 4];
    for (int x = 0; x < kIconSize; ++x) {
        for (int y = 0; y < kIconSize; ++y) {
            const unsigned char* source = kIconColumns[x * kIconSize + y];
            unsigned char* target = rows + (y * kIconSize + x) * 4;
            for (int c = 0; c < 4; ++c) target[c] = source[c];
        }
    }
    return GLFWimage{kIconSize, kIconSize, rows};
}
