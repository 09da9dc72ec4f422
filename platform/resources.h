#pragma once
#include <cstddef>

namespace platform {

// A resource's bytes inside the loaded image; valid for the life of the process.
struct ResourceBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// Finds resource `id` of the custom type `type` ("TEXTFILE", "WAVE", "PNG") in the
// program's own image. Returns false, leaving `out` empty, when there is none.
bool findResource(const char* type, int id, ResourceBytes* out);

// Finds bitmap resource `id`: a device-independent bitmap (info header, palette and
// pixel rows, without the file header). Returns false when there is none.
bool findBitmapResource(int id, ResourceBytes* out);

}  // namespace platform
