#pragma once
#include <cstddef>
#include <string>

// Copies the "TEXTFILE" resource `id` into `buffer` up to its first '~' (the marker is
// not copied), then writes four zero bytes where the copy ended: `buffer` must hold
// `capacity` + 4 bytes. The copy also stops at `capacity` and at the resource's end.
// Returns the number of text bytes, or -1 (with an empty text) when there is no such
// resource.
int readTextResource(int id, char* buffer, int capacity);

// The copy that readTextResource makes, from `size` bytes at `data` (null for none).
int copyTextToMarker(const unsigned char* data, std::size_t size, char* buffer, int capacity);

// The whole "TEXTFILE" resource `id`, exactly its size in bytes. False (and an empty
// text) when there is no such resource.
bool readModelText(int id, std::string* text);

// The "TEXTFILE" resource `id` in place, when it holds at least `size` bytes; null when
// it is missing or shorter. Valid for the life of the process.
const unsigned char* resourceBytes(int id, std::size_t size);
