#pragma once
#include <cstddef>
#include <string>

class InterleavedGeometry;

// The mesh-cache file names: headerless little-endian blobs of 96-byte vertex records
// and of 32-bit indices.
constexpr const char* kCacheDataFile = "GLFWDrawableObject_data.bin";
constexpr const char* kCacheIndexFile = "GLFWDrawableObject_index.bin";
// The heart's mesh cache, as the program carries it: as many records as indices, one of
// each for every corner of every triangle.
constexpr int kHeartMeshRecords = 15984;

// Creates or truncates `path` and writes `byteCount` bytes from `bytes`. False when the
// file cannot be opened or the write fails (a shorter file may remain); shows nothing.
bool writeBinaryFile(const std::string& path, const void* bytes, std::size_t byteCount);

// Writes the geometry's records to kCacheDataFile and its indices to kCacheIndexFile in
// `directory` (empty: the current directory), the index file even when the first write
// fails. True when both writes succeeded.
bool saveCache(const InterleavedGeometry& geometry, const std::string& directory = std::string());
