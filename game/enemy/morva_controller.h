// Morva's controller: the hub of the enemy. She patrols the sixteen nav
// points, runs to noise, hunts the player she sees, searches, opens doors,
// inspects the hiding place the player slipped into and catches. Hiding
// places, her eye, noise sources, weapons and the day cycle talk to her through these public flags.
#pragma once

#include <vector>

#include "engine/core/registry.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"

namespace morva {

class EnemyEye;
class MeshRenderer;

class EnemyAIMorva : public Behaviour {
public:
    // Scene objects stand for positions below; their transforms are read each step.
    Ref<GameObject> morvaEye;   // the player distance is measured from here
    Ref<GameObject> morvaLock;  // shown while she is blinded by pepper
    Ref<GameObject> target;     // where the agent is sent every step
    // Look-at points of the hiding places (beds 1-3, house coffin, backyard coffin, car).
    Ref<GameObject> bedtargetTemp1, bedtargetTemp2, bedtargetTemp3;
    Ref<GameObject> coffintargetTemp4, coffintargetTempBY, cartargetTemp;
    // The player's under-bed views, each with its bed-eyes script.
    Ref<GameObject> bedCam1, bedCam2, bedCam3;
    Ref<GameObject> coffinHead1, coffinHead2, carHead;
    // Which hiding place the player is in.
    bool hidingUnderBed1 = false, hidingUnderBed2 = false, hidingUnderBed3 = false;
    bool hidingInCoffin4 = false, hidingInCoffinBY = false, hidingInCar = false;
    bool playerHiding = false;  // in a hide zone, wardrobe, crawl hole, prison or sauna
    bool playerInHole = false;  // where she cannot reach
    // The sauna trap.
    bool morvaInBastu = false;
    bool bastuswitchOn = false;
    bool bastuBomNere = false;
    bool bastuTimeOff = false;
    float bastuTimer = 15;      // seconds of heat left
    float bastuDoorTimer = 20;  // seconds until she can work the sauna door open
    Ref<GameObject> bastuDoor;
    Ref<NavMeshObstacle> bastuDoorCarv;
    bool StartbastuSafeTimer = false;
    float bastuSafeTimer = 0;
    Ref<GameObject> player;    // "Player"
    Ref<GameObject> Player;    // the player object as a whole
    Ref<GameObject> playerPos;  // "Main Camera"
    Ref<NavMeshAgent> navComponent;
    // The last random draw, 1 to 32; two values per patrol point.
    float number = 0;
    // Turning rate in radians per second when she turns towards something.
    float speed = 3;
    Ref<GameObject> nav1, nav2, nav3, nav4, nav5, nav6, nav7, nav8;
    Ref<GameObject> nav9, nav10, nav11, nav12, nav13, nav14, nav15, nav16;
    bool seePlayer = false;
    bool seePlayerTimer = false;  // the lost-sight countdown runs
    bool waypointStop = false;    // waiting at the current patrol point
    bool waypointStart = true;    // has left it
    float distanceWaypoint = 0;   // metres from her to `target`
    float distance = 0;           // metres from the camera to her eye
    float attackDistance = 4;     // she catches the player inside this (4.5 on the stairs)
    float timer = 0;              // waiting at a patrol point
    float timerSee = 0;           // since she lost sight of the player
    float timerSearch = 0;
    float timerBed = 0;           // in front of an occupied hiding place
    float safeTimer = 0;          // since her last new patrol order
    bool resetSafeTimer = false;
    bool startTimerSearch = false;
    bool MorvaSearching = false;
    bool MorvaSearch = false;  // suppresses "Look" while searching (scene value only)
    bool attackingPlayer = false;
    bool huntPlayer = false;
    bool morvaIsFollow = false;
    Ref<GameObject> animationHolder;  // carries her clips
    bool startWalk = false;
    bool stopWalk = false;
    bool morvaHearPlayer = false;
    bool morvaHearObject = false;
    bool playerHidingUnderBed = false;
    bool playerHidingInCoffin = false;
    bool playerHidingInCoffinBackyard = false;
    bool playerHidingInCar = false;
    bool morvaStandBesideCar = false;
    bool morvaLookUnderBed = false;
    Ref<GameObject> allBedButtons;
    bool playerGetCaught = false;
    bool playerFallDeath = false;
    bool dontHitPlayer = false;
    Ref<GameObject> doorRay;      // origin and direction of her door probe
    Ref<GameObject> checkGround;  // origin of her ground probe
    float seeClosedDoorTimer = 0;
    bool morvaSeeDoor = false;
    bool morvaSeeLockedDoor = false;
    bool stopSeeLockedDoor = false;
    Ref<GameObject> gameController;
    bool playerCaughtLastTime = false;  // scene value: she pulls the player out and strikes
    Ref<GameObject> playerHukaKnapp;        // the crouch button with the player's playerCrawl
    Ref<GameObject> playerHukaKnappParent;
    Ref<GameObject> optionButton;
    Ref<GameObject> PlayerCoffinPos, PlayerCoffinBYPos, PlayerCarPos;
    Ref<GameObject> coffinLock, coffinLockBY;
    Ref<GameObject> Spider;
    Ref<GameObject> bearTrap, bearTrapOrganic;  // templates
    Ref<GameObject> bearTrapSP;
    bool droppingBeartrap = false;
    bool soundPlaying = false;
    Ref<GameObject> soundHolder1, soundHolder2, soundHolder3;
    Ref<GameObject> playerSounds;
    Ref<GameObject> morvaSounds;
    std::vector<Ref<GameObject>> NPoints;  // noise objects found by the last newNav
    std::vector<GameObject*> noiseFound;   // kept storage for newNav's look for them
    bool seeStairs = false;
    // Weapons and traps.
    bool hitByArrow = false, hitByGun = false, hitByCar = false;
    bool hitByPepper = false, hitByPepperStart = false, freeze = false, bastuKilled = false;
    bool ragdollSpawn = false;
    Ref<GameObject> morvaRagdoll, morvaForceRagdoll, morvaFreezedoll;  // templates
    Ref<GameObject> morvaDisaper;
    Ref<GameObject> morvaGoneNormalText1, morvaGoneEasyText1, morvaGoneHardText1, morvaGoneExtremeText1;
    Ref<GameObject> morvaGoneEasyShotText, morvaGoneNormalShotText, morvaGoneHardShotText, morvaGoneExtremeShotText;
    float morvasVarSpeed = 4.3f;   // agent speed while chasing
    float morvasAnimSpeed = 2.0f;  // "Walk" clip speed while chasing
    bool playerInPrison = false;
    bool prisondoorClosed = false;
    bool playerNearMorva = false;
    bool MorvaGonnaSmack = false;
    bool playerHaveTeddy = false;
    bool spiderIsDead = false;
    bool playerStartCar = false;
    bool morvaEyeColorTimerOn = false;
    float morvaEyeColorTimer = 0;
    Ref<GameObject> morvaEyeColor;  // its material colour is her eye colour
    Ref<GameObject> teddyMusicHolder;
    float blindTimer = 30;
    bool morvaPepperReact = false;
    Ref<GameObject> MorvaHuntMusicHolder;
    Ref<GameObject> startCarButton, forwardButton, reverseButton;
    Ref<GameObject> engineOnSound, engineOffSound, engineStartSound, ObjectHolder;
    Ref<GameObject> morvaCloseTrigger;

    // Her operations, overridable, in the game's order.
    void Start() override;
    // The physics step: her numbered steps, in order.
    void FixedUpdate() override;
    virtual void morvaHitByPepper();
    virtual void pepperAnimDone();
    virtual Routine morvaHitByArrow();
    virtual void morvaHitByCar();
    virtual void morvaHitByGun();
    virtual Routine morvaFreeze();
    virtual Routine dropBearTrap();
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    virtual void MorvaDecisions();
    virtual void facePlayer();
    virtual void facePlayerBed();
    virtual Routine Playercaught();
    virtual void followPlayer();
    virtual void newNav();
    virtual Routine cleaning();

    // Her sight range in metres and her eye colour at the start of a day.
    static constexpr float kNewDaySeeRange = 200;
    static constexpr Color kNewDayEyeColor{0.588f, 0.588f, 0.588f, 1};
    // Seconds of sauna heat and seconds until she works the sauna door open, at the start of a day.
    static constexpr float kNewDayBastuTimer = 15;
    static constexpr float kNewDayBastuDoorTimer = 20;

    // A fresh day: nobody near her, hiding or holding the teddy, the sauna timers
    // full, and (when given) her eye's sight range and colour back to the morning's.
    void ResetForNewDay(EnemyEye* eye, MeshRenderer* eyeColour);
    // Her eye's sight range and colour back to the morning's (either may be null).
    static void ResetEyeForNewDay(EnemyEye* eye, MeshRenderer* eyeColour);

    // True while any knock-out flag is set: she takes no decision, does not move and does not catch.
    bool KnockedOut() const {
        return hitByArrow || hitByGun || bastuKilled || hitByCar || hitByPepperStart || freeze;
    }

    static void Reflect(TypeBuilder<EnemyAIMorva>& t);

protected:
    // Steps of the physics step that are long enough for a function of their own.
    void StepTeddyAlarm(float dt);
    void StepMeasure();
    void StepSafetyReroute(float dt);
    void StepHitDispatch();
    void StepWalkingClip();
    void StepSteering();
    void StepWaiting(float dt);
    void StepNextPatrolPoint();
    void StepSightAndAlarms();
    void StepLosingSight();
    void StepLostSightCountdown(float dt);
    void StepSearch(float dt);
    void StepDoorProbe(float dt);
    void StepGroundProbe();
    void StepCatchCheck();
    void StepHidingPlaceInspection(float dt);
    void StepHeardPlayerAlarm();
    void StepNoiseAlarm();
    void StepHidingPlaceInView();
    void StepContactTurn(float dt);
    void StepSaunaAndPepper(float dt);

    // Helpers shared by the steps.
    bool Moving() const;
    bool AtDoor() const { return morvaSeeDoor || morvaSeeLockedDoor; }
    void Play(const char* clip);
    void SetWalkSpeed(float clipSpeed);
    void SetAgentSpeed(float metresPerSecond);
    void SetStoppingDistance(float metres);
    void DrawNumber();
    Ref<GameObject>& NavPoint(int index);  // 1..16
    Ref<GameObject>& PatrolPointFor(float drawn);
    bool TargetNamed(const char* name) const;
    // Turns towards `point` by at most speed x step time radians.
    void TurnTowards(Vec3 point, float dt);
    void SetEyeColor(Color color);
    void SetTeddyMusicFade(bool on);
    void SetHuntMusicFade(bool on);
    void Resume();   // back to walking after a door
    void Hold();     // stand at a door
    void GiveUpDoor(bool stopSeeing);
    void DoorPlays(GameObject& door, const char* clip);
    // A door in her way stopped her: the stop ends with its timer even when the
    // door probe no longer sees the door (it swung away, she turned a little).
    enum class DoorStop { None, Closed, Locked };
    DoorStop doorStop_ = DoorStop::None;
    void StopAtDoor(DoorStop kind);
    void EndDoorStopOnTime(float dt);
    void InspectCoffinOrCar(float dt, bool car);
    // Calls a registered no-argument operation of the script `script` on `holder`.
    static void CallScript(const Ref<GameObject>& holder, const char* script, const char* op);
    // A missing scene object ends the physics step at the step that needs it
    // (warned once): one of her reference fields (`field` is its address)...
    void Missing(const void* field);
    // ...or an object she looks up by `name` at run time.
    void MissingNamed(const char* name);
    bool stepEnded_ = false;
};

}  // namespace morva
