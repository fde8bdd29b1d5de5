#include "game/player/camera_look.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/window/desktop_loop.h"
#include "game/common/scene_refs.h"

namespace morva {

float CameraFollowExample::SliderValue() {
    if (!SensData && senseHolder) SensData = senseHolder->GetComponent<saveSensitivityData>();
    if (saveSensitivityData* holder = Present(SensData, *this)) return holder->sliderValue;
    return YawSpeed;
}

void CameraFollowExample::Start() {
    const float sense = SliderValue();
    PitchSpeed = sense * 0.5f;
    YawSpeed = sense;
}

void CameraFollowExample::Update() {
    Input& input = world().GetModule<Input>();
    // 1. Pitch speed from last frame's yaw speed, only while the player is up.
    GameObject* active = playerActive.get();
    PitchSpeed = active && active->activeInHierarchy() ? YawSpeed * 0.5f : 0.0f;
    // 2. Yaw speed from the stored sensitivity.
    YawSpeed = SliderValue();
    // 3.-4. Turn the body, tilt the head.
    const float mx = input.GetAxis(Axis::kMouseX);
    const float my = input.GetAxis(Axis::kMouseY);
    const float dt = Time::deltaTime();
    // The captured mouse on a desktop turns by its movement, not by a rate: the same
    // movement gives the same angle at any speed and frame rate, with no cap.
    const Vec2 mouse = input.mouseLookDelta();
    const float degreesPerPixel = YawSpeed * kMouseDegreesPerPixelPerSensitivity;
    rotationx += dt * my * PitchSpeed * 0.5f;
    if (PitchSpeed > 0) rotationx += mouse.y * degreesPerPixel;
    if (GameObject* body = Present(player, *this)) {
        Transform& t = body->transform();
        const float yawDegrees = dt * mx * YawSpeed * 0.5f + mouse.x * degreesPerPixel;
        t.SetRotation(Quat::AngleAxis(yawDegrees, Vec3::Up()) * t.rotation());
    }
    // 5. Clamp the tilt and set it on the head.
    rotationx = std::clamp(rotationx, -kPitchLimit, kPitchLimit);
    if (GameObject* head = Present(playerHead, *this)) {
        Transform& t = head->transform();
        const float r = t.localEulerAngles().y;
        t.SetLocalEulerAngles({-rotationx, 0, r});
    }
}

void CameraFollowExample::OnEnable() { world().GetModule<Display>().SetCursorLocked(true); }

void CameraFollowExample::OnDisable() { world().GetModule<Display>().SetCursorLocked(false); }

void CameraFollowExample::Reflect(TypeBuilder<CameraFollowExample>& t) {
    t.Field("RotateJoystick", &CameraFollowExample::RotateJoystick)
        .Field("PitchSpeed", &CameraFollowExample::PitchSpeed)
        .Field("YawSpeed", &CameraFollowExample::YawSpeed)
        .Field("player", &CameraFollowExample::player)
        .Field("playerHead", &CameraFollowExample::playerHead)
        .Field("Pitch", &CameraFollowExample::Pitch)
        .Field("yaw", &CameraFollowExample::yaw)
        .Field("rotationx", &CameraFollowExample::rotationx)
        .Field("clampedRotation", &CameraFollowExample::clampedRotation)
        .Field("touching", &CameraFollowExample::touching)
        .Field("test", &CameraFollowExample::test)
        .Field("playerActive", &CameraFollowExample::playerActive)
        .Field("senseHolder", &CameraFollowExample::senseHolder)
        .Field("SensData", &CameraFollowExample::SensData);
}

MORVA_REGISTER(CameraFollowExample, Behaviour)

}  // namespace morva
