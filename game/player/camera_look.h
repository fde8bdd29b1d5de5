// Looking around: a swipe on the look area, a controller's right stick or the
// captured mouse turns the player's body left and right and tilts the head up
// and down, at the sensitivity the options store; the head never tips past 80
// degrees.
#pragma once

#include "engine/core/registry.h"
#include "game/daycycle/scene_holders.h"

namespace morva {

class CameraFollowExample : public Behaviour {
public:
    // How far the head tilts up or down, degrees.
    static constexpr float kPitchLimit = 80.0f;
    // Degrees the view turns per pixel of captured mouse movement, per unit of stored
    // sensitivity: at the default 150 a pixel turns 0.08 degrees (1,000 pixels: 80 degrees).
    static constexpr float kMouseDegreesPerPixelPerSensitivity = 0.08f / 150.0f;

    Ref<GameObject> RotateJoystick;  // not used
    // Degrees per second per unit of axis, times 0.5 (pitch follows the previous frame's yaw speed).
    float PitchSpeed = 10.0f;
    float YawSpeed = 10.0f;
    Ref<GameObject> player;      // turned about the world's up axis
    Ref<GameObject> playerHead;  // tilted about its own x axis
    float Pitch = 0;  // not used
    float yaw = 0;    // not used
    // Current head tilt in degrees (the day end sets it back to 0).
    float rotationx = 0;
    Vec3 clampedRotation;  // not used
    bool touching = false;  // not used
    bool test = false;      // not used
    // Head tilt works only while this object is active.
    Ref<GameObject> playerActive;
    Ref<GameObject> senseHolder;  // carries saveSensitivityData
    Ref<saveSensitivityData> SensData;

    void Start() override;
    void Update() override;
    // On a desktop the mouse is captured for looking while this script runs.
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<CameraFollowExample>& t);

private:
    float SliderValue();
};

}  // namespace morva
