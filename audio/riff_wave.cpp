#include "audio/riff_wave.h"

#include <algorithm>
#include <cstring>

namespace audio {
namespace {

std::uint32_t readU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool isTag(const unsigned char* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

}  // namespace

bool parseRiffWave(const void* image, std::size_t imageSize, WaveChunks* out) {
    *out = WaveChunks{};
    const auto* bytes = static_cast<const unsigned char*>(image);
    if (!bytes || imageSize < 12) return false;
    if (!isTag(bytes, "RIFF") || !isTag(bytes + 8, "WAVE")) return false;

    // Offsets are 64-bit so that a declared size near 4 GiB cannot wrap the cursor.
    std::uint64_t end = 8 + static_cast<std::uint64_t>(readU32(bytes + 4));
    if (imageSize != kUnknownImageSize) end = std::min<std::uint64_t>(end, imageSize);

    WaveChunks found;
    bool complete = false;
    std::uint64_t cursor = 12;
    while (!complete && cursor < end) {
        // A chunk whose header or payload would pass the end is damage, not data: stop
        // there rather than read bytes that belong to something else.
        if (end - cursor < 8) return false;
        const unsigned char* chunk = bytes + cursor;
        std::uint32_t size = readU32(chunk + 4);
        if (end - cursor - 8 < size) return false;
        const unsigned char* payload = chunk + 8;

        if (isTag(chunk, "fmt ")) {
            if (!found.format) {
                if (size < kMinFormatSize) return false;
                found.format = payload;
                found.formatSize = size;
                complete = found.data && found.dataSize != 0;
            }
        } else if (isTag(chunk, "data")) {
            found.data = payload;
            found.dataSize = size;
            complete = found.format != nullptr;
        }
        cursor += 8 + static_cast<std::uint64_t>(size) + (size & 1u);
    }
    if (!complete) return false;
    *out = found;
    return true;
}

}  // namespace audio
