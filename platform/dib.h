#pragma once
#include <cstddef>

#include "platform/bitmap.h"

namespace platform {

// Decodes a device-independent bitmap (info header, colour table and pixel rows, as a
// bitmap resource stores it) like readBitmapPixels: the top-left `width` x `height`
// pixels, rows from the top, kInvalidColor beyond the bitmap. Understands uncompressed
// 1, 4, 8, 24 and 32 bits per pixel, bottom-up and top-down. Never reads outside the
// `size` bytes at `data`; returns false for anything it cannot decode.
bool decodeDib(const unsigned char* data, std::size_t size, int width, int height,
               BitmapColor* pixels);

}  // namespace platform
