/*
 * Turns JSON clip definitions into keyframe curves and samples one curve at a time into a local
 * pose. A static initializer registers a loader with the asset library; it hands an inline
 * definition straight to FromJson, or lets FromFile read and parse a file that then goes through
 * FromJson as well. Parsing stops at the first problem, drops the half-built clip and reports text
 * that says where the problem sits. Sampling leans on what parsing has checked: a channel that is
 * present has keys, and their times do not decrease.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/value_io.h"
#include "engine/core/world.h"

namespace morva {

using nlohmann::json;

// Accepts "default" as a second spelling of "once"; WrapModeName gives back "once" for it. On an
// unknown name `out` keeps its old value.
bool ParseWrapMode(std::string_view text, WrapMode& out) {
    if (text == "once" || text == "default") out = WrapMode::Once;
    else if (text == "loop") out = WrapMode::Loop;
    else if (text == "pingPong") out = WrapMode::PingPong;
    else if (text == "clampForever") out = WrapMode::ClampForever;
    else return false;
    return true;
}

const char* WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Once: return "once";
        case WrapMode::Loop: return "loop";
        case WrapMode::PingPong: return "pingPong";
        case WrapMode::ClampForever: return "clampForever";
    }
    // Reached only by a value outside the enum, so the caller still gets a valid string.
    return "once";
}

namespace {

// Reads [time, v0, v1, ...] with exactly `n` values after the time.
bool ReadKey(const json& key, size_t n, float& time, float* values) {
    // The exact size check comes first, so the indexing below stays in range: n = 3 needs four
    // elements. A failure further on can leave `values` partly written.
    if (!key.is_array() || key.size() != n + 1) return false;
    if (!value_io::ReadFloat(key[0], time)) return false;
    for (size_t i = 0; i < n; ++i)
        if (!value_io::ReadFloat(key[i + 1], values[i])) return false;
    return true;
}

// Checks that key times are not negative and do not go backwards.
template <class K>
std::string CheckTimes(const std::vector<K>& keys) {
    // Equal neighbouring times are allowed and make a jump: with keys at 0, 0.5, 0.5 and 1 the
    // value switches at 0.5 instead of blending.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].time < 0) return "key " + std::to_string(i) + " has a negative time";
        if (i > 0 && keys[i].time < keys[i - 1].time)
            return "key " + std::to_string(i) + " comes before the key ahead of it (times must not decrease)";
    }
    return {};
}

std::string ReadVec3Keys(const json& value, std::vector<Vec3Key>& out, const char* what) {
    if (!value.is_array() || value.empty())
        return std::string("\"") + what + "\" must be a non-empty array of [time, x, y, z] keys";
    for (size_t i = 0; i < value.size(); ++i) {
        float t = 0, v[3];
        if (!ReadKey(value[i], 3, t, v))
            return std::string("\"") + what + "\" key " + std::to_string(i) + ": expected [time, x, y, z]";
        out.push_back({t, {v[0], v[1], v[2]}});
    }
    if (auto err = CheckTimes(out); !err.empty()) return std::string("\"") + what + "\" " + err;
    return {};
}

std::string ReadRotationKeys(const json& value, ClipCurve& curve) {
    if (!value.is_array() || value.empty())
        return "\"rotation\" must be a non-empty array of [time, pitch, yaw, roll] or [time, x, y, z, w] keys";
    // The first key picks the format for the whole curve: five elements mean a quaternion,
    // anything else is read as Euler. A later key of the other form is an error, so one curve
    // never mixes the two.
    bool quaternions = value[0].is_array() && value[0].size() == 5;
    curve.eulerRotation = !quaternions;
    for (size_t i = 0; i < value.size(); ++i) {
        float t = 0, v[4];
        RotationKey key;
        if (quaternions) {
            if (!ReadKey(value[i], 4, t, v))
                return "\"rotation\" key " + std::to_string(i) + ": expected [time, x, y, z, w] like the first key";
            // Hand-written components are seldom exactly of unit length, which interpolation
            // between rotations expects.
            key.rotation = Quat(v[0], v[1], v[2], v[3]).Normalized();
        } else {
            if (!ReadKey(value[i], 3, t, v))
                return "\"rotation\" key " + std::to_string(i) + ": expected [time, pitch, yaw, roll] like the first key";
            // Euler curves fill both forms: Sample blends the angles between two keys, but returns
            // the ready-made rotation when it lands on a key or is clamped to an end.
            key.euler = {v[0], v[1], v[2]};
            key.rotation = Quat::Euler(key.euler);
        }
        key.time = t;
        curve.rotation.push_back(key);
    }
    if (auto err = CheckTimes(curve.rotation); !err.empty()) return "\"rotation\" " + err;
    return {};
}

template <class K>
float LastTime(const std::vector<K>& keys) {
    // The last key is the latest only because CheckTimes has already passed. A missing channel
    // gives 0, which cannot raise the maximum taken in FromJson.
    return keys.empty() ? 0.0f : keys.back().time;
}

// Index of the segment [i, i+1] that holds `t`, and the blend factor inside it.
template <class K>
void Locate(const std::vector<K>& keys, float t, size_t& i, float& f) {
    // Needs at least one key. Outside the key range the end key is chosen with f = 0; at the far
    // end i + 1 does not exist, so callers must test for that before reading the next key.
    if (t <= keys.front().time) { i = 0; f = 0; return; }
    if (t >= keys.back().time) { i = keys.size() - 1; f = 0; return; }
    // Finds the first key later than t, so i becomes the last key at or before it. With keys at 0,
    // 0.5, 0.5, 1 and t = 0.5 that is index 2, the second of the equal pair. The returns above
    // guarantee a key on both sides.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    i = static_cast<size_t>(it - keys.begin()) - 1;
    float span = keys[i + 1].time - keys[i].time;
    // Keys at 1 and 3 with t = 1.5 give 0.5 / 2 = 0.25.
    f = span > 0 ? (t - keys[i].time) / span : 1.0f;
}

Vec3 SampleVec3(const std::vector<Vec3Key>& keys, float t) {
    size_t i;
    float f;
    Locate(keys, t, i, f);
    // Returns the key's exact value and avoids reading past the last key.
    if (f <= 0 || i + 1 >= keys.size()) return keys[i].value;
    return Lerp(keys[i].value, keys[i + 1].value, f);
}

// The name becomes part of a path under the clips folder, so separators are refused. So is ".."
// anywhere, even inside a name such as "a..b".
bool IsSafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return name.find("..") == std::string::npos;
}

// The variable exists only so that its initializer runs the registration during static
// initialization; its value carries no meaning.
const bool kClipLoaderRegistered = [] {
    AssetLibrary::RegisterLoader(
        AnimationClip::kAssetKind,
        [](World& world, const std::string& name, const json* definition, std::string& error) -> std::unique_ptr<Asset> {
            // An inline definition wins; the clips folder is consulted only when there is none.
            if (definition) return AnimationClip::FromJson(*definition, error);
            return AnimationClip::FromFile(world.contentDir(), name, error);
        });
    return true;
}();

}  // namespace

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const json& def, std::string& error) {
    if (!def.is_object()) {
        error = "a clip must be an object with \"curves\", and optionally \"length\", \"wrap\", \"events\"";
        return nullptr;
    }
    auto clip = std::make_unique<AnimationClip>();
    float lastKey = 0;
    for (auto it = def.begin(); it != def.end(); ++it) {
        const std::string& key = it.key();
        if (key == "length") {
            // Only validated here. The value is taken after the loop, because the default depends
            // on the curves, and keys may be visited in any order.
            if (!it->is_number() || it->get<float>() < 0 || value_io::IsBeyondFloat(*it)) {
                error = "\"length\" must be a number of seconds, 0 or more";
                return nullptr;
            }
        } else if (key == "wrap") {
            if (!it->is_string() || !ParseWrapMode(it->get<std::string>(), clip->wrap)) {
                error = "\"wrap\" must be one of \"once\", \"loop\", \"pingPong\", \"clampForever\"";
                return nullptr;
            }
        } else if (key == "curves") {
            if (!it->is_array()) {
                error = "\"curves\" must be an array of {path, position, rotation, scale}";
                return nullptr;
            }
            for (size_t c = 0; c < it->size(); ++c) {
                const json& cj = (*it)[c];
                std::string where = "curve " + std::to_string(c) + ": ";
                if (!cj.is_object()) {
                    error = where + "expected an object {path, position, rotation, scale}";
                    return nullptr;
                }
                ClipCurve curve;
                for (auto f = cj.begin(); f != cj.end(); ++f) {
                    std::string err;
                    if (f.key() == "path") {
                        if (!f->is_string()) err = "\"path\" must be a string (a child path, or \"\" for the object)";
                        else curve.path = f->get<std::string>();
                    } else if (f.key() == "position") {
                        err = ReadVec3Keys(*f, curve.position, "position");
                    } else if (f.key() == "scale") {
                        err = ReadVec3Keys(*f, curve.scale, "scale");
                    } else if (f.key() == "rotation") {
                        err = ReadRotationKeys(*f, curve);
                    } else {
                        err = "unknown key \"" + f.key() + "\" (path, position, rotation, scale)";
                    }
                    if (!err.empty()) {
                        error = where + err;
                        return nullptr;
                    }
                }
                // Brings spellings of the same target together: "." becomes the empty path (the
                // object itself) and "./Leaf" becomes "Leaf". This waits until all keys of the
                // curve are read, since "path" need not come first.
                if (curve.path == ".") curve.path.clear();
                if (curve.path.rfind("./", 0) == 0) curve.path = curve.path.substr(2);
                lastKey = std::max({lastKey, LastTime(curve.position), LastTime(curve.rotation), LastTime(curve.scale)});
                clip->curves.push_back(std::move(curve));
            }
        } else if (key == "events") {
            if (!it->is_array()) {
                error = "\"events\" must be an array of {\"time\": seconds, \"call\": \"operation\"}";
                return nullptr;
            }
            for (size_t e = 0; e < it->size(); ++e) {
                const json& ej = (*it)[e];
                auto t = ej.is_object() ? ej.find("time") : ej.end();
                auto call = ej.is_object() ? ej.find("call") : ej.end();
                // Exactly two members, with both "time" and "call" found, also rules out unknown
                // keys. The object test comes first, so the placeholder iterators of a non-object
                // are never dereferenced.
                if (!ej.is_object() || ej.size() != 2 || t == ej.end() || !t->is_number() || t->get<float>() < 0 || value_io::IsBeyondFloat(*t) ||
                    call == ej.end() || !call->is_string() || call->get<std::string>().empty()) {
                    error = "event " + std::to_string(e) + ": expected {\"time\": seconds (0 or more), \"call\": \"operation\"}";
                    return nullptr;
                }
                clip->events.push_back({t->get<float>(), call->get<std::string>()});
            }
        } else {
            error = "unknown key \"" + key + "\" (length, wrap, curves, events)";
            return nullptr;
        }
    }
    auto len = def.find("length");
    // A given length wins even when it is shorter than the last key. With neither a length nor
    // keys the clip lasts 0 seconds.
    clip->length = len != def.end() ? len->get<float>() : lastKey;
    // Stable, so events sharing a time keep the order they were written in.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    for (size_t e = 0; e < clip->events.size(); ++e) {
        // Checked last because it needs the final length. An event exactly at the end is allowed,
        // and the small slack forgives rounding: for a length of 1, time 1 passes and 1.01 fails.
        if (clip->events[e].time > clip->length + 1e-6f) {
            error = "event \"" + clip->events[e].call + "\" at " + std::to_string(clip->events[e].time) +
                    " s lies past the clip's length of " + std::to_string(clip->length) + " s";
            return nullptr;
        }
    }
    return clip;
}

std::unique_ptr<AnimationClip> AnimationClip::FromFile(const std::string& contentDir, const std::string& name,
                                                       std::string& error) {
    // Must run before the name is joined into a path.
    if (!IsSafeName(name)) {
        error = "clip name \"" + name + "\" is not a plain file name";
        return nullptr;
    }
    std::filesystem::path path = std::filesystem::path(contentDir) / "clips" / (name + ".json");
    std::ifstream in(path);
    if (!in) {
        error = "no clip \"" + name + "\" (define it under \"assets\": {\"clip\": {...}} or add " + path.string() + ")";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    json def;
    if (std::string problem; !json_text::Parse(text.str(), def, problem)) {
        error = path.string() + ": " + problem;
        return nullptr;
    }
    auto clip = FromJson(def, error);
    // Puts the file in front of FromJson's message, giving for example the path, then curve 0,
    // then the faulty key.
    if (!clip) error = path.string() + ": " + error;
    return clip;
}

CurvePose AnimationClip::Sample(const ClipCurve& curve, float t) {
    CurvePose pose;
    if (!curve.position.empty()) {
        pose.hasPosition = true;
        pose.position = SampleVec3(curve.position, t);
    }
    if (!curve.scale.empty()) {
        pose.hasScale = true;
        pose.scale = SampleVec3(curve.scale, t);
    }
    if (!curve.rotation.empty()) {
        pose.hasRotation = true;
        size_t i;
        float f;
        Locate(curve.rotation, t, i, f);
        const RotationKey& a = curve.rotation[i];
        if (f <= 0 || i + 1 >= curve.rotation.size()) {
            pose.rotation = a.rotation;
        } else if (curve.eulerRotation) {
            // Blends the angles first and converts afterwards, which keeps the written direction:
            // yaw 0 to 270 is at 135 halfway, where the shortest way between the two rotations
            // would pass through -45.
            pose.rotation = Quat::Euler(Lerp(a.euler, curve.rotation[i + 1].euler, f));
        } else {
            pose.rotation = Slerp(a.rotation, curve.rotation[i + 1].rotation, f);
        }
    }
    return pose;
}

}  // namespace morva
