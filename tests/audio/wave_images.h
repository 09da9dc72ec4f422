#pragma once
// Builds small RIFF/WAVE images in memory for the wave player's tests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wave_images {

// One chunk: a four-character identifier and its payload. `declaredSize`, when set,
// replaces the payload's length in the chunk header (to describe damaged images).
struct Chunk {
    std::string id;
    std::vector<unsigned char> payload;
    std::int64_t declaredSize = -1;
};

// An image and where each chunk's payload starts in it.
struct Image {
    std::vector<unsigned char> bytes;
    std::vector<std::size_t> payloadOffsets;
};

inline void putU32(std::vector<unsigned char>* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<unsigned char>(v >> (8 * i)));
}

inline void putU16(std::vector<unsigned char>* out, std::uint16_t v) {
    out->push_back(static_cast<unsigned char>(v));
    out->push_back(static_cast<unsigned char>(v >> 8));
}

// "RIFF", size, "WAVE" and the chunks in order, each odd payload followed by a pad byte
// unless `padLast` is false for the last one. The RIFF size counts everything after its
// field unless `riffSize` is given.
inline Image riff(const std::vector<Chunk>& chunks, std::int64_t riffSize = -1,
                  bool padLast = true) {
    Image image;
    std::vector<unsigned char>& b = image.bytes;
    b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const Chunk& c = chunks[i];
        b.insert(b.end(), c.id.begin(), c.id.end());
        putU32(&b, c.declaredSize >= 0 ? static_cast<std::uint32_t>(c.declaredSize)
                                       : static_cast<std::uint32_t>(c.payload.size()));
        image.payloadOffsets.push_back(b.size());
        b.insert(b.end(), c.payload.begin(), c.payload.end());
        bool last = i + 1 == chunks.size();
        if (c.payload.size() % 2 == 1 && (padLast || !last)) b.push_back(0);
    }
    std::uint32_t size = riffSize >= 0 ? static_cast<std::uint32_t>(riffSize)
                                       : static_cast<std::uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<unsigned char>(size >> (8 * i));
    return image;
}

// A PCM wave format header of `size` bytes (14 stops before the sample width, 16 is
// the usual PCM header, 18 adds a zero cbSize).
inline std::vector<unsigned char> pcmFormat(std::size_t size = 16, std::uint32_t rate = 8000,
                                            std::uint16_t channels = 1,
                                            std::uint16_t bits = 8) {
    std::vector<unsigned char> f;
    std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    putU16(&f, 1);  // PCM
    putU16(&f, channels);
    putU32(&f, rate);
    putU32(&f, rate * blockAlign);
    putU16(&f, blockAlign);
    putU16(&f, bits);
    putU16(&f, 0);
    f.resize(size, 0);
    return f;
}

// `count` sample bytes of a recognisable ramp.
inline std::vector<unsigned char> samples(std::size_t count) {
    std::vector<unsigned char> s(count);
    for (std::size_t i = 0; i < count; ++i) s[i] = static_cast<unsigned char>(i * 7 + 3);
    return s;
}

}  // namespace wave_images
