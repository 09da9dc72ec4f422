#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "objl/obj_types.h"

// An imported model as nine separate per-attribute arrays: vertex v occupies elements
// 3v..3v+2 of a three-float array, 2v..2v+1 of texCoords and 4v..4v+3 of specular.
// Every face corner is a vertex; positions are the model's times `scale`, normals are
// brought to unit length, and each vertex carries its mesh's material colours.
struct VertexArrays {
    std::unique_ptr<float[]> positions;
    std::unique_ptr<float[]> texCoords;
    std::unique_ptr<float[]> normals;
    std::unique_ptr<float[]> tangents;
    std::unique_ptr<float[]> bitangents;
    std::unique_ptr<float[]> ambient;
    std::unique_ptr<float[]> diffuse;
    std::unique_ptr<float[]> specular;
    std::unique_ptr<std::uint32_t[]> indices;
    std::int32_t vertexCount = 0;
    std::int32_t indexCount = 0;
    float scale = 1.0f;

    // Imports the OBJ "TEXTFILE" resource with its MTL resource and builds. A model that
    // cannot be imported shows "Failed to load mesh" and ends the process (code 0).
    VertexArrays(int objResourceId, int mtlResourceId, float scale);
    // The same over texts in memory, with the same failure handling.
    VertexArrays(std::string_view objText, std::string_view mtlText, float scale);
    // Builds from meshes imported already.
    VertexArrays(const std::vector<objl::Mesh>& meshes, float scale);

    // Imports and builds (the resource form of construction).
    void buildFromModel(int objResourceId, int mtlResourceId);
    // Fills the arrays from `meshes` in order, then derives a tangent frame per triangle.
    void buildFromMeshes(const std::vector<objl::Mesh>& meshes);

private:
    void buildFromText(std::string_view objText, std::string_view mtlText);
};
