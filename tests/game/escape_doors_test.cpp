// The house's doors as one table: a fixture door per script, moved only by
// its clips; the tags, waits, sounds, colliders and cut-outs of each kind;
// the self-closing attic and back doors; Practice; and the doorway rule that
// lets the player through a swinging door but not through a still one.
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/common/settings_keys.h"
#include "game/escape/openable_doors.h"
#include "game_fixture.h"

namespace morva {
namespace {

// One row describes one door and feeds both the scene and the tests: DoorObject builds the object
// from it, and the tests drive the door and check it against the same row. Rows are filled by
// position, so the order of the members is also the order of the columns in kFamily.
struct FamilyCase {
    const char* script;
    const char* closedTag;
    const char* openClip;
    const char* openTag;
    const char* closeClip;
    const char* closeTag;     // tag after closing ("" keeps "Untagged")
    // Seconds from the start of a clip until the new tag appears, for opening and closing alike.
    // It does not depend on the clip's length: the family tests use clips of 0.3 s, shorter than
    // the shortest wait of 0.5 s.
    float wait;
    const char* lockedClip;   // "" for none
    float rattle;
    const char* openSound;    // field names, "" for none
    const char* closeSound;
    bool colliderOff;         // the leaf is switched off while it moves
    bool cutOut;              // Innerdoor cuts while open
    // Counted in seconds from the end of the opening wait: with a wait of 1.0 and 3.0 here, the
    // door begins to shut about 4.0 s after its opening clip started.
    float selfClose;          // 0: stays open
    bool practiceObs;
};
// GoogleTest finds this by argument-dependent lookup; without it a failure would print the raw
// bytes of the row.
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.script; }

// FamilyScene sets the doors 4 m apart in this order. OpenCloseDoors has to stay first, at x 0,
// because the Doorway tests use fixed player coordinates around it.
const FamilyCase kFamily[] = {
    {"OpenCloseDoors", "innerdoorClosed", "InnerdoorOpen_d2", "innerdoorOpen", "InnerdoorClose_d2", "innerdoorClosed", 1.0f,
     "InnerdoorLocked", 1.0f, "doorOpen", "doorClose", false, true, 0, true},
    {"OpenCloseSmallDoors", "smalldoorClosed", "SmallDoorOpen_d1", "smalldoorOpen", "SmallDoorClose_d1", "smalldoorClosed",
     1.0f, "SmallDoorLocked", 1.0f, "doorOpen", "doorClose", false, true, 0, true},
    {"OpenCloseDoorVind", "innerdoorLocked", "InnerdoorOpen_d3", "innerdoorOpen", "InnerdoorClose_d3", "innerdoorLocked",
     1.0f, "InnerdoorLocked_d2", 1.3f, "doorOpen", "doorClose", false, true, 3.0f, true},
    {"OpenCloseBackdoor", "innerdoorLocked", "BackDoorOpen", "innerdoorOpen", "BackDoorClose", "innerdoorLocked", 1.0f,
     "BackDoorLocked", 1.3f, "doorOpen", "doorClose", false, true, 3.0f, false},
    {"OpenCloseKyl", "kylClosed", "KylOpen", "kylOpen", "KylClose", "kylClosed", 0.5f, "", 0, "doorLjud", "doorLjud", true,
     true, 0, false},
    {"OpenCloseGarde1", "garde1Closed", "Garde1Open_d1", "garde1Open", "Garde1Close_d1", "garde1Closed", 0.5f, "", 0,
     "doorLjud", "doorLjud2", true, true, 0, false},
    {"OpenCloseKitchenDoor1", "kitchenDoor1Closed", "KitchenDoor1Open", "kitchenDoor1Open", "KitchenDoor1Close",
     "kitchenDoor1Closed", 0.5f, "", 0, "doorLjud", "doorLjud", true, true, 0, false},
    {"OpenCloseKitchenDoor2", "kitchenDoor2Closed", "KitchenDoor2Open", "kitchenDoor2Open", "KitchenDoor2Close",
     "kitchenDoor2Closed", 0.5f, "", 0, "doorLjud", "doorLjud", true, false, 0, false},
    {"OpenCloseLoda1", "loda1Closed", "Loda1Open", "loda1Open", "Loda1Close", "loda1Closed", 0.5f, "", 0, "LodaUt", "LodaIn",
     false, false, 0, false},
    {"OpenCloseLoda2", "loda2Closed", "Loda2Open", "loda2Open", "Loda2Close", "loda2Closed", 0.5f, "", 0, "LodaUt", "LodaIn",
     false, false, 0, false},
    {"openCloseVitrindoorR", "vitrindoorRclosed", "VitrindoorHallOpen", "vitrindoorRopen", "VitrindoorHallClose",
     "vitrindoorRclosed", 1.0f, "", 0, "doorLjud", "doorLjud", true, true, 0, false},
    {"openCloseVitrindoorL", "vitrindoorLclosed", "VitrindoorHallLOpen", "vitrindoorLopen", "VitrindoorHallLClose",
     "vitrindoorLclosed", 1.0f, "", 0, "doorLjud", "doorLjud", true, true, 0, false},
    {"openCloseVitrindoorVRL", "vitrindoorVRLclosed", "VitrindoorVRLOpen", "vitrindoorVRLopen", "VitrindoorVRLClose",
     "vitrindoorVRLclosed", 1.0f, "", 0, "doorLjud", "doorLjud", true, true, 0, false},
    {"openCloseVitrindoorVRR", "vitrindoorVRRclosed", "VitrindoorVRROpen", "vitrindoorVRRopen", "VitrindoorVRRClose",
     "vitrindoorVRRclosed", 1.0f, "", 0, "doorLjud", "doorLjud", true, true, 0, false},
    {"openCloseMotorhuv", "motorhuvClosed", "motorhuvOpen", "motorhuvOpen", "motorhuvClose", "motorhuvClosed", 1.0f, "", 0,
     "doorOpen", "doorClose", false, false, 0, false},
    {"openCloseBaklucka", "bakluckaClosed", "bakluckaOpen", "bakluckaOpen", "bakluckaClose", "bakluckaClosed", 1.0f, "", 0,
     "doorOpen", "doorClose", false, false, 0, false},
    {"OpenCloseOldDoor", "doorClosed", "InnerdoorOpen", "doorOpen", "InnerdoorClose", "doorClosed", 2.0f, "", 0, "", "",
     true, false, 0, false},
    {"OpenCloseLeftOldDoor", "doorLeftClosed", "InnerdoorLeftOpen", "doorLeftOpen", "InnerdoorLeftClose", "doorLeftClosed",
     2.0f, "", 0, "", "", true, false, 0, false},
    {"OpenCloseDoorV", "innerdoorHClosed", "InnerDoorHOpen", "innerdoorHOpen", "InnerDoorHClose", "innerdoorHClosed", 1.0f,
     "", 0, "doorOpen", "doorClose", false, true, 0, false},
};

// Every door gets all of these clips, so that a test can play another door's clip on it. A clip
// named in kFamily or in a test must be listed here too, because the assets and the doors' clip
// lists are built from this array alone.
const char* const kAllClips[] = {
    "InnerdoorOpen_d2", "InnerdoorClose_d2", "InnerdoorLocked", "InnerdoorLocked_d2", "SmallDoorOpen_d1",
    "SmallDoorClose_d1", "SmallDoorLocked", "InnerdoorOpen_d3", "InnerdoorClose_d3", "BackDoorOpen", "BackDoorClose",
    "BackDoorLocked", "KylOpen", "KylClose", "Garde1Open_d1", "Garde1Close_d1", "KitchenDoor1Open", "KitchenDoor1Close",
    "KitchenDoor2Open", "KitchenDoor2Close", "Loda1Open", "Loda1Close", "Loda2Open", "Loda2Close", "VitrindoorHallOpen",
    "VitrindoorHallClose", "VitrindoorHallLOpen", "VitrindoorHallLClose", "VitrindoorVRLOpen", "VitrindoorVRLClose",
    "VitrindoorVRROpen", "VitrindoorVRRClose", "motorhuvOpen", "motorhuvClose", "bakluckaOpen", "bakluckaClose",
    "InnerdoorOpen", "InnerdoorClose", "InnerdoorLeftOpen", "InnerdoorLeftClose", "InnerDoorHOpen", "InnerDoorHClose",
    "InnerDoorVOpen", "InnerDoorVClose", "InnerDoorVSmash", "LockerDoorOpen", "LockerDoorClose"};

// All clips share one motion, the hinge turning from 0 to -90 degrees about y, closing and locked
// clips included. The pose after a closing clip therefore does not show a shut door, and the tests
// judge that by tags and flags instead.
std::string ClipAssets(float length) {
    std::string out;
    for (const char* c : kAllClips)
        out += std::string("\"") + c + R"(": {"length": )" + std::to_string(length) +
               R"(, "wrap": "once", "curves": [{"path": "Hinge", "rotation": [[0, 0, 0, 0], [)" + std::to_string(length) +
               R"(, 0, -90, 0]]}]},)";
    // Each entry ends in a comma, and JSON allows none after the last one.
    out.pop_back();
    return out;
}

std::string ClipList() {
    std::string out;
    for (const char* c : kAllClips) out += std::string("\"") + c + "\",";
    out.pop_back();
    return out;
}

// One door: a hinge at its origin, a 1.2 m leaf along +x, its volume in front, its sound source.
std::string DoorObject(const FamilyCase& c, const std::string& name, float x) {
    // Every optional field brings its own leading comma, because the string is placed directly
    // after the script's type in the component.
    std::string fields;
    if (*c.openSound) fields += std::string(", \"") + c.openSound + "\": \"snd_" + c.openSound + "\"";
    // A script with one sound for both ways, such as OpenCloseKyl with "doorLjud", must not get
    // the same key twice. The conversion to std::string makes this compare the text and not the
    // pointers.
    if (*c.closeSound && std::string(c.closeSound) != c.openSound)
        fields += std::string(", \"") + c.closeSound + "\": \"snd_" + c.closeSound + "\"";
    const std::string script = c.script;
    if (*c.lockedClip) fields += R"(, "doorLockedLjud": "snd_doorLockedLjud")";
    if (script == "OpenCloseDoors") fields += R"(, "doorUnLockedLjud": "snd_doorUnLockedLjud")";
    if (script == "OpenCloseDoorV") fields += R"(, "doorDeadLjud": "snd_doorDeadLjud")";
    // "Innerdoor" and "obs" point at the same leaf, so its one NavMeshObstacle serves both the
    // cut-out and the Practice rule.
    if (c.cutOut) fields += R"(, "Innerdoor": ")" + name + R"(/Hinge/Leaf")";
    if (c.practiceObs) fields += R"(, "obs": ")" + name + R"(/Hinge/Leaf")";
    // rfind with position 0 tests for a prefix. "OpenCloseLeftOldDoor" does not begin with
    // "OpenCloseOld", so it is named on its own.
    if (script.rfind("OpenCloseOld", 0) == 0 || script == "OpenCloseLeftOldDoor") fields += R"(, "doorStop": ")" + name + R"(/Stop")";
    // The door starts with its closed tag and no clip running. Its trigger volume reaches from
    // -0.2 to 1.4 on x and z, seen from the hinge, so volumes of doors 4 m apart do not overlap.
    // The leaf covers 0 to 1.2 on x, which puts its edge on the hinge.
    return R"({"name": ")" + name + R"(", "tag": ")" + c.closedTag + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [
       {"type": "Animation", "playOnEnable": false, "clips": [)" + ClipList() + R"(]},
       {"type": "AudioSource"},
       {"type": "BoxCollider", "isTrigger": true, "size": [1.6, 2.2, 1.6], "center": [0.6, 1.1, 0.6]},
       {"type": ")" + script + "\"" + fields + R"(}],
     "children": [
       {"name": "Hinge", "children": [{"name": "Leaf", "position": [0.6, 1.1, 0], "components": [
          {"type": "BoxCollider", "size": [1.2, 2.2, 0.05]}, {"type": "NavMeshObstacle", "size": [1.2, 2.2, 0.2]}]}]},
       {"name": "Stop", "components": [{"type": "NavMeshObstacle"}, {"type": "enableDisableCarve"}]}]})";
}

std::string Sounds() {
    std::string out;
    for (const char* f : {"doorOpen", "doorClose", "doorLjud", "doorLjud2", "LodaUt", "LodaIn", "doorLockedLjud",
                          "doorUnLockedLjud", "doorDeadLjud"})
        out += std::string("\"snd_") + f + R"(": {"synth": "thump", "seconds": 0.1},)";
    out.pop_back();
    return out;
}

// extraObjects is a list of JSON objects without a leading comma, since each door already ends in
// one. When it is empty, the comma after the last door is left over and has to go.
std::string FamilyScene(float clipLength, const std::string& extraObjects = "") {
    std::string objects;
    float x = 0;
    for (const FamilyCase& c : kFamily) {
        objects += DoorObject(c, std::string("Door_") + c.script, x) + ",";
        x += 4;
    }
    objects += extraObjects;
    if (objects.back() == ',') objects.pop_back();
    return R"({"assets": {"sound": {)" + Sounds() + R"(}, "clip": {)" + ClipAssets(clipLength) + R"(}}, "objects": [)" +
           objects + "]}";
}

// SetUpDoor fills these pointers and has to come first in each test. The tests act on the door
// only by playing clips, and read the result from its tag, flags, leaf and sounds.
class DoorFamily : public testing::GameTest, public ::testing::WithParamInterface<FamilyCase> {
protected:
    GameObject* door = nullptr;
    Animation* clips = nullptr;
    OpenCloseDoorBase* script = nullptr;
    Collider* leaf = nullptr;
    NavMeshObstacle* cut = nullptr;

    void SetUpDoor(const FamilyCase& c) {
        Load(FamilyScene(0.3f));
        door = Obj((std::string("Door_") + c.script).c_str());
        clips = door->GetComponent<Animation>();
        // The cast is unchecked, but a null pointer stays null through it, so the check below
        // still catches a script that was not found.
        script = static_cast<OpenCloseDoorBase*>(door->GetComponent(c.script));
        ASSERT_NE(script, nullptr);
        leaf = world.Find((std::string("Door_") + c.script + "/Hinge/Leaf").c_str())->GetComponent<BoxCollider>();
        cut = leaf->gameObject().GetComponent<NavMeshObstacle>();
        world.Step(0.02f);
    }
    // The sound assets are shared by all doors in the scene, so the count fits one door only
    // because a test plays clips on no other.
    int Plays(const std::string& field) { return world.GetModule<AudioSystem>().CountPlays("snd_" + field); }
};

TEST_P(DoorFamily, ItsClipsMoveItThroughItsTagsAtItsWaits) {
    const FamilyCase& c = GetParam();
    SetUpDoor(c);
    // Opening: "Untagged" at once, moving, its sound, its collider and cut-out as the table says.
    clips->Play(c.openClip);
    world.Step(0.02f);
    EXPECT_EQ(door->tag(), "Untagged");
    EXPECT_TRUE(script->DoorOpen);
    EXPECT_TRUE(script->DoorMoving);
    if (*c.openSound) EXPECT_EQ(Plays(c.openSound), 1);
    EXPECT_EQ(leaf->enabled(), !c.colliderOff);
    EXPECT_EQ(cut->carving, c.cutOut);
    // Together with the frame above this stops about 0.03 s before the wait ends, and the next
    // 0.06 s goes about as far past it: for a wait of 0.5 the checks fall near 0.47 and 0.53 s.
    RunFor(c.wait - 0.05);
    EXPECT_EQ(door->tag(), "Untagged") << "the new tag comes only after the wait";
    RunFor(0.06);
    EXPECT_EQ(door->tag(), c.openTag);
    EXPECT_FALSE(script->DoorMoving);
    EXPECT_TRUE(leaf->enabled());
    EXPECT_EQ(cut->carving, c.cutOut);

    if (c.selfClose > 0) {
        // Attic and back doors swing shut by themselves and are locked again.
        RunFor(c.selfClose - 0.05);
        EXPECT_EQ(door->tag(), c.openTag);
        // The closing clip lasts 0.3 s and begins within these 0.08 s, so it is still playing at
        // the check that follows.
        RunFor(0.08);
        EXPECT_TRUE(clips->IsPlaying(c.closeClip));
        EXPECT_EQ(door->tag(), "Untagged");
    } else {
        clips->Play(c.closeClip);
        world.Step(0.02f);
        EXPECT_EQ(door->tag(), "Untagged");
    }
    // DoorOpen turns false as soon as the closing starts, not when the door is shut; DoorMoving
    // covers the time between.
    EXPECT_FALSE(script->DoorOpen);
    EXPECT_TRUE(script->DoorMoving);
    // Where one sound serves both directions the opening has been counted already, so 2 is
    // expected, as for OpenCloseKyl. OpenCloseGarde1 has two different sounds and expects 1.
    if (*c.closeSound) EXPECT_EQ(Plays(c.closeSound), std::string(c.openSound) == c.closeSound ? 2 : 1);
    RunFor(c.wait + 0.03);
    EXPECT_EQ(door->tag(), *c.closeTag ? c.closeTag : "Untagged");
    EXPECT_FALSE(script->DoorMoving);
    EXPECT_FALSE(cut->carving);
    EXPECT_TRUE(leaf->enabled());
}

// The rattle runs beside the open and closed states: it holds doorLocked for the rattle time and
// leaves the tag alone. A new sound is expected only once that flag has gone off again.
TEST_P(DoorFamily, ALockedDoorRattlesOncePerRattleTimeAndIgnoresOthersClips) {
    const FamilyCase& c = GetParam();
    SetUpDoor(c);
    // A closing clip on a closed door and a clip of another kind change nothing.
    clips->Play(c.closeClip);
    RunFor(0.1);
    // The foreign clip is KylOpen, except for the door that opens with it; that one gets
    // Loda1Open.
    clips->Play(std::string(c.openClip) == "KylOpen" ? "Loda1Open" : "KylOpen");
    RunFor(0.1);
    EXPECT_EQ(door->tag(), c.closedTag);
    EXPECT_FALSE(script->DoorOpen);
    if (!*c.lockedClip) return;
    clips->Play(c.lockedClip);
    world.Step(0.02f);
    EXPECT_TRUE(script->doorLocked);
    EXPECT_EQ(Plays("doorLockedLjud"), 1);
    RunFor(0.5);
    clips->Play(c.lockedClip);  // rattled again within the rattle time: no second sound
    RunFor(0.1);
    EXPECT_EQ(Plays("doorLockedLjud"), 1);
    // About 0.62 s have passed since the first rattle, so this stops near 0.97 s for a rattle time
    // of 1.0 and near 1.27 s for 1.3. The flag must then go off on time: the second rattle does
    // not extend it.
    RunFor(c.rattle - 0.6 - 0.05);
    EXPECT_TRUE(script->doorLocked);
    RunFor(0.08);
    EXPECT_FALSE(script->doorLocked);
    clips->Play(c.lockedClip);
    world.Step(0.02f);
    EXPECT_EQ(Plays("doorLockedLjud"), 2);
    EXPECT_EQ(door->tag(), c.closedTag);
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique, so
// each script may have one row only.
INSTANTIATE_TEST_SUITE_P(Scripts, DoorFamily, ::testing::ValuesIn(kFamily),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.script); });

using DoorRules = testing::GameTest;

TEST_F(DoorRules, PracticeSwitchesOffTheObstacleOfTheDoorsThatHaveThatRule) {
    SetSetting(keys::DiffData, static_cast<int>(Mode::Practice));
    Load(FamilyScene(0.3f));
    world.Step(0.02f);
    for (const FamilyCase& c : kFamily) {
        GameObject* leaf = world.Find((std::string("Door_") + c.script + "/Hinge/Leaf").c_str());
        // All rows are checked in one scene, which also shows that doors without the rule, the
        // back door among them, keep their obstacle in Practice.
        EXPECT_EQ(leaf->GetComponent<NavMeshObstacle>()->enabled(), !c.practiceObs) << c.script;
    }
}

TEST_F(DoorRules, AnUnlockedInnerDoorSoundsItsLockWhenItOpens) {
    Load(FamilyScene(0.3f));
    GameObject* door = Obj("Door_OpenCloseDoors");
    door->SetTag("innerdoorLocked");
    world.Step(0.02f);
    door->GetComponent<Animation>()->Play("InnerdoorOpen_d2");
    world.Step(0.02f);
    auto& audio = world.GetModule<AudioSystem>();
    EXPECT_EQ(audio.CountPlays("snd_doorUnLockedLjud"), 1);
    // The unlocking sound takes the place of the normal opening sound; the two do not play
    // together.
    EXPECT_EQ(audio.CountPlays("snd_doorOpen"), 0);
}

// The door button and Morva rattle a locked inner door with "InnerdoorLocked_d2": the inner doors and the back
// door sound their rattle for it too (once per rattle time), as for their own locked clip.
TEST_F(DoorRules, TheButtonsRattleOfALockedInnerOrBackDoorSoundsOncePerRattleTime) {
    // The numbers repeat the rattle times of these doors in kFamily and have to change with them.
    const std::pair<const char*, double> cases[] = {{"Door_OpenCloseDoors", 1.0}, {"Door_OpenCloseBackdoor", 1.3}};
    for (const auto& [name, rattle] : cases) {
        SCOPED_TRACE(name);
        Load(FamilyScene(0.3f));
        GameObject* door = Obj(name);
        auto* clips = door->GetComponent<Animation>();
        auto& audio = world.GetModule<AudioSystem>();
        const int before = audio.CountPlays("snd_doorLockedLjud");  // the counts run on across the loads
        door->SetTag("innerdoorLocked");
        world.Step(0.02f);
        clips->Play("InnerdoorLocked_d2");
        world.Step(0.02f);
        EXPECT_EQ(audio.CountPlays("snd_doorLockedLjud"), before + 1);
        // The second rattle comes 0.18 s before the rattle time ends and the third about 0.14 s
        // after it: for 1.0 s that is 0.82 s and 1.14 s from the first.
        RunFor(rattle - 0.2);
        clips->Play("InnerdoorLocked_d2");
        world.Step(0.02f);
        EXPECT_EQ(audio.CountPlays("snd_doorLockedLjud"), before + 1) << "a second rattle within the rattle time";
        RunFor(0.3);
        clips->Play("InnerdoorLocked_d2");
        world.Step(0.02f);
        EXPECT_EQ(audio.CountPlays("snd_doorLockedLjud"), before + 2);
        EXPECT_EQ(door->tag(), "innerdoorLocked");
    }
}

// Morva forces a locked inner door or the back door with her opening clip: it opens as with its own clip
// and is locked again once it has shut; a door that is not locked, or was unlocked while it stood open,
// does not lock.
TEST_F(DoorRules, MorvaForcesALockedDoorOpenAndItIsLockedAgainOnceItHasShut) {
    struct Case {
        const char* door;
        const char* tagBefore;     // the door's tag when she plays her clip
        const char* openSound;     // "" when it does not open
        const char* retagWhileOpen;  // "" to leave it
        const char* tagAfter;      // once shut again
    };
    // The first two rows differ only in the tag set while the door stands open, which is enough to
    // cancel the locking at the end. In the third the door is closed but not locked, and her clip
    // does not open it at all.
    const Case cases[] = {
        {"Door_OpenCloseDoors", "innerdoorLocked", "doorUnLockedLjud", "", "innerdoorLocked"},
        {"Door_OpenCloseDoors", "innerdoorLocked", "doorUnLockedLjud", "innerdoorClosed", "innerdoorClosed"},
        {"Door_OpenCloseDoors", "innerdoorClosed", "", "", "innerdoorClosed"},
        {"Door_OpenCloseBackdoor", "innerdoorLocked", "doorOpen", "", "innerdoorLocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.door) + " tagged " + c.tagBefore + (*c.retagWhileOpen ? " and unlocked while open" : ""));
        Load(FamilyScene(0.3f));
        GameObject* door = Obj(c.door);
        // Dropping the five characters of "Door_" leaves the script's name:
        // "Door_OpenCloseBackdoor" gives "OpenCloseBackdoor".
        auto* script = static_cast<OpenCloseDoorBase*>(door->GetComponent(std::string(c.door).substr(5)));
        auto* clips = door->GetComponent<Animation>();
        auto& audio = world.GetModule<AudioSystem>();
        const int opened = *c.openSound ? audio.CountPlays(std::string("snd_") + c.openSound) : 0;
        const int shut = audio.CountPlays("snd_doorClose");  // the counts run on across the loads
        door->SetTag(c.tagBefore);
        world.Step(0.02f);
        clips->Play("InnerdoorOpen_d3");
        world.Step(0.02f);
        // In the case where nothing may happen, tagAfter is simply the tag the door had from the
        // start, and the rest of the run is skipped.
        if (!*c.openSound) {
            EXPECT_FALSE(script->DoorOpen);
            EXPECT_EQ(door->tag(), c.tagAfter);
            continue;
        }
        EXPECT_TRUE(script->DoorOpen);
        EXPECT_EQ(door->tag(), "Untagged");
        EXPECT_EQ(audio.CountPlays(std::string("snd_") + c.openSound), opened + 1);
        RunFor(1.05);
        EXPECT_EQ(door->tag(), "innerdoorOpen");
        if (*c.retagWhileOpen) door->SetTag(c.retagWhileOpen);
        // The inner door has no selfClose time, so the test has to shut it.
        if (std::string(c.door) == "Door_OpenCloseDoors") clips->Play("InnerdoorClose_d2");
        // The back door starts to shut about 4.0 s after its opening began and gets its tag about
        // 5.0 s after; this run ends near 5.2 s.
        RunFor(3.0 + 1.1);  // the back door shuts itself after 3 s
        EXPECT_FALSE(script->DoorOpen);
        EXPECT_EQ(door->tag(), c.tagAfter);
        EXPECT_EQ(audio.CountPlays("snd_doorClose"), shut + 1);
    }
}

TEST_F(DoorRules, TheOldDoorsCarveThroughTheirStopAndABlockedOneStaysLockedWithoutAKey) {
    Load(FamilyScene(0.3f));
    GameObject* door = Obj("Door_OpenCloseOldDoor");
    auto* carve = world.Find("Door_OpenCloseOldDoor/Stop")->GetComponent<enableDisableCarve>();
    auto* stop = carve->gameObject().GetComponent<NavMeshObstacle>();
    world.Step(0.02f);
    door->GetComponent<Animation>()->Play("InnerdoorOpen");
    // The leaf is still moving at this point. The stop is a separate object, and its
    // enableDisableCarve flag and its obstacle must both have followed the door by now.
    RunFor(0.1);
    EXPECT_TRUE(carve->doorOpenCarve);
    EXPECT_TRUE(stop->carving);
    RunFor(2.0);
    EXPECT_EQ(door->tag(), "doorOpen");
    auto* script = static_cast<OpenCloseDoorBase*>(door->GetComponent("OpenCloseOldDoor"));
    // Blocking a door that stands open changes its tag within a frame. The closing then leaves
    // that tag alone, where a normal one would bring back "doorClosed" after 2.0 s.
    script->DoorBlocked = true;
    world.Step(0.02f);
    EXPECT_EQ(door->tag(), "doorLockedNoKey");
    door->GetComponent<Animation>()->Play("InnerdoorClose");
    RunFor(1.05);
    EXPECT_FALSE(script->DoorMoving) << "a blocked old door settles after 1.0 s";
    EXPECT_FALSE(stop->carving);
    EXPECT_EQ(door->tag(), "doorLockedNoKey");
}

TEST_F(DoorRules, TheTwoWayDoorOpensEitherWayAndIsSmashedOnce) {
    // DoorObject binds doorStop only for the two old doors, so this script reports its own as
    // missing.
    ExpectWarnings({"OpenCloseDoorV.doorStop on \"Door_OpenCloseDoorV\": no object"});
    Load(FamilyScene(0.3f));
    GameObject* door = Obj("Door_OpenCloseDoorV");
    auto* script = static_cast<OpenCloseDoorBase*>(door->GetComponent("OpenCloseDoorV"));
    auto* clips = door->GetComponent<Animation>();
    world.Step(0.02f);
    // kFamily covers this door's other way, with the "InnerDoorHOpen" clip and the "innerdoorH"
    // tags. The same script answers the V clips with V tags.
    clips->Play("InnerDoorVOpen");
    RunFor(1.05);
    EXPECT_EQ(door->tag(), "innerdoorVOpen");
    clips->Play("InnerDoorVClose");
    RunFor(1.05);
    EXPECT_EQ(door->tag(), "innerdoorVClosed");
    script->doorHealth = 0;
    world.Step(0.02f);
    EXPECT_TRUE(script->doorDead);
    EXPECT_TRUE(clips->IsPlaying("InnerDoorVSmash"));
    EXPECT_EQ(door->tag(), "Untagged");
    EXPECT_FALSE(world.Find("Door_OpenCloseDoorV/Hinge/Leaf")->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(world.GetModule<AudioSystem>().CountPlays("snd_doorDeadLjud"), 1);
    RunFor(1.0);
    EXPECT_EQ(world.GetModule<AudioSystem>().CountPlays("snd_doorDeadLjud"), 1) << "the smash runs once";
    RunFor(9.1);
    // The search includes inactive objects, so null means the door was removed and not merely
    // switched off.
    EXPECT_EQ(world.FindIncludingInactive("Door_OpenCloseDoorV"), nullptr);
}

// The doorway: a player standing where the leaf swings is not shoved, and a
// player who walked in while it moved is blocked once it stands still.
class Doorway : public testing::GameTest {
protected:
    // The clips last 0.6 s here, so the swing takes thirty frames of 0.02 s. The player stands
    // about 0.85 m from the hinge, inside the door's volume and within the sweep of the 1.2 m
    // leaf.
    void SetUp() override {
        Load(FamilyScene(0.6f, R"({"name": "Floor", "static": true, "position": [0, -0.1, 0],
            "components": [{"type": "BoxCollider", "size": [200, 0.2, 20]}]},
          {"name": "Player", "tag": "Player", "position": [0.6, 1.1, 0.6],
            "components": [{"type": "CharacterController", "height": 2.0, "radius": 0.3}]})"));
        door = Obj("Door_OpenCloseDoors");
        leaf = world.Find("Door_OpenCloseDoors/Hinge/Leaf")->GetComponent<BoxCollider>();
        player = Obj("Player")->GetComponent<CharacterController>();
        world.Step(0.02f);
    }
    void Frame(Vec3 move = {}) {
        player->Move(move);
        world.Step(0.02f);
    }
    GameObject* door = nullptr;
    Collider* leaf = nullptr;
    CharacterController* player = nullptr;
};

TEST_F(Doorway, APlayerInTheVolumeWhenTheDoorStartsIsNotPushed) {
    const Vec3 start = player->transform().position();
    door->GetComponent<Animation>()->Play("InnerdoorOpen_d2");  // sweeps through where the player stands
    // Forty frames are 0.8 s: longer than the clip, so the leaf has finished its swing, but
    // shorter than the 1.0 s wait, so the door still counts as moving when the ignored pair is
    // checked after the loop.
    for (int i = 0; i < 40; ++i) {
        Frame();
        Vec3 p = player->transform().position();
        ASSERT_NEAR(p.x, start.x, 1e-3) << "pushed at frame " << i;
        ASSERT_NEAR(p.z, start.z, 1e-3) << "pushed at frame " << i;
    }
    EXPECT_TRUE(Physics::GetIgnoreCollision(*leaf, *player));
    RunFor(0.3);
    EXPECT_EQ(door->tag(), "innerdoorOpen");
    EXPECT_FALSE(Physics::GetIgnoreCollision(*leaf, *player)) << "solid again once the door stands still";
    // The open leaf lies along z at x 0: walking west into it stops at the leaf.
    for (int i = 0; i < 30; ++i) Frame({-0.05f, 0, 0});
    // Thirty moves of 0.05 m would carry the player from x 0.6 to -0.9 if nothing stood in the
    // way. The leaf's face is at about 0.025 and the player's radius is 0.3, so a blocked player
    // stops near 0.33.
    EXPECT_GT(player->transform().position().x, 0.25f);
}

TEST_F(Doorway, APlayerWhoEntersWhileItMovesIsBlockedOnceItIsStill) {
    player->transform().SetPosition({-3, 1.1, 0.6});  // outside the volume
    Frame();
    door->GetComponent<Animation>()->Play("InnerdoorOpen_d2");
    Frame();
    player->transform().SetPosition({0.6, 1.1, 0.6});  // steps in while the door swings
    // The player stays in the volume for the rest of the swing and past the 1.0 s wait. The
    // collision has to be on although the player never left.
    RunFor(1.1);
    EXPECT_EQ(door->tag(), "innerdoorOpen");
    EXPECT_FALSE(Physics::GetIgnoreCollision(*leaf, *player));
    for (int i = 0; i < 30; ++i) Frame({-0.05f, 0, 0});
    EXPECT_GT(player->transform().position().x, 0.25f) << "walked through the still door";
}

}  // namespace
}  // namespace morva
