// Feeds arbitrary text to the OBJ importer (the bytes before the first zero byte are
// the OBJ text, the rest the MTL text), then builds the vertex arrays from what it
// imported. A malformed model may only fail with the standard errors; everything the
// importer answers must hold together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "geometry/vertex_arrays.h"
#include "objl/model_importer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(bytes), size);
    const std::size_t split = all.find('\0');
    const std::string_view obj = all.substr(0, split);
    const std::string_view mtl = split == std::string_view::npos ? std::string_view() : all.substr(split + 1);

    objl::ModelImporter importer;
    importer.setProgressOutput(nullptr);
    try {
        importer.importModelText(obj, mtl);
    } catch (const std::invalid_argument&) {
        return 0;
    } catch (const std::out_of_range&) {
        return 0;
    }
    if (importer.allIndices.size() % 3 != 0) std::abort();
    for (std::uint32_t index : importer.allIndices)
        if (index >= importer.allVertices.size()) std::abort();
    std::size_t corners = 0;
    for (const objl::Mesh& mesh : importer.meshes) {
        if (mesh.indices.empty() || mesh.vertices.empty() || mesh.indices.size() % 3 != 0) std::abort();
        for (std::uint32_t index : mesh.indices)
            if (index >= mesh.vertices.size()) std::abort();
        corners += mesh.vertices.size();
    }
    if (corners > importer.allVertices.size()) std::abort();
    VertexArrays arrays(importer.meshes, 1.0f);
    if (static_cast<std::size_t>(arrays.vertexCount) != corners) std::abort();
    return 0;
}
