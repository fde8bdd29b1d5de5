// Morva's door probe and ground probe: two steps of her physics step.
#include "game/enemy/enemy_doors.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/physics/physics.h"
#include "game/common/scene_refs.h"
#include "game/enemy/morva_voice.h"

namespace morva {

namespace {

constexpr float kDoorRayLength = 3.0f;    // metres ahead of her
constexpr float kGroundRayLength = 5.0f;  // metres down
constexpr float kDoorOpens = 2.0f;        // seconds before she opens a closed door
constexpr float kLockedTried = 2.0f;      // seconds she rattles a locked door
constexpr float kLockedOpens = 4.0f;      // seconds before she forces it
constexpr float kLockedGivesUp = 10.0f;
constexpr float kStairsCatchDistance = 4.5f;
constexpr float kFloorCatchDistance = 4.0f;

}  // namespace

void EnemyAIMorva::DoorPlays(GameObject& door, const char* clip) {
    if (auto* anim = door.GetComponentInParent<Animation>())
        anim->Play(clip);
    else
        Log::WarnOnce("door without clips in front of Morva: " + door.Path());
}

// Back to walking after a door, at chase or patrol pace.
void EnemyAIMorva::Resume() {
    doorStop_ = DoorStop::None;
    if (morvaIsFollow) {
        SetAgentSpeed(morvasVarSpeed);
        Play(Moving() ? "Walk" : "idle");
        SetWalkSpeed(morvasAnimSpeed);
    } else {
        SetAgentSpeed(1.2f);
        Play(Moving() ? "Walk" : "idle");
        SetWalkSpeed(0.9f);
    }
}

// Stands at a door unless she sees the player; the teddy and car alarms keep her going.
void EnemyAIMorva::Hold() {
    if (seePlayer) return;
    if (playerHaveTeddy || playerStartCar)
        Play("idle");
    else
        SetAgentSpeed(0);
}

void EnemyAIMorva::StopAtDoor(DoorStop kind) {
    if (doorStop_ == DoorStop::None) doorStop_ = kind;
}

// The probe no longer sees the door that stopped her: her stop still ends
// when its timer would have opened (or forced) the door.
void EnemyAIMorva::EndDoorStopOnTime(float dt) {
    if (doorStop_ == DoorStop::None) return;
    seeClosedDoorTimer += dt;
    if (seeClosedDoorTimer < (doorStop_ == DoorStop::Locked ? kLockedOpens : kDoorOpens)) return;
    Resume();
    seeClosedDoorTimer = 0;
}

void EnemyAIMorva::GiveUpDoor(bool stopSeeing) {
    doorStop_ = DoorStop::None;
    morvaSeeLockedDoor = false;
    stopSeeLockedDoor = stopSeeing;
    seeClosedDoorTimer = 0;
    morvaHearPlayer = morvaHearObject = false;
    DrawNumber();
    newNav();
}

void EnemyAIMorva::StepDoorProbe(float dt) {
    GameObject* ray = doorRay.get();
    if (!ray) return Missing(&doorRay);
    RaycastHit hit;
    if (!Physics::Raycast(ray->transform().position(), ray->transform().forward(), hit, kDoorRayLength)) {
        morvaSeeDoor = morvaSeeLockedDoor = stopSeeLockedDoor = false;
        if (!KnockedOut() && Moving()) Play("Walk");
        EndDoorStopOnTime(dt);
        return;  // the door timer is kept
    }
    // A door's leaf is part of the door: the door object, with the door's clips, carries its tag.
    GameObject* hitObject = hit.gameObject;
    if (hitObject->CompareTag("Untagged") && !hitObject->GetComponent<Animation>())
        if (auto* doorClips = hitObject->GetComponentInParent<Animation>()) hitObject = &doorClips->gameObject();
    GameObject& door = *hitObject;
    const std::string& tag = door.tag();
    float& t = seeClosedDoorTimer;

    if (tag == "innerdoorClosed") {
        morvaSeeDoor = true;
        StopAtDoor(DoorStop::Closed);
        Hold();
        t += dt;
        if (!Moving()) Play("idle");
        if (t >= kDoorOpens) {
            DoorPlays(door, "InnerdoorOpen_d2");
            Resume();
            t = 0;
        }
    } else if ((tag == "innerdoorLocked" || tag == "steeldoorLocked") && !stopSeeLockedDoor) {
        const bool steel = tag == "steeldoorLocked";
        morvaSeeLockedDoor = true;
        StopAtDoor(DoorStop::Locked);
        t += dt;
        Hold();
        if (!Moving()) {
            Play("idle");
            SetAgentSpeed(0);
        }
        if (t <= kLockedTried) DoorPlays(door, steel ? "InnerdoorLocked" : "InnerdoorLocked_d2");
        if (t >= kLockedOpens) {
            if (!steel) DoorPlays(door, "InnerdoorOpen_d3");
            Resume();
        }
        if (t >= kLockedGivesUp) GiveUpDoor(true);
    } else if (tag == "bastudoorLocked" && !stopSeeLockedDoor) {
        morvaSeeLockedDoor = true;
        StopAtDoor(DoorStop::Locked);
        t += dt;
        if (!seePlayer) {
            Play("idle");
            SetAgentSpeed(0);
        }
        if (!Moving()) Play("idle");
        if (t >= kLockedOpens) Resume();
        if (t >= kLockedGivesUp) GiveUpDoor(false);  // she tries the sauna door again at once
    } else if (tag == "smalldoorClosed") {
        morvaSeeDoor = true;
        StopAtDoor(DoorStop::Closed);
        Hold();
        t += dt;
        if (!Moving()) Play("idle");
        if (t >= kDoorOpens) {
            DoorPlays(door, "SmallDoorOpen_d1");
            Play(Moving() ? "Walk" : "idle");
            Resume();
            t = 0;
        }
    } else if (tag == "garde1Closed") {
        morvaSeeDoor = true;
        if (!morvaIsFollow) return;
        if (seePlayer) {
            seePlayerTimer = false;
            timerSee = 0;
            safeTimer = 0;
        } else if (!playerHiding) {
            seePlayerTimer = true;
        } else {
            // The player hid in this wardrobe in front of her: she opens it.
            StopAtDoor(DoorStop::Closed);
            SetAgentSpeed(0);
            t += dt;
            if (!Moving()) Play("idle");
            if (t >= kDoorOpens) {
                DoorPlays(door, "Garde1Open_d1");
                Resume();
                t = 0;
                seePlayerTimer = true;
            }
        }
    } else if (tag == "Untagged") {
        morvaSeeDoor = morvaSeeLockedDoor = stopSeeLockedDoor = false;
        if (Moving()) Play("Walk");
        EndDoorStopOnTime(dt);
    } else {
        EndDoorStopOnTime(dt);
    }
}

void EnemyAIMorva::StepGroundProbe() {
    GameObject* probe = checkGround.get();
    if (!probe) return Missing(&checkGround);
    RaycastHit hit;
    if (!Physics::Raycast(probe->transform().position(), Vec3(0, -1, 0), hit, kGroundRayLength)) return;
    GameObject& ground = *hit.gameObject;
    auto* steps = animationHolder ? animationHolder->GetComponent<MorvaFootstep>() : nullptr;
    if (ground.name() == "StairColliderC") {
        if (!seeStairs) {
            seeStairs = true;
            attackDistance = kStairsCatchDistance;
        }
    } else if (ground.name() == "Golv" && seeStairs) {
        seeStairs = false;
        attackDistance = kFloorCatchDistance;
        if (steps) steps->walkGrus = false;
    }
    if (ground.CompareTag("grus") && steps) steps->walkGrus = true;
    if (ground.CompareTag("golv") && steps) steps->walkGrus = false;
}

}  // namespace morva
