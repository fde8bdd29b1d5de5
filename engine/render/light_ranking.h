// Which lights reach an object: the house has dozens of lamps, candles and
// the flashlight, but a pixel can afford only a few, so each object is lit by
// the ones that add most at its box (the quality level says how many).
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"

namespace morva {

// A light as the renderer sees it for one frame: world pose and colour times intensity.
struct LightSample {
    Light::Kind kind = Light::Kind::Point;
    Vec3 position, direction;  // direction: where the light shines (spot, directional)
    Color color;               // colour times intensity
    float range = 10;          // metres (point, spot)
    float cosHalfAngle = 0;    // cosine of a spot cone's half angle
    bool operator==(const LightSample&) const = default;
};

// The most lights the shaders take for one object (the highest quality level's number).
inline constexpr int kMostLights = 8;

// A contribution below this (of a white surface facing the light, 0..1 per
// channel summed) cannot change a pixel by a level of 8-bit colour.
inline constexpr float kFaintestLight = 1.0f / 512.0f;

// The most a light can add to any point of `bounds`: its brightness times its
// falloff at the box's nearest point, zero outside its range or its cone.
float LightContribution(const LightSample& light, const Bounds& bounds);

// How a light ranks for an object: directional lights first (they reach every
// surface), then brightness times the share of the range left at the box's
// nearest point. Falling off more slowly than the light itself does, it
// favours lamps that light the whole object over ones that graze a corner.
float LightRankScore(const LightSample& light, const Bounds& bounds);

// Indices into `lights` of at most `maxLights` lights that matter to an object
// with world box `bounds`, best ranked first (ties keep the scene's order).
// Lights that add nothing visible (out of range, out of a spot's cone, too
// faint) take no place.
void RankLights(const std::vector<LightSample>& lights, const Bounds& bounds, int maxLights, std::vector<int>& out);

// The same, spot lights moved first (otherwise in rank order), as the shaders take them:
// only the first lights pay for a cone. Returns how many are spot lights.
int RankLightsSpotsFirst(const std::vector<LightSample>& lights, const Bounds& bounds, int maxLights,
                         std::vector<int>& out);

}  // namespace morva
