// Morva's controller, first half: her start, the patrol point choice, the
// chase, her turns, and the physics step that runs her numbered steps in order.
#include "game/enemy/morva_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/enemy/morva_voice.h"
#include "game/enemy/music_faders.h"
#include "game/enemy/noise.h"
#include "game/enemy/perception.h"

namespace morva {

namespace {

constexpr float kPatrolSpeed = 1.2f;         // agent speed on patrol, metres per second
constexpr float kPatrolWalkClipSpeed = 0.9f;
// Kept below the catch distances that the ground probe sets (4 m on the floor, 4.5 m on the
// stairs), so that in a chase she comes within reach before her agent stops.
constexpr float kChaseStoppingDistance = 2.0f;
// Must stay larger than kChaseStoppingDistance: a chase leaves those 2 m on the agent and nothing
// in these steps takes them back, so a smaller value could leave her standing short of a patrol
// point without arriving.
constexpr float kArrivalDistance = 5.0f;     // she has reached a patrol point or marker
constexpr float kOtherStorey = 2.0f;         // metres up or down: the place is on another storey
constexpr float kWaitAtPoint = 10.0f;        // seconds at a patrol point
constexpr float kSafetyReroute = 80.0f;      // seconds without a new order
// Counted by StepLostSightCountdown and followed by the search: 6 s plus 8 s of kSearchTime make
// about 14 s between losing the player and setting off for a new patrol point.
constexpr float kLostSight = 6.0f;           // seconds before she gives up a chase
constexpr float kSearchTime = 8.0f;
// Metres from the camera to her eye. Inside close contact a following Morva
// turns to face the player (raising it makes her turn from further away);
// inside keeps-contact the player stays "near" her (raising it makes the
// contact last longer as the player backs off).
constexpr float kCloseContact = 4.0f;
constexpr float kKeepsContact = 6.0f;
constexpr float kTeddyEyesLinger = 7.0f;     // seconds her eyes stay red after the teddy
constexpr Color kEyeRed{0.2264f, 0, 0, 1};
constexpr Color kEyeGrey{150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1};

// Her chase speeds on each difficulty.
struct ChaseValues {
    Mode mode;
    float agentSpeed;
    float walkClipSpeed;
};
// Start copies the row of the stored mode into morvasVarSpeed and morvasAnimSpeed; Hard, for
// example, gives 5.0 and 2.7. The clip speed rises with the agent speed, so change both together
// or her feet will slide. Practice has the same values as Normal.
constexpr ChaseValues kChaseByMode[] = {{Mode::Normal, 4.3f, 2.0f},
                                        {Mode::Easy, 3.0f, 1.5f},
                                        {Mode::Hard, 5.0f, 2.7f},
                                        {Mode::Extreme, 7.0f, 3.3f},
                                        {Mode::Practice, 4.3f, 2.0f}};

}  // namespace

// ---- start, patrol choice, chase ----

void EnemyAIMorva::Start() {
    // These flags are cleared ahead of the morvaLock test, so they are reset even when Start ends
    // there. Without morvaLock the rest of the setup is skipped: no agent lookup, no patrol target
    // and no speeds for the mode.
    hitByArrow = hitByGun = hitByCar = hitByPepper = hitByPepperStart = freeze = false;
    if (!morvaLock) return;
    morvaLock->SetActive(false);
    morvaPepperReact = MorvaGonnaSmack = bastuKilled = morvaStandBesideCar = playerInPrison = false;
    DrawNumber();

    // A lookup that finds nothing keeps what the scene set.
    auto lookUp = [](Ref<GameObject>& ref, const std::string& name) {
        if (GameObject* o = Find(name)) ref = o;
    };
    // Must come before SetAgentSpeed below, which reports a missing agent while navComponent is
    // empty.
    navComponent = gameObject().GetComponent<NavMeshAgent>();
    lookUp(player, "Player");
    lookUp(playerPos, "Main Camera");
    for (int i = 1; i <= 16; ++i) lookUp(NavPoint(i), "Nav" + std::to_string(i));
    // Needs both the number drawn above and the points looked up in the loop just before; any
    // earlier it would take whatever the scene had put in that field.
    target = PatrolPointFor(number);

    SetAgentSpeed(kPatrolSpeed);
    // With no stored mode no row matches, and both chase speeds keep the values they had before
    // Start.
    const std::optional<Mode> mode = StoredMode();
    for (const ChaseValues& chase : kChaseByMode) {
        if (chase.mode == mode) {
            morvasVarSpeed = chase.agentSpeed;
            morvasAnimSpeed = chase.walkClipSpeed;
        }
    }
}

// Returns the field itself, not a copy, so that Start can fill nav1 to nav16 through it. An index
// outside 1 to 16 is clamped: 0 gives nav1 and 17 gives nav16.
Ref<GameObject>& EnemyAIMorva::NavPoint(int index) {
    Ref<GameObject>* points[] = {&nav1,  &nav2,  &nav3,  &nav4,  &nav5,  &nav6,  &nav7,  &nav8,
                                 &nav9, &nav10, &nav11, &nav12, &nav13, &nav14, &nav15, &nav16};
    return *points[index < 1 ? 0 : (index > 16 ? 15 : index - 1)];
}

// Two draws per point: 1-2 is Nav1, 3-4 Nav2 ... 31-32 Nav16.
Ref<GameObject>& EnemyAIMorva::PatrolPointFor(float drawn) { return NavPoint((static_cast<int>(drawn) + 1) / 2); }

// Only draws; PatrolPointFor turns the number into a point when newNav runs. A draw of 7 gives (7
// + 1) / 2 = 4, and 8 gives 9 / 2 = 4 after integer division, so both lead to nav4.
void EnemyAIMorva::DrawNumber() { number = static_cast<float>(RandomRange(1, 32)); }

// Sends her back to patrol. Callers draw a number first, otherwise she is given the same point
// again. The two hearing flags decide what is tidied away: markers of an alarm that is still set
// are kept, so a caller that wants the alarm over must clear its flag before the call.
void EnemyAIMorva::newNav() {
    if (KnockedOut()) return;
    droppingBeartrap = false;
    if (!morvaHearPlayer) {
        // Several markers may share a name, so the search repeats until none is left. The loop
        // relies on Find no longer returning an object once it has been destroyed.
        for (const char* marker : {noise::kHeardPlayerMarkerName, noise::kOldHeardPlayerMarkerName})
            while (GameObject* o = Find(marker)) Destroy(o);
    }
    if (!morvaHearObject) {
        // The list is rebuilt from the tagged objects each time, so entries from an earlier noise
        // do not pile up. The objects are collected first and destroyed in a second loop.
        NPoints.clear();
        FindAllWithTag("noiseobject", noiseFound);
        for (GameObject* o : noiseFound) NPoints.push_back(o);
        for (auto& o : NPoints) Destroy(o.get());
        StartRoutine(cleaning());
    }
    SetWalkSpeed(kPatrolWalkClipSpeed);
    if (NavMeshAgent* agent = Present(navComponent, *this)) {
        if (target) agent->SetDestination(target->transform().position());
        agent->speed = kPatrolSpeed;
    }
    // A new order has been given, so the safety re-route starts its 80 s again.
    safeTimer = 0;
    // The agent keeps walking to the old target until the next step re-sends it.
    target = PatrolPointFor(number);
}

// Begins a chase. StepSightAndAlarms calls it once, when morvaIsFollow turns true, and not on each
// step; that is why a target set later, such as a bed or a coffin, is not overwritten with the
// player while the same chase goes on.
void EnemyAIMorva::followPlayer() {
    if (KnockedOut()) return;
    droppingBeartrap = false;
    // At a door the door probe is in charge of her speed; setting the chase speed here would push
    // her on while she is being held.
    if (!AtDoor()) SetAgentSpeed(morvasVarSpeed);
    SetStoppingDistance(kChaseStoppingDistance);
    Play(Moving() ? "Walk" : "idle");
    SetWalkSpeed(morvasAnimSpeed);
    target = player;
    // Drops a search in progress. Left running, StepSearch would go on setting her speed to 0
    // during the chase.
    startTimerSearch = MorvaSearching = false;
    timerSearch = 0;
}

// ---- turning ----

void EnemyAIMorva::TurnTowards(Vec3 point, float dt) {
    // The turn per call is limited by speed * dt, so she swings round over several steps. The
    // height difference is not removed, so a point above or below can tilt her; StepMeasure takes
    // the tilt out on a later step.
    Vec3 to = point - transform().position();
    // At the point itself there is no direction to turn to, and a zero vector cannot be normalized
    // into one.
    if (to == Vec3()) return;
    Vec3 facing = RotateTowards(transform().forward(), to.Normalized(), speed * dt, 0.0f);
    if (facing != Vec3()) transform().SetRotation(Quat::LookRotation(facing));
}

// Turns to the current target, whatever it is. In a chase that is the player, but once
// StepHidingPlaceInView has chosen a bed, coffin or car she faces that place instead.
void EnemyAIMorva::facePlayer() {
    if (KnockedOut() || !target) return;
    TurnTowards(target->transform().position(), Time::deltaTime());
}

// Faces the occupied hiding place. LookAt turns her there at once, so if more than one flag were
// set the last one in the list would decide. A place whose object is missing is passed over and
// the others are still tried.
void EnemyAIMorva::facePlayerBed() {
    const std::pair<bool, Ref<GameObject>*> places[] = {
        {hidingUnderBed1, &bedtargetTemp1},   {hidingUnderBed2, &bedtargetTemp2},
        {hidingUnderBed3, &bedtargetTemp3},   {hidingInCoffin4, &coffintargetTemp4},
        {hidingInCoffinBY, &coffintargetTempBY}, {hidingInCar, &cartargetTemp}};
    for (const auto& [occupied, lookAt] : places) {
        if (!occupied) continue;
        GameObject* point = Present(*lookAt, *this);
        if (!point) continue;
        transform().LookAt(point->transform().position());
        TurnTowards(point->transform().position(), Time::deltaTime());
    }
}

// ---- close contact ----

void EnemyAIMorva::MorvaDecisions() {
    // Ends close contact, with a gap between the two distances so that it does not flicker. While
    // she follows, at 3 m she turns to the target, at 5 m nothing changes, and at 7 m
    // playerNearMorva is cleared. OnTriggerStay is what sets it.
    if (KnockedOut()) return;
    if (morvaIsFollow) {
        if (distance < kCloseContact) {
            facePlayer();
            return;
        }
        if (distance <= kKeepsContact) return;
        playerNearMorva = false;
        return;
    }
    // Off the chase, contact also lasts while the player is her target or still inside the
    // trigger, even beyond 6 m.
    if (distance <= kKeepsContact || (target && target == player) || MorvaGonnaSmack) return;
    playerNearMorva = false;
}

// The player lingers right beside her; a wall between them is no contact.
void EnemyAIMorva::OnTriggerStay(Collider& other) {
    // A hiding player is ignored, otherwise standing next to an occupied wardrobe would make the
    // player her target straight through its door.
    if (KnockedOut() || !other.gameObject().CompareTag("Player") || playerHiding) return;
    if (!ClearLineToPlayer(gameObject(), morvaEye.get(), other.gameObject())) return;
    playerNearMorva = true;
    MorvaGonnaSmack = true;
    // Makes her walk to the player without starting a chase: morvaIsFollow stays as it was, so
    // speeds and hunt music do not change here.
    target = player;
}

void EnemyAIMorva::OnTriggerExit(Collider& other) {
    // Leaves target and playerNearMorva alone. MorvaDecisions ends the contact later, by distance.
    if (other.gameObject().CompareTag("Player")) MorvaGonnaSmack = false;
}

// ---- the physics step ----

void EnemyAIMorva::FixedUpdate() {
    const float dt = Time::deltaTime();
    // Missing and MissingNamed set this flag from deep inside a step, and the macro checks it
    // after the call. It must be cleared here, or one missing object would stop the steps for
    // good, even after the object had turned up.
    stepEnded_ = false;
    // Each step may end the physics step when a scene object it needs is missing.
#define MORVA_STEP(call)        \
    do {                        \
        call;                   \
        if (stepEnded_) return; \
    } while (false)

    // The order of the steps matters: distances are measured before they are compared, and later
    // steps overrule earlier ones. StepWalkingClip, for example, puts her back to patrol speed,
    // after which a search sets it to 0 or an alarm raises it to chase speed.
    MORVA_STEP(StepTeddyAlarm(dt));                    // 1
    if (!KnockedOut()) MORVA_STEP(StepMeasure());      // 2
    // Checked after StepMeasure, so her upright pose and the distances stay current during a catch
    // as long as she is not knocked out.
    if (playerGetCaught) {                             // 3: she neither walks nor decides
        if (playerFallDeath) {
            SetAgentSpeed(0);
            Play("idle");
        }
        MORVA_STEP(StepCatchCheck());                  // 17
        MORVA_STEP(StepContactTurn(dt));               // 22
        StepSaunaAndPepper(dt);                        // 23
        return;
    }
    // Gives the steering something to walk to when the target object is gone, for instance a
    // destroyed noise marker.
    if (!KnockedOut() && !target) target = nav1;      // 4
    MORVA_STEP(StepSafetyReroute(dt));                 // 5
    MORVA_STEP(StepHitDispatch());                     // 6
    MORVA_STEP(StepWalkingClip());                     // 7
    MORVA_STEP(StepSteering());                        // 8
    MORVA_STEP(StepWaiting(dt));                       // 9
    MORVA_STEP(StepNextPatrolPoint());                 // 10
    MORVA_STEP(StepSightAndAlarms());                  // 11
    MORVA_STEP(StepLosingSight());                     // 12
    MORVA_STEP(StepLostSightCountdown(dt));            // 13
    MORVA_STEP(StepSearch(dt));                        // 14
    if (!IsMode(Mode::Practice)) MORVA_STEP(StepDoorProbe(dt));    // 15
    MORVA_STEP(StepGroundProbe());                     // 16
    // Follows the ground probe, which may just have changed attackDistance for stairs or floor.
    MORVA_STEP(StepCatchCheck());                      // 17
    // Tested again because StepCatchCheck may have started a catch a moment ago; the steps inside
    // could otherwise give her a new target in the middle of it.
    if (!playerGetCaught && !KnockedOut()) {
        MORVA_STEP(StepHidingPlaceInspection(dt));     // 18
        MORVA_STEP(StepHeardPlayerAlarm());            // 19
        MORVA_STEP(StepNoiseAlarm());                  // 20
        MORVA_STEP(StepHidingPlaceInView());           // 21
    }
    MORVA_STEP(StepContactTurn(dt));                   // 22
    StepSaunaAndPepper(dt);                            // 23
#undef MORVA_STEP
}

// Red eyes and the music box while the player carries the teddy; grey again 7 s after.
void EnemyAIMorva::StepTeddyAlarm(float dt) {
    if (IsMode(Mode::Practice)) return;
    // Each step with the teddy puts the timer back to 0, so the 7 s count from the last such step.
    // While freeze is set the teddy does not count, and the timer runs on towards grey eyes.
    if (playerHaveTeddy && !freeze) {
        SetEyeColor(kEyeRed);
        morvaEyeColorTimer = 0;
        morvaEyeColorTimerOn = true;
        SetTeddyMusicFade(true);
    } else if (morvaEyeColorTimerOn) {
        morvaEyeColorTimer += dt;
        if (morvaEyeColorTimer > kTeddyEyesLinger) {
            morvaEyeColorTimerOn = false;
            morvaEyeColorTimer = 0;
            SetEyeColor(kEyeGrey);
            SetTeddyMusicFade(false);
        }
    }
}

void EnemyAIMorva::StepMeasure() {
    // She stays upright: keep only the turn about the vertical axis.
    // Only a real tilt is corrected: touching her pose every step would read as a teleport to her agent.
    Quat r = transform().rotation();
    if (std::abs(r.x) > 1e-5f || std::abs(r.z) > 1e-5f) {
        // With x and z dropped, y and w are scaled back to length 1, which leaves the turn about
        // the vertical. Example: (0.6, 0, 0, 0.8) has len 0.8 and becomes (0, 0, 0, 1), upright
        // and facing forward. If y and w are both near zero there is no heading to keep, and she
        // gets the identity rotation.
        float len = std::sqrt(r.y * r.y + r.w * r.w);
        transform().SetRotation(len > 1e-6f ? Quat(0, r.y / len, 0, r.w / len) : Quat());
    }
    if (target) {
        // A place on another storey is not reached through the floor between: it stays beyond
        // her arrival and inspection distances until she has walked up or down to it.
        const Vec3 to = target->transform().position() - transform().position();
        distanceWaypoint = to.Length();
        // Example: a point 3 m up and 1 m along is 3.2 m away in a straight line, which would
        // count as arrived. The maximum with 5 + 3 makes it 8 m.
        if (std::fabs(to.y) > kOtherStorey) distanceWaypoint = std::max(distanceWaypoint, kArrivalDistance + std::fabs(to.y));
    }
    if (!playerPos) return Missing(&playerPos);
    if (!morvaEye) return Missing(&morvaEye);
    // Camera to eye, used for catching and contact; distanceWaypoint above runs from her own
    // position to the target and is used for arrival. The two are not interchangeable.
    distance = Distance(playerPos->transform().position(), morvaEye->transform().position());
}

void EnemyAIMorva::StepSafetyReroute(float dt) {
    if (morvaIsFollow || morvaLookUnderBed || KnockedOut()) return;
    safeTimer += dt;
    if (safeTimer < kSafetyReroute) return;
    safeTimer = 0;
    // While she is heading for the player the timer has already been put back to 0, so the next
    // chance for a re-route comes 80 s later.
    if (target && target->name() == "Player") return;
    // Both flags are cleared before newNav so that it also removes the markers; with a flag left
    // set, the alarm steps would send her straight back to the old place.
    morvaHearPlayer = morvaHearObject = false;
    DrawNumber();
    newNav();
}

// Chooses clip and speed from whether she is moving. The moving branch sets them again on each
// step, while the standing branch acts once per stop: stopWalk remembers that the clip was
// started, and moving again clears it.
void EnemyAIMorva::StepWalkingClip() {
    const bool moving = Moving();
    if (moving && !morvaLookUnderBed && !playerGetCaught && !KnockedOut()) {
        stopWalk = false;
        if (startWalk) return;
        if (morvaIsFollow && seePlayer) {
            Play("Walk");
            SetWalkSpeed(morvasAnimSpeed);
            SetStoppingDistance(kChaseStoppingDistance);
        } else if (!morvaIsFollow && !AtDoor() && !droppingBeartrap) {
            Play("Walk");
            SetWalkSpeed(kPatrolWalkClipSpeed);
            SetAgentSpeed(kPatrolSpeed);
        }
    } else if (!moving && !KnockedOut() && !morvaLookUnderBed) {
        startWalk = false;
        if (stopWalk) return;
        stopWalk = true;
        // A catch, a search or a hunt brings its own clip, so none is started over it.
        if (!attackingPlayer && !MorvaSearch && !huntPlayer) Play(morvaHearPlayer || morvaHearObject ? "Look" : "idle");
    }
}

void EnemyAIMorva::StepSteering() {
    if (!target || morvaLookUnderBed || KnockedOut()) return;
    NavMeshAgent* agent = navComponent.get();
    if (!agent) return Missing(&navComponent);
    // Sent again on each step because the target may move, as the player does, or may have been
    // replaced by another step.
    agent->SetDestination(target->transform().position());
    // Arrival concerns patrol points and markers. In a chase or a search, coming near the target
    // must not start the waiting time.
    if (seePlayer || morvaIsFollow || MorvaSearching) return;

    // Patrol-point arrival. Where her path cannot get nearer (it ends short of the place and she
    // stands at its end) she has come as far as she can: that counts too, instead of waiting
    // for the safety re-route.
    const bool standingWherePathEnds = agent->pathStatus() == NavMeshPathStatus::Partial && !Moving() &&
                                       std::fabs(agent->remainingDistance() -
                                                 Distance(transform().position(), agent->destination())) < 0.1f;
    // waypointStart means she is on her way and waypointStop that she has arrived. With
    // prisondoorClosed set she counts as arrived at any distance.
    if (!prisondoorClosed && distanceWaypoint >= kArrivalDistance && !standingWherePathEnds) {
        if (!waypointStop) waypointStart = true;
        return;
    }
    // Lets an arrival through once. Otherwise timer would go back to 0 on each step near the point
    // and the 10 s would not run out.
    if (!waypointStart || waypointStop) return;
    waypointStop = true;
    waypointStart = false;
    timer = 0;
    // At a marker she searches instead of waiting: startTimerSearch halts the timer in
    // StepWaiting, and StepSearch decides when she leaves. Only a noise marker also starts the
    // tidying up; where she heard the player there is just the search.
    if (TargetNamed(noise::kMarkerName)) {
        startTimerSearch = MorvaSearching = true;
        StartRoutine(cleaning());
    } else if (TargetNamed(noise::kHeardPlayerMarkerName)) {
        startTimerSearch = MorvaSearching = true;
    }
}

void EnemyAIMorva::StepWaiting(float dt) {
    if (waypointStop && !KnockedOut() && !startTimerSearch && !(morvaHearPlayer && morvaHearObject)) timer += dt;
}

// Leaves the point after 10 s. waypointStart is set at once, so that she can arrive at the next
// point even if it is already within 5 m.
void EnemyAIMorva::StepNextPatrolPoint() {
    if (timer < kWaitAtPoint || morvaLookUnderBed || KnockedOut()) return;
    waypointStop = false;
    waypointStart = true;
    timer = 0;
    // The waiting state is reset during a chase too, but no patrol point is chosen, since that
    // would take the player away as her target.
    if (morvaIsFollow) return;
    DrawNumber();
    if (!(morvaHearPlayer && morvaHearObject)) newNav();
}

// Starts or keeps up a hunt, for one of three reasons: she sees the player, the player has the
// teddy, or the car was started. The car sets seePlayer itself, so the steps below treat the
// player as seen; the teddy does not, so it alone does not allow a catch.
void EnemyAIMorva::StepSightAndAlarms() {
    bool hunt = false;
    if (seePlayer) {
        hunt = true;
    } else if (playerHaveTeddy && !IsMode(Mode::Practice)) {
        hunt = true;  // the teddy makes her hunt without seeing
    } else if (playerStartCar && !IsMode(Mode::Practice) && !morvaLookUnderBed && !KnockedOut()) {
        seePlayer = true;
        morvaHearPlayer = morvaHearObject = false;
        timerSee = 0;
        safeTimer = 0;
        hunt = true;
    }
    if (!hunt) return;
    if (!morvaLookUnderBed && !KnockedOut()) {
        // Hunting outranks anything she has heard. timerSee returns to 0 on each step as well, so
        // while the teddy is carried StepLostSightCountdown cannot reach its 6 s, although
        // StepLosingSight starts it.
        morvaHearPlayer = morvaHearObject = false;
        timerSee = 0;
        safeTimer = 0;
    }
    // huntPlayer and morvaIsFollow are tested separately so that the music fade and followPlayer
    // each happen at the change and not on every step of the hunt.
    if (!huntPlayer) {
        huntPlayer = true;
        if (NightmareOn()) SetHuntMusicFade(true);
    }
    if (!morvaIsFollow) {
        morvaIsFollow = true;
        followPlayer();
    }
}

void EnemyAIMorva::StepLosingSight() {
    if (!morvaIsFollow || KnockedOut()) return;
    if (seePlayer) {
        seePlayerTimer = false;
        timerSee = 0;
        safeTimer = 0;
    } else {
        seePlayerTimer = true;
    }
}

// Closes the chase: the flags are cleared, the hunt music fades and a search begins. The target is
// still the player at this point; she stays where she is because StepSearch, next in order, sets
// her speed to 0, and newNav replaces the target when the search ends.
void EnemyAIMorva::StepLostSightCountdown(float dt) {
    if (!seePlayerTimer || KnockedOut()) return;
    timerSee += dt;
    if (timerSee < kLostSight) return;
    seePlayerTimer = huntPlayer = morvaIsFollow = false;
    if (NightmareOn()) SetHuntMusicFade(false);
    startTimerSearch = MorvaSearching = true;
    timerSee = 0;
    safeTimer = 0;
}

void EnemyAIMorva::StepSearch(float dt) {
    if (!startTimerSearch || morvaLookUnderBed || KnockedOut()) return;
    // Repeated on each step, since StepWalkingClip may have set the patrol speed earlier in the
    // same physics step.
    if (MorvaSearching) {
        SetAgentSpeed(0);
        if (!MorvaSearch && !Moving()) Play("Look");
    }
    timerSearch += dt;
    if (timerSearch < kSearchTime) return;
    Play(Moving() ? "Walk" : "idle");
    SetWalkSpeed(kPatrolWalkClipSpeed);
    // Cleared before newNav, which then removes the markers she has just searched.
    morvaHearPlayer = morvaHearObject = false;
    if (morvaIsFollow) return;
    startTimerSearch = MorvaSearching = MorvaSearch = false;
    timerSearch = 0;
    // A door stop keeps its speed of 0 until the door probe ends it.
    if (!AtDoor()) SetAgentSpeed(kPatrolSpeed);
    DrawNumber();
    newNav();
    // Started after newNav, because newNav clears droppingBeartrap.
    if (!IsMode(Mode::Practice)) StartRoutine(dropBearTrap());
    if (auto* voice = ComponentOf<MorvaSounds>(morvaSounds, *this)) {
        if (playerInPrison && prisondoorClosed)
            voice->morvaSkrattar();
        else
            voice->startMorvaSound();
    }
}

// Starts the catch when a seen player is within attackDistance, using the distance StepMeasure
// took in this same physics step. The hiding flags keep a player in a bed, coffin, car or hole
// from being caught in the ordinary way.
void EnemyAIMorva::StepCatchCheck() {
    // A player under a bed is left to the bed inspection, which starts the under-bed capture.
    if (distance >= attackDistance || !seePlayer || morvaLookUnderBed || playerHidingUnderBed ||
        playerHidingInCoffin || playerHidingInCoffinBackyard || playerHidingInCar || playerInHole || KnockedOut() ||
        playerGetCaught)
        return;
    // Set together with the start of the routine: it is one of the conditions above, so
    // Playercaught is not started again on the next step.
    playerGetCaught = true;
    attackingPlayer = true;
    StartRoutine(Playercaught());
    if (playerPos) transform().LookAt(playerPos->transform().position());
}

// Leads her to the marker where she heard the player, at chase speed but without a chase. If the
// marker is gone the physics step ends here, and the noise alarm, hiding place, contact and sauna
// steps are left out.
void EnemyAIMorva::StepHeardPlayerAlarm() {
    if (!morvaHearPlayer || seePlayer || morvaIsFollow) return;
    GameObject* marker = Find(noise::kHeardPlayerMarkerName);
    if (!marker) return MissingNamed(noise::kHeardPlayerMarkerName);
    target = marker;
    if (!AtDoor()) SetAgentSpeed(morvasVarSpeed);
    SetWalkSpeed(morvasAnimSpeed);
    // The heard player wins over a heard object: with this flag cleared, StepNoiseAlarm returns at
    // once when it runs next.
    morvaHearObject = false;
    droppingBeartrap = false;
}

void EnemyAIMorva::StepNoiseAlarm() {
    if (!morvaHearObject || seePlayer || morvaIsFollow) return;
    GameObject* newest = Find(noise::kMarkerName);
    GameObject* old = Find(noise::kOldMarkerName);
    // With only an old marker left she goes to nav1; with no marker at all she keeps the target
    // she has.
    if (old && !newest)
        target = nav1;
    else if (newest)
        target = newest;
    if (!AtDoor()) SetAgentSpeed(morvasVarSpeed);
    SetWalkSpeed(morvasAnimSpeed);
    morvaHearPlayer = false;
    droppingBeartrap = false;
    // Restarts the safety timer once. Doing so on each step would hold off the 80 s re-route for
    // as long as the alarm lasts, and she could be stuck on a noise she cannot reach.
    if (!resetSafeTimer) {
        resetSafeTimer = true;
        safeTimer = 0;
    }
}

// Swaps the player for the hiding place as her target when she saw the player go in. The new
// target takes effect in StepSteering on the next physics step.
void EnemyAIMorva::StepHidingPlaceInView() {
    if (morvaIsFollow && seePlayer) {
        if (playerHidingUnderBed) {
            for (auto [occupied, lookAt] : {std::pair{hidingUnderBed1, &bedtargetTemp1},
                                            std::pair{hidingUnderBed2, &bedtargetTemp2},
                                            std::pair{hidingUnderBed3, &bedtargetTemp3}})
                if (occupied) target = *lookAt;
            // For a bed she also stops seeing the player, so this branch does not repeat and the
            // lost-sight countdown begins. In a coffin or car seePlayer is left as it is.
            seePlayer = false;
            SetStoppingDistance(kChaseStoppingDistance);
            droppingBeartrap = false;
        } else if (playerHidingInCoffin) {
            target = coffintargetTemp4;
        } else if (playerHidingInCoffinBackyard) {
            target = coffintargetTempBY;
        } else if (playerHidingInCar) {
            target = cartargetTemp;
        }
    }
    // Last, so that a turn made in facePlayer goes towards the target chosen above. It runs
    // whether or not the player is hiding.
    MorvaDecisions();
}

void EnemyAIMorva::StepContactTurn(float dt) {
    // Turns her to the camera even when her target is something else. A hiding player is left out,
    // so that she does not give the place away by turning to it.
    if (!playerNearMorva || playerGetCaught || playerHiding) return;
    if (!playerPos) return Missing(&playerPos);
    TurnTowards(playerPos->transform().position(), dt);
}

// ---- helpers ----

bool EnemyAIMorva::Moving() const {
    // Without an agent she counts as standing still.
    NavMeshAgent* agent = navComponent.get();
    return agent && agent->velocity() != Vec3();
}

// For objects looked up by name, where there is no field to report. The warning appears once, but
// the step is skipped each time.
void EnemyAIMorva::MissingNamed(const char* name) {
    Log::WarnOnce(TypeName() + " on \"" + gameObject().Path() + "\": no object named \"" + name + "\", her step skipped");
    stepEnded_ = true;
}

// Takes the address of the reference field, from which RefLabel makes the text of the warning.
// Callers return straight after it or let the macro in FixedUpdate end the physics step.
void EnemyAIMorva::Missing(const void* field) {
    Log::WarnOnce(RefLabel(*this, field) + ": no object, her step skipped");
    stepEnded_ = true;
}

// Without an Animation the whole physics step ends. SetWalkSpeed, by contrast, just leaves the
// clip speed unset, and her steps go on.
void EnemyAIMorva::Play(const char* clip) {
    if (auto* anim = ComponentOf<Animation>(animationHolder, *this))
        anim->CrossFade(clip);
    else
        Missing(&animationHolder);
}

void EnemyAIMorva::SetWalkSpeed(float clipSpeed) {
    if (auto* anim = ComponentOf<Animation>(animationHolder, *this)) anim->SetSpeed("Walk", clipSpeed);
}

// A speed of 0 holds her in place without touching her destination, so she walks on as soon as a
// speed is set again.
void EnemyAIMorva::SetAgentSpeed(float metresPerSecond) {
    if (NavMeshAgent* agent = navComponent.get())
        agent->speed = metresPerSecond;
    else
        Missing(&navComponent);
}

void EnemyAIMorva::SetStoppingDistance(float metres) {
    if (NavMeshAgent* agent = navComponent.get()) agent->stoppingDistance = metres;
}

bool EnemyAIMorva::TargetNamed(const char* name) const { return target && target->name() == name; }

// Resets contact, teddy, hiding and sauna values together with her eye. The chase, search and
// hearing flags and her target are not touched, so a caller that needs those cleared must do it
// separately.
void EnemyAIMorva::ResetForNewDay(EnemyEye* eye, MeshRenderer* eyeColour) {
    timerBed = 0;
    playerNearMorva = false;
    playerHaveTeddy = false;
    playerHiding = false;
    morvaInBastu = false;
    bastuTimer = kNewDayBastuTimer;
    bastuDoorTimer = kNewDayBastuDoorTimer;
    bastuTimeOff = false;
    ResetEyeForNewDay(eye, eyeColour);
}

// Either pointer may be null; that half is then left out and the other is still reset.
void EnemyAIMorva::ResetEyeForNewDay(EnemyEye* eye, MeshRenderer* eyeColour) {
    if (eye) eye->seeRange = kNewDaySeeRange;
    if (eyeColour) eyeColour->material().color = kNewDayEyeColor;
}

void EnemyAIMorva::SetEyeColor(Color color) {
    if (auto* eye = ComponentOf<MeshRenderer>(morvaEyeColor, *this))
        eye->material().color = color;
    else
        Missing(&morvaEyeColor);
}

void EnemyAIMorva::SetTeddyMusicFade(bool on) {
    if (auto* music = ComponentOf<fadeUpDownTeddyMusic>(teddyMusicHolder, *this))
        music->startFade = on;
    else
        Missing(&teddyMusicHolder);
}

// Missing hunt music does not end the physics step, unlike missing teddy music, so the chase goes
// on in silence.
void EnemyAIMorva::SetHuntMusicFade(bool on) {
    if (auto* music = ComponentOf<fadeUpDownMorvaHunt>(MorvaHuntMusicHolder, *this))
        music->startFade = on;
}

// Calls a method by its registered name, so the script's class need not be known here. If the
// object, the component, its type information or the method is not found, there is one warning and
// no call, and her step continues. The method is invoked without arguments.
void EnemyAIMorva::CallScript(const Ref<GameObject>& holder, const char* script, const char* op) {
    GameObject* o = holder.get();
    Component* c = o ? o->GetComponent(script) : nullptr;
    const MethodInfo* m = c && c->typeInfo() ? c->typeInfo()->FindMethod(op) : nullptr;
    if (!m) {
        Log::WarnOnce(std::string("Morva could not call ") + script + "." + op + (o ? " on " + o->Path() : ""));
        return;
    }
    m->invoke(*c);
}

// Makes the fields and methods reachable by name. The strings must match what scenes and by-name
// calls use, so renaming a member does not mean its string may change. player and Player are two
// separate fields that differ only in case, and Start looks up the first. doorStop_ and stepEnded_
// are internal and are not listed.
void EnemyAIMorva::Reflect(TypeBuilder<EnemyAIMorva>& t) {
    using M = EnemyAIMorva;
    t.Field("morvaEye", &M::morvaEye)
        .Field("morvaLock", &M::morvaLock)
        .Field("target", &M::target)
        .Field("bedtargetTemp1", &M::bedtargetTemp1)
        .Field("bedtargetTemp2", &M::bedtargetTemp2)
        .Field("bedtargetTemp3", &M::bedtargetTemp3)
        .Field("coffintargetTemp4", &M::coffintargetTemp4)
        .Field("coffintargetTempBY", &M::coffintargetTempBY)
        .Field("cartargetTemp", &M::cartargetTemp)
        .Field("bedCam1", &M::bedCam1)
        .Field("bedCam2", &M::bedCam2)
        .Field("bedCam3", &M::bedCam3)
        .Field("coffinHead1", &M::coffinHead1)
        .Field("coffinHead2", &M::coffinHead2)
        .Field("carHead", &M::carHead)
        .Field("hidingUnderBed1", &M::hidingUnderBed1)
        .Field("hidingUnderBed2", &M::hidingUnderBed2)
        .Field("hidingUnderBed3", &M::hidingUnderBed3)
        .Field("hidingInCoffin4", &M::hidingInCoffin4)
        .Field("hidingInCoffinBY", &M::hidingInCoffinBY)
        .Field("hidingInCar", &M::hidingInCar)
        .Field("playerHiding", &M::playerHiding)
        .Field("playerInHole", &M::playerInHole)
        .Field("morvaInBastu", &M::morvaInBastu)
        .Field("bastuswitchOn", &M::bastuswitchOn)
        .Field("bastuBomNere", &M::bastuBomNere)
        .Field("bastuTimeOff", &M::bastuTimeOff)
        .Field("bastuTimer", &M::bastuTimer)
        .Field("bastuDoorTimer", &M::bastuDoorTimer)
        .Field("bastuDoor", &M::bastuDoor)
        .Field("bastuDoorCarv", &M::bastuDoorCarv)
        .Field("StartbastuSafeTimer", &M::StartbastuSafeTimer)
        .Field("bastuSafeTimer", &M::bastuSafeTimer)
        .Field("player", &M::player)
        .Field("Player", &M::Player)
        .Field("playerPos", &M::playerPos)
        .Field("navComponent", &M::navComponent)
        .Field("number", &M::number)
        .Field("speed", &M::speed)
        .Field("nav1", &M::nav1)
        .Field("nav2", &M::nav2)
        .Field("nav3", &M::nav3)
        .Field("nav4", &M::nav4)
        .Field("nav5", &M::nav5)
        .Field("nav6", &M::nav6)
        .Field("nav7", &M::nav7)
        .Field("nav8", &M::nav8)
        .Field("nav9", &M::nav9)
        .Field("nav10", &M::nav10)
        .Field("nav11", &M::nav11)
        .Field("nav12", &M::nav12)
        .Field("nav13", &M::nav13)
        .Field("nav14", &M::nav14)
        .Field("nav15", &M::nav15)
        .Field("nav16", &M::nav16)
        .Field("seePlayer", &M::seePlayer)
        .Field("seePlayerTimer", &M::seePlayerTimer)
        .Field("waypointStop", &M::waypointStop)
        .Field("waypointStart", &M::waypointStart)
        .Field("distanceWaypoint", &M::distanceWaypoint)
        .Field("distance", &M::distance)
        .Field("attackDistance", &M::attackDistance)
        .Field("timer", &M::timer)
        .Field("timerSee", &M::timerSee)
        .Field("timerSearch", &M::timerSearch)
        .Field("timerBed", &M::timerBed)
        .Field("safeTimer", &M::safeTimer)
        .Field("resetSafeTimer", &M::resetSafeTimer)
        .Field("startTimerSearch", &M::startTimerSearch)
        .Field("MorvaSearching", &M::MorvaSearching)
        .Field("MorvaSearch", &M::MorvaSearch)
        .Field("attackingPlayer", &M::attackingPlayer)
        .Field("huntPlayer", &M::huntPlayer)
        .Field("morvaIsFollow", &M::morvaIsFollow)
        .Field("animationHolder", &M::animationHolder)
        .Field("startWalk", &M::startWalk)
        .Field("stopWalk", &M::stopWalk)
        .Field("morvaHearPlayer", &M::morvaHearPlayer)
        .Field("morvaHearObject", &M::morvaHearObject)
        .Field("playerHidingUnderBed", &M::playerHidingUnderBed)
        .Field("playerHidingInCoffin", &M::playerHidingInCoffin)
        .Field("playerHidingInCoffinBackyard", &M::playerHidingInCoffinBackyard)
        .Field("playerHidingInCar", &M::playerHidingInCar)
        .Field("morvaStandBesideCar", &M::morvaStandBesideCar)
        .Field("morvaLookUnderBed", &M::morvaLookUnderBed)
        .Field("allBedButtons", &M::allBedButtons)
        .Field("playerGetCaught", &M::playerGetCaught)
        .Field("playerFallDeath", &M::playerFallDeath)
        .Field("dontHitPlayer", &M::dontHitPlayer)
        .Field("doorRay", &M::doorRay)
        .Field("checkGround", &M::checkGround)
        .Field("seeClosedDoorTimer", &M::seeClosedDoorTimer)
        .Field("morvaSeeDoor", &M::morvaSeeDoor)
        .Field("morvaSeeLockedDoor", &M::morvaSeeLockedDoor)
        .Field("stopSeeLockedDoor", &M::stopSeeLockedDoor)
        .Field("gameController", &M::gameController)
        .Field("playerCaughtLastTime", &M::playerCaughtLastTime)
        .Field("playerHukaKnapp", &M::playerHukaKnapp)
        .Field("playerHukaKnappParent", &M::playerHukaKnappParent)
        .Field("optionButton", &M::optionButton)
        .Field("PlayerCoffinPos", &M::PlayerCoffinPos)
        .Field("PlayerCoffinBYPos", &M::PlayerCoffinBYPos)
        .Field("PlayerCarPos", &M::PlayerCarPos)
        .Field("coffinLock", &M::coffinLock)
        .Field("coffinLockBY", &M::coffinLockBY)
        .Field("Spider", &M::Spider)
        .Field("bearTrap", &M::bearTrap)
        .Field("bearTrapOrganic", &M::bearTrapOrganic)
        .Field("bearTrapSP", &M::bearTrapSP)
        .Field("droppingBeartrap", &M::droppingBeartrap)
        .Field("soundPlaying", &M::soundPlaying)
        .Field("soundHolder1", &M::soundHolder1)
        .Field("soundHolder2", &M::soundHolder2)
        .Field("soundHolder3", &M::soundHolder3)
        .Field("playerSounds", &M::playerSounds)
        .Field("morvaSounds", &M::morvaSounds)
        .Field("NPoints", &M::NPoints)
        .Field("seeStairs", &M::seeStairs)
        .Field("hitByArrow", &M::hitByArrow)
        .Field("hitByGun", &M::hitByGun)
        .Field("hitByCar", &M::hitByCar)
        .Field("hitByPepper", &M::hitByPepper)
        .Field("hitByPepperStart", &M::hitByPepperStart)
        .Field("freeze", &M::freeze)
        .Field("bastuKilled", &M::bastuKilled)
        .Field("ragdollSpawn", &M::ragdollSpawn)
        .Field("morvaRagdoll", &M::morvaRagdoll)
        .Field("morvaForceRagdoll", &M::morvaForceRagdoll)
        .Field("morvaFreezedoll", &M::morvaFreezedoll)
        .Field("morvaDisaper", &M::morvaDisaper)
        .Field("morvaGoneNormalText1", &M::morvaGoneNormalText1)
        .Field("morvaGoneEasyText1", &M::morvaGoneEasyText1)
        .Field("morvaGoneHardText1", &M::morvaGoneHardText1)
        .Field("morvaGoneExtremeText1", &M::morvaGoneExtremeText1)
        .Field("morvaGoneEasyShotText", &M::morvaGoneEasyShotText)
        .Field("morvaGoneNormalShotText", &M::morvaGoneNormalShotText)
        .Field("morvaGoneHardShotText", &M::morvaGoneHardShotText)
        .Field("morvaGoneExtremeShotText", &M::morvaGoneExtremeShotText)
        .Field("morvasVarSpeed", &M::morvasVarSpeed)
        .Field("morvasAnimSpeed", &M::morvasAnimSpeed)
        .Field("playerInPrison", &M::playerInPrison)
        .Field("prisondoorClosed", &M::prisondoorClosed)
        .Field("playerNearMorva", &M::playerNearMorva)
        .Field("MorvaGonnaSmack", &M::MorvaGonnaSmack)
        .Field("playerHaveTeddy", &M::playerHaveTeddy)
        .Field("spiderIsDead", &M::spiderIsDead)
        .Field("playerStartCar", &M::playerStartCar)
        .Field("morvaEyeColorTimerOn", &M::morvaEyeColorTimerOn)
        .Field("morvaEyeColorTimer", &M::morvaEyeColorTimer)
        .Field("morvaEyeColor", &M::morvaEyeColor)
        .Field("teddyMusicHolder", &M::teddyMusicHolder)
        .Field("blindTimer", &M::blindTimer)
        .Field("morvaPepperReact", &M::morvaPepperReact)
        .Field("MorvaHuntMusicHolder", &M::MorvaHuntMusicHolder)
        .Field("startCarButton", &M::startCarButton)
        .Field("forwardButton", &M::forwardButton)
        .Field("reverseButton", &M::reverseButton)
        .Field("engineOnSound", &M::engineOnSound)
        .Field("engineOffSound", &M::engineOffSound)
        .Field("engineStartSound", &M::engineStartSound)
        .Field("ObjectHolder", &M::ObjectHolder)
        .Field("morvaCloseTrigger", &M::morvaCloseTrigger)
        .Method("morvaHitByPepper", &M::morvaHitByPepper)
        .Method("pepperAnimDone", &M::pepperAnimDone)
        .Method("morvaHitByCar", &M::morvaHitByCar)
        .Method("morvaHitByGun", &M::morvaHitByGun)
        .Method("MorvaDecisions", &M::MorvaDecisions)
        .Method("facePlayer", &M::facePlayer)
        .Method("facePlayerBed", &M::facePlayerBed)
        .Method("followPlayer", &M::followPlayer)
        .Method("newNav", &M::newNav);
}


MORVA_REGISTER(EnemyAIMorva, Behaviour)

}  // namespace morva
