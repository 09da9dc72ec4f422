#pragma once
// Single-precision column vectors and column-major 4x4 matrices for the renderer.
// A matrix M transforms a point p as M * p; in A * B the transform B applies first.
// Angles are in degrees at every interface.

// A 3-vector: x, y, z (components 0, 1, 2), 12 bytes.
struct Vector3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3f() = default;
    Vector3f(float x, float y, float z) : x(x), y(y), z(z) {}

    // Component `i`, 0 to 2.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    // Always 3.
    static constexpr int size() { return 3; }
};

Vector3f operator+(const Vector3f& a, const Vector3f& b);
Vector3f operator-(const Vector3f& a, const Vector3f& b);
// Each component negated.
Vector3f operator-(const Vector3f& a);
// Component-wise product with a scalar.
Vector3f operator*(const Vector3f& a, float s);
// Component-wise quotient by a scalar.
Vector3f operator/(const Vector3f& a, float s);

// Right-handed cross product a x b.
Vector3f cross(const Vector3f& a, const Vector3f& b);
// Euclidean length; the squares are summed in the order x, y, z.
float length(const Vector3f& a);
// a / length(a); a zero vector gives non-finite components.
Vector3f normalize(const Vector3f& a);

// A 4-vector: x, y, z, w (components 0 to 3), 16 bytes.
struct Vector4f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    Vector4f() = default;
    Vector4f(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    // Component `i`, 0 to 3.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    // Sets all four components to `value`.
    void fill(float value) { x = y = z = w = value; }
};

// Four Vector4f columns, 64 bytes, column after column: column c, component r is the
// element in row r, column c. The 16 floats are the layout glUniformMatrix4fv reads
// with transpose GL_FALSE.
class Matrix4f {
public:
    Matrix4f() = default;
    // All 16 elements set to `value`.
    explicit Matrix4f(float value);
    // From four columns, column 0 first.
    Matrix4f(const Vector4f& c0, const Vector4f& c1, const Vector4f& c2, const Vector4f& c3);

    // Column `c`, 0 to 3.
    Vector4f& operator[](int c) { return columns_[c]; }
    const Vector4f& operator[](int c) const { return columns_[c]; }

    // The first of the 16 column-major floats, for the uniform upload.
    const float* data() const { return &columns_[0].x; }

private:
    Vector4f columns_[4];
};

static_assert(sizeof(Vector3f) == 12, "Vector3f is three packed floats");
static_assert(sizeof(Vector4f) == 16, "Vector4f is four packed floats");
static_assert(sizeof(Matrix4f) == 64, "Matrix4f is 16 packed floats");

// The standard product: column i, row j = sum over k of a[k][j] * b[i][k].
Matrix4f operator*(const Matrix4f& a, const Matrix4f& b);

// The point (x, y, z, 1) transformed by `m`: row j = m[0][j] x + m[1][j] y + m[2][j] z
// + m[3][j], summed in that order.
Vector4f transformPoint(const Matrix4f& m, const float* xyz);

// Degrees to radians with the single-precision constant 0.0174533.
float radians(float degrees);

// OpenGL projection: `fovy` is the full vertical field of view in degrees; view depth
// -zNear maps to -1 and -zFar to +1 (camera looking down -z).
Matrix4f perspective(float fovy, float aspect, float zNear, float zFar);

// Translation by (x, y, z); the offset is stored in floats 12, 13 and 14.
Matrix4f translate(float x, float y, float z);
Matrix4f translate(const Vector3f& offset);

// Rotation by `angle` degrees about `axis` (not normalised), counter-clockwise when the
// axis points at the viewer.
Matrix4f rotate(float angle, const Vector3f& axis);

// Right-handed view matrix: rows s, u2 and -f times a translation by -eye, where
// f = normalize(target - eye), s = cross(f, normalize(up)) and u2 = cross(s, f).
Matrix4f lookAt(const Vector3f& eye, const Vector3f& target, const Vector3f& up);
