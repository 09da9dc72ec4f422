#include <cmath>

#include "objl/obj_types.h"

namespace objl {

Vector3 cross(const Vector3& a, const Vector3& b) {
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float length(const Vector3& v) {
    float sum = v.x * v.x;
    sum += v.y * v.y;
    sum += v.z * v.z;
    return std::sqrt(sum);
}

float dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float angleBetween(const Vector3& a, const Vector3& b) {
    const float ratio = dot(a, b) / (length(a) * length(b));
    // The arc cosine runs in double and is rounded once, so that both builds agree on
    // the corner angles that the triangulation compares with 0 and 180 degrees.
    return static_cast<float>(std::acos(static_cast<double>(ratio)));
}

bool pointInTriangle(const Vector3& p, const Vector3& t1, const Vector3& t2, const Vector3& t3) {
    const Vector3 u = t2 - t1;
    const Vector3 v = t3 - t1;
    const Vector3 w = p - t1;
    const Vector3 n = cross(u, v);
    const float nn = dot(n, n);
    const float gamma = dot(cross(u, w), n) / nn;
    const float beta = dot(cross(w, v), n) / nn;
    const float alpha = 1.0f - gamma - beta;
    return alpha >= 0.0f && alpha <= 1.0f && beta >= 0.0f && beta <= 1.0f && gamma >= 0.0f &&
           gamma <= 1.0f;
}

}  // namespace objl
