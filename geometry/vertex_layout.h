#pragma once
#include <cstdint>

// One attribute of the interleaved vertex record: its name in the shaders, its number
// of floats and where it starts in the record, in floats.
struct VertexAttribute {
    const char* name;
    int components;
    int offset;
};

// The record's attributes in record order: the one list that the layout, the drawables
// (the heart binds all of them, the background rectangle the first three) and the tests
// read. Specular holds red, green, blue, then the specular exponent.
constexpr VertexAttribute kVertexAttributes[] = {
    {"position", 3, 0},           {"position_tex", 2, 3},        {"position_normal", 3, 5},
    {"position_tangent", 3, 8},   {"position_bitangent", 3, 11}, {"material_ambient", 3, 14},
    {"material_diffuse", 3, 17},  {"material_specular", 4, 20},
};
constexpr int kVertexAttributeCount = sizeof(kVertexAttributes) / sizeof(kVertexAttributes[0]);
// The background rectangle binds position, texture coordinate and normal.
constexpr int kRectangleAttributeCount = 3;

// Floats of one record: where the last attribute ends.
constexpr int kFloatsPerVertex =
    kVertexAttributes[kVertexAttributeCount - 1].offset + kVertexAttributes[kVertexAttributeCount - 1].components;
// Bytes of one interleaved record.
constexpr int kVertexRecordBytes = kFloatsPerVertex * 4;

// Where each attribute sits in the interleaved vertex record, in floats. Every geometry
// of the program uses the one record of 24 floats (96 bytes): position 3, texture
// coordinate 2, normal 3, tangent 3, bitangent 3, ambient 3, diffuse 3, and specular 4.
struct VertexLayout {
    std::int32_t floatsPerVertex = kFloatsPerVertex;
    std::int32_t positionOffset = kVertexAttributes[0].offset;
    std::int32_t texCoordOffset = kVertexAttributes[1].offset;
    std::int32_t normalOffset = kVertexAttributes[2].offset;
    std::int32_t tangentOffset = kVertexAttributes[3].offset;
    std::int32_t bitangentOffset = kVertexAttributes[4].offset;
    std::int32_t ambientOffset = kVertexAttributes[5].offset;
    std::int32_t diffuseOffset = kVertexAttributes[6].offset;
    std::int32_t specularOffset = kVertexAttributes[7].offset;
};
