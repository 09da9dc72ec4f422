// Feeds arbitrary bytes, and a capacity taken from the first of them, to the shader-text
// copy: it must stop at the marker, the capacity or the end of the bytes, whichever
// comes first, and terminate the text with four zero bytes inside the caller's buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "resources/text_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 2) return 0;
    int capacity = (bytes[0] << 8 | bytes[1]) % 4096;
    const std::uint8_t* text = bytes + 2;
    std::size_t length = size - 2;
    // Exactly the room the reader may use, so AddressSanitizer sees any overrun.
    std::vector<char> buffer(static_cast<std::size_t>(capacity) + 4);
    int copied = copyTextToMarker(text, length, buffer.data(), capacity);

    const void* marker = std::memchr(text, '~', length);
    std::size_t expected = marker ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(marker) - text) : length;
    if (expected > static_cast<std::size_t>(capacity)) expected = static_cast<std::size_t>(capacity);
    if (copied != static_cast<int>(expected)) std::abort();
    if (std::memcmp(buffer.data(), text, expected) != 0) std::abort();
    for (int i = 0; i < 4; ++i)
        if (buffer[expected + i] != 0) std::abort();
    return 0;
}
