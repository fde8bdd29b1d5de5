/*
 * Picks which lights should light an object, given its bounding box. LightContribution estimates
 * the light reaching the box and serves as a filter against kFaintestLight; LightRankScore then
 * orders the survivors by a different, linear falloff. RankLights returns indices into the
 * caller's list, strongest first, and RankLightsSpotsFirst regroups that result.
 */
#include "engine/render/light_ranking.h"

#include <algorithm>
#include <cmath>

namespace morva {

namespace {

// How bright a light is, its colour's channels added up (negative ones count as none).
float Brightness(const LightSample& l) {
    return std::max(0.0f, l.color.r) + std::max(0.0f, l.color.g) + std::max(0.0f, l.color.b);
}

// The point of box `b` nearest the light.
Vec3 NearestPoint(const LightSample& l, const Bounds& b) {
    return {Clamp(l.position.x, b.min.x, b.max.x), Clamp(l.position.y, b.min.y, b.max.y),
            Clamp(l.position.z, b.min.z, b.max.z)};
}

}  // namespace

float LightContribution(const LightSample& l, const Bounds& b) {
    float brightness = Brightness(l);
    if (l.kind == Light::Kind::Directional) return brightness;
    // The falloff the shader uses, at the box's point nearest the light.
    Vec3 toNearest = NearestPoint(l, b) - l.position;
    // Squared distances avoid a root. With range 10 and distance 5, k is 0.75 and the light keeps
    // 0.5625 of its brightness; a light inside the box has distance 0 and keeps all of it.
    float d2 = Dot(toNearest, toNearest), r2 = l.range * l.range;
    if (d2 >= r2) return 0;
    float k = 1 - d2 / r2;
    float contribution = brightness * k * k;
    if (l.kind == Light::Kind::Spot && d2 > 0) {
        // The cone against the sphere around the box: out of the cone, no light.
        Vec3 toCentre = b.Centre() - l.position;
        float dist = toCentre.Length(), radius = b.Extents().Length();
        // Inside the sphere some part of the box may lie in any direction, so the cone test is
        // skipped; this also avoids dividing by a zero distance.
        if (dist > radius) {
            float angle = std::acos(Clamp(Dot(toCentre / dist, l.direction), -1.0f, 1.0f));
            float halfAngle = std::acos(Clamp(l.cosHalfAngle, -1.0f, 1.0f));
            // The sphere's apparent size widens the cone: radius 1 at distance 2 adds 30 degrees,
            // so a 15 degree half angle reaches centres up to 45 degrees off.
            if (angle - std::asin(Clamp(radius / dist, 0.0f, 1.0f)) > halfAngle) return 0;
        }
    }
    return contribution;
}

float LightRankScore(const LightSample& l, const Bounds& b) {
    float brightness = Brightness(l);
    // The large offset puts directional lights ahead of the others.
    if (l.kind == Light::Kind::Directional) return 1e9f + brightness;
    return brightness * std::max(0.0f, 1 - Distance(l.position, NearestPoint(l, b)) / l.range);
}

void RankLights(const std::vector<LightSample>& lights, const Bounds& bounds, int maxLights, std::vector<int>& out) {
    out.clear();
    if (maxLights <= 0) return;
    // Kept between calls to reuse its memory, one per thread, hence the clear.
    thread_local std::vector<std::pair<float, int>> ranked;
    ranked.clear();
    for (int i = 0; i < int(lights.size()); ++i) {
        if (LightContribution(lights[i], bounds) >= kFaintestLight) ranked.push_back({LightRankScore(lights[i], bounds), i});
    }
    // Equal scores keep their list order, so the choice does not depend on the sort.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    int count = std::min<int>(maxLights, int(ranked.size()));
    for (int i = 0; i < count; ++i) out.push_back(ranked[i].second);
}

int RankLightsSpotsFirst(const std::vector<LightSample>& lights, const Bounds& bounds, int maxLights,
                         std::vector<int>& out) {
    RankLights(lights, bounds, maxLights, out);
    auto isSpot = [&](int i) { return lights[i].kind == Light::Kind::Spot; };
    // Spots gain no places here, as the selection is already made. Chosen point 4, spot 1, point
    // 0, spot 7 become 1, 7, 4, 0 and the result is 2.
    return int(std::stable_partition(out.begin(), out.end(), isSpot) - out.begin());
}

}  // namespace morva
