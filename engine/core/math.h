// Vectors, quaternions, colours and matrices for the runtime and the scripts.
// Conventions: Y up, +Z forward, +X right; angles in degrees unless named *Radians.
// Euler angles are applied roll (Z), then pitch (X), then yaw (Y).
#pragma once

#include <cmath>
#include <string>

namespace morva {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // Unit vector in the same direction; a zero vector stays zero.
    Vec3 Normalized() const {
        float len = Length();
        return len > 1e-8f ? *this / len : Vec3{};
    }

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// Angle between two directions in degrees (0 when either is zero).
float Angle(Vec3 a, Vec3 b);
// Moves `from` towards `to` by at most `maxDelta` metres.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDelta);

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {}; }
    // Rotation of `degrees` about `axis` (any length but zero).
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Rotation from Euler angles in degrees: roll about Z, then pitch about X, then yaw about Y.
    static Quat Euler(float pitch, float yaw, float roll);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Rotation whose forward (+Z) points along `forward` and whose up is as close to `up` as it can be.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    // Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    Quat Normalized() const;
    constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
    Quat Inverse() const;

    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const;
    constexpr bool operator==(const Quat&) const = default;
};

constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);
// Spherical interpolation, shortest way round.
Quat Slerp(Quat a, Quat b, float t);
// Turns `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
// Turns direction `from` towards `to` by at most `maxRadians`, lengths interpolated by `maxMagnitude`.
Vec3 RotateTowards(Vec3 from, Vec3 to, float maxRadians, float maxMagnitude);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A position and a rotation, as scenes store the poses of places.
struct Pose {
    Vec3 position;
    Quat rotation;
};

// A half-line from `origin` along the unit vector `direction` (screen-point rays, ray casts).
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    // The point `distance` metres along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Column-major 4x4 matrix (m[column][row]), as OpenGL reads it.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    // Perspective projection for a camera looking along +Z (left-handed view space) into GL clip space.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearClip, float farClip);
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;       // with perspective divide
    Vec3 MultiplyPoint3x4(Vec3 p) const;    // affine only
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 Inverse() const;
};

// `v` within [lo, hi]; NaN gives `lo` (a volume, fill or alpha of NaN is the lowest).
inline float Clamp(float v, float lo, float hi) { return !(v >= lo) ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float LerpF(float a, float b, float t) { return a + (b - a) * t; }
// Moves `from` towards `to` by at most `maxDelta`.
float MoveTowards(float from, float to, float maxDelta);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);
// Smallest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float from, float to);

std::string ToString(Vec3 v);
std::string ToString(Quat q);
std::string ToString(Color c);

}  // namespace morva
