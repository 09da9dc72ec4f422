#include "platform/dib.h"

#include <cstdint>

namespace platform {
namespace {

constexpr std::uint32_t kBiRgb = 0;

std::uint32_t readU16(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t readU32(const unsigned char* p) {
    return readU16(p) | readU16(p + 2) << 16;
}

BitmapColor colorOf(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return red | green << 8 | blue << 16;
}

}  // namespace

bool decodeDib(const unsigned char* data, std::size_t size, int width, int height,
               BitmapColor* pixels) {
    // The info header of every version starts with the same 40 bytes; the smaller
    // core header of the oldest bitmaps is not understood.
    if (!data || size < 40) return false;
    const std::uint32_t headerSize = readU32(data);
    if (headerSize < 40 || headerSize > size) return false;
    const std::int64_t dibWidth = static_cast<std::int32_t>(readU32(data + 4));
    const std::int64_t signedHeight = static_cast<std::int32_t>(readU32(data + 8));
    const std::uint32_t bitCount = readU16(data + 14);
    const std::uint32_t compression = readU32(data + 16);
    const std::uint32_t colorsUsed = readU32(data + 32);
    if (compression != kBiRgb) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;
    if (dibWidth <= 0 || signedHeight == 0 || width < 0 || height < 0) return false;
    // Positive heights store the bottom row first.
    const bool bottomUp = signedHeight > 0;
    const std::int64_t dibHeight = bottomUp ? signedHeight : -signedHeight;

    // Colour table: for up to 8 bits it maps indices to colours; beyond that it is
    // only a hint for palette devices, but still sits before the pixel rows.
    std::uint64_t tableCount = colorsUsed;
    if (bitCount <= 8 && (tableCount == 0 || tableCount > (1u << bitCount)))
        tableCount = 1u << bitCount;
    const std::uint64_t tableOffset = headerSize;
    const std::uint64_t pixelOffset = tableOffset + tableCount * 4;
    const std::uint64_t stride = (static_cast<std::uint64_t>(dibWidth) * bitCount + 31) / 32 * 4;
    if (pixelOffset > size) return false;
    if (stride * static_cast<std::uint64_t>(dibHeight) > size - pixelOffset) return false;
    const unsigned char* table = data + tableOffset;
    const unsigned char* rows = data + pixelOffset;

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BitmapColor& out = pixels[static_cast<std::size_t>(y) * width + x];
            if (x >= dibWidth || y >= dibHeight) {
                out = kInvalidColor;
                continue;
            }
            const std::int64_t storedRow = bottomUp ? dibHeight - 1 - y : y;
            const unsigned char* row = rows + static_cast<std::uint64_t>(storedRow) * stride;
            if (bitCount == 24) {
                const unsigned char* p = row + x * 3;
                out = colorOf(p[2], p[1], p[0]);
            } else if (bitCount == 32) {
                const unsigned char* p = row + x * 4;
                out = colorOf(p[2], p[1], p[0]);
            } else {
                const std::uint64_t bit = static_cast<std::uint64_t>(x) * bitCount;
                const unsigned shift = 8 - bitCount - static_cast<unsigned>(bit % 8);
                const std::uint32_t index = (row[bit / 8] >> shift) & ((1u << bitCount) - 1);
                // An index past the table reads as black.
                if (index >= tableCount) {
                    out = 0;
                } else {
                    const unsigned char* entry = table + index * 4;
                    out = colorOf(entry[2], entry[1], entry[0]);
                }
            }
        }
    }
    return true;
}

}  // namespace platform
