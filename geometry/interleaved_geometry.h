#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/vertex_arrays.h"
#include "geometry/vertex_layout.h"

// The vertex and index data of one drawable: interleaved 24-float records (see
// VertexLayout) and a triangle list of 32-bit indices. Either built from a model (it
// then owns its data and keeps the VertexArrays it was built from) or a read-only view
// of the mesh-cache resources (it owns nothing). Complete when constructed, never
// changed afterwards.
class InterleavedGeometry {
public:
    // Model-backed: imports the OBJ and MTL "TEXTFILE" resources and builds at `scale`.
    // A model that cannot be imported shows "Failed to load mesh" and ends the process.
    InterleavedGeometry(int objResourceId, int mtlResourceId, float scale);
    // Model-backed from arrays built already.
    explicit InterleavedGeometry(std::unique_ptr<VertexArrays> arrays);
    // Cache-backed: views `vertexCount` records of the "TEXTFILE" resource
    // `vertexResourceId` and `indexCount` indices of `indexResourceId` in place. A
    // resource that is missing or shorter than its count needs shows "Failed to load
    // mesh" and ends the process.
    InterleavedGeometry(int vertexResourceId, int vertexCount, int indexResourceId, int indexCount);
    ~InterleavedGeometry();

    InterleavedGeometry(const InterleavedGeometry&) = delete;
    InterleavedGeometry& operator=(const InterleavedGeometry&) = delete;

    // 24.
    int floatsPerVertex() const { return layout_.floatsPerVertex; }
    const VertexLayout& layout() const { return layout_; }
    // vertexCount() records of floatsPerVertex() floats.
    const float* vertexData() const { return vertexData_; }
    // vertexCount() * floatsPerVertex() * 4.
    std::size_t vertexBytes() const;
    int vertexCount() const { return vertexCount_; }
    const std::uint32_t* indexData() const { return indexData_; }
    // indexCount() * 4.
    std::size_t indexBytes() const;
    int indexCount() const { return indexCount_; }
    // True for a model-backed geometry.
    bool ownsArrays() const { return ownsArrays_ != 0; }
    // The arrays a model-backed geometry was built from; null for a cache-backed one.
    const VertexArrays* arrays() const { return arrays_.get(); }

private:
    void interleave();

    const float* vertexData_ = nullptr;
    VertexLayout layout_;
    const std::uint32_t* indexData_ = nullptr;
    std::unique_ptr<VertexArrays> arrays_;
    std::int32_t vertexCount_ = 0;
    std::int32_t indexCount_ = 0;
    std::int32_t ownsArrays_ = 0;
};

// The distinct positions among `geometry`'s records, x, y, z for each, in ascending
// order: a closed mesh repeats each corner for every triangle that meets there, so these
// are far fewer than its records.
std::vector<float> distinctCorners(const InterleavedGeometry& geometry);
