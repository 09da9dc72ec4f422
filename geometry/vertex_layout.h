#pragma once
#include <cstdint>

// Where each attribute sits in the interleaved vertex record, in floats. Every geometry
// of the program uses the one record of 24 floats (96 bytes): position 3, texture
// coordinate 2, normal 3, tangent 3, bitangent 3, ambient 3, diffuse 3, and specular 4
// (red, green, blue, then the specular exponent).
struct VertexLayout {
    std::int32_t floatsPerVertex = 24;
    std::int32_t positionOffset = 0;
    std::int32_t texCoordOffset = 3;
    std::int32_t normalOffset = 5;
    std::int32_t tangentOffset = 8;
    std::int32_t bitangentOffset = 11;
    std::int32_t ambientOffset = 14;
    std::int32_t diffuseOffset = 17;
    std::int32_t specularOffset = 20;
};

// Bytes of one interleaved record.
constexpr int kVertexRecordBytes = 24 * 4;
