// Feeds arbitrary bytes to the RIFF/WAVE parse, its length known, as a resource's is.
// Whatever it answers must lie inside the bytes given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "audio/riff_wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    audio::WaveChunks chunks;
    if (!audio::parseRiffWave(bytes, size, &chunks)) return 0;
    const std::uint8_t* end = bytes + size;
    if (chunks.formatSize < audio::kMinFormatSize || chunks.format < bytes ||
        chunks.format + chunks.formatSize > end || chunks.data < bytes ||
        chunks.data + chunks.dataSize > end)
        std::abort();
    // Touch both payloads so that AddressSanitizer checks every byte a player would use.
    volatile std::uint8_t sink = 0;
    for (std::uint32_t i = 0; i < chunks.formatSize; ++i) sink = sink ^ chunks.format[i];
    for (std::uint32_t i = 0; i < chunks.dataSize; ++i) sink = sink ^ chunks.data[i];
    return 0;
}
