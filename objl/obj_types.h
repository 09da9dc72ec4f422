#pragma once
// The value types of the OBJ/MTL importer and the vector functions that the face
// triangulation uses. Plain values: copying copies every field.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace objl {

// A texture coordinate.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    Vector2() = default;
    Vector2(float x, float y) : x(x), y(y) {}
};

// A position, normal or colour.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
};

// Exact component-wise comparison: no tolerance, a NaN component makes it false,
// -0.0 equals 0.0.
inline bool operator==(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// The exact negation of ==.
inline bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}
// Component by component.
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

// One corner of a face; the normal is as read or generated for the face, not
// normalised.
struct Vertex {
    Vector3 pos;
    Vector3 normal;
    Vector2 texCoord;
};

// One material of an MTL text. Defaults are those of a material no line has touched
// (dissolve 0, not 1).
struct Material {
    std::string name;
    Vector3 ambientColor;
    Vector3 diffuseColor;
    Vector3 specularColor;
    float specularExponent = 0.0f;
    float opticalDensity = 0.0f;
    float dissolve = 0.0f;
    std::int32_t illuminationModel = 0;
    std::string ambientMap;
    std::string diffuseMap;
    std::string specularMap;
    std::string specularExponentMap;
    std::string dissolveMap;
    std::string bumpMap;
};

// One mesh: every face corner a vertex of its own, a triangle list into `vertices`,
// and the material its "usemtl" name found.
struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    Material material;

    Mesh() = default;
    // Copies both lists; the name is empty and the material the default one.
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
        : vertices(std::move(vertices)), indices(std::move(indices)) {}
};

// (a.y*b.z - a.z*b.y, a.z*b.x - a.x*b.z, a.x*b.y - a.y*b.x).
Vector3 cross(const Vector3& a, const Vector3& b);
// Square root of x*x + y*y + z*z, summed in that order.
float length(const Vector3& v);
float dot(const Vector3& a, const Vector3& b);
// Angle between a and b in radians, not clamped: a zero operand gives NaN.
float angleBetween(const Vector3& a, const Vector3& b);
// Whether p, projected onto the triangle's plane, lies inside the triangle (edges and
// corners included). False for a degenerate triangle and for any NaN.
bool pointInTriangle(const Vector3& p, const Vector3& t1, const Vector3& t2, const Vector3& t3);

}  // namespace objl
