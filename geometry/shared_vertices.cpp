/*
 * Deduplicates triangle corners by the bytes that drawing reads of their records. After every
 * range and index checks out, it walks the corners in order and builds a byte key from the read
 * ranges of each corner's record. A hash map then gives the shared vertex number for that key, and
 * a new key appends the whole record under the next number.
 */
#include "geometry/shared_vertices.h"

#include <cstring>
#include <string>
#include <unordered_map>

std::optional<SharedVertices> shareVertices(const float* records, int vertexCount, int floatsPerVertex,
                                            const std::uint32_t* indices, int indexCount,
                                            const std::vector<FloatRange>& read) {
    if (floatsPerVertex <= 0) return std::nullopt;
    for (const FloatRange& range : read)
        if (range.offset < 0 || range.count < 0 || range.offset + range.count > floatsPerVertex) return std::nullopt;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= static_cast<std::uint32_t>(vertexCount)) return std::nullopt;

    SharedVertices shared;
    shared.indices.reserve(static_cast<std::size_t>(indexCount));
    // The bytes that drawing reads of a record, and the shared vertex they became.
    std::unordered_map<std::string, std::uint32_t> vertexOf;
    std::string key;
    for (int i = 0; i < indexCount; ++i) {
        const float* record = records + static_cast<std::size_t>(indices[i]) * floatsPerVertex;
        key.clear();
        for (const FloatRange& range : read)
            key.append(reinterpret_cast<const char*>(record + range.offset), range.count * sizeof(float));
        // next is the number a new record would get: with 24 floats per record and 48 already
        // kept, it is 2.
        const auto next = static_cast<std::uint32_t>(shared.records.size() / floatsPerVertex);
        const auto found = vertexOf.emplace(key, next);
        if (found.second) shared.records.insert(shared.records.end(), record, record + floatsPerVertex);
        shared.indices.push_back(found.first->second);
    }
    return shared;
}
