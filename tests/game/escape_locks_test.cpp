// The locks and mechanisms worked with the held item: every target row in a
// room of its own with what it works, the hint and refusal without the item,
// the effect once per press with it, and the cases a table hides.
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/daycycle/day_start.h"
#include "game/enemy/animals.h"
#include "game/escape/door_button.h"
#include "game/escape/lock_targets.h"
#include "game/escape/prison_door.h"
#include "game/escape/screw_plate.h"
#include "game/escape/well_crank.h"
#include "game/weapons/guillotine.h"
#include "engine/physics/hinge_joint.h"
#include "engine/render/mesh_renderer.h"
#include "game/escape/exit_door.h"
#include "player_items_fixture.h"

namespace morva::testing {
namespace {

// Each text starts with a comma and has no outer braces because it continues a JSON object that is
// already open. The keys are the names SetUp loads through clip() and the tests count through
// Plays(), so a renamed key must change in all three places.
const char* kLockSounds = R"(,
    "Cut": {"synth": "noise", "seconds": 0.05, "seed": 21}, "PlankOff": {"synth": "noise", "seconds": 0.05, "seed": 22},
    "Locked": {"synth": "noise", "seconds": 0.05, "seed": 23}, "SafeLocked": {"synth": "noise", "seconds": 0.05, "seed": 24},
    "SafeOpen": {"synth": "noise", "seconds": 0.05, "seed": 25}, "CabinetOpen": {"synth": "noise", "seconds": 0.05, "seed": 26},
    "HitCam": {"synth": "noise", "seconds": 0.05, "seed": 27}, "PlaceCrank": {"synth": "noise", "seconds": 0.05, "seed": 28},
    "PlaceMelon": {"synth": "noise", "seconds": 0.05, "seed": 29}, "Meat": {"synth": "noise", "seconds": 0.05, "seed": 30},
    "LockOpen": {"synth": "noise", "seconds": 0.05, "seed": 31}, "DoorOpen": {"synth": "noise", "seconds": 0.05, "seed": 32},
    "Seed": {"synth": "noise", "seconds": 0.05, "seed": 33}, "Battery": {"synth": "noise", "seconds": 0.05, "seed": 34},
    "Lever": {"synth": "noise", "seconds": 0.05, "seed": 35})";

// Every clip a target or mechanism plays, long enough to be seen playing.
const char* kLockClipNames[] = {"FanSpinn", "safeDoorOpen", "VapenDoorOpen", "Screw1Open", "Screw2Open", "ELscrew",
                                "openToyLock", "vind2LockOpen", "vind2DoorOpen", "fakeWallMove", "sprintAnim",
                                "BattSpakNotOK", "BattSpakOK", "DlockAnim", "BatteryLockOpen", "Spak"};

// Gives every listed clip the same body: two keys with the same position, at 0 and at 5 seconds,
// so it runs without any motion. Five seconds outlast the one second the table test waits after a
// press, so ClipPlays still finds the clip running.
std::string LockClips() {
    std::string out;
    for (const char* c : kLockClipNames)
        out += std::string(R"(, ")") + c + R"(": {"length": 5, "curves": [{"position": [[0, 0, 0, 0], [5, 0, 0, 0]]}]})";
    return out;
}

// Puts extra straight after the Animation component inside the same list, so a non-empty extra
// must begin with a comma, as source in LockRoom does. The object itself ends with a comma, so
// calls can be strung together.
std::string Animated(const char* name, const char* clip, bool active = true, const char* extra = "") {
    return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "position": [30, 0, 30], "components": [{"type": "Animation", "clips": [")" + clip + R"("]})" + extra + "]},";
}
// Here components is the whole content of the list, so unlike extra in Animated it must not begin
// with a comma. Left empty it gives an object with no listed components. The position keeps it
// away from the targets at [0, 2.2, 2].
std::string Plain(const char* name, bool active = true, const char* components = "") {
    return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "position": [30, 0, 30], "components": [)" + components + "]},";
}

// The target objects (one per tag, hidden until placed in front of the ray) and what they work.
std::string LockRoom() {
    std::string out;
    // The targets come from the lock table itself, so a new row gets its target here without
    // further work. A clip or a rigidbody still has to be matched to its tag below.
    for (const AimRow& row : LockRowsInOrder()) {
        const std::string tag = row.tag;
        std::string comps = R"({"type": "BoxCollider", "size": [0.3, 0.3, 0.3]})";
        // These are the targets that a press lets fall. They start kinematic, so Falls is false
        // before the press and turns true only when the effect frees the body.
        if (tag == "plankavind" || tag == "hanglockgarage" || tag == "phpadlock" || tag == "hanglock" ||
            tag == "dpadlock" || tag == "planka")
            comps += R"(, {"type": "Rigidbody", "isKinematic": true, "mass": 1})";
        // The anchor at -0.15 is half the box width of 0.3, so the hinge sits on the plank's edge
        // like a nail.
        if (tag == "planka") comps += R"(, {"type": "HingeJoint", "anchor": [-0.15, 0, 0], "axis": [0, 0, 1]})";
        // Gives the target its own Animation when the effect plays the clip on the target and not
        // on another object. The rfind(..., 0) == 0 tests mean "starts with", so screwout1 and
        // screwout4 both get ELscrew. No tag matches two clips, so no target gets a second
        // Animation.
        for (const char* c : kLockClipNames)
            if ((tag == "safedoor" && std::string(c) == "safeDoorOpen") ||
                (tag == "vapenskopdoor" && std::string(c) == "VapenDoorOpen") ||
                ((tag == "screw1") && std::string(c) == "Screw1Open") || (tag == "screw2" && std::string(c) == "Screw2Open") ||
                (tag.rfind("screwout", 0) == 0 && std::string(c) == "ELscrew") ||
                (tag.rfind("sprint", 0) == 0 && std::string(c) == "sprintAnim") ||
                (tag == "batteryholder" && std::string(c) == "BatteryLockOpen") || (tag == "spak" && std::string(c) == "Spak"))
                comps += std::string(R"(, {"type": "Animation", "clips": [")") + c + R"("]})";
        // The L_ prefix keeps a target apart from the objects it works, such as L_screw1 and
        // Screw1. All targets share one position, so only one should be shown at a time.
        out += R"({"name": "L_)" + tag + R"(", "tag": ")" + tag + R"(", "active": false, "position": [0, 2.2, 2], "components": [)" +
               comps + "]},";
    }
    // A second plank on the exit door.
    out += R"({"name": "L_planka2", "tag": "planka", "active": false, "position": [0, 2.2, 2], "components": [
        {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "Rigidbody", "isKinematic": true, "mass": 1},
        {"type": "HingeJoint", "anchor": [-0.15, 0, 0], "axis": [0, 0, 1]}]},)";
    // Handed to Animated as extra, hence the leading comma. Only the special key's lock and door
    // get it.
    const char* source = R"(, {"type": "AudioSource", "spatial": false})";
    // Here and below, what an effect takes away starts active and what it brings out starts
    // inactive. The checks in kCases therefore fail until the effect has run.
    out += Animated("fan", "FanSpinn") + Plain("fanCollider") + Plain("KabelVind") + Plain("avklipptKabelVind", false);
    // The collider of galler starts disabled: the camera row expects it to be switched on, while
    // the test in the cell expects it to stay off.
    out += Plain("kamera") + Plain("kameraBroken", false) + Plain("kameraSeeTrigger") +
           Plain("galler", true, R"({"type": "BoxCollider", "enabled": false, "size": [1, 1, 1]})") + Plain("gallerColliders");
    out += Plain("Screw1") + Plain("Screw2") + Plain("OScrew1") + Plain("OScrew2") + Plain("OScrew3") + Plain("OScrew4");
    // The plate names its screws by object name, so Screw1 and Screw2 must exist in this room. It
    // starts kinematic so that the last test can watch the moment it is let go.
    out += Plain("skruvPlatta", true, R"({"type": "skruvplatta", "Screw1": "Screw1", "Screw2": "Screw2"},
                                        {"type": "Rigidbody", "isKinematic": true, "mass": 1})");
    out += Plain("skruvPlattaOutside", true, R"({"type": "skruvplattaOutside", "Screw1": "OScrew1", "Screw2": "OScrew2",
                                                "Screw3": "OScrew3", "Screw4": "OScrew4"},
                                               {"type": "Rigidbody", "isKinematic": true, "mass": 1})");
    out += Plain("giljoCutArea") + Plain("melonInPlace", false) + Plain("giljotin", true, R"({"type": "giljotinTrigger"})");
    out += Plain("kugg1inPlace", false) + Plain("kugg2inPlace", false) + Animated("playHouseLucka", "openToyLock");
    out += Plain("brunnsvevInPlace", false) + Plain("brunnsvevsHolder", true, R"({"type": "playerVevar", "enabled": false})");
    out += Animated("specialkeyLock", "vind2LockOpen", true, source) + Animated("specialkeyDoor", "vind2DoorOpen", true, source) +
           Plain("specialkeyInPlace", false);
    out += Animated("secretWall", "fakeWallMove") + Plain("bookInPlace", false) + Plain("MorvaStartPos");
    out += Plain("spider", true, R"({"type": "spiderControll"})") + Plain("meatOnPlate", false) + Plain("spiderTrigger") +
           Plain("crow", true, R"({"type": "CrowControl"})");
    out += Plain("prisonDoor", true, R"({"type": "prisonDoorOpenClose", "enabled": false})") + Plain("playhouseDoor") +
           Plain("doorRayHolder", true, R"({"type": "openDoors", "enabled": false})") +
           Plain("batterySpak", true, R"({"type": "Animation", "clips": ["BattSpakNotOK", "BattSpakOK"]})");
    // The exit door's parts.
    const char* lamp = R"({"type": "MeshRenderer", "materials": [{"color": [1, 0, 0, 1]}]})";
    // Both lamps start red, [1, 0, 0, 1], so Green is false for each until its own cable is cut.
    out += Plain("Bom", true, R"({"type": "BoxCollider", "size": [1, 0.1, 0.1]}, {"type": "Rigidbody", "isKinematic": true, "mass": 1})") +
           Plain("LampaDoor1", true, lamp) + Plain("LampaDoor2", true, lamp) + Plain("avklipptKabel", false) +
           Plain("avklipptKabelCellar", false) + Animated("DdoorLock", "DlockAnim") + Plain("batteryOnPlace", false) +
           Plain("extremeLockOn") + Plain("extremeLockOff", false);
    // The result is a run of list entries ending in a comma, not a JSON list of its own.
    return out;
}

// Holds the room and the references the tests share. A test normally calls Target to show one
// object, Hold to give the item, then Press, and after that reads flags, objects and sound counts.
class LockRoomTest : public ItemRoom {
protected:
    // The room has to be loaded first, since everything after that looks up objects and clips in
    // it by name.
    void SetUp() override {
        // The day start rides on the game controller for the picture and the book.
        LoadRoom(LockRoom(), kLockSounds, LockClips());
        GameObject* controller = world.Find("GameController");
        day = controller->AddComponent<startNewDay>();
        // Stays disabled: the tests only set or read its flags, allaTavelbitarOnPlace and
        // veylaMomAppeard.
        day->SetEnabled(false);
        // Looks among hidden objects too, because things such as melonInPlace and kameraBroken
        // start inactive and still have to be wired.
        auto find = [&](const char* n) { return world.FindIncludingInactive(n); };
        auto clip = [&](const char* n) { return world.assets().Load<AudioClip>(n); };
        P& p = *pickup;
        // Each field gets a clip with its own name, so a count by name tells which field was
        // played. The exit door refuses with Locked, while the safe and the weapon cabinet refuse
        // with SafeLocked.
        p.klippKabel = clip("Cut"), p.taBortPlanka = clip("PlankOff"), p.doorLocked = clip("Locked");
        p.safeDoordoorLocked = clip("SafeLocked"), p.safeDoorOpen = clip("SafeOpen"), p.vapenDoorOpen = clip("CabinetOpen");
        p.hitCam = clip("HitCam"), p.placebrunnsvev = clip("PlaceCrank"), p.placeMelon = clip("PlaceMelon");
        p.meatPlate = clip("Meat"), p.vind2Lockopen = clip("LockOpen"), p.vind2Dooropen = clip("DoorOpen");
        p.fillSeed = clip("Seed"), p.placeBattery = clip("Battery"), p.drarIspak = clip("Lever");
        // The exit door rides on the game controller too, its set-up off.
        exitDoor = controller->AddComponent<CheckExitDoor>();
        exitDoor->SetEnabled(false);
        exitDoor->CantopenDoorYetText = find("CantopenDoorYetText");
        exitDoor->seeHolder = &pickup->gameObject();
        // Pairs each PickUp field with the object of the same name in the room, using member
        // pointers so that one loop fills them all. A new mechanism needs an object in LockRoom
        // and an entry here, or its field stays unset.
        for (auto [field, name] : std::initializer_list<std::pair<Ref<GameObject> P::*, const char*>>{
                 {&P::fan, "fan"}, {&P::fanCollider, "fanCollider"}, {&P::KabelVind, "KabelVind"},
                 {&P::avklipptKabelVind, "avklipptKabelVind"}, {&P::kamera, "kamera"}, {&P::kameraBroken, "kameraBroken"},
                 {&P::kameraSeeTrigger, "kameraSeeTrigger"}, {&P::galler, "galler"}, {&P::gallerColliders, "gallerColliders"},
                 {&P::skruvPlatta, "skruvPlatta"}, {&P::skruvPlattaOutside, "skruvPlattaOutside"},
                 {&P::giljoCutArea, "giljoCutArea"}, {&P::melonInPlace, "melonInPlace"}, {&P::giljotin, "giljotin"},
                 {&P::kugg1inPlace, "kugg1inPlace"}, {&P::kugg2inPlace, "kugg2inPlace"},
                 {&P::playHouseLucka, "playHouseLucka"}, {&P::brunnsvevInPlace, "brunnsvevInPlace"},
                 {&P::brunnsvevsHolder, "brunnsvevsHolder"}, {&P::specialkeyLock, "specialkeyLock"},
                 {&P::specialkeyDoor, "specialkeyDoor"}, {&P::specialkeyInPlace, "specialkeyInPlace"},
                 {&P::secretWall, "secretWall"}, {&P::bookInPlace, "bookInPlace"}, {&P::MorvaStartPos, "MorvaStartPos"},
                 {&P::spider, "spider"}, {&P::meatOnPlate, "meatOnPlate"}, {&P::spiderTrigger, "spiderTrigger"},
                 {&P::crow, "crow"}, {&P::prisonDoor, "prisonDoor"}, {&P::playhouseDoor, "playhouseDoor"},
                 {&P::doorRayHolder, "doorRayHolder"}, {&P::batterySpak, "batterySpak"}, {&P::Bom, "Bom"},
                 {&P::LampaDoor1, "LampaDoor1"}, {&P::LampaDoor2, "LampaDoor2"}, {&P::avklipptKabel, "avklipptKabel"},
                 {&P::avklipptKabelCellar, "avklipptKabelCellar"}, {&P::DdoorLock, "DdoorLock"},
                 {&P::batteryOnPlace, "batteryOnPlace"}, {&P::extremeLockOn, "extremeLockOn"},
                 {&P::extremeLockOff, "extremeLockOff"}})
            p.*field = find(name);
        // The fan must be turning before the attic cable is cut, or the check that its clip has
        // stopped would hold from the start.
        world.Find("fan")->GetComponent<Animation>()->Play("FanSpinn");
    }
    using P = PickUp;
    // Shows the target in front of the ray and lets the ray find it.
    GameObject* Target(const std::string& tag) {
        // The tag must have a target in LockRoom, since the result is used without a null check.
        // Any earlier target should be hidden first, because they all stand in the same spot.
        GameObject* t = world.FindIncludingInactive("L_" + tag);
        t->SetActive(true);
        world.Step(0.02f);
        return t;
    }
    void Hold(Item item) {
        // Sets both the owned flag and the object in the hand. The table test later checks that
        // the two agree, whether the item is kept or used up.
        inventory->Have(item) = true;
        inventory->Hand(item)->SetActive(true);
    }
    void Press() {
        // Raises the press flag directly, with no input device, and runs one step of 0.02 s to act
        // on it. Tests that time an effect have to allow for that step.
        pickup->pickUp = true;
        world.Step(0.02f);
    }
    GameObject* Hud(const char* name) { return world.FindIncludingInactive(name); }
    startNewDay* day = nullptr;
    CheckExitDoor* exitDoor = nullptr;
};

// One row of the lock table: the item it needs, its hint and refusal, and what its effect shows.
struct LockCase {
    // Used three ways: as the end of the target's object name, as the tag expected on it, and as
    // the test's name. It must therefore be unique and hold only characters that GoogleTest
    // accepts in a name.
    const char* tag;
    Item item;              // Item::Count: the row needs nothing
    const char* hint;       // nullptr: none
    const char* refusal;    // sound played without the item, or nullptr
    const char* sound;      // sound the effect plays, or nullptr
    // True if the effect leaves the target "Untagged". False means that a target which still
    // exists must keep its tag.
    bool retags;
    // True if the effect takes the item, clearing both the owned flag and the object in the hand.
    bool consumes;
    // A plain function pointer, so the lambdas in the table cannot capture the fixture. They reach
    // everything through the World, with helpers such as Door and On.
    bool (*done)(World&);  // whether the effect shows
};
// GoogleTest finds this by overload and prints the tag for a failing case instead of the bytes of
// the struct.
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.tag; }

// Reads the object's own active flag, not that of its parents. A missing object counts as off, so
// a misspelt name passes wherever the check is negated.
bool IsOn(World& w, const char* n) {
    GameObject* o = w.FindIncludingInactive(n);
    return o && o->activeSelf();
}
// An object marked for destruction can still be found for a while, so the mark counts as gone as
// well.
bool Gone(World& w, const char* n) {
    GameObject* o = w.FindIncludingInactive(n);
    return !o || o->markedForDestroy();
}
// Asks only whether the body has been released to physics, not whether it has moved yet.
bool Falls(World& w, const char* n) { return !w.FindIncludingInactive(n)->GetComponent<Rigidbody>()->isKinematic; }
bool ClipPlays(World& w, const char* object, const char* clip) {
    return w.FindIncludingInactive(object)->GetComponent<Animation>()->IsPlaying(clip);
}
// Fetches a component from an object that may be hidden. The object must exist, but the component
// may be missing, in which case the result is null, as the hinge checks use.
template <class T>
T* On(World& w, const char* n) {
    return w.FindIncludingInactive(n)->GetComponent<T>();
}
// Marks a row whose effect has nothing to check here. The table test compares done with this
// function's address to skip the check with the item, and the false result suits the check after a
// refusal.
bool Nothing(World&) { return false; }
CheckExitDoor& Door(World& w) { return *On<CheckExitDoor>(w, "GameController"); }
// Compares the colour exactly and ignores alpha, so a lamp that is only partly green does not
// count.
bool Green(World& w, const char* lamp) {
    const Color c = On<MeshRenderer>(w, lamp)->material().color;
    return c.r == 0 && c.g == 1 && c.b == 0;
}

// The columns follow LockCase: tag, item, hint, refusal, sound, retags, consumes, done. The tags
// stortkugg, plankavind, tavelbitar and prisondoorlocked are not listed, as tests of their own
// below cover them.
const LockCase kCases[] = {
    {"bluekabel", Item::avbitare, "NeedAvbitarTongText", nullptr, "Cut", false, false,
     [](World& w) {
         // Each cable must turn only its own lamp green, so the other lamp and flag are checked as
         // well. The next row is the mirror image.
         return Door(w).lampa1ok && !Door(w).lampa2ok && Green(w, "LampaDoor1") && !Green(w, "LampaDoor2") &&
                Gone(w, "L_bluekabel") && IsOn(w, "avklipptKabel");
     }},
    {"bluekabelcellar", Item::avbitare, "NeedAvbitarTongText", nullptr, "Cut", false, false,
     [](World& w) {
         return Door(w).lampa2ok && !Door(w).lampa1ok && Green(w, "LampaDoor2") && !Green(w, "LampaDoor1") &&
                Gone(w, "L_bluekabelcellar") && IsOn(w, "avklipptKabelCellar");
     }},
    {"bluekabelvind", Item::avbitare, "NeedAvbitarTongText", nullptr, "Cut", false, false,
     [](World& w) {
         return !ClipPlays(w, "fan", "FanSpinn") && !IsOn(w, "fanCollider") && Gone(w, "KabelVind") &&
                IsOn(w, "avklipptKabelVind");
     }},
    // The first blow only frees the plank: it keeps its tag and its nail.
    {"planka", Item::hammare, "NeedhammerText", nullptr, "PlankOff", false, false,
     [](World& w) {
         // The hinge must still be there after one blow. Its removal belongs to the second blow,
         // which the two plank tests below follow.
         return Door(w).planka1Bort && !Door(w).planka2Bort && Falls(w, "L_planka") &&
                On<HingeJoint>(w, "L_planka") != nullptr;
     }},
    // Every lock still on: the door says so.
    {"exitdoor", Item::exitKey, "NeedHusnyckelText", "Locked", nullptr, false, false,
     [](World& w) { return IsOn(w, "CantopenDoorYetText"); }},
    {"hanglock", Item::hanglockKey, "NeedhangLockKeyText", nullptr, "Cut", true, false,
     [](World& w) { return Door(w).hangLockBort && Falls(w, "L_hanglock") && Falls(w, "Bom"); }},
    {"hanglockgarage", Item::hanglockKey, "NeedhangLockKeyText", nullptr, "Cut", true, false,
     [](World& w) { return Falls(w, "L_hanglockgarage") && On<openDoors>(w, "doorRayHolder")->garageportLock; }},
    {"phpadlock", Item::playhouseKey, "NeedplayhouseKeyText", nullptr, "Cut", true, false,
     [](World& w) { return Falls(w, "L_phpadlock") && w.FindIncludingInactive("playhouseDoor")->tag() == "innerdoorClosed"; }},
    {"dpadlock", Item::padlockCode, "NeedpadlockCodeText", nullptr, "Cut", true, false,
     [](World& w) { return Door(w).DpadlockBort && Falls(w, "L_dpadlock") && ClipPlays(w, "DdoorLock", "DlockAnim"); }},
    {"batteryholder", Item::battery, "NeedbatteryText", nullptr, "Battery", true, true,
     [](World& w) {
         return Door(w).batteryLockOk && ClipPlays(w, "L_batteryholder", "BatteryLockOpen") &&
                ClipPlays(w, "batterySpak", "BattSpakOK") && IsOn(w, "batteryOnPlace");
     }},
    {"safedoor", Item::safeKey, "NeedsafeKeyText", "SafeLocked", "SafeOpen", true, false,
     [](World& w) { return ClipPlays(w, "L_safedoor", "safeDoorOpen"); }},
    {"vapenskopdoor", Item::weaponKey, "NeedweaponKeyText", "SafeLocked", "CabinetOpen", true, false,
     [](World& w) { return ClipPlays(w, "L_vapenskopdoor", "VapenDoorOpen"); }},
    {"screw1", Item::screwdriver, "NeedscrewdriverText", nullptr, nullptr, true, false,
     [](World& w) { return ClipPlays(w, "L_screw1", "Screw1Open") && On<skruvplatta>(w, "skruvPlatta")->skruv1; }},
    {"screw2", Item::screwdriver, "NeedscrewdriverText", nullptr, nullptr, true, false,
     [](World& w) { return ClipPlays(w, "L_screw2", "Screw2Open") && On<skruvplatta>(w, "skruvPlatta")->skruv2; }},
    {"camera", Item::hammare, "NeedhammerText", nullptr, "HitCam", true, false,
     [](World& w) {
         // This is the result outside the cell, where the blow also changes the bars and the
         // trigger. With playerInPrison set only the camera itself changes, as a later test shows.
         return !IsOn(w, "kamera") && IsOn(w, "kameraBroken") && !IsOn(w, "kameraSeeTrigger") &&
                On<Collider>(w, "galler")->enabled() && !IsOn(w, "gallerColliders");
     }},
    {"giljocutarea", Item::melon, "cutThingsHereText", nullptr, "PlaceMelon", false, true,
     [](World& w) {
         return !IsOn(w, "giljoCutArea") && IsOn(w, "melonInPlace") && On<giljotinTrigger>(w, "giljotin")->meloninPlace;
     }},
    {"brunn", Item::brunnsvev, "NeedWinchhandleText", nullptr, "PlaceCrank", false, true,
     [](World& w) {
         // The target keeps its tag here although the crank is used up. What changes on the target
         // is its collider, which is switched off.
         return IsOn(w, "brunnsvevInPlace") && On<playerVevar>(w, "brunnsvevsHolder")->vevInPlace &&
                !On<Collider>(w, "L_brunn")->enabled();
     }},
    {"screwout1", Item::screwdriver, "NeedscrewdriverText", nullptr, nullptr, true, false,
     [](World& w) { return ClipPlays(w, "L_screwout1", "ELscrew") && On<skruvplattaOutside>(w, "skruvPlattaOutside")->skruv1; }},
    {"screwout4", Item::screwdriver, "NeedscrewdriverText", nullptr, nullptr, true, false,
     [](World& w) { return ClipPlays(w, "L_screwout4", "ELscrew") && On<skruvplattaOutside>(w, "skruvPlattaOutside")->skruv4; }},
    {"topplocksskruv", Item::wrench, "NeedWrenchText", nullptr, nullptr, false, false, Nothing},
    {"sparkplugPlace", Item::sparkplug, "NeedSparkPlugText", nullptr, nullptr, false, false, Nothing},
    {"platevind", Item::meat, "emptyPlateText", nullptr, "Meat", false, true,
     [](World& w) {
         // The target is destroyed, not retagged, so retags is false and the tag check is skipped
         // for it.
         return On<spiderControll>(w, "spider")->foodTime && IsOn(w, "meatOnPlate") && !IsOn(w, "spiderTrigger") &&
                Gone(w, "L_platevind");
     }},
    {"vind2lock", Item::specialkey, "NeedSpecialKeyText", nullptr, "LockOpen", true, true,
     [](World& w) {
         // This effect plays two sounds, but a case has room for one. LockOpen is in the sound
         // column, so DoorOpen is counted here.
         return ClipPlays(w, "specialkeyLock", "vind2LockOpen") && ClipPlays(w, "specialkeyDoor", "vind2DoorOpen") &&
                IsOn(w, "specialkeyInPlace") && w.GetModule<AudioSystem>().CountPlays("DoorOpen") == 1;
     }},
    {"bookplace", Item::book, "MaybePutSomethingHereText", nullptr, nullptr, true, true,
     [](World& w) { return ClipPlays(w, "secretWall", "fakeWallMove") && IsOn(w, "bookInPlace"); }},
    {"spak", Item::Count, nullptr, nullptr, "Lever", true, false,
     [](World& w) {
         return Door(w).extremeLockOk && ClipPlays(w, "L_spak", "Spak") && !IsOn(w, "extremeLockOn") &&
                IsOn(w, "extremeLockOff");
     }},
    {"lockmotor", Item::Count, "NeedFindSwitchText", nullptr, nullptr, false, false, Nothing},
    {"remoteLock", Item::remote, "NeedRemoteControlText", nullptr, nullptr, false, false, Nothing},
    {"birdseedplate", Item::birdSeed, "emptyBowlText", nullptr, "Seed", true, false,
     [](World& w) { return On<CrowControl>(w, "crow")->CrowStartEat; }},
    {"sprint1", Item::Count, nullptr, nullptr, nullptr, true, false,
     [](World& w) { return ClipPlays(w, "L_sprint1", "sprintAnim") && On<prisonDoorOpenClose>(w, "prisonDoor")->sprint1Bort; }},
    {"sprint2", Item::Count, nullptr, nullptr, nullptr, true, false,
     [](World& w) { return ClipPlays(w, "L_sprint2", "sprintAnim") && On<prisonDoorOpenClose>(w, "prisonDoor")->sprint2Bort; }},
};

// Every case runs SetUp afresh, so no row sees the flags or used-up items of another.
class LockRows : public LockRoomTest, public ::testing::WithParamInterface<LockCase> {};

// Goes through one row in two parts. First come two refusals, with empty hands and with a wrong
// item, which must change nothing; then a single press with the right item, whose effect must show
// once. Rows that need no item skip the refusals, except lockmotor, which has nothing but a
// refusal.
TEST_P(LockRows, WithoutTheItemTheHintShowsTwoSecondsAndWithItTheEffectRunsOncePerPress) {
    const LockCase& c = GetParam();
    GameObject* target = Target(c.tag);
    // Aiming alone must bring up the button and the ring, before any press.
    EXPECT_TRUE(Hud("pickUpButton")->activeSelf());
    EXPECT_TRUE(Hud("mittenRing")->activeSelf());

    // Empty hands, then a wrong item: the hint, the refusal, nothing else.
    const bool needsItem = c.item != Item::Count && std::string(c.tag) != "lockmotor";
    // lockmotor needs no item in the table yet still shows a hint, so it has to be let in by name.
    if (needsItem || std::string(c.tag) == "lockmotor") {
        for (bool wrong : {false, true}) {
            SCOPED_TRACE(wrong ? "wrong item" : "empty hands");
            // The wrong item is pepperspray, or vas for a row that needs pepperspray itself.
            if (wrong) Hold(c.item == Item::pepperspray ? Item::vas : Item::pepperspray);
            // Taken anew on each pass because the count carries on: the first pass goes from 0 to
            // 1, the second from 1 to 2.
            const int refused = c.refusal ? Plays(c.refusal) : 0;
            Press();
            EXPECT_TRUE(Hud(c.hint)->activeSelf());
            if (c.refusal) EXPECT_EQ(Plays(c.refusal), refused + 1);
            EXPECT_EQ(target->tag(), c.tag);
            // Also proves that the room does not start in the finished state, which would make the
            // later check worthless.
            EXPECT_FALSE(c.done(world));
            if (c.sound) EXPECT_EQ(Plays(c.sound), 0);
            // Press has already run 0.02 s, so this brings the hint's age to 1.9 s. The next 0.2 s
            // take it to 2.1 s, just past the two seconds it should last.
            RunFor(1.9 - 0.02);
            EXPECT_TRUE(Hud(c.hint)->activeSelf()) << "still aimed at, at 1.9 s";
            RunFor(0.2);
            // The bowl's hint is a name text: it stays while the bowl is aimed at.
            EXPECT_EQ(Hud(c.hint)->activeSelf(), std::string(c.tag) == "birdseedplate") << "at 2.1 s";
            // Aiming would keep this hint up, so it is put out by hand before the next pass.
            if (std::string(c.tag) == "birdseedplate") Hud(c.hint)->SetActive(false);
            if (wrong) inventory->CheckInventory();
        }
    }
    if (std::string(c.tag) == "lockmotor") return;  // it always refuses

    // With the item: one press, long aiming, one effect.
    if (c.item != Item::Count) Hold(c.item);
    Press();
    // The target stays in view for a second without a new press. An effect that repeated while
    // aimed at would push the sound count above 1.
    RunFor(1.0);
    if (c.done != &Nothing) EXPECT_TRUE(c.done(world));
    if (c.sound) EXPECT_EQ(Plays(c.sound), 1);
    if (c.hint) EXPECT_FALSE(Hud(c.hint)->activeSelf());
    // A destroyed target has no tag worth checking, so rows such as the cables pass over this.
    if (!target->markedForDestroy()) EXPECT_EQ(target->tag(), c.retags ? "Untagged" : c.tag);
    if (c.item != Item::Count) {
        EXPECT_EQ(inventory->Have(c.item), !c.consumes);
        EXPECT_EQ(inventory->Hand(c.item)->activeSelf(), !c.consumes);
    }
    // A retagged target shows nothing.
    if (c.retags) {
        EXPECT_FALSE(Hud("pickUpButton")->activeSelf());
        EXPECT_FALSE(Hud("mittenRing")->activeSelf());
    }
}

// Blows are counted, not planks: the first sets planka1Bort and leaves tag and hinge alone, and
// the next sets planka2Bort, drops the tag and removes the hinge, even on the same plank.
TEST_F(LockRoomTest, ASecondBlowOnTheFirstPlankCountsAsTheSecondPlank) {
    Hold(Item::hammare);
    GameObject* plank = Target("planka");
    Press();
    world.Step(0.02f);
    EXPECT_TRUE(exitDoor->planka1Bort);
    EXPECT_FALSE(exitDoor->planka2Bort);
    EXPECT_EQ(plank->tag(), "planka");
    plank->GetComponent<Rigidbody>()->isKinematic = true;  // held where the ray finds it again
    Press();
    world.Step(0.02f);
    EXPECT_TRUE(exitDoor->planka2Bort);
    EXPECT_EQ(plank->tag(), "Untagged");
    EXPECT_EQ(plank->GetComponent<HingeJoint>(), nullptr);
    EXPECT_EQ(Plays("PlankOff"), 2);
}

TEST_F(LockRoomTest, TheOtherPlankAfterTheFirstComesOffItsNailAndFalls) {
    Hold(Item::hammare);
    GameObject* first = Target("planka");
    Press();
    world.Step(0.02f);
    // Both planks stand in the same place, so the first has to go before the ray can find the
    // second.
    first->SetActive(false);
    GameObject* second = Target("planka2");
    Press();
    world.Step(0.02f);
    EXPECT_TRUE(exitDoor->planka2Bort);
    EXPECT_EQ(second->tag(), "Untagged");
    EXPECT_EQ(second->GetComponent<HingeJoint>(), nullptr);
    EXPECT_TRUE(Falls(world, "L_planka2"));
    EXPECT_EQ(Plays("PlankOff"), 2);
}

// Names each case by its tag, so a failure or a test filter points straight at the row.
INSTANTIATE_TEST_SUITE_P(Table, LockRows, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.tag); });

TEST_F(LockRoomTest, TheRowsFollowTheItemsInTheTablesOrder) {
    const auto& all = AimRowsInOrder();
    const auto& locks = LockRowsInOrder();
    // Guards the subtraction below, which is unsigned, and makes sure that a row exists at first -
    // 1.
    ASSERT_GT(all.size(), locks.size());
    // The lock rows must be the tail of the full table. With 50 rows and 35 locks, for example,
    // first would be 15, row 14 must be freezetrap and row 15 bluekabel.
    const size_t first = all.size() - locks.size();
    EXPECT_STREQ(all[first - 1].tag, "freezetrap");
    for (size_t i = 0; i < locks.size(); ++i) EXPECT_STREQ(all[first + i].tag, locks[i].tag);
    EXPECT_STREQ(locks.front().tag, "bluekabel");
    EXPECT_STREQ(locks.back().tag, "prisondoorlocked");
}

// Places kugg2 before kugg1 to show that the hatch waits for both, whatever their numbers. After
// one cog the place keeps its tag so it can take the other, and it loses the tag only once both
// are in.
TEST_F(LockRoomTest, TheSecondCogOpensTheHatchAndTheFirstAloneDoesNot) {
    GameObject* place = Target("stortkugg");
    Press();
    EXPECT_TRUE(Hud("SomethingMissingHereText")->activeSelf());
    Hold(Item::kugg2);
    Press();
    EXPECT_TRUE(pickup->kugg2OK);
    EXPECT_TRUE(IsOn(world, "kugg2inPlace"));
    EXPECT_FALSE(inventory->havekugg2);
    EXPECT_FALSE(ClipPlays(world, "playHouseLucka", "openToyLock"));
    EXPECT_EQ(place->tag(), "stortkugg");
    Hold(Item::kugg1);
    Press();
    EXPECT_TRUE(pickup->kugg1OK);
    EXPECT_TRUE(ClipPlays(world, "playHouseLucka", "openToyLock"));
    EXPECT_EQ(place->tag(), "Untagged");
    // The cogs share the crank's sound: one play for each cog and none for the press with empty
    // hands.
    EXPECT_EQ(Plays("PlaceCrank"), 2);
}

TEST_F(LockRoomTest, TheCameraBreaksInTheCellButTheBarsStayShut) {
    // Must be set before the press, as the blow is handled in that same step.
    pickup->playerInPrison = true;
    Target("camera");
    Hold(Item::hammare);
    Press();
    EXPECT_FALSE(IsOn(world, "kamera"));
    EXPECT_TRUE(IsOn(world, "kameraBroken"));
    EXPECT_TRUE(IsOn(world, "kameraSeeTrigger"));
    EXPECT_FALSE(On<Collider>(world, "galler")->enabled());
    EXPECT_TRUE(IsOn(world, "gallerColliders"));
}

struct BookCase {
    const char* name;
    // The three states that hold her where she is. Each one alone is enough to keep her from being
    // moved.
    bool arrow, pepper, freeze;
    bool sentBack;
};
void PrintTo(const BookCase& c, std::ostream* os) { *os << c.name; }
class BookAgainstMorva : public LockRoomTest, public ::testing::WithParamInterface<BookCase> {};

TEST_P(BookAgainstMorva, SendsHerToHerStartUnlessHeldAndAlwaysDuesHerVisit) {
    const BookCase& c = GetParam();
    auto* enemy = world.Find("Morva")->GetComponent<EnemyAIMorva>();
    enemy->hitByArrow = c.arrow, enemy->hitByPepper = c.pepper, enemy->freeze = c.freeze;
    // A start point of its own lets the position alone show whether she was sent back. Only x and
    // z are compared below, so her height does not matter.
    world.Find("MorvaStartPos")->transform().SetPosition({-7, 0, 4});
    Target("bookplace");
    Hold(Item::book);
    Press();
    // Read straight after the one step in Press, before she has time to walk away from the start.
    const Vec3 at = world.Find("Morva")->transform().position();
    EXPECT_EQ(at.x == -7 && at.z == 4, c.sentBack);
    EXPECT_TRUE(world.Find("Morva")->activeSelf());
    // Expected in all four cases: being held stops the move but not the visit.
    EXPECT_TRUE(day->veylaMomAppeard);
}
// One case with no flag set, then each flag by itself, so a failure names the flag that is to
// blame.
INSTANTIATE_TEST_SUITE_P(Flags, BookAgainstMorva,
                         ::testing::Values(BookCase{"free", false, false, false, true},
                                           BookCase{"dart", true, false, false, false},
                                           BookCase{"pepper", false, true, false, false},
                                           BookCase{"frozen", false, false, true, false}),
                         [](const ::testing::TestParamInfo<BookCase>& info) { return std::string(info.param.name); });

TEST_F(LockRoomTest, TheAtticPlankComesLooseAsATakeablePlankAndNeedsNoGuard) {
    GameObject* plank = Target("plankavind");
    Hold(Item::hammare);
    pickup->playSound = true;  // the guard of another press does not hold it back
    Press();
    // The new tag is what turns the loosened board into something to pick up, which the last press
    // of this test relies on.
    EXPECT_EQ(plank->tag(), "plankawalk");
    EXPECT_EQ(Plays("PlankOff"), 1);
    RunFor(0.5);
    EXPECT_LT(plank->transform().position().y, 2.2f) << "the plank falls";
    inventory->CheckInventory();
    // Made kinematic before it is moved back, or it would start falling again in the step that
    // lets the ray find it.
    plank->GetComponent<Rigidbody>()->SetKinematic(true);
    plank->transform().SetPosition({0, 2.2f, 2});
    world.Step(0.02f);
    Press();
    EXPECT_TRUE(inventory->haveplanka);
}

TEST_F(LockRoomTest, AllPicturePiecesInPlaceHideTheButtonAtTheFrame) {
    Target("tavelbitar");
    Press();
    EXPECT_TRUE(Hud("missinTavelbitarText")->activeSelf());
    day->allaTavelbitarOnPlace = true;
    // No press here: the flag alone must hide the button and the ring while the frame is still
    // aimed at.
    world.Step(0.02f);
    EXPECT_FALSE(Hud("pickUpButton")->activeSelf());
    EXPECT_FALSE(Hud("mittenRing")->activeSelf());
}

TEST_F(LockRoomTest, TheLockedCellDoorDropsAPressAndHidesTheRing) {
    Target("prisondoorlocked");
    Press();
    // The press must be used up although nothing opens, or the raised flag would still be waiting
    // for the next thing aimed at.
    EXPECT_FALSE(pickup->pickUp);
    EXPECT_FALSE(Hud("mittenRing")->activeSelf());
}

// Checks each delay from both sides, one 0.02 s step before and after 0.8 s. The second press
// comes about 0.54 s after the first, so the two timers overlap and each screw must keep its own.
TEST_F(LockRoomTest, ScrewsGoAtPointEightSecondsAndThePlateFallsASecondAfterTheLast) {
    auto* plate = On<skruvplatta>(world, "skruvPlatta");
    Hold(Item::screwdriver);
    Target("screw1");
    Press();
    const double first = world.time() - 0.02;  // the press acted in the last step
    // Clears the spot for screw2. It also shows that Screw1 still goes on time once the target
    // that was pressed is hidden.
    world.FindIncludingInactive("L_screw1")->SetActive(false);
    RunFor(0.5);
    Target("screw2");
    Press();
    const double second = world.time() - 0.02;
    RunUntil(first + 0.78);
    EXPECT_FALSE(Gone(world, "Screw1"));
    RunUntil(first + 0.82);
    EXPECT_TRUE(Gone(world, "Screw1"));
    RunUntil(second + 0.78);
    EXPECT_FALSE(Gone(world, "Screw2"));
    RunUntil(second + 0.82);
    EXPECT_TRUE(Gone(world, "Screw2"));
    // The plate knows at this point that both screws are out, yet it must hang on until about a
    // second after the second press, as the checks at 0.98 and 1.06 show.
    EXPECT_TRUE(plate->skruvBorta);
    RunUntil(second + 0.98);
    EXPECT_FALSE(Falls(world, "skruvPlatta"));
    RunUntil(second + 1.06);
    EXPECT_TRUE(Falls(world, "skruvPlatta"));
}

}  // namespace
}  // namespace morva::testing
