// Feeds arbitrary bytes to the bitmap decoder of the Linux build, with a requested size
// taken from the first two bytes. It must never read outside the bytes it is given nor
// write outside the pixels it is asked for; a bitmap it refuses leaves them untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 2) return 0;
    const int width = bytes[0] % 65;
    const int height = bytes[1] % 65;
    // A copy of exactly the image's size, so AddressSanitizer sees any read past it.
    const std::vector<unsigned char> image(bytes + 2, bytes + size);
    constexpr platform::BitmapColor kUntouched = 0x5A5A5A5Au;
    std::vector<platform::BitmapColor> pixels(static_cast<std::size_t>(width) * height, kUntouched);
    const bool decoded = platform::decodeDib(image.data(), image.size(), width, height, pixels.data());
    for (platform::BitmapColor pixel : pixels) {
        if (!decoded && pixel != kUntouched) std::abort();
        if (decoded && pixel != platform::kInvalidColor && (pixel >> 24) != 0) std::abort();
    }
    return 0;
}
