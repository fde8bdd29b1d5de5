// A small house for Morva's tests: two rooms split by a wall with one door,
// a low stair landing, a gravel patch, a bed and a coffin with their look-at
// points, sixteen patrol points in the west room, and Morva with her agent,
// clips, probes and everything her controller talks to.
#pragma once

#include <string>

#include "engine/anim/animation.h"
#include "engine/nav/nav_agent.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/settings_keys.h"
#include "game/daycycle/capture.h"
#include "game/enemy/animals.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/morva_voice.h"
#include "game/enemy/music_faders.h"
#include "game/enemy/room_restoring.h"
#include "game/player/hiding.h"
#include "game/weapons/traps.h"
#include "game_fixture.h"

namespace morva::testing {

// std::to_string prints a float with six fixed decimals and no exponent, so {-9, 0, 0} becomes
// [-9.000000, 0.000000, 0.000000], an array that can be spliced straight into the scene text
// without quotes.
inline std::string V3(Vec3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// Each field is pasted into the scene text by MorvaHouse without escaping or checking, so a value
// has to fit the JSON around its place. doorTag lands inside quotes and is given bare, while
// morvaLock lands outside them and brings its own quotes or the word null.
struct HouseOptions {
    Vec3 morvaAt{-9, 0, 0};
    float morvaYaw = 90;  // facing +x, towards the door
    Vec3 playerAt{12, 0, 5};
    std::string doorTag = "innerdoorClosed";
    // Written out as the carving setting of the obstacle in the door frame; the obstacle itself is
    // there in both cases.
    bool doorCarves = false;
    // The text goes in directly after "attackDistance": 4, so a non-empty value has to begin with
    // a comma and must not end with one.
    std::string morvaFields;  // extra "field": value pairs for her controller
    std::string morvaLock = "\"./MorvaLock\"";  // her lock reference as the scene writes it ("null": none)
};

// Builds the scene as one JSON string in three parts: the patrol points, the clip table, and a
// body of raw literals into which both and the options are joined. Nothing is parsed here, so a
// misplaced comma or quote first shows when a test loads the house.
inline std::string MorvaHouse(const HouseOptions& o) {
    std::string navs;
    // Four x values times four z values give the sixteen patrol points. All x values are negative,
    // which keeps them west of the wall at x = 0.
    const float xs[] = {-12, -9, -6, -3};
    const float zs[] = {-5, -2, 2, 5};
    // The quotient picks the column and the remainder the row: i = 6 gives Nav7 at xs[1], zs[2],
    // which is (-9, 0, 2). Each entry ends in a comma, the last one too, because the "Beyond"
    // object follows in the list.
    for (int i = 0; i < 16; ++i)
        navs += R"({"name": "Nav)" + std::to_string(i + 1) + R"(", "position": )" + V3({xs[i / 4], 0, zs[i % 4]}) + "},";
    std::string clips;
    // Both keys hold Body at the same height of 0.9, so these loops play for as long as they are
    // wanted without shifting the pose.
    for (const char* c : {"idle", "Walk", "Look"})
        clips += std::string("\"") + c + R"(": {"length": 1, "wrap": "loop", "curves": [{"path": "Body", "position": [[0, 0, 0.9, 0], [1, 0, 0.9, 0]]}]},)";
    // These play once for half a second and turn Body, so unlike the loops they come to an end
    // that can be waited for.
    for (const char* c : {"lookBed", "Hit", "Hit_d1"})
        clips += std::string("\"") + c + R"(": {"length": 0.5, "wrap": "once", "curves": [{"path": "Body", "rotation": [[0, 0, 0, 0], [0.5, 30, 0, 0]]}]},)";
    // Doors snap open on their hinge; a locked door only rattles.
    for (const char* c : {"InnerdoorOpen_d2", "InnerdoorOpen_d3", "SmallDoorOpen_d1", "Garde1Open_d1"})
        clips += std::string("\"") + c + R"(": {"length": 0.02, "wrap": "once", "curves": [{"path": "Leaf", "rotation": [[0, 0, 0, 0], [0.02, 0, 80, 0]]}]},)";
    // The leaf turns by 2 and is back at 0 after half a second, so the door is still shut when the
    // clip ends. The opening clips above end at 80 after 0.02 s, the length of one test frame.
    for (const char* c : {"InnerdoorLocked_d2", "InnerdoorLocked"})
        clips += std::string("\"") + c + R"(": {"length": 0.5, "wrap": "once", "curves": [{"path": "Leaf", "rotation": [[0, 0, 0, 0], [0.25, 0, 2, 0], [0.5, 0, 0, 0]]}]},)";
    // Each clip entry was written with a trailing comma, and a closing brace comes next, so the
    // last comma has to go.
    clips.pop_back();
    // The numbers depend on each other. Each wall is 6.3 long and centred at z = 3.85 or -3.85, so
    // it runs from 0.7 to 7 and leaves a gap of 1.4, the width of Door1. Leaf sits on the gap's
    // edge at z = -0.7 and Door1 is set back by 0.7, so turning Leaf swings the door about that
    // edge. The floor's top is at y = 0, and the stair and gravel slabs rise to 0.2. Clip paths
    // are relative to the animated object, which is why Anim has a Body child of its own.
    return std::string(R"({"assets": {"sound": {"pcaught": {"synth": "thump", "seconds": 0.2}}, "clip": {)") + clips + R"(}},
  "objects": [
  {"name": "Golv", "tag": "golv", "static": true, "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [30, 0.2, 14]}]},
  {"name": "WallNorth", "static": true, "position": [0, 1.5, 3.85], "components": [{"type": "BoxCollider", "size": [0.2, 3, 6.3]}]},
  {"name": "WallSouth", "static": true, "position": [0, 1.5, -3.85], "components": [{"type": "BoxCollider", "size": [0.2, 3, 6.3]}]},
  {"name": "StairColliderC", "static": true, "position": [10, 0.1, -4], "components": [{"type": "BoxCollider", "size": [3, 0.2, 3]}]},
  {"name": "Gravel", "tag": "grus", "static": true, "position": [10, 0.1, 4], "components": [{"type": "BoxCollider", "size": [3, 0.2, 3]}]},
  {"name": "DoorFrame", "position": [0, 1.1, 0], "components": [
     {"type": "NavMeshObstacle", "size": [0.3, 2.2, 1.6], "carving": )" + (o.doorCarves ? "true" : "false") + R"(},
     {"type": "Animation", "playOnEnable": false, "clips": ["InnerdoorOpen_d2", "InnerdoorLocked_d2", "InnerdoorOpen_d3",
                                                          "InnerdoorLocked", "SmallDoorOpen_d1", "Garde1Open_d1"]}],
   "children": [{"name": "Leaf", "position": [0, 0, -0.7], "children": [
     {"name": "Door1", "tag": ")" + o.doorTag + R"(", "position": [0, 0, 0.7], "components": [{"type": "BoxCollider", "size": [0.1, 2.2, 1.4]}]}]}]},
  )" + navs + R"(
  {"name": "Beyond", "position": [6, 0, 0]},
  {"name": "BedTarget1", "position": [-6, 0, 4]},
  {"name": "CoffinTarget", "position": [-6, 0, -4]},
  {"name": "PlayerCoffinPos", "position": [-7, 0, -5]},
  {"name": "CoffinLock"},
  {"name": "CoffinHead1", "active": false},
  {"name": "BedCam1", "components": [{"type": "bedEyes"}]},
  {"name": "SoundHolder1", "position": [-6, 0, 5], "components": [{"type": "AudioSource"}, {"type": "soundEffectsBeds", "PCaught": "pcaught"}]},
  {"name": "OptionButton"}, {"name": "AllBedButtons"},
  {"name": "HukaKnappParent", "children": [{"name": "HukaKnapp", "components": [{"type": "playerCrawl"}]}]},
  {"name": "TeddyMusic", "components": [{"type": "AudioSource"}, {"type": "fadeUpDownTeddyMusic"}]},
  {"name": "HuntMusic", "components": [{"type": "AudioSource"}, {"type": "fadeUpDownMorvaHunt"}]},
  {"name": "MorvaVoice", "components": [{"type": "AudioSource"}, {"type": "MorvaSounds"}]},
  {"name": "SpiderObject", "components": [{"type": "spiderControll"}]},
  {"name": "GameController", "components": [{"type": "playerCaughtUnderBed"}, {"type": "furnitureControlls"},
     {"type": "playerInBeartrap"}, {"type": "checkTheCar"}]},
  {"name": "Far", "position": [0, 60, 0]},
  {"name": "Player", "tag": "Player", "position": )" + V3(o.playerAt) + R"(, "components": [{"type": "playerCaught"}],
   "children": [{"name": "Main Camera", "position": [0, 1.6, 0]}]},
  {"name": "MorvaParent", "children": [
   {"name": "Morva", "tag": "morva", "position": )" + V3(o.morvaAt) + R"(, "rotation": [0, )" + std::to_string(o.morvaYaw) + R"(, 0],
    "components": [
     {"type": "NavMeshAgent", "speed": 1.2, "radius": 0.35, "acceleration": 20, "angularSpeed": 720},
     {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
     {"type": "EnemyAIMorva", "morvaEye": "./MorvaEye", "morvaLock": )" + o.morvaLock + R"(, "animationHolder": "./Anim",
      "morvaEyeColor": "./MorvaEyeColor", "doorRay": "./DoorRay", "checkGround": "./CheckGround",
      "teddyMusicHolder": "TeddyMusic", "MorvaHuntMusicHolder": "HuntMusic", "morvaSounds": "MorvaVoice",
      "gameController": "GameController", "bearTrap": "template:BearTrap", "bearTrapOrganic": "template:BearTrapOrganic",
      "bearTrapSP": "./BearTrapSP", "bedtargetTemp1": "BedTarget1", "coffintargetTemp4": "CoffinTarget",
      "bedCam1": "BedCam1", "soundHolder1": "SoundHolder1", "optionButton": "OptionButton", "allBedButtons": "AllBedButtons",
      "playerHukaKnapp": "HukaKnapp", "playerHukaKnappParent": "HukaKnappParent", "Player": "Player",
      "PlayerCoffinPos": "PlayerCoffinPos", "coffinLock": "CoffinLock", "coffinHead1": "CoffinHead1",
      "Spider": "SpiderObject", "speed": 3, "attackDistance": 4)" + o.morvaFields + R"(}],
    "children": [
     {"name": "Body", "position": [0, 0.9, 0]},
     {"name": "MorvaEye", "position": [0, 1.8, 0.1]},
     {"name": "MorvaEyeColor", "position": [0, 1.82, 0.13], "components": [{"type": "MeshRenderer", "materials": [{"color": [0.5882, 0.5882, 0.5882]}]}]},
     {"name": "DoorRay", "position": [0, 1.0, 0.3]},
     {"name": "CheckGround", "position": [0, 1.0, 0]},
     {"name": "BearTrapSP", "position": [0, 0, -1]},
     {"name": "MorvaLock", "active": false},
     {"name": "Anim", "components": [{"type": "Animation", "playOnEnable": false,
        "clips": ["idle", "Walk", "Look", "lookBed", "Hit", "Hit_d1"]}, {"type": "AudioSource"}, {"type": "MorvaFootstep"}],
      "children": [{"name": "Body"}]}]}]}],
  "templates": [
   {"name": "BearTrap", "tag": "beartrap"},
   {"name": "BearTrapOrganic", "tag": "beartrap"},
   {"name": "TempNavObjects", "tag": "noiseobject"}]})";
}

// Drives Morva in the fixture house with a hand-driven clock.
class MorvaTest : public GameTest {
protected:
    // The crawl button is bare: she only reads whether the player crouches.
    MorvaTest() { ExpectWarnings({"playerCrawl.btn1 on \"HukaKnappParent/HukaKnapp\": no object"}); }
    // Call this before using morva, agent or anim, and again after ClearHouse, since the three
    // pointers belong to the house loaded last. Options left out keep their defaults, with Morva
    // in the west room and the player in the east.
    void LoadHouse(const HouseOptions& options = {}) {
        Load(MorvaHouse(options));
        morva = world.Find("Morva")->GetComponent<EnemyAIMorva>();
        agent = world.Find("Morva")->GetComponent<NavMeshAgent>();
        // The clips play on the Anim child that animationHolder points at, not on Morva herself,
        // so the component has to be fetched from there.
        anim = world.Find("Anim")->GetComponent<Animation>();
        world.Step(0.02f);  // her start runs before the first physics step
    }
    // Empties the world so that a table of cases can load the house again.
    void ClearHouse() {
        for (GameObject* root : world.Roots()) world.Destroy(root);
        // One frame passes between the destruction and the next load. The cached pointers still
        // refer to the old house until LoadHouse sets them again.
        world.Step(0.02f);
        Log::ResetOnce();
    }
    // Each frame advances the clock by 0.02 s, so 50 frames make one second. A count of zero
    // leaves the world as it is.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(0.02f);
    }
    // Instantiates the template directly instead of going through a noise source, so earlier
    // markers are neither renamed nor removed, and two calls add two markers.
    GameObject* MakeNoiseMarker(Vec3 at) {
        GameObject* marker = world.Instantiate(*world.FindTemplate("TempNavObjects"), at, Quat());
        return marker;
    }
    // Measures from the eye child's world position, not from her feet. With the default options
    // she starts at (-9, 0, 0) facing +x, which puts the eye at (-8.9, 1.8, 0).
    float DistanceToEye(Vec3 cameraAt) const { return Distance(cameraAt, morva->morvaEye->transform().position()); }
    // Gives a readable word when there is no target, so a comparison can fail with a clear message
    // instead of going through a null pointer.
    std::string TargetName() const { return morva->target ? morva->target->name() : "(none)"; }
    // Looks the object up at each call and reads its current world position. The name must exist
    // in the loaded house, since the result is used at once; "BedTarget1" gives (-6, 0, 4).
    Vec3 DestinationOf(const char* name) {
        return world.Find(name)->transform().position();
    }

    // These three are borrowed from the world, which destroys the objects behind them, and they
    // are null until LoadHouse has run.
    EnemyAIMorva* morva = nullptr;
    NavMeshAgent* agent = nullptr;
    Animation* anim = nullptr;
};

}  // namespace morva::testing
