/*
 * Turns clips seen playing on a door's Animation into door state: sounds, tag, solid colliders and
 * navmesh cut-out. The builders fill kDoorRows, and OpenCloseDoorBase reads its row instead of
 * branching on the kind. Update spots a clip and calls Opens or Closes, which flip DoorOpen at
 * once, so a clip lasting many frames counts once. They then start a routine, kept in settling_,
 * that sets the final tag after a wait. The trigger callbacks run apart from this and read
 * DoorMoving to decide whether the player passes through.
 */
#include "game/escape/openable_doors.h"

#include "engine/anim/animation.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"

namespace morva {

namespace {

using B = OpenCloseDoorBase;
using namespace DoorFields;

constexpr float kSelfClose = 3.0f;       // seconds an attic or back door stands open
constexpr float kDrawerWait = 0.5f;      // seconds: cupboards, drawers, the fridge, the wardrobe
constexpr float kOldDoorWait = 2.0f;
// Replaces the 2 s wait when an old door closes while blocked, so its colliders come back after 1
// s.
constexpr float kBlockedCloseWait = 1.0f;
constexpr float kSmashedGone = 10.0f;    // seconds from the smash until the two-way door is removed

// A row for one move: the sounds its opening and closing play and the fields
// it reads. The kinds of door below add what sets each apart.
DoorRow Row(DoorMove move, unsigned fields, Ref<AudioClip> B::*open, Ref<AudioClip> B::*close) {
    // moves[1] keeps its null clips here, and Update skips a move whose clip is null, so one-way
    // doors need no count of moves.
    DoorRow r;
    r.moves[0] = move;
    r.openSound = open;
    r.closeSound = close;
    r.fields = fields;
    return r;
}

DoorRow Cupboard(DoorMove move, float wait, unsigned fields, Ref<AudioClip> B::*close = &B::doorLjud) {
    DoorRow r = Row(move, fields, &B::doorLjud, close);
    r.wait = wait;
    r.colliderOffWhileMoving = true;
    // Derived from the fields, so a row cannot ask for a cut-out without showing Innerdoor to the
    // scene: KitchenDoor2 passes kLjud alone and gets false.
    r.cutsWhileOpen = (fields & kInnerdoor) != 0;
    return r;
}

DoorRow Door(DoorMove move, const char* locked, float rattle, unsigned fields) {
    DoorRow r = Row(move, fields, &B::doorOpen, &B::doorClose);
    r.lockedClip = locked;
    r.rattleSeconds = rattle;
    r.cutsWhileOpen = true;
    r.collision = DoorCollision::Any;
    return r;
}

DoorRow Lid(DoorMove move) {
    DoorRow r = Row(move, kOpenClose, &B::doorOpen, &B::doorClose);
    r.closeClearsLocked = true;
    r.collision = DoorCollision::Any;
    return r;
}

DoorRow Drawer(DoorMove move) {
    DoorRow r = Row(move, kLoda, &B::LodaUt, &B::LodaIn);
    r.wait = kDrawerWait;
    return r;
}

// Both sounds are null, so Opens and Closes play nothing for these doors.
DoorRow OldDoor(DoorMove move) {
    DoorRow r = Row(move, kCarve, nullptr, nullptr);
    r.wait = kOldDoorWait;
    r.colliderOffWhileMoving = true;
    r.carvesThroughStop = true;
    return r;
}

DoorRow MakeDoors() {
    DoorRow r = Door({"InnerdoorOpen_d2", "innerdoorOpen", "InnerdoorClose_d2", "innerdoorClosed"}, "InnerdoorLocked",
                     1.0f, kOpenClose | kLocked | kUnlocked | kInnerdoor | kObs);
    r.unlockSound = true;
    r.lockedClip2 = "InnerdoorLocked_d2";
    // The constructor joins this clip to moves[0]. Forced, this door opens with InnerdoorOpen_d3,
    // stands as "innerdoorOpen", shuts with InnerdoorClose_d2 and ends as "innerdoorLocked"
    // instead of "innerdoorClosed".
    r.forcedClip = "InnerdoorOpen_d3";
    r.closeClearsLocked = true;
    r.practiceObs = true;
    return r;
}

DoorRow MakeSmallDoors() {
    DoorRow r = Door({"SmallDoorOpen_d1", "smalldoorOpen", "SmallDoorClose_d1", "smalldoorClosed"}, "SmallDoorLocked",
                     1.0f, kOpenClose | kLocked | kInnerdoor | kObs);
    r.collision = DoorCollision::PlayerOnly;
    r.practiceObs = true;
    return r;
}

// The closing tag is the locked one, so a normal close locks the door again. With the default 1 s
// wait and 3 s standing open, the closing clip starts about 4 s after the opening clip is seen.
DoorRow MakeDoorVind() {
    DoorRow r = Door({"InnerdoorOpen_d3", "innerdoorOpen", "InnerdoorClose_d3", "innerdoorLocked"}, "InnerdoorLocked_d2",
                     1.3f, kOpenClose | kLocked | kInnerdoor | kObs);
    r.closeClearsLocked = true;
    r.practiceObs = true;
    r.selfCloseSeconds = kSelfClose;
    return r;
}

DoorRow MakeBackdoor() {
    DoorRow r = Door({"BackDoorOpen", "innerdoorOpen", "BackDoorClose", "innerdoorLocked"}, "BackDoorLocked", 1.3f,
                     kOpenClose | kLocked | kInnerdoor);
    r.lockedClip2 = "InnerdoorLocked_d2";
    r.forcedClip = "InnerdoorOpen_d3";
    r.closeClearsLocked = true;
    r.selfCloseSeconds = kSelfClose;
    return r;
}

DoorRow MakeDoorV() {
    // The null locked clip turns the rattle off, since Update tests lockedClip before it looks at
    // lockedClip2.
    DoorRow r = Door({"InnerDoorHOpen", "innerdoorHOpen", "InnerDoorHClose", "innerdoorHClosed"}, nullptr, 1.0f,
                     kOpenClose | kInnerdoor | kHealth);
    r.moves[1] = {"InnerDoorVOpen", "innerdoorVOpen", "InnerDoorVClose", "innerdoorVClosed"};
    r.closeClearsLocked = true;
    return r;
}

// With settles false, opening sets "Untagged" straight away and closing leaves the tag alone. No
// routine runs, so wait is unused and DoorMoving stays false.
DoorRow MakeLocker() {
    DoorRow r;
    r.moves[0] = {"LockerDoorOpen", "Untagged", "LockerDoorClose", nullptr};
    r.openSound = &B::doorOpen;
    r.settles = false;
    r.fields = kOpenOnly;
    return r;
}

DoorRow Vitrin(const char* open, const char* openTag, const char* close, const char* closeTag) {
    return Cupboard({open, openTag, close, closeTag}, 1.0f, kLjud | kInnerdoor);
}

}  // namespace

// Indexed by DoorKind, so the rows must stand in the order of the enum; a swapped pair would still
// compile and give two scripts each other's clips and tags. Doors keep a reference to their row
// rather than a copy.
const DoorRow kDoorRows[static_cast<int>(DoorKind::Count)] = {
    MakeDoors(),
    MakeSmallDoors(),
    MakeDoorVind(),
    MakeBackdoor(),
    Cupboard({"KylOpen", "kylOpen", "KylClose", "kylClosed"}, kDrawerWait, kLjud | kInnerdoor),
    Cupboard({"Garde1Open_d1", "garde1Open", "Garde1Close_d1", "garde1Closed"}, kDrawerWait,
             kLjud | kLjud2 | kInnerdoor, &B::doorLjud2),
    Cupboard({"KitchenDoor1Open", "kitchenDoor1Open", "KitchenDoor1Close", "kitchenDoor1Closed"}, kDrawerWait,
             kLjud | kInnerdoor),
    Cupboard({"KitchenDoor2Open", "kitchenDoor2Open", "KitchenDoor2Close", "kitchenDoor2Closed"}, kDrawerWait, kLjud),
    Drawer({"Loda1Open", "loda1Open", "Loda1Close", "loda1Closed"}),
    Drawer({"Loda2Open", "loda2Open", "Loda2Close", "loda2Closed"}),
    Vitrin("VitrindoorHallOpen", "vitrindoorRopen", "VitrindoorHallClose", "vitrindoorRclosed"),
    Vitrin("VitrindoorHallLOpen", "vitrindoorLopen", "VitrindoorHallLClose", "vitrindoorLclosed"),
    Vitrin("VitrindoorVRLOpen", "vitrindoorVRLopen", "VitrindoorVRLClose", "vitrindoorVRLclosed"),
    Vitrin("VitrindoorVRROpen", "vitrindoorVRRopen", "VitrindoorVRRClose", "vitrindoorVRRclosed"),
    Lid({"motorhuvOpen", "motorhuvOpen", "motorhuvClose", "motorhuvClosed"}),
    Lid({"bakluckaOpen", "bakluckaOpen", "bakluckaClose", "bakluckaClosed"}),
    OldDoor({"InnerdoorOpen", "doorOpen", "InnerdoorClose", "doorClosed"}),
    OldDoor({"InnerdoorLeftOpen", "doorLeftOpen", "InnerdoorLeftClose", "doorLeftClosed"}),
    MakeDoorV(),
    MakeLocker(),
};

void OpenCloseDoorBase::Start() {
    if (row_.practiceObs && IsMode(Mode::Practice))
        if (NavMeshObstacle* o = Present(obs, *this)) o->SetEnabled(false);
}

void OpenCloseDoorBase::Update() {
    if (row_.fields & kHealth) {
        // Tested before the health, which stays at 0 or less after the smash; otherwise Smash
        // would run again every frame until the door is removed.
        if (doorDead) return;
        if (doorHealth <= 0) return Smash();
    }
    // Repeated every frame because a move sets "Untagged" and the opening routine sets the open
    // tag; while DoorBlocked holds, the next Update overrides both.
    if (row_.carvesThroughStop && DoorBlocked) gameObject().SetTag("doorLockedNoKey");
    auto* anim = gameObject().GetComponent<Animation>();
    if (!anim) return;
    // 1. An opening clip while closed, or Morva forcing it while it is locked.
    if (!DoorOpen)
        for (const DoorMove& m : row_.moves)
            if (m.openClip && anim->IsPlaying(m.openClip)) {
                Opens(m);
                break;
            }
    // Opens above sets DoorOpen, so a door that has just opened normally is not opened a second
    // time as forced.
    if (!DoorOpen && forced_.openClip && gameObject().CompareTag("innerdoorLocked") && anim->IsPlaying(forced_.openClip))
        Opens(forced_);
    // 2. A closing clip while open (also right after 1): it shuts the way it opened.
    if (DoorOpen) {
        // The remembered way comes first because a forced move shares its closing clip with
        // moves[0]; the loop alone would pick moves[0] and leave a forced door unlocked. The loop
        // still serves a two-way door shut with its other side's clip, or an open door with no
        // remembered way.
        if (opened_ && opened_->closeClip && anim->IsPlaying(opened_->closeClip))
            Closes(*opened_);
        else
            for (const DoorMove& m : row_.moves)
                if (m.closeClip && anim->IsPlaying(m.closeClip)) {
                    Closes(m);
                    break;
                }
    }
    // 3. The rattle of a locked door (its own clip, or the one the door button and Morva play on a locked
    //    inner door), at most one sound per rattle time.
    if (!DoorOpen && row_.lockedClip && !doorLocked &&
        (anim->IsPlaying(row_.lockedClip) || (row_.lockedClip2 && anim->IsPlaying(row_.lockedClip2))))
        Rattles();
}

// The unlock sound depends on the old tag, so it has to be chosen before the tag becomes
// "Untagged".
void OpenCloseDoorBase::Opens(const DoorMove& move) {
    if (row_.unlockSound && gameObject().CompareTag("innerdoorLocked"))
        PlaySound(doorUnLockedLjud);
    else if (row_.openSound)
        PlaySound(this->*row_.openSound);
    DoorOpen = true;
    // Keeping the address is fine because a move lives either in the static table or in forced_,
    // which lasts as long as the door.
    opened_ = &move;
    if (!row_.settles) {
        gameObject().SetTag(move.openTag);
        return;
    }
    DoorMoving = true;
    gameObject().SetTag("Untagged");
    if (row_.colliderOffWhileMoving) SetColliders(false);
    SetCutOut(true);
    // A closing routine still waiting would otherwise wake during this move, set the closed tag
    // and switch the cut-out off under an open door.
    StopRoutine(settling_);
    settling_ = StartRoutine(timerDooropen(&move));
}

// The address tells a forced move from a normal one, and the tag must be read before it is
// overwritten below. The cut-out is left on here; timerDoorclosed removes it once the leaf has
// shut.
void OpenCloseDoorBase::Closes(const DoorMove& shutting) {
    // A forced door unlocked while it stood open (given its closed tag) shuts unlocked.
    const DoorMove& move = &shutting == &forced_ && gameObject().CompareTag(row_.moves[0].closeTag)
                               ? row_.moves[0]
                               : shutting;
    if (row_.closeSound) PlaySound(this->*row_.closeSound);
    DoorOpen = false;
    if (!row_.settles) return;
    DoorMoving = true;
    gameObject().SetTag("Untagged");
    if (row_.colliderOffWhileMoving) SetColliders(false);
    // Also cancels a pending self-close when the door is shut early. If the opening was still
    // settling, its colliders are still off, and the closing routine switches them back on.
    StopRoutine(settling_);
    settling_ = StartRoutine(timerDoorclosed(&move));
}

void OpenCloseDoorBase::Rattles() {
    doorLocked = true;
    PlaySound(doorLockedLjud);
    StartRoutine(timerDoorlocked());
}

Routine OpenCloseDoorBase::timerDooropen(const DoorMove* move) {
    co_await Wait(row_.wait);
    gameObject().SetTag(move->openTag);
    DoorMoving = false;
    if (row_.colliderOffWhileMoving) SetColliders(true);
    if (row_.selfCloseSeconds <= 0) co_return;
    // Attic and back doors swing shut by themselves and lock again.
    co_await Wait(row_.selfCloseSeconds);
    // Plays the clip and leaves the rest to Update, which sees it and calls Closes, so a
    // self-closing door takes the same path as one shut by hand.
    if (auto* anim = gameObject().GetComponent<Animation>()) anim->Play(move->closeClip);
}

Routine OpenCloseDoorBase::timerDoorclosed(const DoorMove* move) {
    // Read once before the wait, so the length of the wait and the choice of tag agree even if
    // DoorBlocked changes meanwhile.
    const bool blocked = row_.carvesThroughStop && DoorBlocked;
    co_await Wait(blocked ? kBlockedCloseWait : row_.wait);
    if (move->closeTag && !blocked) gameObject().SetTag(move->closeTag);
    SetCutOut(false);
    if (row_.closeClearsLocked) doorLocked = false;
    DoorMoving = false;
    if (row_.colliderOffWhileMoving) SetColliders(true);
}

// Runs outside settling_, so opening or closing the door does not cut the rattle time short.
Routine OpenCloseDoorBase::timerDoorlocked() {
    co_await Wait(row_.rattleSeconds);
    doorLocked = false;
}

// The two-way door breaks: once, it falls apart, its stop goes and it is removed later.
void OpenCloseDoorBase::Smash() {
    // From here Update returns at its first test, so clips, the smash clip included, no longer
    // open or close the door.
    doorDead = true;
    if (auto* anim = gameObject().GetComponent<Animation>()) anim->Play("InnerDoorVSmash");
    gameObject().SetTag("Untagged");
    SetColliders(false);
    SetActive(doorStop, false, *this);
    AudioSource::PlayClipAtPoint(doorDeadLjud.get(), transform().position());
    Destroy(&gameObject(), kSmashedGone);
}

// A swinging door lets the player through rather than shoving them; once it
// stands still it is solid again for whoever is in its volume. Checked on
// entering and on every step inside, so a player caught in the doorway when
// the door starts or stops is treated the same as one walking in.
void OpenCloseDoorBase::CollisionRule(Collider& other) {
    // Three outcomes: a moving door ignores the player, a still door collides with whoever
    // qualifies, and a moving door leaves other colliders as they were. PlayerOnly further
    // requires the tagged collider to be a CharacterController.
    if (row_.collision == DoorCollision::None) return;
    const bool isPlayer = other.CompareTag("Player");
    if (row_.collision == DoorCollision::PlayerOnly && !(isPlayer && dynamic_cast<CharacterController*>(&other)))
        return;
    const bool ignore = DoorMoving && isPlayer;
    if (!DoorMoving || ignore) IgnoreDoorCollisions(gameObject(), other, ignore, colliders_);
}

void IgnoreDoorCollisions(GameObject& door, Collider& other, bool ignore, std::vector<Collider*>& colliders) {
    // Looked up afresh on each call, so colliders added or removed under the door are picked up.
    // Triggers are skipped, and so is `other` itself in case it sits under the door.
    door.GetComponentsInChildren(colliders, true);
    for (Collider* c : colliders)
        if (!c->isTrigger && c != &other && Physics::GetIgnoreCollision(*c, other) != ignore)
            Physics::IgnoreCollision(*c, other, ignore);
}

void OpenCloseDoorBase::PlaySound(const Ref<AudioClip>& clip) {
    // An unset clip is simply silent, while a missing audio source is logged; in both cases the
    // move goes on.
    if (!clip) return;
    if (auto* source = gameObject().GetComponent<AudioSource>())
        source->PlayOneShot(clip.get());
    else
        Log::WarnOnce("door \"" + gameObject().Path() + "\" has no audio source for its sounds");
}

// Trigger colliders stay as they are, so switching the solid ones off does not disable the volume
// that drives CollisionRule.
void OpenCloseDoorBase::SetColliders(bool on) {
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true))
        if (!c->isTrigger) c->SetEnabled(on);
}

void OpenCloseDoorBase::SetCutOut(bool on) {
    // Old doors only set a flag here; the obstacle changes when enableDisableCarve next updates.
    if (row_.carvesThroughStop) {
        if (auto* carve = ComponentOf<enableDisableCarve>(doorStop, *this)) carve->doorOpenCarve = on;
        return;
    }
    if (!row_.cutsWhileOpen) return;
    if (NavMeshObstacle* o = Present(Innerdoor, *this)) o->SetCarving(on);
}

// Applies the flag every frame, so carving set on this obstacle elsewhere is overwritten.
void enableDisableCarve::Update() {
    if (auto* o = gameObject().GetComponent<NavMeshObstacle>())
        o->SetCarving(doorOpenCarve);
    else
        Log::WarnOnce("enableDisableCarve on \"" + gameObject().Path() + "\" has no obstacle");
}

// A new kind of door needs an enum value before Count, a table row at the same index, an alias in
// the header and a line here.
MORVA_REGISTER(OpenCloseDoorBase, Behaviour)
MORVA_REGISTER(OpenCloseDoors, OpenCloseDoorBase)
MORVA_REGISTER(OpenCloseSmallDoors, OpenCloseDoorBase)
MORVA_REGISTER(OpenCloseDoorVind, OpenCloseDoorBase)
MORVA_REGISTER(OpenCloseBackdoor, OpenCloseDoorBase)
MORVA_REGISTER(OpenCloseKyl, OpenCloseDoorBase)
MORVA_REGISTER(OpenCloseGarde1, OpenCloseDoorBase)
MORVA_REGISTER(OpenCloseKitchenDoor1, OpenCloseDoorBase)
MORVA_REGISTER(OpenCloseKitchenDoor2, OpenCloseDoorBase)
MORVA_REGISTER(OpenCloseLoda1, OpenCloseDoorBase)
MORVA_REGISTER(OpenCloseLoda2, OpenCloseDoorBase)
MORVA_REGISTER(openCloseVitrindoorR, OpenCloseDoorBase)
MORVA_REGISTER(openCloseVitrindoorL, OpenCloseDoorBase)
MORVA_REGISTER(openCloseVitrindoorVRL, OpenCloseDoorBase)
MORVA_REGISTER(openCloseVitrindoorVRR, OpenCloseDoorBase)
MORVA_REGISTER(openCloseMotorhuv, OpenCloseDoorBase)
MORVA_REGISTER(openCloseBaklucka, OpenCloseDoorBase)
MORVA_REGISTER(OpenCloseOldDoor, OpenCloseDoorBase)
MORVA_REGISTER(OpenCloseLeftOldDoor, OpenCloseDoorBase)
MORVA_REGISTER(OpenCloseDoorV, OpenCloseDoorBase)
MORVA_REGISTER(lockerdoorscript, OpenCloseDoorBase)
MORVA_REGISTER(enableDisableCarve, Behaviour)

}  // namespace morva
