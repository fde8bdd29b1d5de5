// What Morva sees. Her eye looks for the player every frame along a line, inside
// her field of view and within a range that shrinks on easier difficulties and
// when the player crouches or stands in a hiding zone; a close-view volume
// around her tells her the player is right beside her.
#pragma once

#include <optional>

#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "game/common/settings_keys.h"

namespace morva {

class EnemyAIMorva;

// Her eye: writes `seePlayer` on her controller every frame.
class EnemyEye : public Behaviour {
public:
    // Layers the line test skips (layer 10: her own body); inverted when the eye starts.
    int layerMask = 1024;
    Ref<GameObject> myTransform;  // the eye
    // The point on the player she looks for: an object with a solid collider of
    // its own (rays pass through the player's capsule) that the line must hit.
    Ref<GameObject> target;
    Ref<Camera> cam;              // her field of view; the camera on the eye object, taken at start
    Ref<GameObject> morva;        // her object, with EnemyAIMorva
    Ref<GameObject> playerCrouch;  // carries the player's playerCrawl
    // Squared distance she sees within, recomputed every frame from the difficulty.
    float seeRange = 200;

    void Start() override;
    void Update() override;

    // The squared sight range for a difficulty; false when no mode is stored.
    static bool SightRange(std::optional<Mode> mode, bool crouching, bool inHidingZone, float& squaredRange);

    static void Reflect(TypeBuilder<EnemyEye>& t) {
        t.Field("layerMask", &EnemyEye::layerMask)
            .Field("myTransform", &EnemyEye::myTransform)
            .Field("target", &EnemyEye::target)
            .Field("cam", &EnemyEye::cam)
            .Field("morva", &EnemyEye::morva)
            .Field("playerCrouch", &EnemyEye::playerCrouch)
            .Field("seeRange", &EnemyEye::seeRange);
    }

private:
    bool PlayerCrouches() const;
};

// True when nothing solid stands between her eye (`eye`, or her head when she
// has none) and the player's body: the line her sight needs, which her close
// contact and close view need too, so neither reaches through a wall.
bool ClearLineToPlayer(const GameObject& her, const GameObject* eye, const GameObject& playerBody);

// The close-view volume around her: while the player she has touched stays
// beside her, and as they step out, she sees them.
class morvaSeePlayerTrigger : public Behaviour {
public:
    Ref<GameObject> morva;  // her object, with EnemyAIMorva

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(TypeBuilder<morvaSeePlayerTrigger>& t) { t.Field("morva", &morvaSeePlayerTrigger::morva); }

private:
    void SeeIfClose(Collider& other);
};

}  // namespace morva
