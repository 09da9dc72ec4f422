#pragma once
#include <cstdint>
#include <optional>
#include <vector>

// A stretch of floats within a vertex record: where it starts and how many.
struct FloatRange {
    int offset;
    int count;
};

// A triangle list whose corners are folded into shared vertices: corners whose records
// agree, bit for bit, on every float that drawing reads are one vertex, so that it is
// transformed once instead of once per corner.
struct SharedVertices {
    std::vector<float> records;          // whole records, in the order of their first use
    std::vector<std::uint32_t> indices;  // one per corner, into records
};

// Folds the `indexCount` corners of `indices` over `vertexCount` records of
// `floatsPerVertex` floats, comparing only the floats of `read`. Each kept record is the
// first corner's whole record. Empty when an index lies outside the records, a range
// outside a record or the record has no floats: the corners are then best drawn as
// they are.
std::optional<SharedVertices> shareVertices(const float* records, int vertexCount, int floatsPerVertex,
                                            const std::uint32_t* indices, int indexCount,
                                            const std::vector<FloatRange>& read);
