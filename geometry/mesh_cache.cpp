/*
 * Writes raw byte blobs for the mesh cache. writeBinaryFile handles one file, and saveCache
 * applies it to a geometry's records and to its indices, prefixing each fixed file name with the
 * directory.
 */
#include "geometry/mesh_cache.h"

#include <fstream>

#include "geometry/interleaved_geometry.h"

bool writeBinaryFile(const std::string& path, const void* bytes, std::size_t byteCount) {
    std::ofstream out(path, std::ios::out | std::ios::binary);
    if (!out.is_open()) return false;
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(byteCount));
    // A write error can surface only when the buffer is flushed, so flush and close
    // before the answer.
    out.flush();
    // good() after the flush catches a failed write; close can still set failbit, which is checked
    // afterwards.
    const bool written = out.good();
    out.close();
    return written && !out.fail();
}

bool saveCache(const InterleavedGeometry& geometry, const std::string& directory) {
    // An empty directory gives no prefix, so "out" gives "out/" plus the name while "" gives the
    // bare name.
    const std::string prefix = directory.empty() ? std::string() : directory + "/";
    const bool data =
        writeBinaryFile(prefix + kCacheDataFile, geometry.vertexData(), geometry.vertexBytes());
    const bool index =
        writeBinaryFile(prefix + kCacheIndexFile, geometry.indexData(), geometry.indexBytes());
    return data && index;
}
