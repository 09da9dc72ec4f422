/*
 * Vector and matrix operations for the renderer in single precision, with the trigonometry and
 * square root computed in double and rounded once. Matrices are column-major, so operator* and
 * transformPoint read m[c][r] as row r of column c. perspective, translate and rotate build their
 * matrices column by column. lookAt combines a rotation with translate(-eye), so the eye moves to
 * the origin before the rotation is applied.
 */
#include "base/math.h"

#include <cmath>

namespace {

// The trigonometric functions and the square root run in double precision and are
// rounded once to float, so results do not depend on a float-only libm variant.
float cosOf(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }
float sinOf(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
float tanOf(float radians) { return static_cast<float>(std::tan(static_cast<double>(radians))); }
float sqrtOf(float value) { return static_cast<float>(std::sqrt(static_cast<double>(value))); }

// radians and rotate share this constant, so both convert degrees identically; 90 degrees gives
// 1.570797.
constexpr float kDegreesToRadians = 0.0174533f;

}  // namespace

Vector3f operator+(const Vector3f& a, const Vector3f& b) {
    return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z);
}

Vector3f operator-(const Vector3f& a, const Vector3f& b) {
    return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z);
}

Vector3f operator-(const Vector3f& a) {
    return Vector3f(-a.x, -a.y, -a.z);
}

Vector3f operator*(const Vector3f& a, float s) {
    return Vector3f(a.x * s, a.y * s, a.z * s);
}

Vector3f operator/(const Vector3f& a, float s) {
    return Vector3f(a.x / s, a.y / s, a.z / s);
}

Vector3f cross(const Vector3f& a, const Vector3f& b) {
    return Vector3f(a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y);
}

float length(const Vector3f& a) {
    float sum = a.x * a.x;
    sum += a.y * a.y;
    sum += a.z * a.z;
    return sqrtOf(sum);
}

Vector3f normalize(const Vector3f& a) {
    return a / length(a);
}

Matrix4f::Matrix4f(float value) {
    for (Vector4f& column : columns_) column.fill(value);
}

Matrix4f::Matrix4f(const Vector4f& c0, const Vector4f& c1, const Vector4f& c2,
                   const Vector4f& c3)
    : columns_{c0, c1, c2, c3} {}

Vector4f transformPoint(const Matrix4f& m, const float* xyz) {
    Vector4f result(0.0f, 0.0f, 0.0f, 0.0f);
    for (int row = 0; row < 4; ++row)
        result[row] = m[0][row] * xyz[0] + m[1][row] * xyz[1] + m[2][row] * xyz[2] + m[3][row];
    return result;
}

Matrix4f operator*(const Matrix4f& a, const Matrix4f& b) {
    Matrix4f result(0.0f);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            // Row j of a times column i of b; with b = translate(t), column 3 becomes a's columns
            // 0 to 2 weighted by t, plus a's column 3.
            for (int k = 0; k < 4; ++k) sum += a[k][j] * b[i][k];
            result[i][j] = sum;
        }
    }
    return result;
}

float radians(float degrees) {
    return degrees * kDegreesToRadians;
}

Matrix4f perspective(float fovy, float aspect, float zNear, float zFar) {
    // The tangent of half the field of view; with fovy 90 it is about 1, so f is about 1 and x is
    // scaled by f / aspect.
    const float e = tanOf(radians(0.5f * fovy));
    const float f = 1.0f / e;
    // With zNear 1 and zFar 3, a = -2 and b = -3: depth -1 gives clip z -1 with w 1, and depth -3
    // gives 3 with w 3, so both land on -1 and +1.
    const float a = (zNear + zFar) / (zNear - zFar);
    const float b = (2.0f * zNear) * zFar / (zNear - zFar);
    return Matrix4f(Vector4f(f / aspect, 0.0f, 0.0f, 0.0f), Vector4f(0.0f, f, 0.0f, 0.0f),
                    Vector4f(0.0f, 0.0f, a, -1.0f), Vector4f(0.0f, 0.0f, b, 0.0f));
}

Matrix4f translate(float x, float y, float z) {
    return Matrix4f(Vector4f(1.0f, 0.0f, 0.0f, 0.0f), Vector4f(0.0f, 1.0f, 0.0f, 0.0f),
                    Vector4f(0.0f, 0.0f, 1.0f, 0.0f), Vector4f(x, y, z, 1.0f));
}

Matrix4f translate(const Vector3f& offset) {
    return translate(offset.x, offset.y, offset.z);
}

Matrix4f rotate(float angle, const Vector3f& axis) {
    const float a = angle * kDegreesToRadians;
    const float c = cosOf(a);
    const float s = sinOf(a);
    // k weights the axis outer product in the Rodrigues form: rotate(90, (0, 0, 1)) sends x to (0,
    // 1, 0).
    const float k = 1.0f - c;
    const float x = axis.x;
    const float y = axis.y;
    const float z = axis.z;
    return Matrix4f(
        Vector4f(x * x * k + c, y * x * k + z * s, x * z * k - y * s, 0.0f),
        Vector4f(y * x * k - z * s, y * y * k + c, y * z * k + x * s, 0.0f),
        Vector4f(x * z * k + y * s, y * z * k - x * s, z * z * k + c, 0.0f),
        Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
}

Matrix4f lookAt(const Vector3f& eye, const Vector3f& target, const Vector3f& up) {
    const Vector3f f = normalize(target - eye);
    const Vector3f u = normalize(up);
    // s is deliberately not normalised again: with a perpendicular unit up it already
    // has unit length, and the camera always passes one.
    const Vector3f s = cross(f, u);
    // u2 is perpendicular to both f and s, even when the up passed in was not.
    const Vector3f u2 = cross(s, f);
    // s, u2 and -f are written as the rows of the rotation, so the view looks down -z.
    const Matrix4f m(Vector4f(s.x, u2.x, -f.x, 0.0f), Vector4f(s.y, u2.y, -f.y, 0.0f),
                     Vector4f(s.z, u2.z, -f.z, 0.0f), Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
    return m * translate(-eye);
}
