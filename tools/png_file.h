#pragma once
#include <string>
#include <vector>

// Writes `rgb` (opaque RGB, 3 bytes a pixel, rows from the top) as a `width` x `height`
// PNG file at `path`. The image data is stored without compression, so the file needs no
// library on any system (about 3 bytes a pixel); false when the file cannot be written.
bool writeRgbPng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb);
