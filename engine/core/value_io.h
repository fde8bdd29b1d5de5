// Reading the scene file's value notations: vectors, colours, rotations.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace morva::value_io {

inline bool ReadFloats(const nlohmann::json& v, float* out, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

inline bool ReadVec2(const nlohmann::json& v, Vec2& out) {
    float f[2];
    if (!ReadFloats(v, f, 2)) return false;
    out = {f[0], f[1]};
    return true;
}

inline bool ReadVec3(const nlohmann::json& v, Vec3& out) {
    float f[3];
    if (!ReadFloats(v, f, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

// Euler angles [pitch, yaw, roll] in degrees, or a quaternion [x, y, z, w].
inline bool ReadRotation(const nlohmann::json& v, Quat& out) {
    float f[4];
    if (ReadFloats(v, f, 3)) {
        out = Quat::Euler(f[0], f[1], f[2]);
        return true;
    }
    if (ReadFloats(v, f, 4)) {
        out = Quat(f[0], f[1], f[2], f[3]).Normalized();
        return true;
    }
    return false;
}

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
inline bool ReadColor(const nlohmann::json& v, Color& out) {
    float f[4] = {1, 1, 1, 1};
    if (ReadFloats(v, f, 3) || ReadFloats(v, f, 4)) {
        out = {f[0], f[1], f[2], v.size() == 4 ? f[3] : 1.0f};
        return true;
    }
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace morva::value_io
