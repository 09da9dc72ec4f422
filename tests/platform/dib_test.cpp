/*
 * Tests decodeDib, which turns an in-memory bitmap (a 40-byte info header, an optional palette,
 * then pixel rows) into a width × height array of colours, top row first. makeDib builds the input
 * byte by byte, with put32 writing little-endian fields at the header offsets. One test covers 1-,
 * 4-, 8-, 24- and 32-bit layouts, row order, padding and requests larger or smaller than the
 * bitmap. The other checks that cut-short, oversized or unsupported inputs are refused before any
 * pixel is written.
 */
#include "platform/dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using platform::BitmapColor;
using platform::decodeDib;
using platform::kInvalidColor;

// Writes the value's four bytes least significant first at at..at+3. out must already hold them.
void put32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// An info header (40 bytes), `palette` entries of 4 bytes (B, G, R, 0) and the pixel
// rows exactly as given (already padded to 4 bytes each).
std::vector<unsigned char> makeDib(std::int32_t width, std::int32_t height, int bitCount,
                                   const std::vector<std::uint32_t>& palette,
                                   const std::vector<unsigned char>& rows,
                                   std::uint32_t compression = 0) {
    // Header and palette are sized up front so put32 can write in place; the rows are appended
    // after them.
    std::vector<unsigned char> dib(40 + palette.size() * 4);
    // The fields are the header size at 0, width at 4, height at 8 (negative means rows stored
    // top-down), planes at 12, bit count at 14, compression at 16 and palette count at 32.
    put32(dib, 0, 40);
    put32(dib, 4, static_cast<std::uint32_t>(width));
    put32(dib, 8, static_cast<std::uint32_t>(height));
    dib[12] = 1;
    dib[14] = static_cast<unsigned char>(bitCount);
    put32(dib, 16, compression);
    put32(dib, 32, static_cast<std::uint32_t>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i) put32(dib, 40 + 4 * i, palette[i]);
    dib.insert(dib.end(), rows.begin(), rows.end());
    return dib;
}

// Colours as the drawing interface reports them: 0x00BBGGRR.
constexpr BitmapColor kRed = 0x0000FF;
constexpr BitmapColor kGreen = 0x00FF00;
constexpr BitmapColor kBlue = 0xFF0000;
constexpr BitmapColor kWhite = 0xFFFFFF;

TEST(Dib, DecodesUncompressedFormats) {
    struct Case {
        const char* name;
        std::vector<unsigned char> dib;
        int width, height;
        std::vector<BitmapColor> expected;  // rows from the top
    };
    // Stored bytes are B, G, R, so 0x80, 0x40, 0x20 read as 0x804020 in 0x00BBGGRR. In the width-3
    // case, 9 bytes are padded to 12, and the second stored row (10, 11, 12) becomes the top-left
    // pixel 0x0A0B0C. For 4 bits, 0x12 gives indices 1 then 2. For 1 bit, 0xA0 = 10100000 and the
    // ninth pixel comes from the next byte's top bit.
    const Case cases[] = {
        // 2 x 2, 24 bits, bottom-up: the first stored row is the bottom one. Rows are
        // padded from 6 to 8 bytes.
        {"24-bit bottom-up, top-left red",
         makeDib(2, 2, 24, {}, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0,  /* bottom: blue, green */
                                0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0 /* top: red, white */}),
         2, 2, {kRed, kWhite, kBlue, kGreen}},
        {"24-bit channel order", makeDib(1, 1, 24, {}, {0x80, 0x40, 0x20, 0}), 1, 1, {0x804020}},
        {"24-bit row padding with width 3",
         makeDib(3, 2, 24, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0,
                                10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0}),
         3, 2, {0x0A0B0C, 0x0D0E0F, 0x101112, 0x010203, 0x040506, 0x070809}},
        {"32-bit top-down ignores the fourth byte",
         makeDib(2, -1, 32, {}, {0, 0, 0xFF, 0x55, 0xFF, 0, 0, 0xAA}), 2, 1, {kRed, kBlue}},
        {"8-bit palette",
         makeDib(3, 1, 8, {0x0000FF /* blue */, 0x00FF00, 0xFF0000 /* red */}, {2, 0, 1, 0}), 3, 1,
         {kRed, kBlue, kGreen}},
        {"8-bit index past the palette reads black", makeDib(1, 1, 8, {0xFFFFFF}, {7, 0, 0, 0}), 1, 1,
         {0}},
        {"4-bit palette, high nibble first",
         makeDib(3, 1, 4, {0x000000, 0xFF0000 /* red */, 0x00FF00}, {0x12, 0x00, 0, 0}), 3, 1,
         {kRed, kGreen, 0}},
        {"1-bit palette, high bit first",
         makeDib(9, 1, 1, {0x000000, 0xFFFFFF}, {0xA0, 0x80, 0, 0}), 9, 1,
         {kWhite, 0, kWhite, 0, 0, 0, 0, 0, kWhite}},
        {"beyond the bitmap reads as the invalid colour",
         makeDib(1, 1, 24, {}, {0, 0, 0xFF, 0}), 2, 2, {kRed, kInvalidColor, kInvalidColor, kInvalidColor}},
        {"smaller request reads the top-left corner",
         makeDib(2, 2, 24, {}, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}), 1, 1,
         {kRed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fill value matches no expected colour, so any pixel the decoder leaves unwritten
        // fails the comparison.
        std::vector<BitmapColor> pixels(c.expected.size(), 0x12345678);
        ASSERT_TRUE(decodeDib(c.dib.data(), c.dib.size(), c.width, c.height, pixels.data()));
        EXPECT_EQ(pixels, c.expected);
    }
}

TEST(Dib, RefusesWhatItCannotDecodeWithoutReadingPastTheData) {
    // 2 × 2 at 24 bits is two rows of 6 bytes, each padded to 8, so 16 bytes.
    std::vector<unsigned char> good = makeDib(2, 2, 24, {}, std::vector<unsigned char>(16, 0x7F));
    std::vector<unsigned char> truncatedRows(good.begin(), good.end() - 1);
    std::vector<unsigned char> shortHeader(good.begin(), good.begin() + 39);
    std::vector<unsigned char> headerPastEnd = good;
    put32(headerPastEnd, 0, 4000);
    std::vector<unsigned char> paletteCut = makeDib(1, 1, 8, {}, {});
    // A palette count of 200 calls for 800 bytes that are not there.
    put32(paletteCut, 32, 200);  // a table of 200 entries that is not there

    struct Case {
        const char* name;
        std::vector<unsigned char> dib;
    };
    // 0x7FFFFFFF pixels times 3 or 4 bytes exceeds 32 bits. Such sizes must still be refused
    // against the 16 bytes given.
    const Case cases[] = {
        {"rows cut short", truncatedRows},
        {"header cut short", shortHeader},
        {"header larger than the data", headerPastEnd},
        {"palette cut short", paletteCut},
        {"run-length compression", makeDib(2, 2, 8, {0, 0}, std::vector<unsigned char>(8, 0), 1)},
        {"16 bits per pixel", makeDib(2, 1, 16, {}, std::vector<unsigned char>(4, 0))},
        {"zero width", makeDib(0, 1, 24, {}, std::vector<unsigned char>(4, 0))},
        {"zero height", makeDib(1, 0, 24, {}, std::vector<unsigned char>(4, 0))},
        {"huge width", makeDib(0x7FFFFFFF, 1, 24, {}, std::vector<unsigned char>(16, 0))},
        {"huge height", makeDib(1, -0x7FFFFFFF, 32, {}, std::vector<unsigned char>(16, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied to a buffer of exactly its size, so that a read past it is caught.
        std::vector<unsigned char> exact(c.dib);
        BitmapColor pixels[4] = {1, 2, 3, 4};
        EXPECT_FALSE(decodeDib(exact.data(), exact.size(), 2, 2, pixels));
        // An unchanged first pixel shows that refusal happens before anything is written.
        EXPECT_EQ(pixels[0], 1u);
    }
    BitmapColor pixel = 0;
    // Null data with zero size is refused as well.
    EXPECT_FALSE(decodeDib(nullptr, 0, 1, 1, &pixel));
}

}  // namespace
