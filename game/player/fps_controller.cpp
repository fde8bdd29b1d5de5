/*
 * Moves the player's capsule once per physics step and derives landing, look and footstep state
 * from the result. FixedUpdate is the spine: stick input becomes a direction, gets its speed, is
 * damped in the air or joined by a jump, and ends in a single Move call, after which the landing
 * check and the ground probe read the outcome. Update only latches the jump key for it. The
 * velocity field carries fall and jump speed from one step to the next, and the air timer decides
 * whether a landing is deadly.
 */
#include "game/player/fps_controller.h"

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/common/scene_refs.h"
#include "game/daycycle/capture.h"
#include "game/enemy/morva_controller.h"
#include "game/player/fall.h"
#include "game/player/footsteps.h"
#include "game/player/sound_effects.h"

namespace morva {

namespace {

// A band of the forward stick (v, -1 to 1) while it outweighs the sideways one:
// the walk speed it uses and the head-bob clip speed upright and crouched.
// Raising a band's bob speed makes the head bob faster while walking in it.
struct HeadBobBand {
    // The included flags let neighbouring bands meet without gap or overlap: 0.4 belongs to the
    // second band alone and -0.3 to the backward band alone.
    float low;
    bool lowIncluded;
    float high;
    bool highIncluded;
    bool backward;  // walks at the backward speed instead of the forward one
    float uprightBob;
    float crouchedBob;

    bool Contains(float v) const {
        return (lowIncluded ? v >= low : v > low) && (highIncluded ? v <= high : v < high);
    }
};

constexpr HeadBobBand kHeadBobBands[] = {
        // Small inputs, backwards too, walk at the forward speed.
        {-0.3f, false, 0.4f, false, false, 0.6f, 0.6f},
        {0.4f, true, 0.8f, false, false, 0.7f, 0.6f},
        {0.8f, true, 1.5f, false, false, 1.0f, 0.6f},
        {-1.5f, false, -0.3f, true, true, 0.6f, 0.6f},
};
// Head-bob clip speed while the sideways stick outweighs the forward one.
constexpr float kSidestepBobUpright = 0.7f;
constexpr float kSidestepBobCrouched = 0.6f;

}  // namespace

// SetHeadBobSpeed applies its speed to this clip, while Footsteps plays the one chosen by its own
// day flags. The two pairs of flags have to agree, or the speed goes to a clip that is not
// playing.
const char* FPSControllerNEW::HeadBobClip() const {
    if (day2) return kHeadBobDay2;
    if (day3) return kHeadBobDay3;
    return kHeadBob;
}

void FPSControllerNEW::Start() {
    thisTransform = &gameObject();
    // A controller assigned beforehand is kept; the lookup on this object is only the fallback.
    if (!character) character = gameObject().GetComponent<CharacterController>();
    timeInAir = 0;
    if (GameObject* spawn = Find("PlayerSpawn")) transform().SetPosition(spawn->transform().position());
}

void FPSControllerNEW::Update() {
    if (world().GetModule<Input>().IsKeyPressed(Key::Space)) jumpKeyPressed_ = true;
}

void FPSControllerNEW::FixedUpdate() {
    // AirOrJump and AfterMove dereference the character without a check of their own, so this
    // return has to stay ahead of them.
    CharacterController* cc = Present(character, *this);
    if (!cc) return;
    const float dt = Time::deltaTime();
    Input& input = world().GetModule<Input>();
    // 1.-4. The stick in the body's frame, kept level.
    const float v = input.GetAxis(Axis::kVertical);
    const float h = input.GetAxis(Axis::kHorizontal);
    Vec3 movement = InputMovement(h, v);
    // 5. Speed bands and the head-bob speed.
    ApplySpeedBands(movement, h, v);
    // 6. Gravity in the air, the jump on the ground.
    AirOrJump(movement, dt);
    // 7. Move.
    movement = (movement + velocity + Physics::gravity()) * dt;
    // Until the line above, movement is in metres per second; the one multiplication by dt makes
    // it this step's displacement. On the ground the carried velocity is zero unless a jump has
    // just set it, so the constant gravity term supplies the downward push that keeps the capsule
    // in contact with the floor.
    cc->Move(movement);
    // 8. Landing and the deadly fall.
    AfterMove(dt);
    // 9. Pad or tilt look.
    if (cc->isGrounded()) PadOrTiltLook(dt);
    // 10. Footsteps follow the body.
    if (auto* steps = ComponentOf<Footsteps>(footstepScriptHolder, *this))
        steps->isWalking = cc->velocity().Length() > 0;
    // 11. What the feet stand on.
    ProbeGround();
}

// The stick vector is turned into world space before the body is levelled, then flattened and
// normalised. Normalising drops how far the stick is pushed, which is why ApplySpeedBands
// multiplies the magnitude back in.
Vec3 FPSControllerNEW::InputMovement(float h, float v) {
    Transform& body = transform();
    Vec3 movement = body.TransformDirection(Vec3(h, 0, v));
    // Upright: no pitch, then no roll (yaw kept).
    Vec3 e = body.eulerAngles();
    body.SetEulerAngles({0, e.y, e.z});
    // Read back so that the second write starts from the angles the pitch reset really left.
    e = body.eulerAngles();
    body.SetEulerAngles({e.x, e.y, 0});
    movement.y = 0;
    return movement.Normalized();
}

void FPSControllerNEW::ApplySpeedBands(Vec3& movement, float h, float v) {
    const float ah = std::fabs(h), av = std::fabs(v);
    if (av > ah) {
        for (const HeadBobBand& band : kHeadBobBands) {
            if (!band.Contains(v)) continue;
            movement *= (band.backward ? backwardSpeed : forwardSpeed) * av;
            SetHeadBobSpeed(playerCrouch ? band.crouchedBob : band.uprightBob);
            break;
        }
    } else if (ah > av) {
        movement *= sidestepSpeed * ah;
        SetHeadBobSpeed(playerCrouch ? kSidestepBobCrouched : kSidestepBobUpright);
    }
    // Equal magnitudes: the normalised direction as it is, head-bob untouched.
}

void FPSControllerNEW::SetHeadBobSpeed(float speed) {
    if (auto* anim = ComponentOf<Animation>(headBobAnimHolder, *this))
        anim->SetSpeed(HeadBobClip(), speed);
}

void FPSControllerNEW::AirOrJump(Vec3& movement, float dt) {
    CharacterController& cc = *character;
    const bool jumpKey = jumpKeyPressed_;
    jumpKeyPressed_ = false;  // a press in the air is not kept for the landing
    if (!cc.isGrounded()) {
        // Only the vertical part grows while airborne. The horizontal part taken over at a jump
        // stays constant until AfterMove clears the velocity on landing.
        velocity.y += Physics::gravity().y * dt;
        // This damps the stick input only, not the carried velocity: at the default 0.25 a walk of
        // 4 m/s steers with 1 m/s in the air.
        movement.x *= inAirMultiplier;
        movement.z *= inAirMultiplier;
        return;
    }
    // When a look pad is set, the movement stick is not asked at all, so double taps on the stick
    // do not jump then.
    bool fingerDown = false;
    int taps = 0;
    if (TouchLookArea* pad = rotateTouchPad.get()) {
        fingerDown = pad->isFingerDown();
        taps = pad->tapCount();
    } else if (TouchStick* stick = Present(moveTouchPad, *this)) {
        fingerDown = stick->isFingerDown();
        taps = stick->tapCount();
    }
    // Jumping is re-armed only once the finger is up. Without this, a finger held down with a tap
    // count of two would jump again on each grounded step.
    if (!fingerDown) canJump = true;
    if (canJump && taps >= 2) {
        canJump = false;
        velocity = cc.velocity();
        velocity.y = jumpSpeed;
    } else if (jumpKey) {
        // Space jumps as the stick's double tap does.
        velocity = cc.velocity();
        // The horizontal speed of the body is carried into the jump; only the vertical part is
        // replaced. This path ignores canJump, since the latched key press was already used up
        // above.
        velocity.y = jumpSpeed;
    }
}

void FPSControllerNEW::AfterMove(float dt) {
    CharacterController& cc = *character;
    if (!cc.isGrounded()) {
        PlayerIsGrounded = false;
        if (fallTimerStarted) {
            // Air time counts only while armed. Three armed hops of 0.2 seconds each add up to
            // 0.6, so the third landing passes the 0.5 second limit.
            timeInAir += dt;
            if (auto* wind = ComponentOf<playerFallingSound>(FallsoundHolder, *this)) wind->playerFalling();
        }
        return;
    }
    PlayerIsGrounded = true;
    // Clears the fall speed and any horizontal speed carried from a jump, so neither leaks into
    // the next step.
    velocity = Vec3::Zero();
    // Landed: the wind stops (nothing to say when there is none; the fall warned already).
    if (auto* wind = FallsoundHolder ? FallsoundHolder->GetComponent<playerFallingSound>() : nullptr)
        wind->playerFallingNot();
    // Air time only resets on a deadly landing: short hops after arming add up.
    if (timeInAir > kDeadlyAirTime) DeadlyLanding();
}

void FPSControllerNEW::DeadlyLanding() {
    // Both the time and the arming are reset, so another landing cannot be deadly until something
    // arms the timer again.
    timeInAir = 0;
    fallTimerStarted = false;
    if (auto* sounds = ComponentOf<soundEffects>(soundHolder, *this)) sounds->playerLandSound();
    if (auto* enemy = ComponentOf<EnemyAIMorva>(morva, *this)) {
        // PlayerFreeze::playerFreezeFree also reads this flag: once it is set, thawing no longer
        // hands back the joystick or the walk speeds.
        enemy->playerGetCaught = true;
        enemy->playerFallDeath = true;
    }
    if (auto* caught = ComponentOf<playerCaught>(Player, *this))
        caught->StartRoutine(caught->fallingDead());
    SetWalkSpeeds(kStoppedSpeeds);
}

void FPSControllerNEW::SetWalkSpeeds(const WalkSpeeds& speeds) {
    if (speeds.forward) forwardSpeed = *speeds.forward;
    if (speeds.backward) backwardSpeed = *speeds.backward;
    if (speeds.sidestep) sidestepSpeed = *speeds.sidestep;
}

void FPSControllerNEW::PadOrTiltLook(float dt) {
    Vec2 cam;
    if (TouchLookArea* pad = rotateTouchPad.get()) {
        cam = pad->position();
    } else {
        const Vec3 a = world().GetModule<Input>().acceleration();
        const float tiltX = std::fabs(a.x);
        // Tilt counts only while both z and x are negative; in any other posture it adds no look
        // at all.
        if (a.z < 0 && a.x < 0) {
            // Between the two thresholds lies a dead zone without pitch. With the defaults 0.6 and
            // 0.4, a tilt of 0.8 gives (0.8 - 0.6) / 0.4 = 0.5, a tilt of 0.2 gives -(0.4 - 0.2) /
            // 0.4 = -0.5, and 0.5 gives nothing. tiltPositiveYAxis has to stay below 1 for the
            // division.
            if (tiltX >= tiltPositiveYAxis)
                cam.y = (tiltX - tiltPositiveYAxis) / (1 - tiltPositiveYAxis);
            else if (tiltX <= tiltNegativeYAxis)
                cam.y = -(tiltNegativeYAxis - tiltX) / tiltNegativeYAxis;
            if (std::fabs(a.y) >= tiltXAxisMinimum) cam.x = -(a.y - tiltXAxisMinimum) / (1 - tiltXAxisMinimum);
        }
    }
    cam = Vec2(cam.x * rotationSpeed.x, cam.y * rotationSpeed.y) * dt;
    if (cam.x == 0 && cam.y == 0) return;
    Transform& body = transform();
    // Multiplying from the left yaws about the world's up axis. Pitch goes to the camera pivot
    // alone, so looking up or down does not tip the capsule.
    body.SetRotation(Quat::AngleAxis(cam.x, Vec3::Up()) * body.rotation());
    if (GameObject* pivot = Present(cameraPivot, *this)) pivot->transform().Rotate({-cam.y, 0, 0});
}

// A miss, or a hit with some other tag, leaves the surface flags as they were, so the last known
// surface stays in force, for instance over an untagged object.
void FPSControllerNEW::ProbeGround() {
    GameObject* probe = Present(checkGround, *this);
    if (!probe) return;
    RaycastHit hit;
    if (!Physics::Raycast(probe->transform().position(), -Vec3::Up(), hit, kGroundProbeLength, Layers::kAll)) return;
    auto* steps = ComponentOf<Footsteps>(footstepScriptHolder, *this);
    if (!steps) return;
    const std::string& tag = hit.tag();
    // Each branch writes both flags, so gravel and water are never set together here. "golv"
    // clears both, which makes Footsteps::step fall back to its concrete lists.
    if (tag == "grus") {
        steps->walkGrus = true;
        steps->walkWater = false;
    } else if (tag == "golv") {
        steps->walkGrus = false;
        steps->walkWater = false;
    } else if (tag == "water") {
        steps->walkWater = true;
        steps->walkGrus = false;
    }
}

void FPSControllerNEW::OnEndGame() {
    // The stick is expected and goes through Present; the look pad is optional, so it is fetched
    // with a plain get().
    if (TouchStick* stick = Present(moveTouchPad, *this)) stick->SetEnabled(false);
    if (TouchLookArea* pad = rotateTouchPad.get()) pad->SetEnabled(false);
    SetEnabled(false);
}

// Fields are bound by string name, separately from the member pointer beside it. thisTransform is
// not in the list because Start fills it.
void FPSControllerNEW::Reflect(TypeBuilder<FPSControllerNEW>& t) {
    t.Field("moveTouchPad", &FPSControllerNEW::moveTouchPad)
        .Field("rotateTouchPad", &FPSControllerNEW::rotateTouchPad)
        .Field("cameraPivot", &FPSControllerNEW::cameraPivot)
        .Field("forwardSpeed", &FPSControllerNEW::forwardSpeed)
        .Field("backwardSpeed", &FPSControllerNEW::backwardSpeed)
        .Field("sidestepSpeed", &FPSControllerNEW::sidestepSpeed)
        .Field("jumpSpeed", &FPSControllerNEW::jumpSpeed)
        .Field("inAirMultiplier", &FPSControllerNEW::inAirMultiplier)
        .Field("rotationSpeed", &FPSControllerNEW::rotationSpeed)
        .Field("tiltPositiveYAxis", &FPSControllerNEW::tiltPositiveYAxis)
        .Field("tiltNegativeYAxis", &FPSControllerNEW::tiltNegativeYAxis)
        .Field("tiltXAxisMinimum", &FPSControllerNEW::tiltXAxisMinimum)
        .Field("character", &FPSControllerNEW::character)
        .Field("cameraVelocity", &FPSControllerNEW::cameraVelocity)
        .Field("velocity", &FPSControllerNEW::velocity)
        .Field("canJump", &FPSControllerNEW::canJump)
        .Field("rotateControll", &FPSControllerNEW::rotateControll)
        .Field("footstepScriptHolder", &FPSControllerNEW::footstepScriptHolder)
        .Field("headBobAnimHolder", &FPSControllerNEW::headBobAnimHolder)
        .Field("day2", &FPSControllerNEW::day2)
        .Field("day3", &FPSControllerNEW::day3)
        .Field("playerCrouch", &FPSControllerNEW::playerCrouch)
        .Field("PlayerIsGrounded", &FPSControllerNEW::PlayerIsGrounded)
        .Field("fallTimerStarted", &FPSControllerNEW::fallTimerStarted)
        .Field("timeInAir", &FPSControllerNEW::timeInAir)
        .Field("soundHolder", &FPSControllerNEW::soundHolder)
        .Field("FallsoundHolder", &FPSControllerNEW::FallsoundHolder)
        .Field("morva", &FPSControllerNEW::morva)
        .Field("Player", &FPSControllerNEW::Player)
        .Field("checkGround", &FPSControllerNEW::checkGround)
        .Field("startingPitch", &FPSControllerNEW::startingPitch)
        .Field("audio", &FPSControllerNEW::audio)
        .Method("OnEndGame", &FPSControllerNEW::OnEndGame);
}

MORVA_REGISTER(FPSControllerNEW, Behaviour)

}  // namespace morva
