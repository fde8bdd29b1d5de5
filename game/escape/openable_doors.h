// The house's doors, drawers, cupboards and lids. Each watches its own clips:
// when its opening or closing clip plays (whoever played it: the player's door
// button, Morva's door probe, the day reset, the prison camera) it sounds, is
// "Untagged" while it moves, and takes the tag of its new state after a short
// wait, so the button and Morva always read the door's state from its tag.
// One behaviour does this for every kind of door; each script name picks its
// row of kDoorRows (clips, tags, wait, sounds, collider and obstacle rules).
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/registry.h"
#include "engine/nav/nav_obstacle.h"

namespace morva {

class OpenCloseDoorBase;

// The kinds of door, one per script name.
enum class DoorKind {
    Doors, SmallDoors, DoorVind, Backdoor, Kyl, Garde1, KitchenDoor1, KitchenDoor2, Loda1, Loda2,
    VitrindoorR, VitrindoorL, VitrindoorVRL, VitrindoorVRR, Motorhuv, Baklucka, OldDoor, LeftOldDoor,
    DoorV, Locker, Count
};

// What a door does with the player's capsule and other colliders in its trigger volume.
enum class DoorCollision {
    None,        // nothing (its collider is switched off while it moves, or it has none that matters)
    Any,         // the player passes through it while it moves; anything else collides again once it is still
    PlayerOnly,  // the same, but only for colliders tagged "Player"
};

// Makes the solid colliders on and under `door` ignore `other` (or collide with
// it again), touching only pairs not yet so; `colliders` is kept lookup storage.
void IgnoreDoorCollisions(GameObject& door, Collider& other, bool ignore, std::vector<Collider*>& colliders);

// One way the door moves: the clip that starts it and the tag it has once it stands still.
struct DoorMove {
    const char* openClip = nullptr;
    const char* openTag = nullptr;
    const char* closeClip = nullptr;
    const char* closeTag = nullptr;  // nullptr: the door keeps "Untagged" after closing
};

// Fields a door kind shows to the scene (bits of DoorRow::fields).
namespace DoorFields {
constexpr unsigned kOpenClose = 1 << 0;   // doorOpen, doorClose
constexpr unsigned kLocked = 1 << 1;      // doorLockedLjud
constexpr unsigned kUnlocked = 1 << 2;    // doorUnLockedLjud
constexpr unsigned kLjud = 1 << 3;        // doorLjud
constexpr unsigned kLjud2 = 1 << 4;       // doorLjud2
constexpr unsigned kLoda = 1 << 5;        // LodaUt, LodaIn
constexpr unsigned kInnerdoor = 1 << 6;   // Innerdoor
constexpr unsigned kObs = 1 << 7;         // obs
constexpr unsigned kCarve = 1 << 8;       // doorStop, DoorBlocked
constexpr unsigned kHealth = 1 << 9;      // doorHealth, doorDead, doorDeadLjud, doorStop
constexpr unsigned kOpenOnly = 1 << 10;   // doorOpen
}  // namespace DoorFields

// A row of the door table.
struct DoorRow {
    DoorMove moves[2];                 // the second is for doors that open to either side
    float wait = 1.0f;                 // seconds from the clip to the new tag
    const char* lockedClip = nullptr;  // the rattle of a locked door
    const char* lockedClip2 = nullptr; // the rattle the door button and Morva play on a locked inner door
    float rattleSeconds = 1.0f;        // one rattle sound per this many seconds
    Ref<AudioClip> OpenCloseDoorBase::*openSound = nullptr;
    Ref<AudioClip> OpenCloseDoorBase::*closeSound = nullptr;
    bool unlockSound = false;          // opening a door tagged "innerdoorLocked" sounds its unlocking
    // Morva forcing a locked door: this clip on a closed door tagged "innerdoorLocked" opens it as the
    // opening clip does, and the door is locked again once it has shut.
    const char* forcedClip = nullptr;
    bool closeClearsLocked = false;    // the closing wait also clears doorLocked
    bool colliderOffWhileMoving = false;
    bool cutsWhileOpen = false;        // Innerdoor's cut-out is on while the door is open
    bool carvesThroughStop = false;    // the cut-out belongs to the enableDisableCarve on doorStop
    bool practiceObs = false;          // Practice mode switches `obs` off
    DoorCollision collision = DoorCollision::None;
    float selfCloseSeconds = 0;        // > 0: plays its closing clip this long after standing open
    bool settles = true;               // false: no wait, no DoorMoving, no cut-out (the locker)
    unsigned fields = 0;
};

// The door behaviour. Contract: Update reads the door's own Animation and
// starts at most one settling routine per move; a new move stops the last
// one, so the tag, DoorMoving and the cut-out always describe one move.
class OpenCloseDoorBase : public Behaviour {
public:
    bool DoorOpen = false;    // open or opening
    bool DoorMoving = false;  // from the moment its clip is seen until the wait ends
    bool doorLocked = false;  // a rattle is sounding (blocks a second one)

    Ref<AudioClip> doorOpen, doorClose, doorLockedLjud, doorUnLockedLjud;
    Ref<AudioClip> doorLjud, doorLjud2, LodaUt, LodaIn, doorDeadLjud;
    Ref<NavMeshObstacle> Innerdoor;  // cuts the swung leaf out of Morva's walkable area while open
    Ref<NavMeshObstacle> obs;        // the door's own obstacle, off in Practice
    Ref<GameObject> doorStop;        // old doors: carries enableDisableCarve; two-way door: switched off when smashed
    bool DoorBlocked = false;        // old doors: stays "doorLockedNoKey"
    float doorHealth = 100;          // two-way door: smashed at 0 or less
    bool doorDead = false;           // two-way door: the smash has started

    explicit OpenCloseDoorBase(const DoorRow& row)
        : row_(row), forced_{row.forcedClip, row.moves[0].openTag, row.moves[0].closeClip, "innerdoorLocked"} {}
    // Which kind of door this script is.
    virtual DoorKind kind() const = 0;
    const DoorRow& row() const { return row_; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override { CollisionRule(other); }
    void OnTriggerStay(Collider& other) override { CollisionRule(other); }

    static void Reflect(TypeBuilder<OpenCloseDoorBase>& t) {
        t.Field("DoorOpen", &OpenCloseDoorBase::DoorOpen)
            .Field("DoorMoving", &OpenCloseDoorBase::DoorMoving)
            .Field("doorLocked", &OpenCloseDoorBase::doorLocked);
    }

protected:
    // Registers the fields of `row` for the script type T.
    template <class T>
    static void ReflectRow(TypeBuilder<T>& t, const DoorRow& row);

private:
    void Opens(const DoorMove& move);
    void Closes(const DoorMove& move);
    void Rattles();
    void Smash();
    void CollisionRule(Collider& other);
    std::vector<Collider*> colliders_;  // the door's colliders, looked up on every stay (storage kept)
    void PlaySound(const Ref<AudioClip>& clip);
    void SetColliders(bool on);
    void SetCutOut(bool on);
    Routine timerDooropen(const DoorMove* move);
    Routine timerDoorclosed(const DoorMove* move);
    Routine timerDoorlocked();

    const DoorRow& row_;
    const DoorMove forced_;             // the way a forced door moves (unused without row_.forcedClip)
    const DoorMove* opened_ = nullptr;  // the way it last opened: it shuts that way
    RoutineId settling_ = 0;
};

extern const DoorRow kDoorRows[static_cast<int>(DoorKind::Count)];

// A door script of one kind: the family behaviour with its row.
template <DoorKind K>
class ClipDoor final : public OpenCloseDoorBase {
public:
    ClipDoor() : OpenCloseDoorBase(kDoorRows[static_cast<int>(K)]) {}
    DoorKind kind() const override { return K; }
    static void Reflect(TypeBuilder<ClipDoor>& t) { ReflectRow(t, kDoorRows[static_cast<int>(K)]); }
};

using OpenCloseDoors = ClipDoor<DoorKind::Doors>;
using OpenCloseSmallDoors = ClipDoor<DoorKind::SmallDoors>;
using OpenCloseDoorVind = ClipDoor<DoorKind::DoorVind>;  // attic doors: lock themselves again
using OpenCloseBackdoor = ClipDoor<DoorKind::Backdoor>;
using OpenCloseKyl = ClipDoor<DoorKind::Kyl>;            // the fridge
using OpenCloseGarde1 = ClipDoor<DoorKind::Garde1>;      // wardrobe doors
using OpenCloseKitchenDoor1 = ClipDoor<DoorKind::KitchenDoor1>;
using OpenCloseKitchenDoor2 = ClipDoor<DoorKind::KitchenDoor2>;
using OpenCloseLoda1 = ClipDoor<DoorKind::Loda1>;        // drawers
using OpenCloseLoda2 = ClipDoor<DoorKind::Loda2>;
using openCloseVitrindoorR = ClipDoor<DoorKind::VitrindoorR>;  // glass cabinets
using openCloseVitrindoorL = ClipDoor<DoorKind::VitrindoorL>;
using openCloseVitrindoorVRL = ClipDoor<DoorKind::VitrindoorVRL>;
using openCloseVitrindoorVRR = ClipDoor<DoorKind::VitrindoorVRR>;
using openCloseMotorhuv = ClipDoor<DoorKind::Motorhuv>;  // the car's bonnet
using openCloseBaklucka = ClipDoor<DoorKind::Baklucka>;  // the car's boot lid
using OpenCloseOldDoor = ClipDoor<DoorKind::OldDoor>;    // opened by the follower
using OpenCloseLeftOldDoor = ClipDoor<DoorKind::LeftOldDoor>;
using OpenCloseDoorV = ClipDoor<DoorKind::DoorV>;        // opens to either side; can be smashed
using lockerdoorscript = ClipDoor<DoorKind::Locker>;

// The old doors' stop: its own obstacle cuts the navmesh while `doorOpenCarve` is set.
class enableDisableCarve : public Behaviour {
public:
    bool doorOpenCarve = false;

    void Update() override;

    static void Reflect(TypeBuilder<enableDisableCarve>& t) {
        t.Field("doorOpenCarve", &enableDisableCarve::doorOpenCarve);
    }
};

template <class T>
void OpenCloseDoorBase::ReflectRow(TypeBuilder<T>& t, const DoorRow& row) {
    using namespace DoorFields;
    using B = OpenCloseDoorBase;
    auto clip = [&](const char* name, Ref<AudioClip> B::*m) { t.Field(name, static_cast<Ref<AudioClip> T::*>(m)); };
    const unsigned f = row.fields;
    if (f & (kOpenClose | kOpenOnly)) clip("doorOpen", &B::doorOpen);
    if (f & kOpenClose) clip("doorClose", &B::doorClose);
    if (f & kLocked) clip("doorLockedLjud", &B::doorLockedLjud);
    if (f & kUnlocked) clip("doorUnLockedLjud", &B::doorUnLockedLjud);
    if (f & kLjud) clip("doorLjud", &B::doorLjud);
    if (f & kLjud2) clip("doorLjud2", &B::doorLjud2);
    if (f & kLoda) {
        clip("LodaUt", &B::LodaUt);
        clip("LodaIn", &B::LodaIn);
    }
    if (f & kInnerdoor) t.Field("Innerdoor", static_cast<Ref<NavMeshObstacle> T::*>(&B::Innerdoor));
    if (f & kObs) t.Field("obs", static_cast<Ref<NavMeshObstacle> T::*>(&B::obs));
    if (f & (kCarve | kHealth)) t.Field("doorStop", static_cast<Ref<GameObject> T::*>(&B::doorStop));
    if (f & kCarve) t.Field("DoorBlocked", static_cast<bool T::*>(&B::DoorBlocked));
    if (f & kHealth) {
        t.Field("doorHealth", static_cast<float T::*>(&B::doorHealth));
        t.Field("doorDead", static_cast<bool T::*>(&B::doorDead));
        clip("doorDeadLjud", &B::doorDeadLjud);
    }
}

}  // namespace morva
