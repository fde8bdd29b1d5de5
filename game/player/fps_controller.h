// The player's body: walks the capsule through the house every physics step
// from the stick (or WASD), with gravity, landings and the deadly fall once a
// fall zone has armed it, the surface under the feet for the footsteps, and
// the optional double-tap jump and pad or tilt look.
#pragma once

#include <optional>

#include "engine/core/registry.h"
#include "engine/touch/touch_controls.h"
#include "engine/physics/character_controller.h"

namespace morva {

// The player's three walk speeds in metres per second at full input; a speed
// left empty is kept as it is when the set is applied.
struct WalkSpeeds {
    std::optional<float> forward;
    std::optional<float> backward;
    std::optional<float> sidestep;
};

class FPSControllerNEW : public Behaviour {
public:
    // Head-bob clips: the normal one, day 2's, and day 3's on.
    static constexpr const char* kHeadBob = "HeadBobAnimation";
    static constexpr const char* kHeadBobDay2 = "HeadBobAnimation2";
    static constexpr const char* kHeadBobDay3 = "HeadBobAnimation3";
    // The ground probe's length in metres.
    static constexpr float kGroundProbeLength = 5.0f;
    // Seconds in the air (once armed) that a landing does not survive.
    static constexpr float kDeadlyAirTime = 0.5f;
    // Walking upright through the house (a fresh morning, standing up from a crouch).
    static constexpr WalkSpeeds kStandingSpeeds{5.0f, 4.0f, 5.0f};
    // Ducked under the furniture and through the crawl spaces.
    static constexpr WalkSpeeds kCrouchedSpeeds{1.0f, 1.0f, 1.0f};
    // Held still: caught, frozen, dead after a fall, at the exit door.
    static constexpr WalkSpeeds kStoppedSpeeds{0.0f, 0.0f, 0.0f};

    // The movement stick: the jump pad when there is no look pad; switched off by OnEndGame.
    Ref<TouchStick> moveTouchPad;
    // Optional look pad: turns the body and pitches `cameraPivot`, and is the jump pad.
    Ref<TouchLookArea> rotateTouchPad;
    Ref<GameObject> cameraPivot;
    // Metres per second at full input; other scripts set them together with SetWalkSpeeds.
    float forwardSpeed = 4.0f;
    float backwardSpeed = 1.0f;
    float sidestepSpeed = 1.0f;
    // Upward speed of a jump, metres per second.
    float jumpSpeed = 8.0f;
    // Scales horizontal input while airborne.
    float inAirMultiplier = 0.25f;
    // Degrees per second of pad or tilt look (x yaw, y pitch).
    Vec2 rotationSpeed{50, 25};
    float tiltPositiveYAxis = 0.6f;
    float tiltNegativeYAxis = 0.4f;
    float tiltXAxisMinimum = 0.1f;
    Ref<GameObject> thisTransform;
    Ref<CharacterController> character;
    Vec3 cameraVelocity;  // not used
    // Carried vertical (and jump) velocity, metres per second.
    Vec3 velocity;
    bool canJump = true;
    Ref<GameObject> rotateControll;  // not used
    Ref<GameObject> footstepScriptHolder;
    Ref<GameObject> headBobAnimHolder;
    // Day flags select the head-bob clip; the day start sets them.
    bool day2 = false;
    bool day3 = false;
    bool playerCrouch = false;
    // Whether the last physics step ended on the ground.
    bool PlayerIsGrounded = true;
    // Arms the deadly fall (set by the fall zones).
    bool fallTimerStarted = false;
    // Seconds airborne since arming; adds up over hops until a deadly landing.
    float timeInAir = 0;
    Ref<GameObject> soundHolder;
    Ref<GameObject> FallsoundHolder;
    Ref<GameObject> morva;
    Ref<GameObject> Player;
    Ref<GameObject> checkGround;
    int startingPitch = 4;    // not used
    Ref<GameObject> audio;    // not used

    void Start() override;
    // Space (a controller's A) asks for a jump; the next physics step on the ground makes it.
    void Update() override;
    void FixedUpdate() override;
    // Switches the pads and this script off.
    void OnEndGame();
    // Sets the walk speeds of `speeds` together (an empty one is kept).
    void SetWalkSpeeds(const WalkSpeeds& speeds);

    // The head-bob clip of the current day.
    const char* HeadBobClip() const;

    static void Reflect(TypeBuilder<FPSControllerNEW>& t);

private:
    Vec3 InputMovement(float h, float v);
    void ApplySpeedBands(Vec3& movement, float h, float v);
    void SetHeadBobSpeed(float speed);
    void AirOrJump(Vec3& movement, float dt);
    void AfterMove(float dt);
    void DeadlyLanding();
    void PadOrTiltLook(float dt);
    void ProbeGround();
    // A jump key press waiting for the next physics step (frames and steps do not line up).
    bool jumpKeyPressed_ = false;
};

}  // namespace morva
