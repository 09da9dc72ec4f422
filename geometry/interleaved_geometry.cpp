/*
 * Holds one drawable's vertex records and triangle indices in one of two ways. The model-backed
 * constructors keep a VertexArrays in arrays_. interleave then copies each vertex's eight
 * attribute arrays into one heap record at the offsets of layout_, and copies the indices to the
 * heap as well. ownsArrays_ tells the destructor to free both copies. The cache-backed constructor
 * instead points vertexData_ and indexData_ straight at resource bytes and frees nothing.
 * distinctCorners reads back only the position of each record.
 */
#include "geometry/interleaved_geometry.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/failure.h"
#include "resources/text_resources.h"

namespace {

// Copies count floats; interleave calls it once per attribute so that each attribute lands at its
// own offset inside a record.
void copyFloats(const float* from, int count, float* to) {
    std::copy(from, from + count, to);
}

}  // namespace

// Builds the arrays from the resources first and then delegates, so interleaving runs exactly as
// it does for arrays built elsewhere.
InterleavedGeometry::InterleavedGeometry(int objResourceId, int mtlResourceId, float scale)
    : InterleavedGeometry(std::make_unique<VertexArrays>(objResourceId, mtlResourceId, scale)) {}

InterleavedGeometry::InterleavedGeometry(std::unique_ptr<VertexArrays> arrays)
    : arrays_(std::move(arrays)), ownsArrays_(1) {
    // Runs only after arrays_ is set, because interleave reads through it and takes both counts
    // from it.
    interleave();
}

InterleavedGeometry::InterleavedGeometry(int vertexResourceId, int vertexCount,
                                         int indexResourceId, int indexCount)
    : vertexCount_(vertexCount), indexCount_(indexCount), ownsArrays_(0) {
    // Negative counts are rejected here, before the size_t casts in vertexBytes and indexBytes
    // could turn them into huge sizes.
    if (vertexCount < 0 || indexCount < 0) fail(Failure::kMeshLoad);
    // Nothing is read beyond a resource's end: one that is missing or shorter than its
    // count needs fails like a model that cannot be loaded.
    const unsigned char* vertices = resourceBytes(vertexResourceId, vertexBytes());
    const unsigned char* indices = resourceBytes(indexResourceId, indexBytes());
    if (!vertices || !indices) fail(Failure::kMeshLoad);
    // The resource bytes are used in place, so ownsArrays_ stays 0 and the destructor leaves them
    // alone.
    vertexData_ = reinterpret_cast<const float*>(vertices);
    indexData_ = reinterpret_cast<const std::uint32_t*>(indices);
}

InterleavedGeometry::~InterleavedGeometry() {
    if (ownsArrays_) {
        delete[] vertexData_;
        delete[] indexData_;
    }
}

std::size_t InterleavedGeometry::vertexBytes() const {
    // 4 is the byte size of a float; if floatsPerVertex is 24, the 15984 heart records take 15984
    // * 24 * 4 = 1534464 bytes.
    return static_cast<std::size_t>(vertexCount_) * static_cast<std::size_t>(floatsPerVertex()) * 4;
}

std::size_t InterleavedGeometry::indexBytes() const {
    return static_cast<std::size_t>(indexCount_) * 4;
}

void InterleavedGeometry::interleave() {
    const VertexArrays& a = *arrays_;
    vertexCount_ = a.vertexCount;
    indexCount_ = a.indexCount;
    // stride is the record width in floats, so record i starts at records + i * stride.
    const std::size_t stride = static_cast<std::size_t>(layout_.floatsPerVertex);
    // Value-initialized, so any float of a record that no attribute copy covers stays zero.
    float* records = new float[static_cast<std::size_t>(vertexCount_) * stride]();
    std::uint32_t* indices = new std::uint32_t[static_cast<std::size_t>(indexCount_)];
    for (std::size_t i = 0; i < static_cast<std::size_t>(vertexCount_); ++i) {
        float* r = records + i * stride;
        copyFloats(&a.positions[3 * i], 3, r + layout_.positionOffset);
        copyFloats(&a.texCoords[2 * i], 2, r + layout_.texCoordOffset);
        copyFloats(&a.normals[3 * i], 3, r + layout_.normalOffset);
        copyFloats(&a.tangents[3 * i], 3, r + layout_.tangentOffset);
        copyFloats(&a.bitangents[3 * i], 3, r + layout_.bitangentOffset);
        copyFloats(&a.ambient[3 * i], 3, r + layout_.ambientOffset);
        copyFloats(&a.diffuse[3 * i], 3, r + layout_.diffuseOffset);
        copyFloats(&a.specular[4 * i], 4, r + layout_.specularOffset);
    }
    // The indices are copied unchanged, since the records keep the vertex order of the arrays.
    std::copy(a.indices.get(), a.indices.get() + indexCount_, indices);
    vertexData_ = records;
    indexData_ = indices;
}

std::vector<float> distinctCorners(const InterleavedGeometry& geometry) {
    std::vector<std::array<float, 3>> corners;
    for (int v = 0; v < geometry.vertexCount(); ++v) {
        // Each record's position is read at positionOffset within its stride.
        const float* p = geometry.vertexData() + v * geometry.floatsPerVertex() + geometry.layout().positionOffset;
        corners.push_back({p[0], p[1], p[2]});
    }
    // Sorting puts equal positions side by side, which std::unique needs in order to keep only one
    // of each; the order is lexicographic on x, then y, then z.
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    std::vector<float> flat;
    // Flattens the corners to x, y, z triples, giving three floats per distinct corner.
    for (const std::array<float, 3>& corner : corners) flat.insert(flat.end(), corner.begin(), corner.end());
    return flat;
}
