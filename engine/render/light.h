// Lights of the dark house: ceiling lamps and candles (point), the player's
// flashlight and wall lamps (spot), and moonlight through windows
// (directional). Each object is lit by the strongest few lights near it; the
// quality level decides how many.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace morva {

class Light : public Component {
public:
    enum class Kind { Point, Spot, Directional };

    // "point", "spot" or "directional" (scene field "lightType").
    std::string kind = "point";
    Color color = Color::White();
    // Brightness multiplier; 1 lights a white wall fully at the light's position.
    float intensity = 1;
    // Metres beyond which a point or spot light adds nothing.
    float range = 10;
    // Full cone angle of a spot light, in degrees.
    float spotAngle = 30;

    static void Reflect(TypeBuilder<Light>& t) {
        t.Field("lightType", &Light::kind)  // "type" names the component in scene files
            .Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("range", &Light::range)
            .Field("spotAngle", &Light::spotAngle);
    }

    // The kind by its name; an unknown name is reported once and lights as a point.
    Kind GetKind() const;
};

}  // namespace morva
