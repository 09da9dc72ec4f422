#pragma once
#include <cstddef>
#include <cstdint>

namespace audio {

// The two chunks of a RIFF/WAVE image that a player needs. Both point into the image,
// which must outlive them.
struct WaveChunks {
    const unsigned char* format = nullptr;  // payload of the first "fmt " chunk
    std::uint32_t formatSize = 0;           // its size in bytes, at least 14
    const unsigned char* data = nullptr;    // payload of the "data" chunk (the samples)
    std::uint32_t dataSize = 0;             // its size in bytes, may be 0
};

// Pass as the image size when the length of the image is not known: the size in the
// RIFF header then bounds the parse, and the header itself is trusted.
constexpr std::size_t kUnknownImageSize = SIZE_MAX;

// Smallest "fmt " payload accepted: the wave format header without its sample width.
constexpr std::uint32_t kMinFormatSize = 14;

// Finds the format header and the samples of the RIFF/WAVE image at `image`, reading
// nothing past `imageSize` bytes nor past the end that the RIFF header declares. Chunks
// are read in order; the parse ends at the first point where a format and a data chunk
// are both known (a data chunk of size 0 completes it only when it follows the format).
// False, with `out` empty, when the image is not RIFF/WAVE, its first "fmt " chunk is
// shorter than kMinFormatSize, a chunk runs past the end, or the end comes first.
bool parseRiffWave(const void* image, std::size_t imageSize, WaveChunks* out);

}  // namespace audio
