#pragma once
#include <cstdint>

namespace platform {

// A pixel as the drawing interface reports it: 0x00BBGGRR.
using BitmapColor = std::uint32_t;

// What a pixel outside the bitmap reads as (the drawing interface's invalid colour).
constexpr BitmapColor kInvalidColor = 0xFFFFFFFFu;

// Reads the top-left `width` x `height` pixels of bitmap resource `id` into `pixels`,
// row by row from the top (pixel (x, y) at y * width + x); pixels beyond the bitmap's
// own size read as kInvalidColor. Returns false, leaving `pixels` untouched, when the
// bitmap cannot be loaded.
bool readBitmapPixels(int id, int width, int height, BitmapColor* pixels);

}  // namespace platform
