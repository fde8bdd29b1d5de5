/*
 * Implements the rotation, stepping, angle and matrix maths declared in the header. Rotations are
 * built from AngleAxis or from three axes, and products apply the right-hand factor first, for
 * quaternions and matrices alike. The RotateTowards and MoveTowards functions share one pattern:
 * measure what is left, return the target itself when the step covers it, otherwise go part of the
 * way. Degenerate input mostly gets a fixed fallback, such as the identity, in place of a division
 * by zero.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cstdio>

namespace morva {

float Angle(Vec3 a, Vec3 b) {
    float denom = std::sqrt(a.SqrLength() * b.SqrLength());
    if (denom < 1e-12f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, so it is
    // clamped.
    return std::acos(Clamp(Dot(a, b) / denom, -1, 1)) * kRadToDeg;
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDelta) {
    Vec3 d = to - from;
    float len = d.Length();
    // Returning `to` itself prevents overshoot and lets callers compare for arrival; the second
    // test keeps the division below away from zero.
    if (len <= maxDelta || len < 1e-9f) return to;
    return from + d / len * maxDelta;
}

// A quaternion holds the sine and cosine of half the angle: 180 degrees about Y gives (0, 1, 0,
// 0). A zero axis would give a result that is not of unit length.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float pitch, float yaw, float roll) {
    // EulerAngles undoes exactly this order, so the two must change together.
    return AngleAxis(yaw, Vec3::Up()) * AngleAxis(pitch, Vec3::Right()) * AngleAxis(roll, Vec3::Forward());
}

// Builds three perpendicular unit axes and converts them, as matrix columns, to a quaternion. For
// forward (1,0,0), r is (0,0,-1), u is (0,1,0) and the trace is 1, so s is 2.828 and the result is
// (0, 0.707, 0, 0.707), a yaw of 90 degrees. A zero forward gives the identity.
Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() == 0) return Identity();
    Vec3 r = Cross(up, f);
    if (r.SqrLength() < 1e-10f) {
        // Looking straight along `up`: pick any perpendicular right vector.
        r = Cross(std::fabs(f.y) < 0.99f ? Vec3::Up() : Vec3::Forward(), f);
    }
    r = r.Normalized();
    Vec3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times one component, picked to be well away from zero. Forward
    // (0,0,-1) has trace -1 and m11 as the largest diagonal entry, so s is 4 and the result is (0,
    // 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): q = Ry(yaw) * Rx(pitch) * Rz(roll).
    Quat q = Normalized();
    float sinPitch = 2 * (q.w * q.x - q.y * q.z);
    float pitch, yaw, roll;
    // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same axis and
    // cannot be told apart. Roll is set to 0 and yaw takes the whole turn. This also keeps asin
    // inside its domain.
    if (std::fabs(sinPitch) > 0.99999f) {
        pitch = std::copysign(kPi / 2, sinPitch);
        roll = 0;
        yaw = std::atan2(2 * (q.w * q.y - q.x * q.z), 1 - 2 * (q.y * q.y + q.z * q.z));
    } else {
        pitch = std::asin(sinPitch);
        yaw = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
        roll = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
    }
    // Negative angles come out wrapped: a pitch of -10 is returned as 350.
    return {WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg), WrapDegrees(roll * kRadToDeg)};
}

Quat Quat::Normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

// Conjugate divided by the squared length, so it also inverts quaternions that are not of unit
// length.
Quat Quat::Inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n < 1e-12f) return Identity();
    return {-x / n, -y / n, -z / n, w / n};
}

// Equals q * v * conjugate(q) for a unit quaternion, with only two cross products. For 90 degrees
// about Y and v = (0,0,1), t is (1.414,0,0) and the sum is (1,0,0). Other lengths would distort
// the vector.
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
}

float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

// Takes the dot product as the cosine of the angle, so both inputs should be of unit length.
Quat Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    // Negating b keeps its rotation but takes the shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Nearly equal rotations make sin(theta) almost zero, so they are blended linearly; this also
    // catches a dot product rounded above 1.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 1e-6f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; a limit beyond the angle gives 1 and
    // lands on `to`.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

// Direction and length change separately. From (0,0,2) to (4,0,0) with 0.5236 radians and
// magnitude 1, the length becomes 3 and the direction turns 30 degrees, giving about (1.5, 0,
// 2.6).
Vec3 RotateTowards(Vec3 from, Vec3 to, float maxRadians, float maxMagnitude) {
    float lenFrom = from.Length(), lenTo = to.Length();
    float len = MoveTowards(lenFrom, lenTo, maxMagnitude);
    // A zero vector has no direction to turn, so the step is a straight line.
    if (lenFrom < 1e-9f || lenTo < 1e-9f) return MoveTowards(from, to, maxMagnitude);
    Vec3 a = from / lenFrom, b = to / lenTo;
    float angle = std::acos(Clamp(Dot(a, b), -1, 1));
    if (angle <= maxRadians) return b * len;
    Vec3 axis = Cross(a, b);
    // Opposite vectors have no unique turning axis, so a perpendicular one is chosen, crossing
    // with whichever of Up and Right is not parallel to a.
    if (axis.SqrLength() < 1e-12f) {
        axis = Cross(std::fabs(a.y) < 0.99f ? Vec3::Up() : Vec3::Right(), a);
    }
    return (Quat::AngleAxis(maxRadians * kRadToDeg, axis) * a) * len;
}

float MoveTowards(float from, float to, float maxDelta) {
    if (std::fabs(to - from) <= maxDelta) return to;
    return from + std::copysign(maxDelta, to - from);
}

float WrapDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330 here.
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-9 rounds to exactly 360 in the addition, which would break the
    // half-open range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
float DeltaAngle(float from, float to) {
    float d = WrapDegrees(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

// The first three columns are the rotated axes times their scale, so a point is scaled, then
// rotated, then moved.
Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
    Mat4 out;
    Vec3 cx = r * Vec3{1, 0, 0} * s.x, cy = r * Vec3{0, 1, 0} * s.y, cz = r * Vec3{0, 0, 1} * s.z;
    out.m[0][0] = cx.x; out.m[0][1] = cx.y; out.m[0][2] = cx.z; out.m[0][3] = 0;
    out.m[1][0] = cy.x; out.m[1][1] = cy.y; out.m[1][2] = cy.z; out.m[1][3] = 0;
    out.m[2][0] = cz.x; out.m[2][1] = cz.y; out.m[2][2] = cz.z; out.m[2][3] = 0;
    out.m[3][0] = t.x;  out.m[3][1] = t.y;  out.m[3][2] = t.z;  out.m[3][3] = 1;
    return out;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    Mat4 out;
    float k = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    out.m[0][0] = k / aspect; out.m[1][1] = k;
    // View space looks along +Z; clip w = z.
    out.m[2][2] = (f + n) / (f - n); out.m[2][3] = 1;
    // z = n maps to -1 and z = f to 1 after the divide, so n and f must differ. m[3][3] starts as
    // 1 from the identity and has to be cleared, or w would be z + 1.
    out.m[3][2] = -2 * f * n / (f - n); out.m[3][3] = 0;
    return out;
}

Mat4 Mat4::Ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 out;
    // The depth scale is positive because the view looks along +Z; w stays 1, so no divide is
    // needed.
    out.m[0][0] = 2 / (r - l); out.m[1][1] = 2 / (t - b); out.m[2][2] = 2 / (f - n);
    out.m[3][0] = -(r + l) / (r - l); out.m[3][1] = -(t + b) / (t - b); out.m[3][2] = -(f + n) / (f - n);
    return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][r] * o.m[c][k];
            out.m[c][r] = s;
        }
    return out;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
    float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
    float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
    float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    return {x / w, y / w, z / w};
}

Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, as directions do not move.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

// Builds the matrix of cofactors and divides it by the determinant. It reads and writes the same
// flat order, a[column * 4 + row].
Mat4 Mat4::Inverse() const {
    const float* a = &m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 out;
    // A matrix with almost no volume gives the identity. A uniform scale of 1e-6 (determinant
    // 1e-18) still inverts, but 1e-7 (1e-21) does not.
    if (std::fabs(det) < 1e-20f) return out;
    float* o = &out.m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] / det;
    return out;
}

// `four` must match the number of %g in `fmt`. Four floats in %g form fit well within the buffer.
static std::string Format(const char* fmt, float a, float b, float c, float d = 0, bool four = false) {
    char buf[96];
    if (four) std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
    else std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

std::string ToString(Vec3 v) { return Format("(%g, %g, %g)", v.x, v.y, v.z); }
std::string ToString(Quat q) { return Format("(%g, %g, %g, %g)", q.x, q.y, q.z, q.w, true); }
std::string ToString(Color c) { return Format("(%g, %g, %g, %g)", c.r, c.g, c.b, c.a, true); }

}  // namespace morva
