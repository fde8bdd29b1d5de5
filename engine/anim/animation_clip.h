// Animation clips as data: keyframed local poses of an object and of named
// children below it (cameras included), a length, a wrap mode, and events
// that call a script operation when playback passes their time. Clips come
// from content/clips/NAME.json or from a scene's inline assets under "clip":
//
//   "InnerdoorOpen_d2": {
//     "length": 1.0,                  // seconds; default: the last key's time
//     "wrap": "once",                 // once | loop | pingPong | clampForever
//     "curves": [
//       { "path": "Leaf",             // child path below the animated object; "" or absent: the object
//         "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]],   // [time, pitch, yaw, roll] degrees, or [time, x, y, z, w]
//         "position": [[0, 0, 0, 0]],                  // [time, x, y, z] metres (local)
//         "scale":    [[0, 1, 1, 1]] } ],
//     "events": [ { "time": 0.5, "call": "step" } ]
//   }
//
// Euler keys interpolate their angles linearly (a key may turn more than half
// a circle); quaternion keys interpolate the shortest way round.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace morva {

class World;

// What a clip does when playback reaches its end.
enum class WrapMode {
    Once,          // hold the last pose, then stop
    Loop,          // start again from the beginning
    PingPong,      // run back and forth
    ClampForever,  // hold the last pose and keep playing
};

struct Vec3Key {
    float time = 0;
    Vec3 value;
};

struct RotationKey {
    float time = 0;
    Quat rotation;  // used when the curve is in quaternions
    Vec3 euler;     // used when the curve is in Euler degrees
};

// The keyframes of one transform (the object itself when `path` is empty).
struct ClipCurve {
    std::string path;
    std::vector<Vec3Key> position;
    std::vector<RotationKey> rotation;
    bool eulerRotation = true;
    std::vector<Vec3Key> scale;
};

// A named script operation the clip calls when playback passes `time`.
struct ClipEvent {
    float time = 0;
    std::string call;
};

// A local pose sampled from one curve; only the channels the curve has are set.
struct CurvePose {
    bool hasPosition = false, hasRotation = false, hasScale = false;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
};

class AnimationClip : public Asset {
public:
    static constexpr const char* kAssetKind = "clip";

    float length = 0;
    WrapMode wrap = WrapMode::Once;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  // sorted by time

    // Builds a clip from its JSON definition; nullptr and `error` (naming the curve, key or event) when broken.
    static std::unique_ptr<AnimationClip> FromJson(const nlohmann::json& definition, std::string& error);
    // Reads content/clips/NAME.json below `contentDir`; nullptr and `error` when absent or broken.
    static std::unique_ptr<AnimationClip> FromFile(const std::string& contentDir, const std::string& name,
                                                   std::string& error);

    // Pose of `curve` at `seconds` into the clip (keys clamp at both ends).
    static CurvePose Sample(const ClipCurve& curve, float seconds);
};

// Maps wrap names ("once", "loop", "pingPong", "clampForever") both ways.
bool ParseWrapMode(std::string_view text, WrapMode& out);
const char* WrapModeName(WrapMode mode);

}  // namespace morva
