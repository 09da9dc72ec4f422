/*
 * Turns an OBJ model and its MTL materials into separate per-vertex attribute arrays. Every
 * constructor ends in buildFromMeshes: resource ids are read as text, the text goes through
 * objl::ModelImporter, and the imported meshes are concatenated into one set of arrays with one
 * combined index list. Positions are scaled and normals normalized, and each vertex takes its
 * mesh's material colours. Tangents and bitangents are computed per triangle from positions and
 * texture coordinates.
 */
#include "geometry/vertex_arrays.h"

#include <stdexcept>

#include "base/failure.h"
#include "objl/model_importer.h"
#include "platform/resources.h"
#include "base/math.h"

namespace {

std::string_view resourceText(int id) {
    platform::ResourceBytes bytes;
    // A missing resource yields an empty view, which the importer then receives like any other
    // text.
    if (!platform::findResource("TEXTFILE", id, &bytes)) return std::string_view();
    return std::string_view(reinterpret_cast<const char*>(bytes.data), bytes.size);
}

// Both helpers use a stride of 3 floats per vertex, which matches the positions, normals, tangents
// and bitangents arrays.
Vector3f readVector3(const float* array, std::uint32_t vertex) {
    const float* p = array + 3 * static_cast<std::size_t>(vertex);
    return Vector3f(p[0], p[1], p[2]);
}

void writeVector3(float* array, std::uint32_t vertex, const Vector3f& v) {
    float* p = array + 3 * static_cast<std::size_t>(vertex);
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

void writeColour(float* array, std::size_t vertex, const objl::Vector3& c) {
    float* p = array + 3 * vertex;
    p[0] = c.x;
    p[1] = c.y;
    p[2] = c.z;
}

}  // namespace

VertexArrays::VertexArrays(int objResourceId, int mtlResourceId, float scale) : scale(scale) {
    buildFromModel(objResourceId, mtlResourceId);
}

VertexArrays::VertexArrays(std::string_view objText, std::string_view mtlText, float scale)
    : scale(scale) {
    buildFromText(objText, mtlText);
}

VertexArrays::VertexArrays(const std::vector<objl::Mesh>& meshes, float scale) : scale(scale) {
    buildFromMeshes(meshes);
}

void VertexArrays::buildFromModel(int objResourceId, int mtlResourceId) {
    // The resources are read in place; the importer sees exactly their bytes.
    buildFromText(resourceText(objResourceId), resourceText(mtlResourceId));
}

void VertexArrays::buildFromText(std::string_view objText, std::string_view mtlText) {
    objl::ModelImporter importer;
    bool imported = false;
    // A number that cannot be read or an index outside what was read fails the import
    // like an empty model does.
    try {
        imported = importer.importModelText(objText, mtlText);
    } catch (const std::invalid_argument&) {
        imported = false;
    } catch (const std::out_of_range&) {
        imported = false;
    }
    // fail is reached both for a false import and for either caught exception.
    if (!imported) fail(Failure::kMeshLoad);
    buildFromMeshes(importer.meshes);
}

void VertexArrays::buildFromMeshes(const std::vector<objl::Mesh>& meshes) {
    // The first pass only sums the sizes, so each array is allocated once at its final length.
    std::size_t vertices = 0;
    std::size_t indexTotal = 0;
    for (const objl::Mesh& mesh : meshes) {
        vertices += mesh.vertices.size();
        indexTotal += mesh.indices.size();
    }
    vertexCount = static_cast<std::int32_t>(vertices);
    indexCount = static_cast<std::int32_t>(indexTotal);

    // Zero-filled, so that a vertex no triangle uses has a zero tangent frame.
    positions.reset(new float[3 * vertices]());
    texCoords.reset(new float[2 * vertices]());
    normals.reset(new float[3 * vertices]());
    tangents.reset(new float[3 * vertices]());
    bitangents.reset(new float[3 * vertices]());
    ambient.reset(new float[3 * vertices]());
    diffuse.reset(new float[3 * vertices]());
    specular.reset(new float[4 * vertices]());
    indices.reset(new std::uint32_t[indexTotal]());

    std::size_t vertexBase = 0;
    std::size_t indexBase = 0;
    for (const objl::Mesh& mesh : meshes) {
        const objl::Material& material = mesh.material;
        for (std::size_t j = 0; j < mesh.vertices.size(); ++j) {
            const objl::Vertex& vertex = mesh.vertices[j];
            const std::size_t v = vertexBase + j;
            // Only positions take scale; normals are made unit length instead, so the scale does
            // not change them.
            positions[3 * v] = scale * vertex.pos.x;
            positions[3 * v + 1] = scale * vertex.pos.y;
            positions[3 * v + 2] = scale * vertex.pos.z;
            const Vector3f normal =
                normalize(Vector3f(vertex.normal.x, vertex.normal.y, vertex.normal.z));
            writeVector3(normals.get(), static_cast<std::uint32_t>(v), normal);
            texCoords[2 * v] = vertex.texCoord.x;
            texCoords[2 * v + 1] = vertex.texCoord.y;
            writeColour(ambient.get(), v, material.ambientColor);
            writeColour(diffuse.get(), v, material.diffuseColor);
            // Specular holds four floats per vertex: the colour, then the material's exponent.
            specular[4 * v] = material.specularColor.x;
            specular[4 * v + 1] = material.specularColor.y;
            specular[4 * v + 2] = material.specularColor.z;
            specular[4 * v + 3] = material.specularExponent;
        }
        // Mesh indices are local to their mesh, and adding vertexBase points them into the
        // combined arrays: after a first mesh of 4 vertices, index 2 of the second mesh becomes 6.
        for (std::size_t e = 0; e < mesh.indices.size(); ++e)
            indices[indexBase + e] = static_cast<std::uint32_t>(vertexBase + mesh.indices[e]);
        vertexBase += mesh.vertices.size();
        indexBase += mesh.indices.size();
    }

    // One frame per triangle, written to its three corners: a vertex shared by several
    // triangles keeps the frame of the last of them.
    for (std::size_t q = 0; q + 2 < indexTotal; q += 3) {
        const std::uint32_t a = indices[q];
        const std::uint32_t b = indices[q + 1];
        const std::uint32_t c = indices[q + 2];
        const Vector3f p0 = readVector3(positions.get(), a);
        const Vector3f p1 = readVector3(positions.get(), b);
        const Vector3f p2 = readVector3(positions.get(), c);
        const float s0 = texCoords[2 * a], t0 = texCoords[2 * a + 1];
        const float s1 = texCoords[2 * b], t1 = texCoords[2 * b + 1];
        const float s2 = texCoords[2 * c], t2 = texCoords[2 * c + 1];
        const Vector3f e1 = p1 - p0;
        const Vector3f e2 = p2 - p0;
        const float ds1 = s1 - s0, dt1 = t1 - t0;
        const float ds2 = s2 - s0, dt2 = t2 - t0;
        // f is the inverse of the texture-space determinant of the two edges; for example, ds1 =
        // 1, dt1 = 0, ds2 = 0 and dt2 = 1 give f = 1, so the tangent is the normalized e1 and the
        // bitangent the normalized e2.
        const float f = 1.0f / (ds1 * dt2 - ds2 * dt1);
        // These combinations come from solving e1 = ds1*T + dt1*B and e2 = ds2*T + dt2*B for T and
        // B.
        const Vector3f tangent = normalize((e1 * dt2 - e2 * dt1) * f);
        const Vector3f bitangent = normalize((e2 * ds1 - e1 * ds2) * f);
        for (std::uint32_t corner : {a, b, c}) {
            writeVector3(tangents.get(), corner, tangent);
            writeVector3(bitangents.get(), corner, bitangent);
        }
    }
}
