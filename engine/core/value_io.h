// Reading the scene file's value notations: vectors, colours, rotations.
#pragma once

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/math.h"

namespace morva::value_io {

// True for a number a float cannot hold (1e39 would silently become infinity).
inline bool IsBeyondFloat(const nlohmann::json& v) {
    return v.is_number_float() && !(std::fabs(v.get<double>()) <= std::numeric_limits<float>::max());
}

// A number that fits a float.
inline bool ReadFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number() || IsBeyondFloat(v)) return false;
    out = static_cast<float>(v.get<double>());
    return true;
}

inline bool ReadFloats(const nlohmann::json& v, float* out, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!ReadFloat(v[i], out[i])) return false;
    return true;
}

// What a message quotes of a value that was not accepted: a short excerpt,
// and the reason when a number is too large for a float.
inline std::string Got(const nlohmann::json& v) {
    bool beyond = IsBeyondFloat(v);
    if (v.is_array())
        for (size_t i = 0; i < v.size() && i < 4 && !beyond; ++i) beyond = IsBeyondFloat(v[i]);
    return json_text::Excerpt(v) + (beyond ? " (a number beyond the range of a float, about ±3.4e38)" : "");
}

// A whole number written in [lo, hi], checked on the number as written (a
// layer of 4294967301 is out of range, not layer 5).
inline bool ReadWhole(const nlohmann::json& v, long long lo, long long hi, long long& out) {
    if (v.is_number_unsigned()) {
        unsigned long long u = v.get<unsigned long long>();
        if (hi < 0 || u > static_cast<unsigned long long>(hi) || (lo > 0 && u < static_cast<unsigned long long>(lo)))
            return false;
        out = static_cast<long long>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    long long n = v.get<long long>();
    if (n < lo || n > hi) return false;
    out = n;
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
